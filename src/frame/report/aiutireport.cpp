/*
 * Gives layout expressions their formatting helpers by forwarding to the shared format functions,
 * adding the currency held since construction where the picture depends on it.
 */
#include "frame/report/aiutireport.h"
#include "frame/report/formatoreport.h"

namespace tavrin {

QString AiutiReport::lire(double valore) const { return formatoLire(valore); }
QString AiutiReport::euro(double valore) const { return formatoEuro(valore); }
QString AiutiReport::importo(double valore) const { return formatoImporto(valore, valutacur_); }
QString AiutiReport::data(const QVariant &valore) const { return formatoDataReport(valore); }
QString AiutiReport::numero(double valore, int decimali) const { return numeroReport(valore, decimali, valutacur_); }

QString numeroReport(double valore, int decimali, int valutacur)
{
    // Decimals outside 0 to 9 are pulled to the nearest bound: 12 gives the picture "numero:9".
    return applicaFormato(valore, QStringLiteral("numero:") + QString::number(qBound(0, decimali, 9)), valutacur, false);
}

} // namespace tavrin
