#pragma once
#include <ostream>

namespace tavrin {

// The database engines a company can live on.
enum class Motore {
    SQLite,      // embedded default: one file per database
    PostgreSQL,  // client-server companies
};

// The engine by name, as failure messages and test names print it.
inline void PrintTo(Motore m, std::ostream *os) { *os << (m == Motore::SQLite ? "SQLite" : "PostgreSQL"); }

} // namespace tavrin
