#include "frame/core/impostazioni.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <clocale>

namespace tavrin {

void applicaImpostazioni()
{
    QLocale it(QLocale::Italian, QLocale::Italy);
    it.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(it);
    // The application object takes the C library's locale from the environment; numbers, dates
    // and amounts that reach C routines (printf, strtod, the spreadsheet writer) must not follow
    // the system's regional settings.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_MONETARY, "C");
    std::setlocale(LC_TIME, "C");
}

QString mascheraData() { return QStringLiteral("dd-MM-yyyy"); }

QString mascheraOra() { return QStringLiteral("HH:mm"); }

QString formatoData(const QDate &data)
{
    if (!data.isValid())
        return QString();
    return data.toString(mascheraData());
}

QDate leggiData(const QString &testo)
{
    static const QRegularExpression gma(QStringLiteral("^\\s*(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})\\s*$"));
    static const QRegularExpression amg(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})\\s*$"));
    QRegularExpressionMatch m = gma.match(testo);
    if (m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    m = amg.match(testo);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

QString formatoOra(const QTime &ora) { return ora.isValid() ? ora.toString(mascheraOra()) : QString(); }

QString formatoNumero(double valore, int decimali)
{
    // Always the Italian conventions, whatever the default locale was set to since.
    static const QLocale it(QLocale::Italian, QLocale::Italy);
    return it.toString(valore, 'f', decimali);
}

} // namespace tavrin
