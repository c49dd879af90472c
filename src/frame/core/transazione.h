#pragma once
#include <QSqlDatabase>
#include <QString>

#include "frame/core/motore.h"

namespace tavrin {

class database_link;

// The engine behind a connection (QSQLITE or QPSQL).
Motore motoreDi(const QSqlDatabase &db);

// One user action's write transaction on a link. The constructor begins it (a counted
// transaction: inside another one it nests); `commit` is explicit; leaving the scope any other
// way (an early return, an exception) rolls it back, so nothing half-done can be committed by a
// later owner.
//
//     Transazione t(*odbzelnor);
//     if (!t.aperta() || !scriviTestata(partita) || !scriviRighe(partita))
//         return false;           // rolled back here
//     return t.commit();
//
// When an engine error inside the transaction has made it fail (database_link::fallita), the
// guard's commit answers false like every other owner's; a transaction that ended with the
// link's connection is never mistaken for a later one.
class Transazione {
public:
    explicit Transazione(database_link &link);
    ~Transazione();
    Transazione(const Transazione &) = delete;
    Transazione &operator=(const Transazione &) = delete;

    // True when the transaction began and has not ended yet.
    bool aperta() const { return aperta_; }
    // Commits this level; false when it did not begin, was already ended, or the engine (or an
    // inner failure) refused the commit. In every case the guard is ended afterwards.
    bool commit();
    // Rolls this level back now; does nothing when already ended.
    void rollback();
    database_link &link() const { return link_; }

private:
    // The link still holds the transaction this guard began.
    bool propria() const;

    database_link &link_;
    bool aperta_ = false;
    quint64 numero_ = 0;
};

// The same guard on a bare connection that is not a link (a file being built, the company
// list): "BEGIN IMMEDIATE" on SQLite, "BEGIN" on PostgreSQL; `commit` explicit; the destructor
// rolls back. Not nested. A failed begin or commit records the engine's error (ultimoErrore);
// the rollback of the destructor keeps the error recorded before it.
class TransazioneSql {
public:
    explicit TransazioneSql(QSqlDatabase db);
    ~TransazioneSql();
    TransazioneSql(const TransazioneSql &) = delete;
    TransazioneSql &operator=(const TransazioneSql &) = delete;

    bool aperta() const { return aperta_; }
    bool commit();
    void rollback();

private:
    bool esegui(const QString &istruzione, const QString &operazione);

    QSqlDatabase db_;
    bool aperta_ = false;
};

} // namespace tavrin
