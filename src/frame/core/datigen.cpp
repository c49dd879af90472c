#include "frame/core/datigen.h"
#include "frame/core/database_link.h"

namespace tavrin {

datigen *odatigen = nullptr;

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

} // namespace tavrin
