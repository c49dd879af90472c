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

} // namespace tavrin
