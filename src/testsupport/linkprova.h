#pragma once
#include "frame/core/linkscrittura.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace tavrin::test {

// A company connection for the tests of the record cursors: a SQLite company file attached
// under the schema name `czelnor`, or a PostgreSQL database whose schema `czelnor` holds the
// tables; the counted transaction (an inner rollback makes the outermost commit roll back)
// and the mapping of engine errors to our numbers.
class LinkProva : public LinkScrittura {
public:
    ~LinkProva() override;

    // `attesaMs` is the engine's wait for a lock; `inizioImmediato` false begins deferred, so
    // that a lock held elsewhere is met at the first write instead of at the begin.
    static std::unique_ptr<LinkProva> sqlite(const QString &fileCompagnia, int attesaMs = 10000,
                                             bool inizioImmediato = true);
    // A connection to a PostgreSQL database of the server named by PGHOST/PGPORT/PGUSER.
    static std::unique_ptr<LinkProva> postgres(const QString &database);

    QSqlDatabase connessione() const override;
    Motore motore() const override { return motore_; }
    bool begintransaction() override;
    bool commit() override;
    void rollback() override;
    void abort() override;
    int txnlevel() const override { return livello_; }
    void allaChiusura(std::function<void(bool)> esito) override;
    int registraErrore(const QSqlError &errore) override;

    bool aperto() const { return aperto_; }
    // Runs a statement outside the cursors; false on error.
    bool esegui(const QString &sql);

private:
    LinkProva() = default;
    void chiudiTransazione(bool commit);

    QString nome_;
    Motore motore_ = Motore::SQLite;
    bool aperto_ = false;
    int livello_ = 0;
    bool soloRollback_ = false;
    bool inizioImmediato_ = true;
    std::vector<std::function<void(bool)>> alTermine_;
};

// PostgreSQL for the tests: creates a database with a unique name on the server of PGHOST and
// drops it at destruction. Without PGHOST `valido()` is false and `errore()` says why.
class DatabasePostgresProva {
public:
    DatabasePostgresProva();
    ~DatabasePostgresProva();
    bool valido() const { return !nome_.isEmpty(); }
    const QString &nome() const { return nome_; }
    const QString &errore() const { return errore_; }

private:
    QString nome_;
    QString errore_;
};

// A new company (tables, counters, the settings row) in schema `czelnor` of the PostgreSQL
// database of the link.
bool creaAziendaProva(LinkProva &link);

// The first value of a query's first row; invalid when there is none.
QVariant leggiValore(QSqlDatabase db, const QString &sql, const QVariantList &valori = {});
// Sets an `ids` counter, adding its row when missing.
bool impostaContatore(QSqlDatabase db, const QString &chiave, int valore);

} // namespace tavrin::test
