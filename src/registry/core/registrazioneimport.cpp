/*
 * Turns the entries prepared by an import into stored rows and posted account totals, working in a
 * transaction that the caller opens and commits. The small field readers serve the other end of an
 * import, taking typed values by name from the rows of a query.
 */
#include "registry/core/registrazioneimport.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "library/core/conti.h"
#include "library/core/totaliconti.h"

namespace tavrin {

RigaPartita rigaImport(const QString &conto, const QString &lato, double importo, const QDate &data,
                       const QString &codiva)
{
    return rigaSuConto(conto, lato, importo, data, codiva);
}

bool scriviImport(Transazione &t, const ContiImpostazioni &conti, Partita &p)
{
    // Numbering comes first because the header and lines are then written with the ids it puts in
    // `p`.
    if (!numeraPartita(p))
        return false;
    if (!scriviTestataERighe(t, p, ScritturaPartita::Nuova))
        return false;
    VariazioniTotali totali;
    totali.Contipartita(conti, p, Segno::Aggiungi);
    // The totals go under the year of the entry's own registration date: one dated 31/12/2011
    // posts to 2011.
    return totali.registra(t, p.testata.datareg.year());
}

QString campoTesto(const Risultato &r, int i, const QString &campo) { return r.valore(i, campo).toString(); }
qint64 campoIntero(const Risultato &r, int i, const QString &campo) { return r.valore(i, campo).toLongLong(); }
double campoNumero(const Risultato &r, int i, const QString &campo) { return r.valore(i, campo).toDouble(); }
QDate campoData(const Risultato &r, int i, const QString &campo) { return r.valore(i, campo).toDate(); }
bool campoLogico(const Risultato &r, int i, const QString &campo) { return r.valore(i, campo).toBool(); }

} // namespace tavrin
