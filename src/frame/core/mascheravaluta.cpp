#include "frame/core/mascheravaluta.h"
#include "frame/core/numeri.h"

#include <cmath>

namespace tavrin {

QString GetMaskValuta(int idValuta, bool senzaSeparatori)
{
    if (idValuta == 1)
        return senzaSeparatori ? QStringLiteral("999999999999") : QStringLiteral("999,999,999,999");
    return senzaSeparatori ? QStringLiteral("9999999999.99") : QStringLiteral("9,999,999,999.99");
}

int decimaliValuta(int idValuta) { return idValuta == 1 ? 0 : 2; }

QString testoValuta(double valore, int idValuta, bool separatori)
{
    const int dec = decimaliValuta(idValuta);
    const double v = arrotondaDecimali(valore, dec);
    const QString assoluto = QString::number(std::fabs(v), 'f', dec);
    QString intera = dec > 0 ? assoluto.left(assoluto.indexOf(QLatin1Char('.'))) : assoluto;
    const QString decimali = dec > 0 ? assoluto.mid(assoluto.indexOf(QLatin1Char('.')) + 1) : QString();
    if (separatori) {
        for (int i = static_cast<int>(intera.size()) - 3; i > 0; i -= 3)
            intera.insert(i, QLatin1Char('.'));
    }
    QString testo = v < 0 ? QStringLiteral("-") + intera : intera;
    if (dec > 0)
        testo += QLatin1Char(',') + decimali;
    return testo;
}

bool leggiValuta(const QString &testo, double &valore)
{
    QString t = testo.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t == QLatin1String("-")) {
        valore = 0.0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return false;
    valore = v;
    return true;
}

QString testoModificaValuta(const QString &visualizzato, int idValuta)
{
    double v = 0.0;
    if (!leggiValuta(visualizzato, v))
        return visualizzato;
    return testoValuta(v, idValuta, false);
}

QString testoVisualizzaValuta(const QString &modifica, int idValuta)
{
    double v = 0.0;
    if (!leggiValuta(modifica, v))
        return modifica;
    return testoValuta(v, idValuta, true);
}

} // namespace tavrin
