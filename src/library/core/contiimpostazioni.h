#pragma once
#include <QString>

#include <optional>

// The accounts that the company's settings row designates, read and trimmed once: an action
// reads them when it starts (or where it needs them) and hands the record on, so that every
// step of the action sees the same accounts. The record is a plain value: nothing keeps it
// between actions, so a change made by the settings form or a change of company shows at the
// next reading. Each field is named after its column of the settings table; an empty field is an
// account that the settings leave blank.

namespace tavrin {

class Risultato;

struct ContiImpostazioni {
    // Year end: opening balance, closing balance, profit and loss; the year's profit and loss
    // accounts of the balance sheet.
    QString bilapert, bilchius, profiperd, utile, perdita;
    // Revenues with and without withholding; taxable and non-taxable expenses charged to
    // customers; the professional fund's surcharge.
    QString rconrit, rsenzarit, spimp, antnimp, cnap;
    // Sales: VAT, withholding suffered, social-security withholding, disposals, flat-rate
    // refund, suspended customers, discounts allowed, customers.
    QString ivaven, ritsubita, ritprevi, cessioni, rimbforf, clisosp, abbuoatti, contocli;
    // Purchases: VAT, withholding made, other withholdings, VAT due to the treasury, suspended
    // suppliers, discounts received, suppliers, sundry suppliers.
    QString ivaacq, riteffett, altrerit, ivaerario, fornsosp, abbuopassi, contoforn, fornvari;
    // The expense kinds' accounts and their recovery accounts.
    QString specod_a, sperisc_a, specod_b, sperisc_b, specod_n, sperisc_n, specod_i, sperisc_i, specod_c, sperisc_c;
    // Gains and losses on assets; the surcharge charged on; the accounts that balance the
    // rounding of sales and purchases payments.
    QString plusvale, minusvale, contorival, parabbven, parabbacq;
    // The further accounts: optconto1..optconto4 (optconto4 is the standard cash account).
    QString optconto1, optconto2, optconto3, optconto4;
};

// The message of a settings row that could not be read.
QString erroreContiImpostazioni();

// The accounts of the first row of a read of the settings table (every account column
// selected); nothing when there is no row or an account column is missing.
std::optional<ContiImpostazioni> leggiContiImpostazioni(const Risultato &impostazioni);

// The accounts of the open company's settings row (as the company's load and the settings
// form's saves left it); nothing when no company is open or its settings row could not be read.
std::optional<ContiImpostazioni> contiImpostazioni();
// The same for an action that cannot go on without them: nothing after the message
// erroreContiImpostazioni().
std::optional<ContiImpostazioni> contiImpostazioniOAvviso();

} // namespace tavrin
