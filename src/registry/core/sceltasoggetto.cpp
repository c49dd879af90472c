/*
 * Fills the party picker from one of two sources, the company's registry or the family's address
 * book, giving both the same row shape. Each reader builds a condition with bound parameters, adds
 * the shared name filter and runs one query. An empty list means that nobody matched or the source
 * does not apply, while nullopt means that the query could not be answered, so callers must tell
 * them apart.
 */
#include "registry/core/sceltasoggetto.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"

namespace tavrin {

namespace {

// The condition on the name and its parameter, appended when the fragment counts.
void filtranome(const QString &frammento, QString &condizione, QVariantList &parametri)
{
    const QString f = frammento.trimmed();
    // The length is taken after trimming: "ro " counts as 2 characters and lists everyone, "ros"
    // filters.
    if (f.size() <= 2)
        return;
    condizione += QStringLiteral(" AND upper(denom) LIKE ? ESCAPE '\\'");
    // Escaping goes before the wildcards are added, so a typed % or _ is searched for as itself.
    parametri << QLatin1Char('%') + database_link::escapeLike(f.toUpper()) + QLatin1Char('%');
}

} // namespace

int bitcategoria(int natura, int qualecont)
{
    // Natures other than 2 are treated as customers.
    if (natura != 2)
        return 1;
    return qualecont == 9 ? 4 : 16;
}

std::optional<QList<RigaSoggetto>> leggianagtavrin(int natura, const QString &frammento)
{
    if (!odbzelnor)
        return std::nullopt;
    QString condizione = QStringLiteral("natclifo = ?");
    QVariantList parametri{natura};
    filtranome(frammento, condizione, parametri);
    auto r = odbzelnor->eseguiquery({QStringLiteral("anagcf")}, {QStringLiteral("codclifo"), QStringLiteral("denom")},
                                    condizione, QStringList{QStringLiteral("denom"), QStringLiteral("codclifo")},
                                    parametri);
    if (!r)
        return std::nullopt;
    QList<RigaSoggetto> righe;
    for (int i = 0; i < r->righe(); ++i)
        righe.append({int(r->intero(i, 0)), r->testo(i, 1).trimmed()});
    return righe;
}

std::optional<QList<RigaSoggetto>> leggianagpondra(int natura, const QString &frammento, int qualecont)
{
    QList<RigaSoggetto> righe;
    // This is a normal empty answer, not nullopt: without a family archive there is simply nobody
    // to list.
    if (!tipoCollegato(qualecont) || !odbpondra || !odbpondra->aperto())
        return righe;
    // The bit is one of three constants, never typed text.
    QString condizione = QStringLiteral("(categoria & %1) <> 0").arg(bitcategoria(natura, qualecont));
    QVariantList parametri;
    filtranome(frammento, condizione, parametri);
    auto r = odbpondra->eseguiquery({QStringLiteral("anag")},
                                    {QStringLiteral("id_anag"), QStringLiteral("numero"), QStringLiteral("denom"),
                                     QStringLiteral("nome")},
                                    condizione, QStringList{QStringLiteral("denom"), QStringLiteral("numero")},
                                    parametri);
    if (!r)
        return std::nullopt;
    // The code shown is `numero`, column 1; `id_anag` in column 0 is read but not carried into the
    // row.
    for (int i = 0; i < r->righe(); ++i)
        righe.append({int(r->intero(i, 1)), r->testo(i, 2).trimmed() + QLatin1Char(' ') + r->testo(i, 3).trimmed()});
    return righe;
}

} // namespace tavrin
