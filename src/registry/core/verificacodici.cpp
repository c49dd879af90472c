/*
 * Validates typed codes by testing length and characters first and leaving the check digit or
 * letter to `codfisc_partiva`, which thus receives only well-formed text.
 */
#include "registry/core/verificacodici.h"
#include "frame/core/codfisc_partiva.h"

namespace tavrin {

namespace {

bool soloCifre(const QString &v)
{
    for (QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // The loop accepts an empty text, so it is refused here.
    return !v.isEmpty();
}

} // namespace

bool partitaivavalida(const QString &partiva)
{
    return partiva.size() == 11 && soloCifre(partiva) && codfisc_partiva().checkpartiva(partiva, true);
}

bool codicefiscalevalido(const QString &codfisc)
{
    const QString c = codfisc.toUpper();
    // Eleven characters can only be a legal person's code, which follows the VAT number's rule.
    if (c.size() == 11)
        return partitaivavalida(c);
    if (c.size() != 16)
        return false;
    for (QChar ch : c)
        if (!((ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))))
            return false;
    return codfisc_partiva().consistenza(c);
}

} // namespace tavrin
