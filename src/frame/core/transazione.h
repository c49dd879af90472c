#pragma once
#include <QSqlDatabase>
#include <QString>

#include <functional>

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

// A savepoint in the link's open transaction, so that a failed step undoes only itself: the
// constructor sets it, `rilascia` releases it, `annulla` (and leaving the scope without either)
// rolls back to it and releases it. The error recorded before `annulla` stays recorded. The
// engine's answer to every statement is checked: a refused SAVEPOINT or RELEASE records its
// error and answers false; a refused ROLLBACK TO or RELEASE after it leaves the transaction in
// an unknown state, so it fails (database_link::fallita).
//
//     Savepoint sp(link, QStringLiteral("sc_scrittura"), QStringLiteral("salvarecord"));
//     if (!sp.aperto() || !scrivi())
//         return false;           // rolled back to the savepoint here
//     return sp.rilascia();
class Savepoint {
public:
    Savepoint(database_link &link, const QString &nome, const QString &operazione);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    bool aperto() const { return aperto_; }
    bool rilascia();
    bool annulla();

private:
    bool esegui(const QString &istruzione);

    database_link &link_;
    QString nome_;
    QString operazione_;
    bool aperto_ = false;
};

// A user action that writes through its own transactions on the link: when it fails on a busy
// archive (the step met the lock, its transaction was rolled back without a question), and no
// transaction of the link is left open, msg_archoccupato asks whether to do it again; "S" runs
// the whole action once more. True when the action succeeded.
bool ripetiSeOccupato(database_link &link, const std::function<bool()> &azione);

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
