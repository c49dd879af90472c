#pragma once
#include "frame/core/motore.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace tavrin::test {

// A database of one test on either engine. SQLite: a file in a temporary folder, attached as
// `czelnor` to an in-memory connection. PostgreSQL: a database of its own with a unique
// name on the server of PGHOST/PGPORT/PGUSER, dropped at the end; without PGHOST the
// preparation fails (so the test fails, never skips).
class BaseDiProva {
public:
    explicit BaseDiProva(Motore motore);
    ~BaseDiProva();
    BaseDiProva(const BaseDiProva &) = delete;
    BaseDiProva &operator=(const BaseDiProva &) = delete;

    // An empty database with the (empty) schema `czelnor`; false with the reason in errore().
    bool preparaVuota();
    // A new company of the given kind and year in schema `czelnor`.
    bool preparaAzienda(int qualecont = 2, int anno = 2012);

    Motore motore() const { return motore_; }
    QSqlDatabase &db() { return db_; }
    QString schema() const { return QStringLiteral("czelnor"); }
    const std::string &errore() const { return errore_; }
    // The company's folder (SQLite only).
    QString cartella() const { return dir_.path(); }

private:
    bool apriPostgreSQL();
    bool attaccaSQLite();

    Motore motore_;
    QTemporaryDir dir_;
    QString connessione_;
    QString nomeDatabase_;   // PostgreSQL
    QSqlDatabase db_;
    std::string errore_;
};

std::string nomeMotore(Motore motore);

} // namespace tavrin::test
