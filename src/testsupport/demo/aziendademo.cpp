/*
 * Builds a company with sample entries and opens it, either as a plain link to a SQLite file in a
 * given folder or, through the fixture class, as the process-wide current company on SQLite or
 * PostgreSQL. Both paths register the schema and views and load the arrays before creating
 * anything. The globals are bound last, from the finished link, and the destructor takes them down
 * in the opposite order before the link goes.
 */
#include "testsupport/demo/aziendademo.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/sc_ids.h"
#include "journal/core/librodemo.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDir>

namespace tavrin::test {

std::unique_ptr<database_link> apriAziendaDemoSQLite(const QString &cartella, int anno, QString &errore)
{
    registraSchema();
    registraViste();
    caricaarrays();
    if (!creaAziendaDemo(cartella, anno)) {
        errore = ultimoErrore().messaggio;
        return nullptr;
    }
    {
        // The inner block ends the responder's life before the company is opened for the caller.
        RisponditoreScriptato r;
        if (!popolaAziendaDemo(cartella).riuscito) {
            errore = ultimoErrore().messaggio;
            return nullptr;
        }
    }
    auto link = std::make_unique<database_link>();
    if (!link->connettidatabase(QDir(cartella).filePath(FILE_AZIENDA), false, false)) {
        errore = ultimoErrore().messaggio;
        return nullptr;
    }
    return link;
}

namespace {

::testing::AssertionResult fallito(const char *passo)
{
    return ::testing::AssertionFailure() << passo << ": " << ultimoErrore().messaggio.toStdString() << " "
                                         << ultimoErrore().parametro.toStdString();
}

} // namespace

::testing::AssertionResult AziendaDemoCorrente::apri(Motore motore, int anno)
{
    if (!dir_.isValid())
        return ::testing::AssertionFailure() << "cartella temporanea";
    registraSchema();
    registraViste();
    caricaarrays();
    RisponditoreScriptato r;  // the sample bookkeeping asks nothing
    if (motore == Motore::SQLite) {
        QString errore;
        link_ = apriAziendaDemoSQLite(dir_.path(), anno, errore);
        if (!link_)
            return ::testing::AssertionFailure() << errore.toStdString();
    } else {
        pg_ = std::make_unique<DatabasePostgresProva>();
        if (!pg_->valido())
            return ::testing::AssertionFailure() << pg_->errore().toStdString();
        link_ = pg_->apriConAziendaDemo(anno);
        if (!link_ || !link_->aperto() || !pg_->errore().isEmpty())
            return ::testing::AssertionFailure() << pg_->errore().toStdString();
        // The SQLite branch has already written its entries inside apriAziendaDemoSQLite; here
        // they go in through the open link.
        if (!popolaAziendaDemo(*link_).riuscito)
            return fallito("popolaAziendaDemo");
    }
    // The global is a borrowed pointer; link_ keeps the ownership.
    odbzelnor = link_.get();
    if (!creaOcursorid(odbzelnor))
        return fallito("creaOcursorid");
    odatigen = new datigen;
    odatigen->lasteserc = anno;
    odatigen->caricadatigen();
    odatigen->puntaesercizio(anno);
    return ::testing::AssertionSuccess();
}

AziendaDemoCorrente::~AziendaDemoCorrente()
{
    // A null link means that apri never got as far as the globals, so whatever they hold is left
    // alone.
    if (!link_)
        return;
    delete odatigen;
    odatigen = nullptr;
    rilasciaOcursorid();
    odbzelnor = nullptr;
    // Destroyed here, ahead of pg_ and dir_, whose destructors run after this body: the database
    // and the folder outlive the link that uses them.
    link_.reset();
}

} // namespace tavrin::test
