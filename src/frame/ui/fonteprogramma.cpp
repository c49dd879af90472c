/*
 * Answers each question of the about box from the program's global objects at the moment it is
 * asked, keeping no copy here. Every method tests its global for null first and then falls back to
 * an empty string, kind 1, no value or an empty list.
 */
#include "frame/ui/fonteprogramma.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_ids.h"
#include "frame/report/reportenv.h"
#include "frame/ui/base.h"

namespace tavrin {

QString FonteProgramma::denominazione() const { return odatigen ? odatigen->denom.trimmed() : QString(); }

int FonteProgramma::qualecont() const { return otavrin ? otavrin->qualecont : 1; }

std::optional<qint64> FonteProgramma::versioneArchivi() const
{
    if (!ocursorid)
        return std::nullopt;
    const int versione = ocursorid->leggirecord(QStringLiteral("versione"));
    // Zero or a negative counter means no version: 0 gives nullopt, 12 gives 12.
    return versione > 0 ? std::optional<qint64>(versione) : std::nullopt;
}

QString FonteProgramma::archiviPondra() const { return odatigen ? odatigen->pondra.trimmed() : QString(); }

QList<QPair<QString, QString>> FonteProgramma::elencoReport() const
{
    QList<QPair<QString, QString>> elenco;
    if (!oreportenv)
        return elenco;
    QList<QStringList> lista;
    oreportenv->cercareport(lista, QStringLiteral("*"));
    for (const QStringList &riga : lista)
        if (!riga.value(1).isEmpty())  // "Nessuna disponibile" has no file
            elenco.append({riga.value(0), riga.value(1)});
    return elenco;
}

} // namespace tavrin
