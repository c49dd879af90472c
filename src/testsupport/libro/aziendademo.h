#pragma once
#include <QString>

#include <memory>

namespace tavrin {
class database_link;
}

namespace tavrin::test {

// The demo company of the year as a user gets it, in the SQLite file of `cartella`: made, filled
// with its year of entries and opened on a link of its own (schema and views registered, the
// arrays loaded). Null, with the reason in `errore`, when a step failed.
std::unique_ptr<database_link> apriAziendaDemoSQLite(const QString &cartella, int anno, QString &errore);

} // namespace tavrin::test
