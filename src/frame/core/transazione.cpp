/*
 * Wraps transactions and savepoints in scope guards that undo their work unless it is explicitly
 * confirmed. Each guard clears its open flag before it ends, so a second call or the destructor
 * finds nothing left to do. The link guard works through the link's counted levels, the
 * bare-connection guard sends the SQL itself, and a savepoint that cannot be ended properly aborts
 * the link's transaction. A helper repeats a whole action when the archive is busy.
 */
#include "frame/core/transazione.h"

#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/transazioniaperte.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavrin {

Transazione::Transazione(database_link &link) : link_(link)
{
    aperta_ = link_.begintransaction();
    numero_ = link_.numeroTransazione();
}

Transazione::~Transazione()
{
    rollback();
}

bool Transazione::propria() const
{
    // A positive level alone is not enough: if this guard began number 7 and the link now reports
    // 8, the open transaction belongs to someone else and must not be ended here.
    return link_.txnlevel() > 0 && link_.numeroTransazione() == numero_;
}

bool Transazione::commit()
{
    if (!aperta_)
        return false;
    aperta_ = false;
    if (!propria()) {
        impostaErrore(ERR_SERVER, QStringLiteral("Transazione chiusa prima della conferma"));
        return false;
    }
    return link_.commit();
}

void Transazione::rollback()
{
    if (!aperta_)
        return;
    aperta_ = false;
    if (propria())
        link_.rollback();
}

Motore motoreDi(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? Motore::PostgreSQL : Motore::SQLite;
}

TransazioneSql::TransazioneSql(QSqlDatabase db) : db_(std::move(db))
{
    // On SQLite, IMMEDIATE takes the write lock at once, so a busy file shows up here and not
    // halfway through the writes.
    aperta_ = esegui(motoreDi(db_) == Motore::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                                : QStringLiteral("BEGIN"),
                     QStringLiteral("begintransaction"));
    if (aperta_)
        transazioneIniziata(this);
}

TransazioneSql::~TransazioneSql() { rollback(); }

bool TransazioneSql::esegui(const QString &istruzione, const QString &operazione)
{
    QSqlQuery q(db_);
    if (q.exec(istruzione))
        return true;
    ErroreMotore e = database_link::mappaErroreMotore(q.lastError(), motoreDi(db_));
    e.operazione = operazione;
    e.oggetto = db_.databaseName();
    impostaErrore(e);
    return false;
}

bool TransazioneSql::commit()
{
    if (!aperta_)
        return false;
    aperta_ = false;
    if (esegui(QStringLiteral("COMMIT"), QStringLiteral("commit"))) {
        transazioneTerminata(this);
        return true;
    }
    // A refused commit leaves nothing open (SQLite keeps the transaction after a refused COMMIT).
    const ErroreMotore errore = ultimoErrore();
    QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    // The refused COMMIT is the error the caller must see, so it is recorded again after the
    // ROLLBACK.
    impostaErrore(errore);
    transazioneTerminata(this);
    return false;
}

void TransazioneSql::rollback()
{
    if (!aperta_)
        return;
    aperta_ = false;
    const ErroreMotore errore = ultimoErrore();
    QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    impostaErrore(errore);
    // Told last, because the end of the last open transaction lets kept messages appear on screen.
    transazioneTerminata(this);
}

Savepoint::Savepoint(database_link &link, const QString &nome, const QString &operazione)
    : link_(link), nome_(nome), operazione_(operazione)
{
    // If the link refuses because its transaction has already failed, no SAVEPOINT is sent and the
    // guard stays closed.
    aperto_ = !link_.rifiutaSeFallita() && esegui(QStringLiteral("SAVEPOINT ") + nome_);
}

Savepoint::~Savepoint()
{
    if (aperto_)
        annulla();
}

bool Savepoint::esegui(const QString &istruzione)
{
    QSqlQuery q(link_.connessioneSql());
    if (q.exec(istruzione))
        return true;
    registraErroreSql(link_, q.lastError(), operazione_);
    return false;
}

bool Savepoint::rilascia()
{
    if (!aperto_)
        return false;
    aperto_ = false;
    if (esegui(QStringLiteral("RELEASE SAVEPOINT ") + nome_))
        return true;
    link_.abort();
    return false;
}

bool Savepoint::annulla()
{
    if (!aperto_)
        return false;
    aperto_ = false;
    const ErroreMotore salvato = ultimoErrore();
    // ROLLBACK TO undoes the work but leaves the savepoint in place, so the RELEASE is needed to
    // remove it. It is not sent when the first statement fails.
    const bool ok = esegui(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome_) &&
                    esegui(QStringLiteral("RELEASE SAVEPOINT ") + nome_);
    if (!ok) {
        link_.abort();
        return false;
    }
    link_.registraErroreEsterno(salvato);
    link_.verificaDopoErrore();
    return true;
}

bool ripetiSeOccupato(database_link &link, const std::function<bool()> &azione)
{
    for (;;) {
        // Cleared before each try, so that a busy error left by an earlier step is not taken for
        // this action's.
        azzeraErrore();
        if (azione())
            return true;
        // The tests run in this order so that the user is asked only for a busy error and with no
        // transaction open.
        if (!erroreOccupato(ErrNum()) || link.txnlevel() > 0 || !link.riprovaSeOccupato())
            return false;
    }
}

} // namespace tavrin
