#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

// Deleting and disabling a sub-account of the chart of accounts.

// What names an account: "scritture" (journal lines) first when any does, then the other
// archives ("causali", "clienti e fornitori", "impostazioni generali", "cespiti",
// "categorie cespiti", "saldi"); empty when nothing does; nothing at all when a query failed
// (the link has reported it), so a failure is never read as "not used". Read on the company
// link, so inside its open transaction when there is one.
std::optional<QStringList> usidelconto(const QString &id);

enum class EsitoEliminazione {
    Eliminato,
    Usato,    // something names the account: nothing deleted
    Fallito,  // the check or the write failed or was declined, and was reported: nothing deleted
};

// Deletes the sub-account, and its yearly totals rows (all of them zero), in one write
// transaction on the company link that first checks that nothing names it, so that a line
// saved meanwhile on another workstation is seen. `usi` receives what names it.
EsitoEliminazione eliminaconto(const QString &id, QStringList *usi = nullptr);

// Writes "DISAB" into the account's reclassification code inside a transaction; false when the
// row is missing or the save failed (rolled back, reported by the record cursor).
bool disabilitaconto(const QString &id);

} // namespace tavrin
