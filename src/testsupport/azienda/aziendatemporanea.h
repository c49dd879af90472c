#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace tavrin::test {

// A temporary company folder for tests: a fresh czelnor.db of the given kind of accounting
// and fiscal year, with the family's zelnor.db beside it. Everything is removed at destruction.
class AziendaTemporanea {
public:
    explicit AziendaTemporanea(int qualecont = 2, int anno = 0);
    ~AziendaTemporanea();
    AziendaTemporanea(const AziendaTemporanea &) = delete;
    AziendaTemporanea &operator=(const AziendaTemporanea &) = delete;

    // False when the databases could not be built (the error is in ultimoErrore()).
    bool valida() const { return valida_; }
    QString cartella() const { return dir_.path(); }
    QString fileAzienda() const;
    QString fileFamiglia() const;

    // A plain connection of this test: an in-memory main database with the company attached
    // as `czelnor` and the family as `zelnor`. Opened on first use, closed at destruction.
    QSqlDatabase &db();

private:
    QTemporaryDir dir_;
    bool valida_ = false;
    QString nomeConnessione_;
    QSqlDatabase db_;
};

} // namespace tavrin::test
