/*
 * Reads the entities of a family archive for a choice list, finds the one to preselect, and stores
 * the chosen link. The reading works on a local link and hands back an outcome together with the
 * list, so a caller must look at the outcome before taking an empty list to mean that no entity is
 * marked.
 */
#include "registry/core/collegamento.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/sessione.h"
#include "frame/core/stringhe.h"
#include "frame/core/supercursor.h"
#include "registry/core/anagrafe.h"

namespace tavrin {

ElencoEntitaPondra leggientitapondra(const QString &percorso)
{
    ElencoEntitaPondra elenco;
    const QString p = percorso.trimmed();
    if (!archivioFamigliaPresente(p)) {
        FaMyAlert(msg(QStringLiteral("msg_filenotfound")));
        elenco.esito = EsitoArchivioPondra::FileMancante;
        return elenco;
    }
    database_link link;
    // The link reports its own failures: a file that is no database, a refusing server, a
    // database without the family's tables.
    if (!apriArchivioFamiglia(link, p)) {
        elenco.esito = EsitoArchivioPondra::NonApribile;
        return elenco;
    }
    auto r = link.eseguiquery({QStringLiteral("anag")},
                              {QStringLiteral("denom"), QStringLiteral("nome"), QStringLiteral("id_anag")},
                              QStringLiteral("istavrin = ?"), QStringList{QStringLiteral("denom")}, {true});
    if (!r) {
        elenco.esito = EsitoArchivioPondra::NonPondra;
        return elenco;
    }
    for (int i = 0; i < r->righe(); ++i)
        elenco.entita.append({r->testo(i, 0).trimmed() + QLatin1Char(' ') + r->testo(i, 1).trimmed(), int(r->intero(i, 2))});
    // The result is released before the link it was read from is closed.
    r.reset();
    link.disconnettidatabase();
    elenco.esito = EsitoArchivioPondra::Letto;
    return elenco;
}

int entitapreselezionata(const QList<EntitaPondra> &entita, int id_tavrin)
{
    if (entita.isEmpty())
        return -1;
    for (int i = 0; i < entita.size(); ++i)
        if (entita.at(i).id_anag == id_tavrin)
            return i;
    // With ids 4, 9 and 12, an id of 9 gives 1 and an id of 7 gives 0, so 0 alone does not prove a
    // match.
    return 0;
}

bool salvacollegamento(supercursor &datigen)
{
    // To the caller, a refusal here looks the same as a failed save.
    if (!richiediSupervisore())
        return false;
    return salvaintransazione(datigen);
}

} // namespace tavrin
