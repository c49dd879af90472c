/*
 * Creates and tears down the database behind one test. On PostgreSQL a short-lived connection to
 * an administrative database issues CREATE DATABASE, a second and lasting connection then opens
 * the new database, and the destructor drops it. On SQLite an in-memory connection attaches the
 * company's file as `czelnor`, so the same qualified table names work on both engines. One
 * preparation is run per object: another would overwrite the connection and database names that
 * the destructor needs.
 */
#include "basediprova.h"
#include "frame/core/errori.h"
#include "schema/core/comandischema.h"
#include "schema/core/nuovaazienda.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace tavrin::test {

namespace {

QString nuovoNomeConnessione()
{
    // Qt keeps connections in a registry by name, and adding a name already present replaces the
    // earlier connection. The counter gives "prova-schema-0", then "prova-schema-1", and being
    // atomic it never hands one number to two threads.
    static QAtomicInt contatore;
    return QStringLiteral("prova-schema-%1").arg(contatore.fetchAndAddRelaxed(1));
}

QSqlDatabase connessionePostgreSQL(const QString &nome, const QString &database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("PGHOST"));
    // Without PGPORT the port stays unset and the driver uses its default.
    if (!qEnvironmentVariableIsEmpty("PGPORT"))
        db.setPort(qEnvironmentVariableIntValue("PGPORT"));
    db.setUserName(qEnvironmentVariable("PGUSER"));
    db.setPassword(qEnvironmentVariable("PGPASSWORD"));
    db.setDatabaseName(database);
    return db;
}

QString databaseAmministrativo()
{
    // A database cannot be created or dropped from a connection to itself, so these commands need
    // another one that already exists.
    const QString d = qEnvironmentVariable("PGDATABASE");
    return d.isEmpty() ? QStringLiteral("postgres") : d;
}

// Runs one statement on a connection to the server's administrative database.
bool comandoServer(const QString &sql, std::string &errore)
{
    const QString nome = nuovoNomeConnessione();
    bool ok = false;
    {
        // The inner block ends the life of the query and the handle before removeDatabase, which
        // requires that nothing still uses the connection.
        QSqlDatabase db = connessionePostgreSQL(nome, databaseAmministrativo());
        if (!db.open()) {
            errore = "connessione al server: " + db.lastError().text().toStdString();
        } else {
            QSqlQuery q(db);
            // Runs outside a transaction, because PostgreSQL refuses CREATE DATABASE and DROP
            // DATABASE inside one.
            ok = q.exec(sql);
            if (!ok)
                errore = sql.toStdString() + ": " + q.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

} // namespace

std::string nomeMotore(Motore motore) { return motore == Motore::SQLite ? "SQLite" : "PostgreSQL"; }

BaseDiProva::BaseDiProva(Motore motore) : motore_(motore) {}

BaseDiProva::~BaseDiProva()
{
    if (!connessione_.isEmpty()) {
        db_.close();
        // The member is itself a reference to the connection; it is emptied so that removeDatabase
        // finds none in use.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connessione_);
    }
    if (!nomeDatabase_.isEmpty()) {
        std::string errore;
        // FORCE ends sessions still connected to the database. The error text is dropped, since a
        // destructor has no caller to give it to.
        comandoServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nomeDatabase_), errore);
    }
}

bool BaseDiProva::apriPostgreSQL()
{
    if (qEnvironmentVariableIsEmpty("PGHOST")) {
        errore_ = "PGHOST non impostato: i test su PostgreSQL hanno bisogno di un server (./test ne avvia uno)";
        return false;
    }
    // Process id plus 12 hexadecimal digits keeps parallel test programs apart, and leaves only
    // lower-case letters, digits and underscores, so the name needs no quotes in the SQL.
    const QString nome = QStringLiteral("tavrin_prova_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    if (!comandoServer(QStringLiteral("CREATE DATABASE %1").arg(nome), errore_))
        return false;
    // Recorded once the database exists and before it is opened: a failed opening still gets it
    // dropped, a failed creation leaves nothing to drop.
    nomeDatabase_ = nome;
    connessione_ = nuovoNomeConnessione();
    db_ = connessionePostgreSQL(connessione_, nome);
    if (!db_.open()) {
        errore_ = "apertura del database di prova: " + db_.lastError().text().toStdString();
        return false;
    }
    return true;
}

bool BaseDiProva::attaccaSQLite()
{
    connessione_ = nuovoNomeConnessione();
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione_);
    db_.setDatabaseName(QStringLiteral(":memory:"));
    if (!db_.open()) {
        errore_ = db_.lastError().text().toStdString();
        return false;
    }
    // ATTACH creates the file when it is missing, which is how preparaVuota gets its empty schema;
    // after preparaAzienda it finds the company already written.
    if (!eseguiSql(db_, QStringLiteral("ATTACH DATABASE ? AS czelnor"), {QDir(dir_.path()).filePath(FILE_AZIENDA)})) {
        errore_ = ultimoErrore().messaggio.toStdString();
        return false;
    }
    return true;
}

bool BaseDiProva::preparaVuota()
{
    if (motore_ == Motore::PostgreSQL) {
        if (!apriPostgreSQL())
            return false;
        // A new PostgreSQL database has no such schema, while on SQLite the attachment itself
        // provides it.
        if (!eseguiSql(db_, QStringLiteral("CREATE SCHEMA czelnor"))) {
            errore_ = ultimoErrore().messaggio.toStdString();
            return false;
        }
        return true;
    }
    return dir_.isValid() && attaccaSQLite();
}

bool BaseDiProva::preparaAzienda(int qualecont, int anno)
{
    if (motore_ == Motore::PostgreSQL) {
        if (!apriPostgreSQL())
            return false;
        if (!creaAziendaPostgreSQL(db_, qualecont, anno)) {
            errore_ = ultimoErrore().messaggio.toStdString();
            return false;
        }
        return true;
    }
    // The company is written before attaching, as attaccaSQLite only connects to the file and
    // fills in nothing.
    if (!dir_.isValid() || !creaAziendaSQLite(dir_.path(), qualecont, anno)) {
        errore_ = ultimoErrore().messaggio.toStdString();
        return false;
    }
    return attaccaSQLite();
}

} // namespace tavrin::test
