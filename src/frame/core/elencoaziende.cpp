/*
 * Keeps the company list in the SQLite table cpath, going through a new connection for each
 * operation. A method builds a local Connessione, tests ok(), and runs its statements through
 * esegui, which binds the parameters and records any SQL failure as the last engine error. Callers
 * therefore get only false, 0 or no value, and find the cause in that shared error record.
 * registra is the one method that groups several statements in a transaction. The connection
 * closes when the local object goes out of scope.
 */
#include "frame/core/elencoaziende.h"
#include "frame/core/files.h"
#include "frame/core/database_link.h"
#include "frame/core/transazione.h"
#include "frame/core/errori.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>
#include <functional>

namespace tavrin {

namespace {

// AUTOINCREMENT is what keeps a removed id from being given out again; a plain INTEGER PRIMARY KEY
// may reuse the highest one after a deletion. The defaults let aggiungi insert a row with nothing
// but its name.
const QString DDL = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS cpath ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT NOT NULL DEFAULT '', "
    "path_win TEXT NOT NULL DEFAULT '', path_mac TEXT NOT NULL DEFAULT '', "
    "cs INTEGER NOT NULL DEFAULT 0, conn TEXT NOT NULL DEFAULT '')");

// One short-lived connection to the list file.
class Connessione {
public:
    // Each object registers its own Qt connection name from a shared counter (tavrin_cpath_1,
    // tavrin_cpath_2, ...), so two objects alive at once never replace each other's connection.
    explicit Connessione(const QString &file, bool creare = false)
        : nome_(QStringLiteral("tavrin_cpath_%1").arg(++contatore()))
    {
        // SQLite would silently create an empty database for a missing path, so absence is
        // reported here instead. No connection is then registered and ok_ stays false, which is
        // why callers test ok() before they run anything.
        if (!creare && !QFileInfo::exists(file)) {
            impostaErrore(ERR_FILEMANCANTE, QStringLiteral("File non trovato"), file);
            return;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome_);
        db.setDatabaseName(file);
        // Waits up to ten seconds for a lock held by another workstation before a statement fails
        // as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        ok_ = db.open();
        if (!ok_)
            registra(db.lastError());
    }
    ~Connessione()
    {
        {
            // The inner block destroys this handle before removeDatabase runs, since Qt requires
            // that no copy of a connection is still in use when it is removed.
            QSqlDatabase db = QSqlDatabase::database(nome_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(nome_);
    }
    bool ok() const { return ok_; }
    QSqlDatabase db() const { return QSqlDatabase::database(nome_, false); }

    // Binds the parameters by position, so their order must follow the question marks in the text.
    // The executed query is moved into risultato only on success; after a failure the caller's
    // query is untouched.
    bool esegui(const QString &testo, const QVariantList &parametri = {}, QSqlQuery *risultato = nullptr)
    {
        QSqlQuery q(db());
        if (!q.prepare(testo)) {
            registra(q.lastError());
            return false;
        }
        for (const QVariant &p : parametri)
            q.addBindValue(p);
        if (!q.exec()) {
            registra(q.lastError());
            return false;
        }
        if (risultato)
            *risultato = std::move(q);
        return true;
    }

    // Runs the work only if the transaction opened, and commits only if the work returned true.
    // The first false ends the chain, so a failed statement never reaches the commit.
    bool transazione(const std::function<bool()> &lavoro)
    {
        TransazioneSql t(db());
        return t.aperta() && lavoro() && t.commit();
    }

private:
    static std::atomic<int> &contatore()
    {
        static std::atomic<int> c{0};
        return c;
    }
    void registra(const QSqlError &e) const
    {
        ErroreMotore errore = database_link::mappaErroreMotore(e, Motore::SQLite, QStringLiteral("cpath"));
        // Names the list file as the object of the error, so that the message shown to the user
        // can tell which database failed.
        errore.oggetto = db().databaseName();
        impostaErrore(errore);
    }

    QString nome_;
    bool ok_ = false;
};

// Reads the columns by position: a change to the column order in SELEZIONE must be repeated here.
Azienda leggiRiga(const QSqlQuery &q)
{
    Azienda a;
    a.id = q.value(0).toInt();
    a.nome = q.value(1).toString();
    a.path_win = q.value(2).toString();
    a.path_mac = q.value(3).toString();
    a.cs = q.value(4).toInt() != 0;
    a.conn = q.value(5).toString();
    return a;
}

const QString SELEZIONE = QStringLiteral("SELECT id, nome, path_win, path_mac, cs, conn FROM cpath");

} // namespace

ElencoAziende::ElencoAziende(const QString &file) : file_(file) {}

QString ElencoAziende::fileStandard()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("cpath.db"));
}

bool ElencoAziende::esiste() const { return QFileInfo(file_).isFile(); }

bool ElencoAziende::crea()
{
    if (!QDir().mkpath(QFileInfo(file_).absolutePath())) {
        impostaErrore(ERR_ACCESSONEGATO, QStringLiteral("Accesso al file negato"), file_);
        return false;
    }
    // The list is readable by its owner only, like the companies' databases it leads to.
    if (!QFileInfo::exists(file_) && !creaFilePrivato(file_)) {
        impostaErrore(ERR_ACCESSONEGATO, QStringLiteral("Impossibile creare il file"), file_);
        return false;
    }
    // An empty file is a valid empty database to SQLite, so the table can be created in the file
    // just made. On an existing list IF NOT EXISTS leaves the rows alone.
    Connessione c(file_, true);
    return c.ok() && c.esegui(DDL);
}

bool ElencoAziende::leggi(QList<Azienda> &aziende) const
{
    aziende.clear();
    Connessione c(file_);
    // Declared after the connection so that it is destroyed first; a query that outlived it would
    // still be using the connection being removed. The other readers keep the same order.
    QSqlQuery q;
    if (!c.ok() || !c.esegui(SELEZIONE + QStringLiteral(" ORDER BY id"), {}, &q))
        return false;
    while (q.next())
        aziende.append(leggiRiga(q));
    return true;
}

std::optional<Azienda> ElencoAziende::trova(int id) const
{
    Connessione c(file_);
    QSqlQuery q;
    // An unknown id and a failed read both give no value, but an unknown id records no error.
    if (!c.ok() || !c.esegui(SELEZIONE + QStringLiteral(" WHERE id = ?"), {id}, &q) || !q.next())
        return std::nullopt;
    return leggiRiga(q);
}

int ElencoAziende::conta() const
{
    Connessione c(file_);
    QSqlQuery q;
    // The answer 0 stands for an empty list as well as for one that could not be read.
    if (!c.ok() || !c.esegui(QStringLiteral("SELECT count(*) FROM cpath"), {}, &q) || !q.next())
        return 0;
    return q.value(0).toInt();
}

int ElencoAziende::aggiungi(const QString &nome)
{
    Connessione c(file_);
    QSqlQuery q;
    if (!c.ok() || !c.esegui(QStringLiteral("INSERT INTO cpath (nome) VALUES (?)"), {nome}, &q))
        return 0;
    return q.lastInsertId().toInt();
}

// An UPDATE that matches no row still succeeds, so true does not prove that the id exists.
bool ElencoAziende::impostaPercorso(int id, const QString &percorso)
{
    Connessione c(file_);
    return c.ok() && c.esegui(QStringLiteral("UPDATE cpath SET path_win = ? WHERE id = ?"), {percorso, id});
}

bool ElencoAziende::registra(QList<Azienda> &righe, const QList<int> &eliminate)
{
    Connessione c(file_);
    if (!c.ok())
        return false;
    // The work is done on a copy: ids given to new rows inside a transaction that then fails must
    // not reach the caller, whose rows would otherwise look already stored.
    QList<Azienda> nuove = righe;
    const bool fatto = c.transazione([&] {
        // Deletions come first, so an id that is in both lists, say 7, ends up removed: its later
        // UPDATE matches no row and does not insert it again.
        for (const int id : eliminate)
            if (!c.esegui(QStringLiteral("DELETE FROM cpath WHERE id = ?"), {id}))
                return false;
        for (Azienda &a : nuove) {
            // The text columns take "" for nothing, never NULL.
            const auto testo = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
            const QVariantList valori{testo(a.nome), testo(a.path_win), testo(a.path_mac), a.cs ? 1 : 0, testo(a.conn)};
            if (a.id > 0) {
                // A row that another workstation removed meanwhile stays removed.
                if (!c.esegui(QStringLiteral("UPDATE cpath SET nome = ?, path_win = ?, path_mac = ?, cs = ?, conn = ? "
                                             "WHERE id = ?"),
                              valori + QVariantList{a.id}))
                    return false;
                continue;
            }
            QSqlQuery q;
            if (!c.esegui(QStringLiteral("INSERT INTO cpath (nome, path_win, path_mac, cs, conn) VALUES (?, ?, ?, ?, ?)"),
                          valori, &q))
                return false;
            a.id = q.lastInsertId().toInt();
        }
        return true;
    });
    if (fatto)
        righe = nuove;
    return fatto;
}

} // namespace tavrin
