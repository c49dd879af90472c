/*
 * Turns amounts into the text of a box and typed text back into numbers. Output rounds to the
 * currency's decimals first and then works on the digits as text. Input of every kind goes through
 * leggiNumeroDigitato, which classifies the text before it converts anything. The two box
 * conversions chain both directions, and hand back text they cannot read as it stands, so a wrong
 * entry stays in the box.
 */
#include "frame/core/mascheravaluta.h"
#include "frame/core/numeri.h"

#include <QRegularExpression>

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
    // The digits are taken without the sign, so that the grouping below counts digits only. The
    // sign comes back from the rounded value: -0.004 in euro rounds to 0 and shows "0,00", not
    // "-0,00".
    const QString assoluto = QString::number(std::fabs(v), 'f', dec);
    QString intera = dec > 0 ? assoluto.left(assoluto.indexOf(QLatin1Char('.'))) : assoluto;
    const QString decimali = dec > 0 ? assoluto.mid(assoluto.indexOf(QLatin1Char('.')) + 1) : QString();
    if (separatori) {
        // Going from right to left keeps the positions still to come valid: "1234567" gets a point
        // at 4, then at 1, giving "1.234.567". Stopping above 0 keeps "123" from becoming ".123".
        for (int i = static_cast<int>(intera.size()) - 3; i > 0; i -= 3)
            intera.insert(i, QLatin1Char('.'));
    }
    QString testo = v < 0 ? QStringLiteral("-") + intera : intera;
    if (dec > 0)
        testo += QLatin1Char(',') + decimali;
    return testo;
}

EsitoNumero leggiNumeroDigitato(const QString &testo, int decimali, double &valore, int interi)
{
    QString t = testo.trimmed();
    bool negativo = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negativo = t.front() == u'-';
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty()) {
        if (testo.trimmed().size() > 1)
            return EsitoNumero::NonNumero;
        valore = 0.0;
        return EsitoNumero::Valido;
    }
    // Thousands groups: a first group of one to three digits not starting with 0, then groups
    // of three.
    static const QRegularExpression migliaia(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    static const QRegularExpression cifre(QStringLiteral("^[0-9]*$"));
    QString intera, decimale;
    if (const qsizetype virgola = t.indexOf(u','); virgola >= 0) {
        intera = t.left(virgola);
        decimale = t.mid(virgola + 1);
        // Points are dropped only from well-formed groups. In "1.50,12" the point stays in the
        // integer part and the digit check below refuses it, as it refuses a second comma left in
        // the decimals.
        if (migliaia.match(intera).hasMatch())
            intera.remove(u'.');
    } else if (migliaia.match(t).hasMatch()) {
        intera = t;
        intera.remove(u'.');
    } else if (const qsizetype punto = t.indexOf(u'.'); punto >= 0) {
        // Text such as "0.500" arrives here, since a group cannot start with 0, and reads as 0.5.
        intera = t.left(punto);
        decimale = t.mid(punto + 1);
    } else {
        intera = t;
    }
    // Either side of the decimal point may be empty, so ",5" and "5," are numbers; the sum of the
    // sizes refuses a "," alone.
    if (!cifre.match(intera).hasMatch() || !cifre.match(decimale).hasMatch() || intera.size() + decimale.size() == 0)
        return EsitoNumero::NonNumero;
    // Zeros that do not change the value go before the limits are checked: "1,500" passes a limit
    // of two decimals, and "007" counts as one integer digit.
    while (decimale.endsWith(u'0'))
        decimale.chop(1);
    while (intera.size() > 1 && intera.startsWith(u'0'))
        intera.remove(0, 1);
    if (decimali >= 0 && decimale.size() > decimali)
        return EsitoNumero::TroppiDecimali;
    if (intera.size() > interi)
        return EsitoNumero::TroppoGrande;
    const double v = QString(intera + u'.' + decimale + u'0').toDouble();
    valore = negativo && !zeroEsatto(v) ? -v : v;  // no negative zero
    return EsitoNumero::Valido;
}

QString avvisoNumeroDigitato(const QString &testo, EsitoNumero esito, int decimali, int interi)
{
    const QString t = testo.trimmed();
    switch (esito) {
    case EsitoNumero::Valido:
        return QString();
    case EsitoNumero::TroppiDecimali:
        return decimali == 0 ? QStringLiteral("Il numero \"%1\" non può avere decimali.").arg(t)
                             : QStringLiteral("Il numero \"%1\" ha più di %2 decimali.").arg(t).arg(decimali);
    case EsitoNumero::TroppoGrande:
        return QStringLiteral("Il numero \"%1\" ha più di %2 cifre intere.").arg(t).arg(interi);
    case EsitoNumero::NonNumero:
        break;
    }
    return QStringLiteral("\"%1\" non è un numero valido: scriverlo come 1.509,12 o 1509,12.").arg(t);
}

bool leggiValuta(const QString &testo, double &valore)
{
    return leggiNumeroDigitato(testo, -1, valore) == EsitoNumero::Valido;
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
    // Decimals beyond the currency's are rounded here, not refused: "1509,126" in euro becomes
    // "1.509,13".
    return testoValuta(v, idValuta, true);
}

} // namespace tavrin
