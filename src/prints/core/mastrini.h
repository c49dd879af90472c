#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

// The account ledgers of the service prints: every journal line of a period on the accrual or
// the cash basis, account by account in date order, for one sub-account, account, group or the
// whole chart; their detailed export with running balances and their balances export.

namespace tavrin {

class Risultato;

struct RichiestaMastrini {
    int base = 1;      // 1 accrual, 2 cash
    QDate da, a;       // registration dates, inclusive
    QString conto;     // the chosen chart id; "" the whole chart
    bool chiuso = false;  // the year is closed: its closing entries of the other basis are left out
    int valuta = 2;       // the year's currency, which every line's amount is converted to
};

// The scope of the chosen id: 1 sub-account, 2 account, 3 group, 4 the whole chart.
int ambitoMastrini(const QString &conto);
// The title: "Mastrini dei conti", the scope's suffix, " - ", the dates dd-mm-yyyy joined by
// " / ", and " - Per cassa." or " - Per competenza.".
QString titoloMastrini(const RichiestaMastrini &r);

// The ledger cursor, one row per line, ordered by account, date, entry and line:
//   datareg, tipo, codspesa, protocollo, codocum, num2, datadocum, pagcontest, causale, settore,
//   dareavere, importo, contoalfa, gruppo, conto, sotto, id, descr, classe, codpartita, valuta
// `importo` in the year's currency (`r.valuta`, also the row's `valuta`): each line converted
// from its entry's currency as the payments convert. Null when the query failed (the error is
// recorded) or an entry's currency has no rate: then the conversion's message is recorded
// (ERR_CONTINUA) and, when asked, put in `senzaCambio`.
std::unique_ptr<Risultato> righeMastrini(const RichiestaMastrini &r, QString *senzaCambio = nullptr);

// The detailed export: codice, mastrino, data_reg, num_doc (11), data_doc, causale (60),
// nat_doc, tipo_doc, dare, avere, saldo (the running balance, from zero at each account).
std::unique_ptr<Risultato> esportazioneMastrini(const Risultato &righe);
// The balances export: alla_data (the account's last line), codice, mastrino, dare, avere, saldo.
std::unique_ptr<Risultato> saldiMastrini(const Risultato &righe);

QStringList colonneEsportazioneMastrini();
QStringList colonneSaldiMastrini();

} // namespace tavrin
