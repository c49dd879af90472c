#pragma once
#include "frame/core/motore.h"
#include "testsupport/azienda/databaseprova.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tavrin {
class database_link;
}

namespace tavrin::test {

// A new company on an engine, for the tests that start workstation processes on it: a company
// file in a temporary folder (SQLite) or a database of the test server (PostgreSQL), the test's
// own link to it, and the arguments that lead a process there ("--sqlite FILE", "--pg SERVICE").
class AziendaSuMotore {
public:
    // False, with the reason in `errore`, when the company could not be made or opened.
    bool apri(Motore motore, int qualecont = 2, int anno = 2012);

    database_link &link() const { return *link_; }
    // The chart the workstation processes post to (cash 101001 and fees 401001, class "A" and
    // "R", with their account and group rows), a zero totals row of 2012 for each, and the
    // counters of totals, entries and lines; false at the first failed statement.
    bool pianoPostazioni();
    std::unique_ptr<database_link> link_;
    QStringList argomenti;
    QString errore;

private:
    QTemporaryDir cartella_;
    std::unique_ptr<DatabasePostgresProva> pg_;
};

} // namespace tavrin::test
