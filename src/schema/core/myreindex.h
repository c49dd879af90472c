#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tavrin {

struct EsitoReindex {
    bool riuscito = false;
    bool tabellaNota = false;            // the table is one whose keys are known
    QString indice;                      // the tag that a duplicate key stopped
    QStringList campi;                   // its fields
    QList<QVariantMap> righeDuplicate;   // every row holding a duplicated value of those fields
};

// Rebuilds the primary key, the tags and the unique indexes of one table of the company's
// database (or `misc` of the local one) inside one transaction: the table's present indexes
// are dropped and made again from its definition. `schema` is the SQLite attachment name or
// the PostgreSQL schema ("" the connection's default).
// A table whose keys are not known is left as it is, after the message "Impossibile
// indicizzare '<table>' !!!!". When a duplicate key stops the rebuild, the transaction is
// rolled back, so the table keeps its old indexes; the rows holding the duplicate values are
// returned and error 1884 is recorded with the tag's name. Any other engine error is recorded
// and rolls back likewise.
EsitoReindex MyReindex(QSqlDatabase &db, const QString &schema, const QString &lctabella);

// The names of the indexes that the table has in the database, in creation order.
QStringList indiciPresenti(QSqlDatabase &db, const QString &schema, const QString &tabella);

} // namespace tavrin
