#include "frame/core/datigen.h"

namespace tavrin {

datigen *odatigen = nullptr;

QVariant datigen::impostazione(const QString &campo) const
{
    if (datigenerali.righe() == 0)
        return QVariant();
    const int colonna = datigenerali.indiceColonna(campo);
    return colonna < 0 ? QVariant() : datigenerali.valore(0, colonna);
}

} // namespace tavrin
