/*
 * Reads the settings tables through eseguiquery, one query per function, and passes its result on
 * unchanged, so the caller owns the rows and must test for null before using them.
 */
#include "schema/core/tabelleimpostazioni.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"

namespace tavrin {

std::unique_ptr<Risultato> pianoCompleto(database_link &link)
{
    return link.eseguiquery({QStringLiteral("pconti")}, {QStringLiteral("*")}, QString(), QStringList{QStringLiteral("id")});
}

std::unique_ptr<Risultato> righeEconomicoRiclassificato(database_link &link)
{
    return link.eseguiquery({QStringLiteral("econricl")}, {QStringLiteral("*")}, QString(),
                            QStringList{QStringLiteral("idricl")});
}

std::unique_ptr<Risultato> codiciIvaFamiglia(database_link &link)
{
    // The columns are named one by one, so a field added to the table does not reach the caller
    // until it is listed here. No order is requested.
    return link.eseguiquery({QStringLiteral("codiva")},
                            {QStringLiteral("codice"), QStringLiteral("descr"), QStringLiteral("perc"),
                             QStringLiteral("indetr")},
                            QString(), std::nullopt);
}

std::unique_ptr<Risultato> datiPartitaIva(database_link &link)
{
    return link.eseguiquery({QStringLiteral("pivadati")}, {QStringLiteral("*")}, QString(), std::nullopt);
}

} // namespace tavrin
