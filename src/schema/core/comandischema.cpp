/*
 * Runs SQL on a QSqlDatabase connection for the schema code: creating tables, inserting and
 * reading rows by their definitions, and building a new SQLite file. The statements go through
 * esegui, which records the engine's error, so callers only pass a false result on. creaFileSQLite
 * joins the pieces: a private temporary file, a ConnessioneSQLite on it, one transaction around
 * the caller's filling, then the rename.
 */
#include "schema/core/comandischema.h"
#include "frame/core/files.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace tavrin {

void registraErroreSql(const QSqlError &errore, Motore motore)
{
    impostaErrore(database_link::mappaErroreMotore(errore, motore));
}

namespace {

// Runs `sql` on `q` with the values bound; records the engine's error on failure. Statements
// without values run as they are: the PostgreSQL driver cannot prepare transaction control or DDL.
bool esegui(QSqlQuery &q, QSqlDatabase &db, const QString &sql, const QVariantList &valori)
{
    // Stays false when prepare fails, so a statement that could not be prepared is reported with
    // the error prepare left on the query.
    bool ok = false;
    if (valori.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant &v : valori)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        registraErroreSql(q.lastError(), motoreDi(db));
    return ok;
}

} // namespace

bool eseguiSql(QSqlDatabase &db, const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db);
    return esegui(q, db, sql, valori);
}

bool creaTabelle(QSqlDatabase &db, const QString &schema, const QList<DefTabella> &tabelle)
{
    const Motore motore = motoreDi(db);
    for (const DefTabella &t : tabelle) {
        // Stops at the first failure and leaves the tables already created; undoing them is up to
        // the caller's transaction.
        for (const QString &sql : ddlCompleto(t, motore, schema))
            if (!eseguiSql(db, sql))
                return false;
    }
    return true;
}

bool inserisciRiga(QSqlDatabase &db, const QString &schema, const DefTabella &tabella, const QVariantMap &valori)
{
    QStringList colonne;
    QStringList segnaposto;
    QVariantList legati;
    // The three lists grow together, one entry per field, so each placeholder meets its own
    // column's value.
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        const DefCampo *campo = tabella.campo(it.key());
        if (!campo) {
            impostaErrore(ERR_SERVER, QStringLiteral("Campo inesistente: ") + it.key(), tabella.nome);
            return false;
        }
        // Tested on the value as given, before it is normalised: a number the field cannot hold
        // refuses the whole row.
        if (!numeroScrivibile(*campo, it.value())) {
            impostaErroreNumero(*campo, it.value());
            return false;
        }
        colonne << QLatin1Char('"') + campo->nome + QLatin1Char('"');
        segnaposto << QStringLiteral("?");
        legati << normalizzaScrittura(*campo, it.value());
    }
    const QString destinazione = nomeQualificato(schema, tabella.nome);
    // With no fields given, an empty column list would not be valid SQL on these engines, hence
    // the separate form.
    const QString sql = colonne.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(destinazione)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(destinazione, colonne.join(QStringLiteral(", ")),
                                       segnaposto.join(QStringLiteral(", ")));
    return eseguiSql(db, sql, legati);
}

QList<QVariantMap> leggiRighe(QSqlDatabase &db, const DefTabella &tabella, const QString &sql,
                              const QVariantList &valori)
{
    QList<QVariantMap> righe;
    QSqlQuery q(db);
    // Must be set before the query runs; the rows are read once in order, so the driver need not
    // keep those already passed.
    q.setForwardOnly(true);
    // A failed query gives an empty list, just as a query without rows does; the recorded error
    // marks the failure.
    if (!esegui(q, db, sql, valori))
        return righe;
    const QSqlRecord rec = q.record();
    while (q.next()) {
        QVariantMap riga;
        for (int i = 0; i < rec.count(); ++i) {
            // A computed column such as count(*) matches no field and keeps its own name and raw
            // value.
            const DefCampo *campo = tabella.campo(rec.fieldName(i));
            riga.insert(campo ? campo->nome : rec.fieldName(i),
                        campo ? normalizzaLettura(*campo, q.value(i)) : q.value(i));
        }
        righe << riga;
    }
    return righe;
}

bool creaFileSQLite(const QString &file, const std::function<bool(QSqlDatabase &)> &riempi)
{
    const QFileInfo info(file);
    if (info.exists()) {
        impostaErrore(ERR_ACCESSONEGATO, QStringLiteral("Il file esiste già"), file);
        return false;
    }
    const QDir cartella = info.absoluteDir();
    if (!cartella.exists()) {
        impostaErrore(ERR_FILEMANCANTE, QStringLiteral("Cartella inesistente"), cartella.path());
        return false;
    }
    // For `dati.db` and process 1234 this is `.dati.db.1234.nuovo`. Being in the same folder, it
    // can be renamed into place without copying across disks.
    const QString provvisorio = cartella.filePath(QStringLiteral(".%1.%2.nuovo")
                                                      .arg(info.fileName())
                                                      .arg(QCoreApplication::applicationPid()));
    // An earlier process with the same number may have left these behind. SQLite could take an old
    // journal for this file's own and replay it into the new database.
    QFile::remove(provvisorio);
    QFile::remove(provvisorio + QStringLiteral("-journal"));
    // The file holds password hashes: readable by its owner only from its first byte.
    if (!creaFilePrivato(provvisorio)) {
        impostaErrore(ERR_ACCESSONEGATO, QStringLiteral("Impossibile creare il file"), provvisorio);
        return false;
    }
    bool ok = false;
    {
        // The inner block ends the transaction and then closes the connection before the file is
        // renamed or removed; some systems refuse either on an open file.
        ConnessioneSQLite connessione(provvisorio);
        if (connessione.apri()) {
            TransazioneSql transazione(connessione.db());
            // The order matters: filling starts only in an open transaction, and commit is reached
            // only if `riempi` answered true.
            ok = transazione.aperta() && riempi(connessione.db()) && transazione.commit();
        }
    }
    // QFile::rename does not overwrite, so a file that appeared under this name since the first
    // check makes it fail and is kept.
    if (ok && !QFile::rename(provvisorio, file)) {
        impostaErrore(ERR_ACCESSONEGATO, QStringLiteral("Impossibile creare il file"), file);
        ok = false;
    }
    if (!ok)
        QFile::remove(provvisorio);
    return ok;
}

ConnessioneSQLite::ConnessioneSQLite(const QString &file)
{
    // Qt keeps connections by name, and adding a name already in use replaces the earlier
    // connection. The atomic counter keeps names distinct across threads.
    static QAtomicInt contatore;
    nome_ = QStringLiteral("tavrin-schema-%1-%2")
                .arg(QCoreApplication::applicationPid())
                .arg(contatore.fetchAndAddRelaxed(1));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome_);
    db_.setDatabaseName(file);
}

ConnessioneSQLite::~ConnessioneSQLite()
{
    db_.close();
    // The member must let go of the connection before removeDatabase, which otherwise finds it
    // still in use.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome_);
}

bool ConnessioneSQLite::apri()
{
    if (!db_.open()) {
        impostaErrore(ERR_FILEMANCANTE, db_.lastError().text(), db_.databaseName());
        return false;
    }
    // SQLite keeps this setting per connection, not in the file, so it is made at each opening,
    // before a transaction begins.
    return eseguiSql(db_, QStringLiteral("PRAGMA synchronous = FULL"));
}

} // namespace tavrin
