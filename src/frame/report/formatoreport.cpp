/*
 * Turns a report value into the text printed for it, following the name of a format picture.
 * applicaFormato first blanks zeros on request, then compares the picture with each known name in
 * turn and hands amounts, dates and numbers to the helpers above it. No state is kept between
 * calls, so the result depends on the arguments alone.
 */
#include "frame/report/formatoreport.h"
#include "frame/core/impostazioni.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/numeri.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace tavrin {

namespace {
// A number with "." thousands and "," decimals, rounded half away from zero.
QString numeroArrotondato(double valore, int decimali)
{
    return formatoNumero(arrotondaDecimali(valore, decimali) + 0.0, decimali);  // + 0.0: no "-0"
}
} // namespace

QString formatoLire(double valore) { return testoValuta(valore, 1, true); }
QString formatoEuro(double valore) { return testoValuta(valore, 2, true); }
QString formatoImporto(double valore, int valutacur)
{
    return valutacur == 1 ? formatoLire(valore) : formatoEuro(valore);
}

namespace {
// A text "yyyy-MM-dd" of digits read without the general parser: the date the expressions hand
// back from a row's date column. False for any other text.
bool dataIso(const QString &testo, QDate &data)
{
    // The length check comes first, so that at(4), at(7) and the loop below stay inside the text.
    if (testo.size() != 10 || testo.at(4) != QLatin1Char('-') || testo.at(7) != QLatin1Char('-'))
        return false;
    int cifre[8];
    int k = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == 4 || i == 7)
            continue;
        const char16_t c = testo.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        cifre[k++] = c - u'0';
    }
    // "2024-03-15" fills cifre with 2,0,2,4,0,3,1,5, giving 2024, 3 and 15. Only the shape was
    // checked: "2024-13-45" also returns true, with an invalid QDate in data.
    data = QDate(cifre[0] * 1000 + cifre[1] * 100 + cifre[2] * 10 + cifre[3], cifre[4] * 10 + cifre[5],
                 cifre[6] * 10 + cifre[7]);
    return true;
}
} // namespace

QString formatoDataReport(const QVariant &valore)
{
    if (valore.typeId() == QMetaType::QDate)
        return formatoData(valore.toDate());
    if (valore.typeId() == QMetaType::QDateTime)
        return formatoData(valore.toDateTime().date());
    const QString testo = valore.toString();
    if (testo.isEmpty())
        return QString();
    QDate data;
    if (dataIso(testo, data))
        return formatoData(data);
    return formatoData(leggiData(testo));
}

namespace {
bool zero(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that is not a number leaves ok false and so is not a zero. Noise below half of the
    // ninth decimal, such as 0.0000000004, counts as zero.
    return ok && arrotondaDecimali(d, 9) == 0.0;
}
} // namespace

QString applicaFormato(const QVariant &valore, const QString &formato, int valutacur, bool zerovuoto)
{
    // Tested before the picture rounds: 0.004 under numero:2 is not blanked, though it then rounds
    // to zero.
    if (zerovuoto && formato != QLatin1String("data") && zero(valore))
        return QString();
    if (formato.isEmpty() || formato == QLatin1String("testo")) {
        if (valore.typeId() == QMetaType::Double) {
            const double d = valore.toDouble();
            // Below 1e15 a whole double converts to qint64 exactly, so 1234567.0 gives "1234567",
            // without separators or exponent.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
                return QString::number(qint64(d));
            // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as "0,3".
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
    // "numero:2" yields 2 from position 7 on; a bare "numero", or a suffix that is not an integer,
    // yields 0 decimals.
    if (formato.startsWith(QLatin1String("numero")))
        return numeroArrotondato(valore.toDouble(), formato.size() > 7 ? formato.mid(7).toInt() : 0);
    // An unknown picture is not an error: the value prints as its plain text.
    return valore.toString();
}

} // namespace tavrin
