#pragma once
#include "frame/core/motore.h"
#include "testsupport/azienda/databaseprova.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin {
class database_link;
}

namespace tavrin::test {

// The demo company of the year as a user gets it, in the SQLite file of `cartella`: made, filled
// with its year of entries and opened on a link of its own (schema and views registered, the
// arrays loaded). Null, with the reason in `errore`, when a step failed.
std::unique_ptr<database_link> apriAziendaDemoSQLite(const QString &cartella, int anno, QString &errore);

// The demo company with its sample year of entries, made the company of the run on the engine
// asked: `odbzelnor` on its link, `ocursorid`, `odatigen` with the settings row and the year
// made current. Released at destruction.
class AziendaDemoCorrente {
public:
    AziendaDemoCorrente() = default;
    ~AziendaDemoCorrente();
    AziendaDemoCorrente(const AziendaDemoCorrente &) = delete;
    AziendaDemoCorrente &operator=(const AziendaDemoCorrente &) = delete;

    // Builds and opens it; the failure says which step failed.
    ::testing::AssertionResult apri(Motore motore, int anno);

private:
    QTemporaryDir dir_;
    std::unique_ptr<DatabasePostgresProva> pg_;
    std::unique_ptr<database_link> link_;
};

} // namespace tavrin::test
