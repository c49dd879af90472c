#include "frame/core/datigen.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"

namespace tavrin {

datigen *odatigen = nullptr;
Matrice array_codiva;
Matrice arr_codiva_partita;

QVariant datigen::impostazione(const QString &campo) const
{
    if (datigenerali.righe() == 0)
        return QVariant();
    const int colonna = datigenerali.indiceColonna(campo);
    return colonna < 0 ? QVariant() : datigenerali.valore(0, colonna);
}

void datigen::puntaesercizio(int anno)
{
    esercur = anno;
    esercinit = QDate(anno, 1, 1);
    esercend = QDate(anno, 12, 31);
    datiesercizio = Risultato();
    if (!odbzelnor)
        return;
    if (const auto r = odbzelnor->eseguiquery({QStringLiteral("eserc")}, {QStringLiteral("*")}, QStringLiteral("id_anno = ?"),
                                             std::nullopt, {anno}))
        datiesercizio = *r;
}

void datigen::caricadatigen()
{
    datigenerali = Risultato();
    if (!odbzelnor)
        return;
    if (auto r = odbzelnor->eseguiquery({QStringLiteral("datigen")}, {QStringLiteral("*")}, QString(), std::nullopt))
        datigenerali = std::move(*r);
}

void caricaArrayValute(int qualecont)
{
    database_link *link = qualecont <= 1 ? odbpondra : odbzelnor;
    if (!link)
        return;
    auto r = link->eseguiquery({qualecont <= 1 ? QStringLiteral("valute") : QStringLiteral("fvalute")},
                               {QStringLiteral("nome"), QStringLiteral("simbolo"), QStringLiteral("cambio"),
                                QStringLiteral("id_valuta")},
                               QString(), QStringList{QStringLiteral("id_valuta")});
    if (!r || r->righe() == 0)
        return;
    Matrice valute;
    for (int i = 0; i < r->righe(); ++i)
        valute.append({r->testo(i, 0).trimmed(), r->testo(i, 1), r->numero(i, 2), r->intero(i, 3)});
    arrayvaluta.swap(valute);
}

} // namespace tavrin
