/*
 * Turns what is typed for a new chart entry into numbers and verdicts, without writing to the
 * database. The number and percentage checks rest on two strict text readers, which keep a blank
 * apart from text that is no number. The two lookups share one query on the company link but treat
 * its failure differently: one reports it as a third outcome, the other gives the same empty text
 * as for an id not found.
 */
#include "ledger/core/controllivocepiano.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"

#include <QRegularExpression>

namespace tavrin {

std::optional<int> leggiIntero(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0;
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,9}$"));
    // Nine digits at most keep the value within an int (999999999 is below 2147483647), so toInt
    // cannot overflow. A sign or a tenth digit gives no value.
    if (!cifre.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

std::optional<double> leggiDecimale(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0.0;
    // One decimal mark and no thousands separator: "12,5", "12," and ",5" pass, "1.234,5" does
    // not.
    static const QRegularExpression numero(QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    return QString(t).replace(u',', u'.').toDouble();
}

QString controllanumerivoce(int livello, const QString &gruppo, const QString &conto, const QString &sotto,
                            NumeriVoce &numeri)
{
    const std::optional<int> g = leggiIntero(gruppo);
    const std::optional<int> c = leggiIntero(conto);
    const std::optional<int> s = leggiIntero(sotto);
    if (!g)
        return QStringLiteral("Gruppo errato.");
    if (!c)
        return QStringLiteral("Conto errato.");
    if (!s)
        return QStringLiteral("Sottoconto errato.");
    // The numbers are handed back before the presence and range checks, so a refusal from here on
    // still leaves them filled; a refusal above leaves `numeri` untouched.
    numeri = {*g, *c, *s};
    // A blank box was read as 0, so "below 1" covers both a blank and a typed zero. At sub-account
    // level, group 4 with a blank account and sub-account 12 stops here.
    const bool mancano = (livello == VoceSottoconto && (numeri.sotto < 1 || numeri.conto < 1)) ||
                         (livello == VoceConto && numeri.conto < 1);
    if (mancano)
        return msg(QStringLiteral("msg_mancanodatinec"));
    if (numeri.gruppo > 9)
        return QStringLiteral("Gruppo errato.");
    if (numeri.conto > 99)
        return QStringLiteral("Conto errato.");
    if (numeri.sotto > 999)
        return QStringLiteral("Sottoconto errato.");
    // Sub-accounts 990 to 999 of 9.99 are refused; 989 is the last one accepted.
    if (numeri.gruppo == 9 && numeri.conto == 99 && numeri.sotto > 989)
        return QStringLiteral("Conto inaccettabile: riservato al sistema.");
    return QString();
}

QString controlladeducibilita(const QString &testo, double &valore)
{
    const std::optional<double> v = leggiDecimale(testo);
    if (!v)
        return QStringLiteral("La percentuale di deducibilità non è un numero: \"%1\".").arg(testo.trimmed());
    if (*v < 0.0 || *v > 100.0)
        return QStringLiteral("La percentuale di deducibilità deve essere compresa fra 0 e 100.");
    // Written on success alone: after a refusal the caller's value is the one it had before.
    valore = *v;
    return QString();
}

QString controllaclassevoce(const QString &classe)
{
    static const QStringList classi{QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("R"),
                                    QStringLiteral("T")};
    // Blanks around the letter are dropped but case counts: " A " passes, "a" is refused.
    return classi.contains(classe.trimmed())
               ? QString()
               : QStringLiteral("Classe del conto non indicata: il gruppo del conto manca o non ha una classe.");
}

QString controllacodbilcee(const QString &codice)
{
    return codice.trimmed().toUpper() == QLatin1String("DISAB")
               ? QStringLiteral("Questo codice di riclassificazione non può essere assegnato.")
               : QString();
}

namespace {
std::unique_ptr<Risultato> leggiVocePiano(const QString &id)
{
    // Without an open link no query can record an error, so it is recorded here and null means
    // failure to both callers.
    if (!odbzelnor) {
        impostaErrore(ERR_SERVER, QStringLiteral("Archivio dell'azienda non aperto"), QStringLiteral("pconti"));
        return nullptr;
    }
    return odbzelnor->eseguiquery({QStringLiteral("pconti")}, {QStringLiteral("id"), QStringLiteral("descr")},
                                  QStringLiteral("id = ?"), std::nullopt, {id});
}
} // namespace

std::optional<bool> voceesistente(const QString &id)
{
    const auto r = leggiVocePiano(id);
    if (!r)
        return std::nullopt;
    return r->righe() > 0;
}

QString vocegiapresente(const QString &id)
{
    const auto r = leggiVocePiano(id);
    // An empty answer covers a failed read as well as an absent id, so it does not prove the id
    // free; voceesistente tells the two apart.
    if (!r || r->righe() == 0)
        return QString();
    return QStringLiteral("Il codice ") + id + QStringLiteral(" è già nel piano dei conti (\"") +
           r->valore(0, QStringLiteral("descr")).toString().trimmed() +
           QStringLiteral("\"): per cambiarne i dati apri quella voce.");
}

} // namespace tavrin
