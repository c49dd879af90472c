#pragma once
// The company of the benchmarks: a new SQLite company of 2012 in a temporary folder, its link,
// and the SQLite handle under the link for the plain sides.
#include "frame/core/database_link.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"

#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace aziendabench {

inline sqlite3 *handle(tavrin::database_link &link)
{
    const QVariant v = link.connessioneSql().driver()->handle();
    if (!v.isValid() || std::strcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// The company made and opened in the folder; null (with the reason printed) when it failed.
inline std::unique_ptr<tavrin::database_link> apri(const QTemporaryDir &dir)
{
    tavrin::registraSchema();
    if (!dir.isValid() || !tavrin::creaAziendaSQLite(dir.path(), 2, 2012)) {
        std::fprintf(stderr, "azienda di prova non creata\n");
        return nullptr;
    }
    auto link = std::make_unique<tavrin::database_link>();
    if (!link->connettidatabase(dir.filePath(tavrin::FILE_AZIENDA), false, false) || !handle(*link)) {
        std::fprintf(stderr, "azienda di prova non aperta\n");
        return nullptr;
    }
    return link;
}

} // namespace aziendabench
