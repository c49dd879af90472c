/*
 * Reads `qualecont` from the company data at each call; a missing setting also gives 1.
 */
#include "library/core/tipocontabilita.h"
#include "frame/core/datigen.h"

namespace tavrin {

int qualecont()
{
    if (!odatigen)
        return 1;
    const QVariant v = odatigen->impostazione(QStringLiteral("qualecont"));
    return v.isValid() ? v.toInt() : 1;
}

} // namespace tavrin
