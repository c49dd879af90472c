#include "schema/core/databasefamiglia.h"
#include "schema/core/comandischema.h"
#include "schema/core/schema.h"

namespace tavrin {

bool creaDatabaseFamiglia(const QString &file)
{
    registraSchema();
    return creaFileSQLite(file, [](QSqlDatabase &db) { return creaTabelle(db, QString(), tabelleFamiglia()); });
}

} // namespace tavrin
