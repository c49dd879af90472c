#pragma once
#include "frame/core/defschema.h"
#include "frame/core/motore.h"
#include "frame/core/transazione.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// Plain SQL work on the schema through a QSqlDatabase connection: creating tables, writing
// rows with normalised values, reading rows back, and the engine's error in our numbers.

namespace tavrin {

// Records the engine's error with impostaErrore, mapped as the links map it
// (database_link::mappaErroreMotore), naming the connection's database.
void registraErroreSql(const QSqlError &errore, Motore motore);

// Runs one statement with bound values; on failure records the error and answers false.
bool eseguiSql(QSqlDatabase &db, const QString &sql, const QVariantList &valori = {});

// Creates the tables and all their indexes. Runs inside the caller's transaction, if any.
bool creaTabelle(QSqlDatabase &db, const QString &schema, const QList<DefTabella> &tabelle);

// Inserts one row: the given fields, normalised by the table's definition; the others take
// their defaults. A field that the table does not have is an error.
bool inserisciRiga(QSqlDatabase &db, const QString &schema, const DefTabella &tabella, const QVariantMap &valori);

// Reads the rows of a query, each as a map of the table's fields normalised for reading
// (columns that are not fields of the table are kept as the engine gave them).
QList<QVariantMap> leggiRighe(QSqlDatabase &db, const DefTabella &tabella, const QString &sql,
                              const QVariantList &valori = {});

// Builds a new SQLite database file: `riempi` fills it inside one transaction under a
// temporary name beside `file`, which is renamed into place only when everything succeeded.
// An existing `file` is an error and stays untouched.
bool creaFileSQLite(const QString &file, const std::function<bool(QSqlDatabase &)> &riempi);

// An SQLite connection of its own on one file, closed and removed at destruction.
class ConnessioneSQLite {
public:
    explicit ConnessioneSQLite(const QString &file);
    ~ConnessioneSQLite();
    ConnessioneSQLite(const ConnessioneSQLite &) = delete;
    ConnessioneSQLite &operator=(const ConnessioneSQLite &) = delete;

    // Opens the file (creating it when missing) with full synchronous writes.
    bool apri();
    QSqlDatabase &db() { return db_; }

private:
    QString nome_;
    QSqlDatabase db_;
};

} // namespace tavrin
