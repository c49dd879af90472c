/*
 * Creates the family database as a new SQLite file and reads the backup path from its preferences
 * through an open link.
 */
#include "schema/core/databasefamiglia.h"
#include "frame/core/database_link.h"
#include "schema/core/comandischema.h"
#include "schema/core/schema.h"

namespace tavrin {

bool creaDatabaseFamiglia(const QString &file)
{
    registraSchema();
    // The tables are created inside creaFileSQLite's transaction on the temporary file, so a
    // failure leaves no half-made database under the final name.
    return creaFileSQLite(file, [](QSqlDatabase &db) { return creaTabelle(db, QString(), tabelleFamiglia()); });
}

std::optional<QString> leggiPercorsoBackup(database_link &famiglia)
{
    if (!famiglia.aperto())
        return std::nullopt;
    const auto righe = famiglia.eseguiquery({QStringLiteral("prefs")}, {QStringLiteral("bak_path")}, QString(),
                                            QStringList{QStringLiteral("id")});
    if (!righe)
        return std::nullopt;
    return righe->righe() > 0 ? righe->valore(0, 0).toString() : QString();
}

} // namespace tavrin
