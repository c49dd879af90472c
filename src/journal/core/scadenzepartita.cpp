#include "journal/core/scadenzepartita.h"
#include "frame/core/database_link.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "library/core/importi.h"

#include <QList>

namespace tavrin {

namespace {

bool stessa(const ScadenzaDaScrivere &a, const ScadenzaDaScrivere &b)
{
    return a.data == b.data && stessoImporto(a.importo, b.importo);
}

bool eliminaData(database_link &link, int numreg, const QDate &data)
{
    return link.eseguicomando(
        QStringLiteral("DELETE FROM %1.scadenze WHERE numpartita = ? AND datascad = ?").arg(link.schema()), {numreg, data});
}

bool inserisci(database_link &link, const ScadenzeEntrata &s, const ScadenzaDaScrivere &v)
{
    if (!ocursorid)
        return false;
    const int id = ocursorid->nuovoid(QStringLiteral("scadenze"));
    if (id <= 0)
        return false;
    // Written as every row of the books is, normalised by the table's description; only inserted,
    // the id being new (a counter behind the stored rows fails the save, never overwrites).
    return scriviRigaTabella(link, QStringLiteral("scadenze"),
                             {QStringLiteral("scad_id"), QStringLiteral("datascad"), QStringLiteral("numpartita"),
                              QStringLiteral("descrscad"), QStringLiteral("codelab"), QStringLiteral("giorno"),
                              QStringLiteral("mese"), QStringLiteral("importo")},
                             {id, v.data, s.numreg, s.descrizione, s.codelab, 0, 0, v.importo}, true);
}

} // namespace

bool eliminaScadenzePartita(Transazione &t, int numreg)
{
    if (!t.aperta())
        return false;
    database_link &link = t.link();
    return link.eseguicomando(QStringLiteral("DELETE FROM %1.scadenze WHERE numpartita = ?").arg(link.schema()), {numreg});
}

bool aggiornaScadenze(Transazione &t, const ScadenzeEntrata &s)
{
    if (!t.aperta())
        return false;
    if (s.eliminaTutte)
        return eliminaScadenzePartita(t, s.numreg);
    if (!s.scrivi)
        return true;
    database_link &link = t.link();
    const std::pair<const ScadenzaDaScrivere *, const ScadenzaDaScrivere *> posti[] = {{&s.prima, &s.nuovaPrima},
                                                                                      {&s.seconda, &s.nuovaSeconda}};
    // Every old date of a changed slot goes before anything is written, so that a new date equal
    // to the other slot's old one survives; an unchanged slot whose date went is written again.
    QList<QDate> tolte;
    for (const auto &[vecchia, nuova] : posti) {
        if (stessa(*vecchia, *nuova) || !vecchia->data.isValid() || tolte.contains(vecchia->data))
            continue;
        if (!eliminaData(link, s.numreg, vecchia->data))
            return false;
        tolte << vecchia->data;
    }
    for (const auto &[vecchia, nuova] : posti) {
        const bool daScrivere = !stessa(*vecchia, *nuova) || tolte.contains(nuova->data);
        if (daScrivere && nuova->data.isValid() && !inserisci(link, s, *nuova))
            return false;
    }
    if (s.terza.data.isValid() && s.terza.importo > 0)
        return eliminaData(link, s.numreg, s.terza.data) && inserisci(link, s, s.terza);
    return true;
}

} // namespace tavrin
