/*
 * Checks the form of the firm's data field by field, mostly with patterns on a trimmed copy, and
 * answers with a message or an empty string. controlladatipiva runs the single checks on the texts
 * of the boxes and returns the first message; the callers' texts are not changed.
 */
#include "schema/core/controllidatipiva.h"
#include "frame/core/impostazioni.h"

#include <QRegularExpression>

namespace tavrin {

namespace {
bool corrisponde(const QString &modello, const QString &testo)
{
    // Finds the pattern anywhere in the text, so each pattern needs its own ^ and $ to cover the
    // whole value.
    return QRegularExpression(modello).match(testo).hasMatch();
}
} // namespace

QString controllapartivasoggetto(const QString &partiva)
{
    const QString t = partiva.trimmed();
    if (t.isEmpty() || corrisponde(QStringLiteral("^[0-9]{11}$"), t))
        return QString();
    return QStringLiteral("La partita IVA deve essere di 11 cifre: \"%1\".").arg(t);
}

QString controllacodfiscsoggetto(const QString &codfisc)
{
    const QString t = codfisc.trimmed().toUpper();
    // A person's code is 6+2+1+2+1+3+1 = 16 characters. The places for digits also take the
    // letters L to V listed, which replace digits when two people would share a code.
    if (t.isEmpty() || corrisponde(QStringLiteral("^[0-9]{11}$"), t) ||
        corrisponde(QStringLiteral("^[A-Z]{6}[0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{3}[A-Z]$"), t))
        return QString();
    return QStringLiteral("Il codice fiscale deve essere di 16 lettere e cifre (persona) o di 11 cifre (società): "
                          "\"%1\".")
        .arg(t);
}

QString controllacap(const QString &cap)
{
    const QString t = cap.trimmed();
    if (t.isEmpty() || corrisponde(QStringLiteral("^[0-9]+$"), t))
        return QString();
    return QStringLiteral("Il C.A.P. deve essere fatto di sole cifre: \"%1\".").arg(t);
}

QString controllaemail(const QString &email)
{
    const QString t = email.trimmed();
    if (t.isEmpty() || corrisponde(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"), t))
        return QString();
    return QStringLiteral("L'indirizzo e-mail non è valido: \"%1\".").arg(t);
}

QString controlladatanascita(const QString &testo, QDate &data)
{
    const QString t = testo.trimmed();
    // Cleared first, so an empty text cannot leave the caller with an earlier date.
    data = QDate();
    if (t.isEmpty())
        return QString();
    data = leggiData(t);
    if (data.isValid())
        return QString();
    return QStringLiteral("La data di nascita non è una data valida (gg-mm-aaaa): \"%1\".").arg(t);
}

QString controlladatipiva(const QHash<QString, QString> &valori, QDate &datanasc)
{
    // All five checks run before the loop starts, so `datanasc` is set even when an earlier field
    // is refused. A field missing from `valori` reads as empty and passes.
    for (const QString &errore :
         {controllapartivasoggetto(valori.value(QStringLiteral("partiva"))),
          controllacodfiscsoggetto(valori.value(QStringLiteral("codfisc"))), controllacap(valori.value(QStringLiteral("cap"))),
          controllaemail(valori.value(QStringLiteral("e_mail"))),
          controlladatanascita(valori.value(QStringLiteral("datanasc")), datanasc)})
        if (!errore.isEmpty())
            return errore;
    return QString();
}

} // namespace tavrin
