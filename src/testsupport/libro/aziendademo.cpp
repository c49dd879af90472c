#include "testsupport/libro/aziendademo.h"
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
        if (!creaAziendaDemo(dir_.path(), anno))
            return fallito("creaAziendaDemo");
        if (!popolaAziendaDemo(dir_.path()).riuscito)
            return fallito("popolaAziendaDemo");
        link_ = std::make_unique<database_link>();
        if (!link_->connettidatabase(QDir(dir_.path()).filePath(FILE_AZIENDA), false, false))
            return fallito("connettidatabase");
    } else {
        pg_ = std::make_unique<DatabasePostgresProva>();
        if (!pg_->valido())
            return ::testing::AssertionFailure() << pg_->errore().toStdString();
        link_ = pg_->apriConAziendaDemo(anno);
        if (!link_ || !link_->aperto() || !pg_->errore().isEmpty())
            return ::testing::AssertionFailure() << pg_->errore().toStdString();
        if (!popolaAziendaDemo(*link_).riuscito)
            return fallito("popolaAziendaDemo");
    }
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
    if (!link_)
        return;
    delete odatigen;
    odatigen = nullptr;
    rilasciaOcursorid();
    odbzelnor = nullptr;
    link_.reset();
}

} // namespace tavrin::test
