// A save and a payment that meet a connection the server has dropped (a restart, a terminated
// session), on the demo company kept on PostgreSQL: dropped while idle before the action, the
// link reconnects and the action completes with nothing said; dropped at one of the action's
// writes, the action stops, says so once and leaves nothing; the next action completes once.
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "journal/core/pagamentopartita.h"
#include "journal/core/salvapartita.h"
#include "journal/tests/parcellademo.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr int ANNO = 2012;
const QString INTERROTTA = QStringLiteral("Connessione al server interrotta");

class ConnessioneCaduta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo_.apri(Motore::PostgreSQL, ANNO));
        ASSERT_TRUE(caricaarraycodiva(2));
        ASSERT_TRUE(odbzelnor->eseguicomando(QStringLiteral(
            "CREATE FUNCTION czelnor.tavrin_interrompi() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
            "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(10); RETURN NEW; END $f$")));
    }

    static int numero(const QString &sql, const QVariantList &v = {})
    {
        const auto r = odbzelnor->eseguiquery2(sql, v);
        return r && r->righe() == 1 ? int(r->intero(0, 0)) : -1;
    }
    static int partite() { return numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")); }
    // The year's totals, every column summed in cents: any posting changes it.
    static qint64 totali()
    {
        const auto r = odbzelnor->eseguiquery2(
            QStringLiteral("SELECT sum(abs(totcassa) + abs(totcompe) + darecassa + darecompe + averecassa + averecompe) "
                           "FROM czelnor.conteser WHERE id_anno = ?"),
            {ANNO});
        return r && r->righe() == 1 ? qRound64(r->numero(0, 0) * 100) : -1;
    }

    // The server ends the link's session while the link is idle, as a restart does; then the
    // program's event loop runs (a new user action).
    static void interrompi()
    {
        const int pid = numero(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_GT(pid, 0);
        QString errore;
        ASSERT_TRUE(amministraServer(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid), errore)) << qPrintable(errore);
        for (int i = 0; i < 100; ++i) {
            QString e;
            if (!amministraServer(QStringLiteral("DO $d$ BEGIN IF EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = %1) "
                                                 "THEN RAISE EXCEPTION 'vivo'; END IF; END $d$")
                                      .arg(pid),
                                  e))
                QThread::msleep(50);
            else
                break;
        }
        QCoreApplication::processEvents();
    }

    // A trigger that ends the session at the statement `quando` on `tabella`.
    static void interrompiA(const QString &tabella, const QString &quando)
    {
        ASSERT_TRUE(odbzelnor->eseguicomando(QStringLiteral("CREATE TRIGGER tavrin_caduta BEFORE %1 ON czelnor.%2 FOR EACH "
                                                            "ROW EXECUTE FUNCTION czelnor.tavrin_interrompi()")
                                                 .arg(quando, tabella)));
    }
    static void togliInterruzione(const QString &tabella)
    {
        QCoreApplication::processEvents();
        ASSERT_TRUE(odbzelnor->eseguicomando(QStringLiteral("DROP TRIGGER tavrin_caduta ON czelnor.%1").arg(tabella)));
    }

    static Partita parcella() { return parcellaDemo(ANNO, clienteDemo()); }

    static std::string tutti(const RisponditoreScriptato &r)
    {
        QStringList t;
        for (const AvvisoVisto &v : r.visti())
            t << v.testo;
        return t.join(QStringLiteral(" | ")).toStdString();
    }
    static int quanteVolte(const RisponditoreScriptato &r, const QString &testo)
    {
        return int(std::count_if(r.visti().begin(), r.visti().end(),
                                 [&](const AvvisoVisto &v) { return v.testo.contains(testo); }));
    }

    AziendaDemoCorrente demo_;
};

// Where the link drops while the save writes: the steps of the save's transaction.
struct Passo {
    const char *tabella;
    const char *quando;
};
const Passo PASSI_SALVATAGGIO[] = {
    {"ids", "UPDATE"}, {"partcapo", "INSERT"}, {"partmovi", "INSERT"}, {"eserc", "UPDATE"}, {"conteser", "UPDATE"},
};
const Passo PASSI_PAGAMENTO[] = {
    {"ids", "UPDATE"}, {"partcapo", "INSERT"}, {"partmovi", "INSERT"}, {"partcapo", "UPDATE"}, {"conteser", "UPDATE"},
};

TEST_F(ConnessioneCaduta, SalvataggioDopoUnRiavvioRiesceSenzaMessaggi)
{
    const int prima = partite();
    interrompi();
    RisponditoreScriptato r;
    r.accettaTutto();
    Partita p = parcella();
    ASSERT_FALSE(p.righe.isEmpty());
    EXPECT_TRUE(scrivipartita(p).registrata);
    EXPECT_EQ(quanteVolte(r, INTERROTTA), 0);
    EXPECT_EQ(partite(), prima + 1);
    EXPECT_FALSE(odbzelnor->connessioneCaduta());
}

TEST_F(ConnessioneCaduta, SalvataggioInterrottoNonScriveNullaELoDiceUnaVolta)
{
    for (const Passo &passo : PASSI_SALVATAGGIO) {
        const QString tabella = QString::fromLatin1(passo.tabella);
        SCOPED_TRACE(passo.tabella);
        SCOPED_TRACE(passo.quando);
        const int prima = partite();
        const qint64 totaliPrima = totali();
        Partita p = parcella();
        ASSERT_FALSE(p.righe.isEmpty());
        interrompiA(tabella, QString::fromLatin1(passo.quando));
        {
            RisponditoreScriptato r;
            r.accettaTutto();
            const bool registrata = scrivipartita(p).registrata;
            // Told once that nothing was done, and nothing was.
            EXPECT_FALSE(registrata);
            EXPECT_EQ(quanteVolte(r, INTERROTTA), 1) << tutti(r);
            for (const AvvisoVisto &v : r.visti())
                EXPECT_FALSE(v.testo.contains(QStringLiteral("Impossibile leggere"))) << qPrintable(v.testo);
        }
        togliInterruzione(tabella);
        EXPECT_EQ(partite(), prima);
        EXPECT_EQ(totali(), totaliPrima);
        // The save repeated, as the message asks: stored once.
        RisponditoreScriptato r;
        r.accettaTutto();
        Partita ancora = parcella();
        EXPECT_TRUE(scrivipartita(ancora).registrata);
        EXPECT_EQ(quanteVolte(r, INTERROTTA), 0);
        EXPECT_EQ(partite(), prima + 1);
    }
}

// The server cannot be reached when the save reopens the dropped link: the save says so, once,
// and stops before its checks (no account "cannot be read"); once the server is back it saves.
TEST_F(ConnessioneCaduta, ServerIrraggiungibileDettoUnaVoltaENienteScritto)
{
    const int prima = partite();
    Partita p = parcella();
    ASSERT_FALSE(p.righe.isEmpty());
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString servizi = cartella.filePath(QStringLiteral("pg_service.conf"));
    {
        QFile f(servizi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The same service, on a port where no server listens.
        f.write(QStringLiteral("[%1]\nhost=%2\nport=1\ndbname=%1\n")
                    .arg(odbzelnor->connessione(), qEnvironmentVariable("PGHOST"))
                    .toUtf8());
    }
    const QByteArray servizioPrima = qgetenv("PGSERVICEFILE");
    interrompi();
    qputenv("PGSERVICEFILE", QFile::encodeName(servizi));
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        EXPECT_FALSE(scrivipartita(p).registrata);
        EXPECT_EQ(quanteVolte(r, QStringLiteral("il server non risponde")), 1);
        EXPECT_EQ(r.visti().size(), 1);
        for (const AvvisoVisto &v : r.visti())
            EXPECT_FALSE(v.testo.contains(QStringLiteral("Impossibile leggere"))) << qPrintable(v.testo);
    }
    qputenv("PGSERVICEFILE", servizioPrima);
    QCoreApplication::processEvents();
    EXPECT_EQ(partite(), prima);
    RisponditoreScriptato r;
    r.accettaTutto();
    Partita ancora = parcella();
    EXPECT_TRUE(scrivipartita(ancora).registrata);
    EXPECT_EQ(partite(), prima + 1);
}

TEST_F(ConnessioneCaduta, PagamentoDopoUnRiavvioOInterrottoMentreScrive)
{
    RisponditoreScriptato r0;
    r0.accettaTutto();
    Partita fattura = parcella();
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    const int numreg = fattura.testata.numreg;
    const auto pagamento = [] {
        DatiPagamento p;
        p.data = QDate(ANNO, 12, 28);
        p.conto = QStringLiteral("101002");
        p.importo = 100;
        p.dovuto = 1229.12;
        return p;
    };
    const auto documento = [numreg] { return *leggiPartita(*odbzelnor, numreg); };
    for (const Passo &passo : PASSI_PAGAMENTO) {
        const QString tabella = QString::fromLatin1(passo.tabella);
        SCOPED_TRACE(passo.tabella);
        SCOPED_TRACE(passo.quando);
        const int prima = partite();
        const qint64 totaliPrima = totali();
        Partita d = documento();
        interrompiA(tabella, QString::fromLatin1(passo.quando));
        {
            RisponditoreScriptato r;
            r.accettaTutto();
            EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, d, pagamento()).registrato);
            EXPECT_EQ(quanteVolte(r, INTERROTTA), 1) << tutti(r);
        }
        togliInterruzione(tabella);
        EXPECT_EQ(partite(), prima);
        EXPECT_EQ(totali(), totaliPrima);
    }
    // Dropped while idle before the payment: it reconnects and is stored, with nothing said.
    const int prima = partite();
    interrompi();
    RisponditoreScriptato r;
    r.accettaTutto();
    Partita d = documento();
    EXPECT_TRUE(creascritpag(PAGAMENTO_INCASSO, d, pagamento()).registrato);
    EXPECT_EQ(quanteVolte(r, INTERROTTA), 0);
    EXPECT_EQ(partite(), prima + 1);
}

} // namespace
