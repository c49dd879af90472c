#pragma once

namespace tavrin {

// The database engines a company can live on.
enum class Motore {
    SQLite,      // embedded default: one file per database
    PostgreSQL,  // client-server companies
};

} // namespace tavrin
