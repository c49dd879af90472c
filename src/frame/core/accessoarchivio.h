#pragma once
#include <QString>

namespace tavrin {

class database_link;

// Whether the company's database can be written, and why not, so that the login names the
// cause instead of failing at the first save.

// The file system's side: "" when the file and its folder (where SQLite writes the journal
// of every change) can be written; otherwise the cause, in Italian.
QString causaNonScrivibile(const QString &file);

// A write tried on the open link and rolled back: on SQLite the database's header set to the
// value it holds (so the file and its journal must really be writable), on PostgreSQL an
// update of no row of `ids` (so the user must hold the right to write). "" when it succeeded,
// otherwise the engine's message.
QString provaScrittura(database_link &link);

// What a PostgreSQL database reached by a company's service holds.
enum class ContenutoServer {
    Archivio,    // the company's tables in the schema "czelnor"
    Vuoto,       // no table at all: a company can be created there
    Estraneo,    // tables that are not a company's (or a schema "czelnor" without them)
    Illeggibile, // the catalogue could not be read: nothing may be decided on it
};

struct EsameServer {
    ContenutoServer contenuto = ContenutoServer::Illeggibile;
    QString esempio;  // Estraneo: one of the tables found, "schema.table"
};

// Reads the catalogue of the open client-server link.
EsameServer esaminaServer(database_link &link);

// Why a company cannot be opened on the database (nor, with `creare`, created in it), in
// Italian, naming the service; "" for Archivio, and for Vuoto when `creare` is true.
QString rifiutoServer(const EsameServer &esame, const QString &servizio, bool creare);

} // namespace tavrin
