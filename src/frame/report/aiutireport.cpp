#include "frame/report/aiutireport.h"
#include "frame/report/formatoreport.h"

namespace tavrin {

QString AiutiReport::lire(double valore) const { return formatoLire(valore); }
QString AiutiReport::euro(double valore) const { return formatoEuro(valore); }
QString AiutiReport::importo(double valore) const { return formatoImporto(valore, valutacur_); }
QString AiutiReport::data(const QVariant &valore) const { return formatoDataReport(valore); }
QString AiutiReport::numero(double valore, int decimali) const
{
    return applicaFormato(valore, QStringLiteral("numero:") + QString::number(qBound(0, decimali, 9)), valutacur_, false);
}

} // namespace tavrin
