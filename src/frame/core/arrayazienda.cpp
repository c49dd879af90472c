/*
 * Rebuilds the two shared VAT arrays from the stored VAT codes. The loader picks the database and
 * table by kind and hands the rows to the builder, which fills both arrays in one pass, so that
 * the same row index means the same code in each.
 */
#include "frame/core/arrayazienda.h"
#include "frame/core/datigen.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"

namespace tavrin {

namespace {

// The rows of the family's table for the kinds 0 and 1, of the company's own otherwise, in
// stored order; null when there is no link or the query failed.
std::unique_ptr<Risultato> leggi(int qualecont, const QString &famiglia, const QString &azienda,
                                 const QStringList &campi)
{
    // The test is a plain "up to 1", so a negative kind would read the family's table too. The
    // same test picks the table name below, and the two must stay in step.
    database_link *link = qualecont <= 1 ? odbpondra : odbzelnor;
    return link ? link->eseguiquery({qualecont <= 1 ? famiglia : azienda}, campi, QString(), std::nullopt) : nullptr;
}

} // namespace

void costruisciarraycodiva(const Risultato &codici)
{
    // Both arrays are built in locals and assigned together at the end, so the shared ones do not
    // pass through a half-filled state.
    Matrice codiva;
    Matrice partita;
    const int cCodice = codici.indiceColonna(QStringLiteral("codice"));
    const int cDescr = codici.indiceColonna(QStringLiteral("descr"));
    const int cPerc = codici.indiceColonna(QStringLiteral("perc"));
    const int cIndetr = codici.indiceColonna(QStringLiteral("indetr"));
    for (int i = 0; i < codici.righe(); ++i) {
        const QString codice = codici.testo(i, cCodice);
        codiva << QVariantList{codice, codici.testo(i, cDescr).trimmed(), codici.numero(i, cPerc),
                               codici.numero(i, cIndetr)};
        partita << QVariantList{codice, 0.0, 0.0, 0.0, 0.0, 0.0, QStringLiteral("--")};
    }
    // With no code stored, one placeholder row goes into both arrays, which therefore have at
    // least one row after a build.
    if (codiva.isEmpty()) {
        codiva << QVariantList{QStringLiteral("--"), QStringLiteral("<nessuno disponibile>"), 0.0, 0.0};
        partita << QVariantList{QStringLiteral("--"), 0.0, 0.0, 0.0, 0.0, 0.0, QStringLiteral("------")};
    }
    array_codiva = codiva;
    arr_codiva_partita = partita;
}

bool caricaarraycodiva(int qualecont)
{
    auto r = leggi(qualecont, QStringLiteral("codiva"), QStringLiteral("fcodiva"),
                   {QStringLiteral("codice"), QStringLiteral("descr"), QStringLiteral("perc"), QStringLiteral("indetr")});
    if (!r)
        return false;
    costruisciarraycodiva(*r);
    return true;
}

} // namespace tavrin
