#pragma once
#include "testsupport/azienda/aziendatemporanea.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tavrin::test {

// A temporary company opened as the program opens it: the schema and the views registered,
// the fixed arrays loaded, `odbzelnor` on the company file, `odbpondra` on the family's,
// `ocursorid`, `odatigen` with the settings row and the year, user 1 ("Mario Rossi") in the
// users' table; in a form test program also `otavrin` of the kind of accounting and `outente`
// logged in as that user (see OggettiProgramma). Everything is released at destruction.
class AmbienteAzienda {
public:
    explicit AmbienteAzienda(int qualecont = 2, int anno = 2012);
    ~AmbienteAzienda();
    AmbienteAzienda(const AmbienteAzienda &) = delete;
    AmbienteAzienda &operator=(const AmbienteAzienda &) = delete;

    bool valido() const { return valido_; }
    AziendaTemporanea azienda;

    // A statement on the company link; tables are named with their schema ("czelnor.pconti").
    bool esegui(const QString &sql, const QVariantList &valori = {});
    // The first value of a query's first row; invalid when there is none.
    QVariant leggi(const QString &sql, const QVariantList &valori = {});
    // A chart row with its numbers taken from the id.
    bool conto(const QString &id, const QString &descr, const QString &classe = QStringLiteral("A"),
               const QString &codbilcee = QString());
    // A fiscal year row.
    bool esercizio(int anno);

private:
    bool valido_ = false;
    bool oggettiCreati_ = false;
};

} // namespace tavrin::test
