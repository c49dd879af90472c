#pragma once
// What the parts of the link (database_link*.cpp) share: not for use outside them.
#include "frame/core/database_link.h"

#include <QSqlDatabase>
#include <QVariant>

#include <vector>

struct sqlite3;

namespace tavrin {

namespace interno_link {

// Advanced whenever the description of the kinds is replaced.
quint64 &versioneTipi();
// The schema's description of table columns in use now.
database_link::TipoDescritto &tipiDescritti();

template <typename T> T *puntatoreDa(const QVariant &v, const char *tipo)
{
    if (v.isValid() && qstrcmp(v.typeName(), tipo) == 0)
        return *static_cast<T *const *>(v.constData());
    return nullptr;
}

// The engine's handle of an SQLite connection.
sqlite3 *handleSQLite(const QSqlDatabase &db);

} // namespace interno_link

// The result columns of a kept statement as last worked out. They hold while the engine has not
// prepared the statement again (it does after a change of the file's tables), the registered
// schema and the description of the kinds are the same, and the columns whose kind came from
// the values got the same kind from the driver.
struct database_link::ColonneNote {
    QList<ColonnaRisultato> colonne;
    std::vector<char> daiValori;
    std::vector<int> tipiMeta;  // the driver's kind of each column
    bool tuttiDichiarati = true;  // no column took its kind from the values
    int preparazioni = 0;
    quint64 versioneSchema = 0;
    quint64 versioneTipi = 0;
};

} // namespace tavrin
