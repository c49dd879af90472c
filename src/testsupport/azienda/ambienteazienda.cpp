/*
 * Sets up the program's global objects around a temporary company and offers short SQL helpers for
 * tests. The constructor works in dependency order and returns at the first essential step that
 * fails, leaving valido() false, so a test must check it before going on. The helpers all go
 * through the global odbzelnor, and the destructor takes everything down from the last object
 * built to the first.
 */
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/azienda/databaseprova.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/sc_ids.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/core/avviotest.h"

#include <QSqlQuery>

namespace tavrin::test {

AmbienteAzienda::AmbienteAzienda(int qualecont, int anno) : azienda(qualecont, anno)
{
    registraSchema();
    registraViste();
    caricaarrays();
    if (!azienda.valida())
        return;
    odbzelnor = new database_link;
    odbpondra = new database_link;
    odbpondra->impostaNomedatabase(SCHEMA_FAMIGLIA);
    if (!odbzelnor->connettidatabase(azienda.fileAzienda(), false, false) ||
        !odbpondra->connettidatabase(azienda.fileFamiglia(), false, false))
        return;
    if (!creaOcursorid(odbzelnor))
        return;
    // Not every test program supplies these objects; the flag makes the destructor release them
    // only if they were created here.
    if (OggettiProgramma *oggetti = oggettiProgramma()) {
        oggetti->crea(qualecont);
        oggettiCreati_ = true;
    }
    esegui(QStringLiteral("INSERT INTO czelnor.utenti (id_utente, nome, login) VALUES (1, 'Mario Rossi', 'mario')"));
    odatigen = new datigen;
    odatigen->esercur = anno;
    odatigen->lasteserc = anno;
    odatigen->caricadatigen();
    // Reached only after the links and the cursor succeeded, and true only if exactly one settings
    // row was loaded.
    valido_ = odatigen->datigenerali.righe() == 1;
}

AmbienteAzienda::~AmbienteAzienda()
{
    // Objects that depend on the links go before the links. After an early return some pointers
    // may be null, which delete accepts.
    delete odatigen;
    odatigen = nullptr;
    if (oggettiCreati_ && oggettiProgramma())
        oggettiProgramma()->rilascia();
    rilasciaOcursorid();
    delete odbpondra;
    odbpondra = nullptr;
    delete odbzelnor;
    odbzelnor = nullptr;
}

bool AmbienteAzienda::esegui(const QString &sql, const QVariantList &valori)
{
    const bool ok = odbzelnor && odbzelnor->eseguicomando(sql, valori);
    // The statement and the engine's message are logged, so a failed setup shows its cause even if
    // the caller ignores the result.
    if (!ok)
        qWarning("%s: %s", qPrintable(sql), qPrintable(ultimoErrore().messaggio));
    return ok;
}

QVariant AmbienteAzienda::leggi(const QString &sql, const QVariantList &valori)
{
    return odbzelnor ? leggiValore(odbzelnor->connessioneSql(), sql, valori) : QVariant();
}

bool AmbienteAzienda::conto(const QString &id, const QString &descr, const QString &classe, const QString &codbilcee)
{
    // The numbers are cut from fixed positions of the id: 205012 gives group 2, account 5 and
    // sub-account 12.
    return esegui(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr, codbilcee) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {id, classe, id.left(1).toInt(), id.mid(1, 2).toInt(), id.mid(3, 3).toInt(), descr,
                   codbilcee.isNull() ? QStringLiteral("") : codbilcee});
}

bool AmbienteAzienda::esercizio(int anno)
{
    return esegui(QStringLiteral("INSERT INTO czelnor.eserc (id_anno, natura) VALUES (?, 1)"), {anno});
}

} // namespace tavrin::test
