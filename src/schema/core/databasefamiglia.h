#pragma once
#include <QString>

#include <optional>

namespace tavrin {

class database_link;

// Creates an empty family database in the SQLite file `file` with the tables that the program
// reads from it. The file is built under a temporary name beside it and renamed into place
// only when complete; an existing file is never touched. Errors are recorded with
// impostaErrore.
bool creaDatabaseFamiglia(const QString &file);

// The field `bak_path` of the first row (by id) of the family's table `prefs`, as stored; ""
// when the table has no row. Nullopt when the query fails (the link is closed or the table
// cannot be read): the caller must not take that for an empty path.
std::optional<QString> leggiPercorsoBackup(database_link &famiglia);

} // namespace tavrin
