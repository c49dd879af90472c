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

bool datigen::caricadatigen()
{
    if (!odbzelnor)
        return false;
    auto r = odbzelnor->eseguiquery({QStringLiteral("datigen")}, {QStringLiteral("*")}, QString(), std::nullopt);
    if (!r)
        return false;
    datigenerali = std::move(*r);
    return true;
}

} // namespace tavrin
