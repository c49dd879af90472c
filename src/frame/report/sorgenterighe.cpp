#include "frame/report/sorgenterighe.h"

namespace tavrin {

int SorgenteRighe::colonna(const QString &nome) const
{
    for (int c = 0; c < numeroColonne(); ++c)
        if (nomeColonna(c).compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace tavrin
