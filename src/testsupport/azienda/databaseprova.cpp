/*
 * Manages the life of a test database on a PostgreSQL server and offers small SQL helpers for both
 * engines. The constructor writes the service file, publishes it in the environment and creates
 * the database; apriConAzienda() and apriConAziendaDemo() then connect by service name and fill it
 * through apriCon(). Administrative statements go through a separate short-lived connection, so
 * the database being created or dropped is not the one in use.
 */
#include "testsupport/azienda/databaseprova.h"
#include "frame/core/database_link.h"
#include "schema/core/nuovaazienda.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace tavrin::test {

DatabasePostgresProva::DatabasePostgresProva()
{
    if (qEnvironmentVariableIsEmpty("PGHOST")) {
        errore_ = QStringLiteral("PGHOST non impostato: i test PostgreSQL richiedono un server (./test ne avvia uno)");
        return;
    }
    if (!cartella_.isValid()) {
        errore_ = QStringLiteral("Cartella temporanea non creata");
        return;
    }
    // The prefix and 24 hexadecimal digits make 31 characters, within PostgreSQL's limit of 63
    // bytes. Lower-case letters, digits and the underscore let the name stand unquoted in the SQL
    // below.
    nome_ = QStringLiteral("tavrin_") + QUuid::createUuid().toString(QUuid::Id128).left(24);
    QFile f(cartella_.filePath(QStringLiteral("pg_service.conf")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        errore_ = f.errorString();
        return;
    }
    QString testo = QStringLiteral("[%1]\nhost=%2\n").arg(nome_, qEnvironmentVariable("PGHOST"));
    if (!qEnvironmentVariableIsEmpty("PGPORT"))
        testo += QStringLiteral("port=%1\n").arg(qEnvironmentVariable("PGPORT"));
    if (!qEnvironmentVariableIsEmpty("PGUSER"))
        testo += QStringLiteral("user=%1\n").arg(qEnvironmentVariable("PGUSER"));
    testo += QStringLiteral("dbname=%1\n").arg(nome_);
    f.write(testo.toUtf8());
    f.close();
    // libpq reads this variable when it connects, so it must be set before apriCon() uses the
    // service name. It belongs to the whole process and is inherited by child processes.
    qputenv("PGSERVICEFILE", f.fileName().toLocal8Bit());
    valido_ = amministra(QStringLiteral("CREATE DATABASE ") + nome_);
}

DatabasePostgresProva::~DatabasePostgresProva()
{
    // Only a database that was really created is dropped. FORCE ends sessions still connected,
    // which would otherwise make the server refuse the drop.
    if (valido_)
        amministra(QStringLiteral("DROP DATABASE IF EXISTS ") + nome_ + QStringLiteral(" WITH (FORCE)"));
}

bool DatabasePostgresProva::amministra(const QString &istruzione) { return amministraServer(istruzione, errore_); }

bool amministraServer(const QString &istruzione, QString &errore)
{
    static int contatore = 0;
    const QString conn = QStringLiteral("amministrazione_%1").arg(++contatore);
    bool ok = false;
    {
        // This inner block destroys the query and the handle before removeDatabase(), which warns
        // about a connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
        db.setHostName(qEnvironmentVariable("PGHOST"));
        if (!qEnvironmentVariableIsEmpty("PGPORT"))
            db.setPort(qEnvironmentVariable("PGPORT").toInt());
        db.setUserName(qEnvironmentVariable("PGUSER"));
        db.setPassword(qEnvironmentVariable("PGPASSWORD"));
        // A client must connect to an existing database even to create another, and a database
        // cannot be dropped from a session of its own.
        db.setDatabaseName(qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(istruzione);
            if (!ok)
                errore = q.lastError().text();
        } else {
            errore = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    return ok;
}

std::unique_ptr<database_link> DatabasePostgresProva::apriCon(const std::function<bool(QSqlDatabase &)> &crea)
{
    auto l = std::make_unique<database_link>();
    // The caller gets a link object even when the connection fails, so it must test aperto() and
    // not just for null.
    if (!valido_ || !l->connettidatabase(QString(), false, true, nome_))
        return l;
    QSqlDatabase db = l->connessioneSql();
    if (!crea(db))
        errore_ = QStringLiteral("Azienda non creata sul server");
    return l;
}

std::unique_ptr<database_link> DatabasePostgresProva::apriConAzienda(int qualecont, int anno)
{
    return apriCon([&](QSqlDatabase &db) { return creaAziendaPostgreSQL(db, qualecont, anno); });
}

std::unique_ptr<database_link> DatabasePostgresProva::apriConAziendaDemo(int anno)
{
    return apriCon([&](QSqlDatabase &db) { return creaAziendaDemoPostgreSQL(db, anno); });
}

std::unique_ptr<database_link> apriAziendaSQLite(const QString &file)
{
    auto l = std::make_unique<database_link>();
    l->connettidatabase(file, false, false);
    return l;
}

QVariant leggiValore(QSqlDatabase db, const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    // A statement that fails and a query without rows give the same invalid value, so the caller
    // cannot tell them apart.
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
    // Both engines count the rows matched, even if the value stays the same. Zero therefore means
    // that the key has no row yet, and setting a counter twice does not insert it twice.
    if (q.numRowsAffected() > 0)
        return true;
    q.prepare(QStringLiteral("INSERT INTO czelnor.ids (tabella, nextid) VALUES (?, ?)"));
    q.addBindValue(chiave);
    q.addBindValue(valore);
    return q.exec();
}

} // namespace tavrin::test
