#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace tavrin {

class database_link;
class Risultato;

// The reclassified income statement of a period: one row per reclassification account
// (`econricl`, in `idricl` order) with the period's total and its twelve months, from the
// reclassified lines (`partricl`) or straight from the journal through the chart's
// `codbilcee`. Nothing here writes to the tables.

enum class FonteRicl {
    RigheRiclassificate = 1,  // the reclassified lines of the period
    Giornale = 2,             // the journal lines, matched by `codbilcee` to `riferto`
};

enum class EsitoRicl {
    Fatto,
    Vuoto,   // nothing to show: "Archivio privo di dati."
    Errore,  // a query failed (recorded on the link)
};

struct BilancioRicl {
    EsitoRicl esito = EsitoRicl::Errore;
    // The work table: bilconto, bildescr, riferto, imptot, impgen … impdic.
    std::unique_ptr<Risultato> tabella;
};

// The work table's columns in their order.
const QStringList &colonneBilancioRicl();

// Computes the balance. `base` (1 accrual, 2 cash) is read by the journal source only: accrual
// takes the entries registered in the period that are not payment entries; cash the entries
// settled in the period that are movements, payment entries or settled at registration. Neither
// takes an opening or closing entry. An amount of a month reaches the row of its code and the
// rows of that code's account and group (each row once).
BilancioRicl calcolaBilancioRicl(database_link &link, FonteRicl fonte, const QDate &da, const QDate &a, int base);

// The reclassified lines of the period, all their fields in `datareg` order, with the entry
// number (`numreg`, from `indmadre`) and the entry's party (`codcliforn`, 0 when the entry is
// gone). Null when the query failed.
std::unique_ptr<Risultato> righeRiclassificate(database_link &link, const QDate &da, const QDate &a);

// The columns of the export of the reclassified lines, in their order.
const QStringList &colonneRigheRicl();

} // namespace tavrin
