#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

class database_link;

// The upgrade of a company's database to the layout of this program (see schema.h for how a
// table, a column or an index is added to the layout).
class AggiornamentoArchivio {
public:
    struct Esito {
        int versioneTrovata = 0;  // the archive version before the upgrade
        QStringList aggiunte;  // what was added: "tabella t", "colonna t.c", "indice t_i"
    };

    // The archive version: the counter "versione" of `ids`; 0 when the row (or the table) is
    // missing; nullopt when it cannot be read.
    static std::optional<int> leggiVersione(database_link &link);

    // Brings the company's database of the link to the current layout. A database of the
    // current version is left alone; one of an older version is compared with the schema's
    // definitions (the engine's catalogue: SQLite's table_info and its index list, PostgreSQL's
    // information_schema and pg_indexes) and receives every missing table with its indexes,
    // every missing column with its empty value as default (the rows already there take it),
    // and every missing index; then the version is written. All of it in one transaction of
    // the link, with the version read again inside it, so that a failure leaves the database
    // as it was and two workstations never upgrade it twice. A database of a newer version
    // than the program is refused untouched. False with `motivo`, an Italian text naming
    // the step that failed and the engine's message.
    static bool aggiorna(database_link &link, Esito &esito, QString &motivo);
};

} // namespace tavrin
