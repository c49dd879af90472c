/*
 * Builds SQL conditions whose text and bound values grow together, so that placeholders and values
 * stay in step. The static functions each make one condition, and e() and o() join two through
 * unisci. rifiutoRicerca makes none and is not called by the text searches, so callers must ask it
 * first.
 */
#include "library/core/condizione.h"
#include "frame/core/database_link.h"

#include <QStringList>

namespace tavrin {

namespace {

Condizione &unisci(Condizione &a, const Condizione &b, const char *congiunzione)
{
    if (b.vuota())
        return a;
    // Taken over without brackets; the next join adds them.
    if (a.vuota()) {
        a = b;
        return a;
    }
    // The brackets preserve grouping: "x = ? OR y = ?" joined by AND to "z = ?" becomes "(x = ? OR
    // y = ?) AND (z = ?)".
    a.testo = QLatin1Char('(') + a.testo + QStringLiteral(") ") + QString::fromLatin1(congiunzione) +
              QStringLiteral(" (") + b.testo + QLatin1Char(')');
    a.valori += b.valori;
    return a;
}

} // namespace

Condizione &Condizione::e(const Condizione &altra) { return unisci(*this, altra, "AND"); }
Condizione &Condizione::o(const Condizione &altra) { return unisci(*this, altra, "OR"); }

Condizione Condizione::confronto(const QString &campo, const QString &operatore, const QVariant &valore)
{
    return Condizione(campo + QLatin1Char(' ') + operatore + QStringLiteral(" ?"), {database_link::valoreParametro(valore)});
}

Condizione Condizione::tra(const QString &campo, const QVariant &da, const QVariant &a)
{
    // Both ends are included, and the field name is written twice.
    return Condizione(campo + QStringLiteral(" >= ? AND ") + campo + QStringLiteral(" <= ?"),
                      {database_link::valoreParametro(da), database_link::valoreParametro(a)});
}

Condizione Condizione::contiene(const QString &campo, const QString &testo)
{
    // Typing 5% binds the pattern %5\%%.
    return Condizione(campo + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                      {QLatin1Char('%') + database_link::escapeLike(testo) + QLatin1Char('%')});
}

Condizione Condizione::iniziaCon(const QString &campo, const QString &testo)
{
    return Condizione(campo + QStringLiteral(" LIKE ? ESCAPE '\\'"), {database_link::escapeLike(testo) + QLatin1Char('%')});
}

QString Condizione::rifiutoRicerca(const QString &testo)
{
    if (testo.contains(QChar(0)))
        return QStringLiteral("Il testo da cercare contiene un carattere nullo: la ricerca non è possibile.");
    if (testo.size() > LUNGHEZZA_MASSIMA_RICERCA)
        return QStringLiteral("Il testo da cercare è troppo lungo: al massimo %1 caratteri.").arg(LUNGHEZZA_MASSIMA_RICERCA);
    return QString();
}

Condizione Condizione::inElenco(const database_link &link, const QString &campo, const QList<qint64> &numeri)
{
    // It must not be an empty condition, which unisci would drop, letting every row through.
    if (numeri.isEmpty())
        return Condizione(QStringLiteral("1 = 0"));
    QStringList testi;
    for (const qint64 n : numeri)
        testi << QString::number(n);
    // One bound value keeps the statement the same for any count: 3 and 7 become {3,7} here and
    // [3,7] below.
    if (link.motore() == Motore::PostgreSQL)
        return Condizione(campo + QStringLiteral(" = ANY(CAST(? AS BIGINT[]))"),
                          {QLatin1Char('{') + testi.join(QLatin1Char(',')) + QLatin1Char('}')});
    return Condizione(campo + QStringLiteral(" IN (SELECT value FROM json_each(?))"),
                      {QLatin1Char('[') + testi.join(QLatin1Char(',')) + QLatin1Char(']')});
}

} // namespace tavrin
