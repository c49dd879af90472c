// A new company on the server given the general data of the demo company kept in a local file
// (chart, VAT codes, currencies, transaction types, payment terms, settings): it can then book
// a fee invoice from one of those transaction types at once; a company that keeps books already
// is never overwritten.
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/defschema.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "journal/core/salvapartita.h"
#include "journal/tests/parcellademo.h"
#include "schema/core/datigenerali.h"
#include "schema/core/schema.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr int ANNO = 2012;

qint64 numero(database_link &link, const QString &sql)
{
    const auto r = link.eseguiquery2(sql);
    return r && r->righe() == 1 ? r->intero(0, 0) : -1;
}

// The server company made the company of the run, as the login makes it.
struct AziendaCorrente {
    explicit AziendaCorrente(database_link &link)
    {
        odbzelnor = &link;
        pronta = creaOcursorid(odbzelnor);
        odatigen = new datigen;
        odatigen->lasteserc = ANNO;
        odatigen->caricadatigen();
        odatigen->puntaesercizio(ANNO);
        pronta = pronta && odatigen->datiesercizio.righe() == 1 && caricaarraycodiva(2);
    }
    ~AziendaCorrente()
    {
        delete odatigen;
        odatigen = nullptr;
        rilasciaOcursorid();
        odbzelnor = nullptr;
    }
    bool pronta = false;
};

TEST(DatiGenerali, AziendaSulServerDallaDemoRegistraSubitoUnaParcella)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QString errore;
    const std::unique_ptr<database_link> demo = apriAziendaDemoSQLite(cartella.path(), ANNO, errore);
    ASSERT_TRUE(demo) << qPrintable(errore);
    DatabasePostgresProva pg;
    ASSERT_TRUE(pg.valido()) << qPrintable(pg.errore());
    const std::unique_ptr<database_link> server = pg.apriConAzienda(2, ANNO);
    ASSERT_TRUE(server && server->aperto()) << qPrintable(pg.errore());
    const qint64 qualecont = numero(*server, QStringLiteral("SELECT qualecont FROM czelnor.datigen WHERE id = 1"));
    EXPECT_EQ(numero(*server, QStringLiteral("SELECT count(*) FROM czelnor.causcapo")), 0);

    RisponditoreScriptato r;
    const EsitoDatiGenerali esito = importaDatiGenerali(*demo, *server);
    ASSERT_TRUE(esito.riuscito) << qPrintable(esito.messaggio);
    EXPECT_TRUE(r.visti().isEmpty());
    qint64 righe = 0;
    for (const QString &t : tabelleDatiGenerali()) {
        SCOPED_TRACE(t.toStdString());
        const QString conta = QStringLiteral("SELECT count(*) FROM czelnor.") + t;
        EXPECT_EQ(numero(*server, conta), numero(*demo, conta));
        righe += numero(*demo, conta);
    }
    EXPECT_EQ(esito.righe, righe);
    EXPECT_GT(numero(*server, QStringLiteral("SELECT count(*) FROM czelnor.pconti")), 50);
    EXPECT_GT(numero(*server, QStringLiteral("SELECT count(*) FROM czelnor.causmovi")), 0);
    // The settings' accounts come along; the company keeps its own kind and year.
    const auto conto = [](database_link &l) {
        const auto v = l.eseguiquery2(QStringLiteral("SELECT ivaven, ritsubita, contocli FROM czelnor.datigen WHERE id = 1"));
        return v && v->righe() == 1 ? v->testo(0, 0).trimmed() + v->testo(0, 1).trimmed() + v->testo(0, 2).trimmed()
                                    : QStringLiteral("lettura fallita");
    };
    EXPECT_EQ(conto(*server), conto(*demo));
    EXPECT_FALSE(conto(*server).isEmpty());
    EXPECT_EQ(numero(*server, QStringLiteral("SELECT qualecont FROM czelnor.datigen WHERE id = 1")), qualecont);
    // The counters give new transaction types after the copied ones.
    EXPECT_GT(numero(*server, QStringLiteral("SELECT nextid FROM czelnor.ids WHERE trim(tabella) = 'causcapo'")),
              numero(*server, QStringLiteral("SELECT max(id_causc) FROM czelnor.causcapo")));

    // The customer, which is not general data, typed as a user would.
    const QList<DefTabella> &tabelle = tabelleAzienda();
    const auto anagcf = std::find_if(tabelle.cbegin(), tabelle.cend(), [](const DefTabella &t) { return t.nome == "anagcf"; });
    ASSERT_NE(anagcf, tabelle.cend());
    const QStringList campi = anagcf->nomiCampi();
    const auto cliente = demo->eseguiquery2(QStringLiteral("SELECT %1 FROM czelnor.anagcf WHERE denom = "
                                                           "'Immobiliare Lombarda S.r.l.'")
                                                .arg(campi.join(QStringLiteral(", "))));
    ASSERT_TRUE(cliente && cliente->righe() == 1);
    QVariantList valori;
    QStringList segni;
    for (int c = 0; c < campi.size(); ++c) {
        valori << cliente->valore(0, c);
        segni << QStringLiteral("?");
    }
    ASSERT_TRUE(server->eseguicomando(QStringLiteral("INSERT INTO czelnor.anagcf (%1) VALUES (%2)")
                                          .arg(campi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                                      valori));

    // The fee invoice from the transaction type, saved on the server company.
    {
        AziendaCorrente corrente(*server);
        ASSERT_TRUE(corrente.pronta);
        r.accettaTutto();
        Partita p = parcellaDemo(ANNO, clienteDemo());
        ASSERT_FALSE(p.righe.isEmpty());
        ASSERT_TRUE(scrivipartita(p).registrata);
        EXPECT_EQ(numero(*server, QStringLiteral("SELECT count(*) FROM czelnor.partcapo")), 1);
        EXPECT_EQ(numero(*server, QStringLiteral("SELECT count(*) FROM czelnor.partmovi")), 6);
        EXPECT_EQ(numero(*server, QStringLiteral("SELECT round(sum(averecompe) * 100) FROM czelnor.conteser WHERE "
                                                 "vocepianoc = '401001'")),
                  100000)
            << numero(*server, QStringLiteral("SELECT count(*) FROM czelnor.conteser")) << " "
            << numero(*server, QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE contoalfa = '401001'"));
    }

    // Now that it keeps books, it is not overwritten.
    const EsitoDatiGenerali ancora = importaDatiGenerali(*demo, *server);
    EXPECT_FALSE(ancora.riuscito);
    EXPECT_TRUE(ancora.messaggio.contains(QStringLiteral("ha già registrazioni"))) << qPrintable(ancora.messaggio);
    EXPECT_EQ(numero(*server, QStringLiteral("SELECT count(*) FROM czelnor.partcapo")), 1);
}

} // namespace
