#pragma once
#include <QDate>
#include <QString>

#include <memory>
#include <optional>

// The events of the entry form's "Scadenze e Note" page on the form's state, without widgets:
// what the page shows and allows for the entry as the form holds it, the due dates and
// instalments left, the withholding attestation, the deferred-VAT mark, the document currency,
// the call of the payment schedule and the entry's due items already in the schedule. The page
// calls them and shows the state again; the due items themselves are written by the entry's
// save, in its transaction.

namespace tavrin {

class Risultato;
class StatoPartita;

// What the page shows and allows, by the entry's kind, side and state.
struct ControlliScadenze {
    bool condizioni = false;          // "Condizioni di pagamento:" (an invoice, no payment entry)
    bool rifOrigine = false;          // "Rif. 1° nota fattura origine:" (a payment entry)
    bool generaScadenze = false;      // "Genera scadenze" shown and enabled
    bool trasforma = false;           // "Trasforma in:" and "Anticipazione SBF" shown
    bool anticipoSbf = false;         // "Anticipazione SBF" enabled
    bool attestato = false;           // the withholding attestation with its date and amount
    QString didascaliaAttestato;      // the attestation box's caption
    QString versamento;               // "Effettuato versamento a Erario" or "Pervenuto"
    QString ritenuta;                 // the withholding with two decimals
    bool ivaSospesa = false;          // "Giroconto attivazione IVA sospesa" shown and enabled
};

// The page shown: what its controls show and allow. For a sales invoice with withholding the
// RIBA box follows position 4 of the entry code; a payment entry keeps the SBF advance as it is.
ControlliScadenze attivaScadenze(StatoPartita &s);

// The amount still to be scheduled: importot − ritirpef − riscosso − ritprevi, rounded to the
// entry's currency.
double restoDaScadenzare(const StatoPartita &s);
// The first due date left: its year checked (not before the current fiscal year), and, when the
// second due date is empty, the first instalment becomes the whole amount to be scheduled (with
// "Controlla l'importo calcolato automaticamente.").
void lasciaPrimaScadenza(StatoPartita &s);
// The second due date left: its year checked, and the second instalment becomes the amount to
// be scheduled less the first, also when the date is empty (with the same message).
void lasciaSecondaScadenza(StatoPartita &s);
// The invoice reference of a payment entry left: the year of the first due date is checked.
void lasciaRiferimentoOrigine(StatoPartita &s);
// The payment terms left: the due dates from the terms (faiscadautom). False when the terms
// could not be read (the error shown).
bool lasciaCondizioni(StatoPartita &s);

// "Attestato versamento Ritenuta IRPEF" clicked, now `spuntato`: the mark and today's date, or
// neither.
void cliccaAttestato(StatoPartita &s, bool spuntato, const QDate &oggi);
// "Giroconto attivazione IVA sospesa" clicked, now `spuntato`: ticked marks the entry (9);
// unticked asks first, and "No" keeps the mark. Answers whether the box stays ticked.
bool cliccaIvaSospesa(StatoPartita &s, bool spuntato);

// The document currency chosen as the row (from 1) of arrayvaluta: its id goes into
// `valutaorig`; a currency other than the lira and the euro (the third row or a later one) gives
// its rate to `cambio`. Answers whether the rate may then be typed.
bool scegliValutaDocumento(StatoPartita &s, int riga);

// "Genera scadenze": the schedule's card for a new item of this entry.
struct NuovaScadenza {
    int numpartita = 0;
    int codelab = 0;       // 101 purchases, 102 sales, 10 more with RIBA
    QString descrizione;   // "F. " + number + ": " + the first 28 characters of the description
};
NuovaScadenza nuovaScadenzaPartita(const StatoPartita &s);

// The entry's items in the schedule (`numpartita`, `datascad`, `importo`, `descrscad`) by due
// date; null when the query failed. An entry not stored yet has none (an empty result).
std::unique_ptr<Risultato> scadenzeDellaPartita(int numreg);

} // namespace tavrin
