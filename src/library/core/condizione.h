#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

// A condition of a query: its SQL text with one "?" per value and the values, carried together
// so that no value is ever written into SQL text. Field names come from the program's code,
// never from what a user typed. The query routines of the journal take and extend conditions of
// this type, and the searches build theirs with it.

namespace tavrin {

class database_link;

struct Condizione {
    QString testo;        // "" no condition
    QVariantList valori;  // one per "?", in order

    Condizione() = default;
    Condizione(const QString &t, const QVariantList &v = {}) : testo(t), valori(v) {}

    bool vuota() const { return testo.trimmed().isEmpty(); }
    // This condition and the other one, each side in brackets; an empty side is left out.
    Condizione &e(const Condizione &altra);
    Condizione &o(const Condizione &altra);

    // "campo = ?", "campo >= ? AND campo <= ?", "campo <> ?" and the other comparisons.
    static Condizione confronto(const QString &campo, const QString &operatore, const QVariant &valore);
    static Condizione uguale(const QString &campo, const QVariant &valore) { return confronto(campo, QStringLiteral("="), valore); }
    static Condizione tra(const QString &campo, const QVariant &da, const QVariant &a);
    // Typed text contained in the field, matched literally ("%", "_" and "\" escaped).
    static Condizione contiene(const QString &campo, const QString &testo);
    // Typed text at the start of the field, matched literally.
    static Condizione iniziaCon(const QString &campo, const QString &testo);
    // Why typed text cannot be searched for, "" when it can: longer than LUNGHEZZA_MASSIMA_RICERCA
    // characters (the engine takes patterns of limited size), or holding a NUL character (which
    // no stored text holds, and which a bound text loses: it would match every row).
    static QString rifiutoRicerca(const QString &testo);
    static constexpr int LUNGHEZZA_MASSIMA_RICERCA = 5000;
    // The field among the numbers, as one bound value (SQLite: a JSON array read with
    // json_each; PostgreSQL: an integer array); no numbers is a condition that is never true.
    static Condizione inElenco(const database_link &link, const QString &campo, const QList<qint64> &numeri);
};

} // namespace tavrin
