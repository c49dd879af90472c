/*
 * Gives tests a company connection with counted transactions on SQLite or PostgreSQL, and a
 * PostgreSQL database that lives as long as its object. A link keeps the unique name of its Qt
 * connection and looks the handle up by that name. Only the outermost begin and end reach the
 * engine; inner ones just move livello_, and an inner rollback condemns the whole transaction.
 * Callbacks queued meanwhile hear the outcome once the engine has been told to commit or roll
 * back.
 */
#include "testsupport/linkprova.h"
#include "frame/core/errori.h"
#include "schema/core/nuovaazienda.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QUuid>

namespace tavrin::test {

namespace {

// Qt keeps connections in a process-wide table by name, and adding a name twice replaces the first
// connection; the UUID prevents that.
QString nuovoNome(const QString &radice)
{
    return radice + QUuid::createUuid().toString(QUuid::Id128);
}

bool sqlSemplice(QSqlDatabase db, const QString &sql, QString *errore = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (errore)
        *errore = q.lastError().text();
    return false;
}

QSqlDatabase serverPostgres(const QString &nome, const QString &database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("PGHOST"));
    // A port that is unset, zero or not a number falls back to 5432.
    db.setPort(qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432);
    db.setUserName(qEnvironmentVariable("PGUSER"));
    db.setPassword(qEnvironmentVariable("PGPASSWORD"));
    db.setDatabaseName(database);
    return db;
}

} // namespace

LinkProva::~LinkProva()
{
    if (livello_ > 0)
        abort();
    if (!nome_.isEmpty()) {
        {
            // The handle must go out of scope before removeDatabase, or Qt warns that the
            // connection is still in use. The false argument keeps the lookup from opening a
            // closed connection.
            QSqlDatabase db = QSqlDatabase::database(nome_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(nome_);
    }
}

std::unique_ptr<LinkProva> LinkProva::sqlite(const QString &file, int attesaMs, bool inizioImmediato)
{
    std::unique_ptr<LinkProva> l(new LinkProva);
    l->nome_ = nuovoNome(QStringLiteral("prova_sqlite_"));
    l->motore_ = Motore::SQLite;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), l->nome_);
    // The main database is an empty one in memory; the company file is attached as `czelnor`, so
    // that the same qualified table names work on both engines.
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(attesaMs));
    l->inizioImmediato_ = inizioImmediato;
    // The link comes back non-null even on failure; callers must check aperto().
    if (!db.open())
        return l;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS czelnor"));
    q.addBindValue(file);
    l->aperto_ = q.exec();
    return l;
}

std::unique_ptr<LinkProva> LinkProva::postgres(const QString &database)
{
    std::unique_ptr<LinkProva> l(new LinkProva);
    l->nome_ = nuovoNome(QStringLiteral("prova_pg_"));
    l->motore_ = Motore::PostgreSQL;
    QSqlDatabase db = serverPostgres(l->nome_, database);
    // PostgreSQL waits for a lock without limit by default; the timeout turns a blocked statement
    // into error 55P03, which registraErrore maps.
    l->aperto_ = db.open() && sqlSemplice(db, QStringLiteral("SET lock_timeout = '10s'"));
    return l;
}

QSqlDatabase LinkProva::connessione() const { return QSqlDatabase::database(nome_, false); }

bool LinkProva::esegui(const QString &sql) { return sqlSemplice(connessione(), sql); }

bool LinkProva::begintransaction()
{
    if (livello_ == 0) {
        QSqlQuery q(connessione());
        // BEGIN IMMEDIATE takes SQLite's write lock at once, while a plain BEGIN waits until a
        // statement needs it.
        if (!q.exec(motore_ == Motore::SQLite && inizioImmediato_ ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))) {
            registraErrore(q.lastError());
            return false;
        }
        soloRollback_ = false;
    }
    ++livello_;
    return true;
}

void LinkProva::chiudiTransazione(bool commit)
{
    std::vector<std::function<void(bool)>> chiamate;
    // The list is emptied before the calls, so a callback that starts a new transaction can queue
    // its own without disturbing this loop.
    chiamate.swap(alTermine_);
    for (auto &c : chiamate)
        c(commit);
}

bool LinkProva::commit()
{
    azzeraErrore();
    if (livello_ == 0)
        return true;
    if (livello_ > 1) {
        --livello_;
        return true;
    }
    livello_ = 0;
    QSqlQuery q(connessione());
    // An inner level has rolled back: the commit returns false though the engine reported no
    // error.
    if (soloRollback_) {
        q.exec(QStringLiteral("ROLLBACK"));
        chiudiTransazione(false);
        return false;
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        registraErrore(q.lastError());
        // SQLite keeps the transaction open when COMMIT meets a busy database; without this
        // rollback the next BEGIN would fail.
        QSqlQuery(connessione()).exec(QStringLiteral("ROLLBACK"));
        chiudiTransazione(false);
        return false;
    }
    chiudiTransazione(true);
    return true;
}

void LinkProva::rollback()
{
    if (livello_ == 0)
        return;
    // Begin, begin, rollback, commit takes livello_ through 1, 2, 1 and 0: the inner rollback only
    // sets the flag, and the final commit sends ROLLBACK.
    if (livello_ > 1) {
        --livello_;
        soloRollback_ = true;
        return;
    }
    livello_ = 0;
    QSqlQuery(connessione()).exec(QStringLiteral("ROLLBACK"));
    chiudiTransazione(false);
}

// Ends the transaction at any depth; rollbacks that outer levels call later find level 0 and do
// nothing.
void LinkProva::abort()
{
    if (livello_ == 0)
        return;
    livello_ = 0;
    QSqlQuery(connessione()).exec(QStringLiteral("ROLLBACK"));
    chiudiTransazione(false);
}

void LinkProva::allaChiusura(std::function<void(bool)> esito)
{
    // Outside a transaction there is no outcome to wait for, and the callback is dropped uncalled.
    if (livello_ > 0)
        alTermine_.push_back(std::move(esito));
}

int LinkProva::registraErrore(const QSqlError &e)
{
    ErroreMotore m;
    m.messaggio = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    const QString codice = e.nativeErrorCode();
    if (motore_ == Motore::SQLite) {
        // Extended SQLite codes keep the primary code in the low byte: 517 & 0xff is 5, busy; 6 is
        // a locked table. Uniqueness is told by the message, since primary code 19 covers other
        // constraints too.
        const int n = codice.toInt() & 0xff;
        if (n == 5)
            m.numero = ERR_FILEINUSO;
        else if (n == 6)
            m.numero = ERR_RECORDINUSO;
        else if (m.messaggio.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive))
            m.numero = ERR_INDICEUNIVOCO;
        else
            m.numero = ERR_SERVER;
    } else {
        // SQLSTATE codes: 23505 is a duplicate key, 55P03 a lock not obtained, 40P01 a deadlock
        // and 40001 a serialization failure.
        if (codice == QLatin1String("23505"))
            m.numero = ERR_INDICEUNIVOCO;
        else if (codice == QLatin1String("55P03"))
            m.numero = ERR_FILEINUSO;
        else if (codice == QLatin1String("40P01") || codice == QLatin1String("40001"))
            m.numero = ERR_RECORDINUSO;
        else
            m.numero = ERR_SERVER;
    }
    // Only an unmapped error carries the engine's own code and text along.
    if (m.numero == ERR_SERVER) {
        m.nativo = codice;
        m.testoServer = m.messaggio;
    }
    impostaErrore(m);
    return m.numero;
}

DatabasePostgresProva::DatabasePostgresProva()
{
    if (qEnvironmentVariableIsEmpty("PGHOST")) {
        errore_ = QStringLiteral("PGHOST non impostato: nessun server PostgreSQL per il test");
        return;
    }
    const QString conn = nuovoNome(QStringLiteral("prova_admin_"));
    // 27 characters, within PostgreSQL's limit of 63, and only lowercase letters, digits and an
    // underscore, so the name needs no quotes.
    const QString nome = QStringLiteral("tavrin_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    {
        QSqlDatabase db = serverPostgres(conn, qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")));
        if (!db.open())
            errore_ = db.lastError().text();
        else if (!sqlSemplice(db, QStringLiteral("CREATE DATABASE ") + nome, &errore_))
            ;
        else
            nome_ = nome;
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

DatabasePostgresProva::~DatabasePostgresProva()
{
    if (nome_.isEmpty())
        return;
    const QString conn = nuovoNome(QStringLiteral("prova_admin_"));
    {
        QSqlDatabase db = serverPostgres(conn, qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")));
        // FORCE ends sessions still connected, which would otherwise make the drop fail.
        if (db.open())
            sqlSemplice(db, QStringLiteral("DROP DATABASE IF EXISTS ") + nome_ + QStringLiteral(" WITH (FORCE)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

bool creaAziendaProva(LinkProva &link)
{
    QSqlDatabase db = link.connessione();
    return creaAziendaPostgreSQL(db, 2, 2012);
}

QVariant leggiValore(QSqlDatabase db, const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    // A failed query and a query without rows give the same invalid value.
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

bool impostaContatore(QSqlDatabase db, const QString &chiave, int valore)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = ?"));
    q.addBindValue(valore);
    q.addBindValue(chiave);
    if (!q.exec())
        return false;
    // No row matched means that the counter does not exist yet, so it is inserted.
    if (q.numRowsAffected() > 0)
        return true;
    q.prepare(QStringLiteral("INSERT INTO czelnor.ids (tabella, nextid) VALUES (?, ?)"));
    q.addBindValue(chiave);
    q.addBindValue(valore);
    return q.exec();
}

} // namespace tavrin::test
