/*
 * Turns a numeric code into a letter and five digits: 123456 gives D23456.
 */
#include "library/core/trasformacodcli.h"

namespace tavrin {

QString trasformacodcli(int codice)
{
    const QChar lettera = codice < 99999 ? u'A' : codice < 200000 ? u'D' : u'E';
    const QString cifre = QString::number(codice).rightJustified(5, u'0').right(5);
    return lettera + cifre;
}

} // namespace tavrin
