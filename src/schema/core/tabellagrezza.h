#pragma once
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QSqlTableModel;

namespace tavrin {

class database_link;

// The engine of the raw table browser: one table of an open link, every field of every row,
// and the bars of its menu "Manutenzione". For the supervisor only: every routine here checks
// the logged-in user itself and refuses anyone else with msg_solosupervisore, and works only
// on a table that the link's database holds.
class TabellaGrezza {
public:
    TabellaGrezza(database_link &link, const QString &tabella);

    // The tables of the link's database, in catalogue order; empty when the catalogue cannot be
    // read (`ok` then false).
    static QStringList tabelle(database_link &link, bool *ok = nullptr);

    // A model over the table whose edits are written at once, owned by `genitore`; null when
    // refused or when the table cannot be read (the error goes to the maintenance handler).
    QSqlTableModel *creaModello(QObject *genitore);

    // "Append Blank": a row of empty values.
    bool appendBlank();
    // "Remove Deleted Records": the database compacted.
    bool removeDeletedRecords();
    // "Rebuild Indexes": the table's indexes built again as they are defined.
    bool rebuildIndexes();

private:
    // The supervisor and a table of the database; otherwise the refusal is shown.
    bool ammesso();
    bool esegui(const QString &procedura, const QString &istruzione);

    database_link &link_;
    QString tabella_;
};

} // namespace tavrin
