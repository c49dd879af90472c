#pragma once
#include <QString>

namespace tavrin {

// Creates an empty family database in the SQLite file `file` with the tables that the program
// reads from it. The file is built under a temporary name beside it and renamed into place
// only when complete; an existing file is never touched. Errors are recorded with
// impostaErrore.
bool creaDatabaseFamiglia(const QString &file);

} // namespace tavrin
