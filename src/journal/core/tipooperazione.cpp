/*
 * Turns an operation code into the kind and side of an entry, and settles the header on its
 * registration date where the kind or the caller asks for it.
 */
#include "journal/core/tipooperazione.h"

namespace tavrin {

TipoOperazione tipoOperazione(const QString &settore)
{
    const QString codice = settore.trimmed().toUpper();
    const QChar primo = codice.isEmpty() ? QChar(u'M') : codice.at(0);
    TipoOperazione t;
    // Side and kind are read independently: NV is a credit note on sales, while a lone V is an
    // invoice on sales.
    t.settore = codice.endsWith(QLatin1Char('V')) ? SETTORE_VENDITE : SETTORE_ACQUISTI;
    if (primo == u'M')
        t.codspesa = CODSPESA_MOVIMENTO;
    else if (primo == u'A')
        t.autofattura = true;
    else if (primo == u'N')
        t.codspesa = CODSPESA_NOTA;
    else if (primo == u'P')
        t.pagamento = true;
    return t;
}

// The header must already have its kind and datareg, since both are read here.
void saldoDaCausale(bool saldatoSubito, TestataPartita &t, ControlliPartita &controlli)
{
    if (t.documento()) {
        if (saldatoSubito) {
            t.datasaldo = t.datareg;
            t.saldato = true;
            t.pagcontest = true;
        }
        return;
    }
    controlli.protocollo = false;
    controlli.datasaldo = false;
    t.datasaldo = t.datareg;
    t.tipo = false;
    t.saldato = true;
    t.protocollo = 0;
    t.pagcontest = true;
}

} // namespace tavrin
