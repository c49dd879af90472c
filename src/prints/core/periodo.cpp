/*
 * Checks a print's dates against the first and last day of the year.
 */
#include "prints/core/periodo.h"

namespace tavrin {

const QString MSG_PERIODO_ERRATO = QStringLiteral("Periodo errato");

bool periodoValido(const QDate &da, const QDate &a, const QDate &inizio, const QDate &fine)
{
    // Tested first because an invalid QDate sorts before valid ones: an invalid `inizio` would
    // pass below.
    if (!da.isValid() || !a.isValid() || !inizio.isValid() || !fine.isValid())
        return false;
    return da >= inizio && a <= fine && da <= a;
}

bool periodoIntero(const QDate &da, const QDate &a, const QDate &inizio, const QDate &fine)
{
    return da <= inizio && a >= fine;
}

} // namespace tavrin
