#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

namespace tavrin {
class database_link;
}

namespace tavrin::test {

// PostgreSQL for the tests: a database with a unique name on the server of PGHOST, PGPORT and
// PGUSER, reached through a libpq service of the same name written in a service file of a
// temporary folder (PGSERVICEFILE points at it, so processes started by the test reach it too).
// Dropped at destruction. Without PGHOST `valido()` is false and `errore()` says why.
class DatabasePostgresProva {
public:
    DatabasePostgresProva();
    ~DatabasePostgresProva();
    DatabasePostgresProva(const DatabasePostgresProva &) = delete;
    DatabasePostgresProva &operator=(const DatabasePostgresProva &) = delete;

    bool valido() const { return valido_; }
    const QString &servizio() const { return nome_; }
    const QString &errore() const { return errore_; }
    // A client-server link to the database, with a new company in its schema `czelnor`.
    std::unique_ptr<database_link> apriConAzienda(int qualecont = 2, int anno = 2012);
    // The same with the demo company (chart, settings, VAT codes) of the year in place of a new one.
    std::unique_ptr<database_link> apriConAziendaDemo(int anno);

private:
    bool amministra(const QString &istruzione);
    std::unique_ptr<database_link> apriCon(const std::function<bool(QSqlDatabase &)> &crea);

    QTemporaryDir cartella_;
    QString nome_;
    QString errore_;
    bool valido_ = false;
};

// Runs one statement as the administrator of the test server (PGHOST, PGPORT, PGUSER,
// PGPASSWORD, PGDATABASE or "postgres"); false with the server's text in `errore`.
bool amministraServer(const QString &istruzione, QString &errore);

// A shared link to the SQLite company file; check `aperto()`.
std::unique_ptr<database_link> apriAziendaSQLite(const QString &file);

// The first value of a query's first row; invalid when there is none.
QVariant leggiValore(QSqlDatabase db, const QString &sql, const QVariantList &valori = {});
// Sets an `ids` counter, adding its row when missing.
bool impostaContatore(QSqlDatabase db, const QString &chiave, int valore);

} // namespace tavrin::test
