#include "frame/report/formatoreport.h"
#include "frame/core/impostazioni.h"
#include "frame/core/numeri.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace tavrin {

QString formatoNumero(double valore, int decimali)
{
    const double arrotondato = arrotondaDecimali(valore, decimali);
    QString cifre = QString::number(std::fabs(arrotondato), 'f', decimali);
    QString intera = cifre.section(QLatin1Char('.'), 0, 0);
    const QString decimale = cifre.section(QLatin1Char('.'), 1, 1);
    for (int i = int(intera.size()) - 3; i > 0; i -= 3)
        intera.insert(i, QLatin1Char('.'));
    QString testo = intera;
    if (decimali > 0)
        testo += QLatin1Char(',') + decimale;
    if (arrotondato < 0)
        testo.prepend(QLatin1Char('-'));
    return testo;
}

QString formatoLire(double valore) { return formatoNumero(valore, 0); }
QString formatoEuro(double valore) { return formatoNumero(valore, 2); }
QString formatoImporto(double valore, int valutacur)
{
    return valutacur == 1 ? formatoLire(valore) : formatoEuro(valore);
}

QString formatoDataReport(const QVariant &valore)
{
    if (valore.typeId() == QMetaType::QDate)
        return formatoData(valore.toDate());
    if (valore.typeId() == QMetaType::QDateTime)
        return formatoData(valore.toDateTime().date());
    const QString testo = valore.toString();
    if (testo.isEmpty())
        return QString();
    return formatoData(leggiData(testo));
}

namespace {
bool zero(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && arrotondaDecimali(d, 9) == 0.0;
}
} // namespace

QString applicaFormato(const QVariant &valore, const QString &formato, int valutacur, bool zerovuoto)
{
    if (zerovuoto && formato != QLatin1String("data") && zero(valore))
        return QString();
    if (formato.isEmpty() || formato == QLatin1String("testo")) {
        if (valore.typeId() == QMetaType::Double) {
            const double d = valore.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
                return QString::number(qint64(d));
            return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        }
        if (valore.typeId() == QMetaType::QDate)
            return formatoData(valore.toDate());
        if (valore.typeId() == QMetaType::Bool)
            return valore.toBool() ? QStringLiteral("S") : QStringLiteral("N");
        return valore.toString();
    }
    if (formato == QLatin1String("maiuscolo"))
        return valore.toString().toUpper();
    if (formato == QLatin1String("lire"))
        return formatoLire(valore.toDouble());
    if (formato == QLatin1String("euro"))
        return formatoEuro(valore.toDouble());
    if (formato == QLatin1String("importo"))
        return formatoImporto(valore.toDouble(), valutacur);
    if (formato == QLatin1String("data"))
        return formatoDataReport(valore);
    if (formato.startsWith(QLatin1String("numero")))
        return formatoNumero(valore.toDouble(), formato.size() > 7 ? formato.mid(7).toInt() : 0);
    return valore.toString();
}

} // namespace tavrin
