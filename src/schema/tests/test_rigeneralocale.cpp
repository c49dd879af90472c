/*
 * Runs RigeneraLocale against a temporary company and a temporary local database, then checks what
 * it leaves in the local tables viste and misc and in the global links. Before each test the
 * fixture points the globals pathdat and localpath2 at the two folders and creates misc. The tests
 * read the outcome through esegui, which opens clocale.db on a connection of its own and so sees
 * what was stored. The wait window, the prompts and the steps that stop or restart the program are
 * replaced by recorders and lambdas. These are installed globally, so they have to be taken out
 * again when a test ends.
 */
#include "frame/core/database_link.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "schema/core/rigeneralocale.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Records the texts of the wait window.
class AttesaVista : public PresentatoreAttesa {
public:
    // The presenter is a global, so the constructor keeps the one it replaces and the destructor
    // puts it back. The object must therefore outlive the RigeneraLocale call that it watches.
    AttesaVista() { precedente_ = impostaPresentatoreAttesa(this); }
    ~AttesaVista() override { impostaPresentatoreAttesa(precedente_); }
    void mostra(const QString &testo) override { testi << testo; }
    void chiudi() override { ++chiusure; }
    QStringList testi;
    int chiusure = 0;

private:
    PresentatoreAttesa *precedente_ = nullptr;
};

class Rigenerazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        registraSchema();
        registraViste();
        ASSERT_TRUE(azienda.valida());
        ASSERT_TRUE(locale.isValid());
        pathdat = azienda.cartella();
        localpath2 = locale.path();
        _clientserver = false;
        _connessione.clear();
        // A local database as the login makes it: `misc` with its four keys.
        esegui(ddlTabella(tabellaMisc(), Motore::SQLite, QString()));
        // Just the name is given, so the other fields take their column defaults; the test of the
        // window that does not close relies on this when it still reads "0" in valore1 of rigen.
        for (const char *chiave : {"rigen", "prgvers", "tavrin", "avvio"})
            esegui("INSERT INTO misc (nome) VALUES (?)", {QString::fromLatin1(chiave)});
        impostaAzioniRigenerazione({});
    }
    void TearDown() override
    {
        // The lambdas that the tests install capture local variables by reference. Left in place,
        // they would refer to variables that ended with the test body.
        impostaAzioniRigenerazione({});
        _clientserver = false;
        _connessione.clear();
    }

    // Runs a statement on the local database, with a connection of its own.
    QVariant esegui(const QString &sql, const QVariantList &valori = {})
    {
        // The value is declared outside the inner block so that it outlives the connection. The
        // block itself is needed because Qt wants no QSqlDatabase handle left when removeDatabase
        // is called, and the fixed connection name can then be used again by the next call.
        QVariant primo;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prova-locale"));
            db.setDatabaseName(QDir(locale.path()).filePath(QStringLiteral("clocale.db")));
            EXPECT_TRUE(db.open());
            primo = leggiValore(db, sql, valori);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("prova-locale"));
        return primo;
    }
    QString misc(const char *nome, const char *campo)
    {
        return esegui(QStringLiteral("SELECT %1 FROM misc WHERE nome = ?").arg(QString::fromLatin1(campo)),
                      {QString::fromLatin1(nome)})
            .toString();
    }
    // Every recorded definition, one text per view, in name order.
    QString definizioni()
    {
        // Joins the fields of a row with ';' and the rows with '|', so that two whole sets of
        // definitions can be compared as one string and a change in any of the listed fields shows
        // up.
        return esegui("SELECT group_concat(riga, '|') FROM (SELECT nome || ';' || programma || ';' || tabella || ';' || "
                      "query || ';' || parametri || ';' || chiavi || ';' || aggiornabili || ';' || confronto AS riga "
                      "FROM viste ORDER BY nome)")
            .toString();
    }

    AziendaTemporanea azienda;
    QTemporaryDir locale;
};

TEST_F(Rigenerazione, RegistraLe25VisteEPoiIDatiLocali)
{
    AttesaVista attesa;
    EXPECT_TRUE(RigeneraLocale(false));
    EXPECT_EQ(esegui("SELECT count(*) FROM viste").toInt(), 25);
    EXPECT_EQ(esegui("SELECT programma FROM viste WHERE nome = 'W_CAUSMOVI'").toString(), "genloc1");
    EXPECT_EQ(esegui("SELECT programma FROM viste WHERE nome = 'W_CONDIZPAG'").toString(), "genloc3");
    EXPECT_EQ(esegui("SELECT chiavi FROM viste WHERE nome = 'W_CONDIZPAG'").toString(), "*");
    EXPECT_EQ(esegui("SELECT confronto FROM viste WHERE nome = 'W_IDS'").toString(), "nextid");
    EXPECT_EQ(esegui("SELECT aggiornabili FROM viste WHERE nome = 'W_IDS'").toString(), "nextid");
    EXPECT_TRUE(esegui("SELECT query FROM viste WHERE nome = 'W_PMOVI'").toString().contains("JOIN czelnor.pconti"));
    EXPECT_EQ(misc("prgvers", "valore2"), "2012.5.0");
    EXPECT_EQ(misc("rigen", "valore1"), "1");
    // Both global links must be null again after the run, on success here as well as after the
    // error tested below.
    EXPECT_EQ(odbzelnor, nullptr);
    EXPECT_EQ(odblocale, nullptr);
    ASSERT_EQ(attesa.testi.size(), 1);
    EXPECT_TRUE(attesa.testi.first().contains("    Rigenerazione delle queries in corso.    \n    Attendere...    "));
    EXPECT_EQ(attesa.chiusure, 1);
}

TEST_F(Rigenerazione, DueVolteLeStesseVisteEQuelleDiAltriRestano)
{
    ASSERT_TRUE(RigeneraLocale(false));
    const QString prima = definizioni();
    // Stands for a view recorded by somebody else. It is removed again before the comparison,
    // because definizioni() reads all rows of viste, not just the 25 that the regeneration
    // records.
    esegui("INSERT INTO viste (nome, query) VALUES ('w_prest_spese', 'SELECT 1')");
    ASSERT_TRUE(RigeneraLocale(false));
    esegui("DELETE FROM viste WHERE nome = 'w_prest_spese'");
    EXPECT_EQ(definizioni(), prima);
}

TEST_F(Rigenerazione, UnErroreFermaTuttoENonSegnaLaRigenerazioneFatta)
{
    ASSERT_TRUE(RigeneraLocale(false));
    const QString prima = definizioni();
    // The first run left "1" and "2012.5.0" in these fields. Older values are written so that the
    // checks below can tell a failed run, which leaves them alone, from one that marks itself as
    // done.
    esegui("UPDATE misc SET valore1 = 0 WHERE nome = 'rigen'");
    esegui("UPDATE misc SET valore2 = '2011.1.0' WHERE nome = 'prgvers'");
    {
        // The company's database lost a table that a view of the third program reads.
        auto l = apriAziendaSQLite(azienda.fileAzienda());
        // The link lives in a block of its own and is destroyed before RigeneraLocale runs on the
        // same company file.
        ASSERT_TRUE(l->eseguicomando("DROP TABLE czelnor.contiexp"));
    }
    bool terminato = false;
    AzioniRigenerazione azioni;
    azioni.terminaForzato = [&] { terminato = true; };
    impostaAzioniRigenerazione(azioni);
    RisponditoreScriptato r;
    r.poi("S", msg("msg_errno") + " ");
    EXPECT_FALSE(RigeneraLocale(false));
    ASSERT_EQ(r.visti().size(), 1);
    EXPECT_TRUE(r.visti().first().testo.endsWith("\n2  genloc3")) << qPrintable(r.visti().first().testo);
    EXPECT_TRUE(terminato);
    EXPECT_EQ(misc("rigen", "valore1"), "0");
    EXPECT_EQ(misc("prgvers", "valore2"), "2011.1.0");
    // The failure comes in a later program, after others had their turn, yet the old definitions
    // must all be there unchanged: a failed run leaves no half-replaced set.
    EXPECT_EQ(definizioni(), prima);
    EXPECT_EQ(odbzelnor, nullptr);
    EXPECT_EQ(odblocale, nullptr);
}

TEST_F(Rigenerazione, UnaFinestraCheNonSiChiudeFermaTutto)
{
    AzioniRigenerazione azioni;
    // A refusal here must end the run before anything visible happens: no wait text, no viste
    // table, and rigen still at its default.
    azioni.terminaLavoro = [] { return false; };
    impostaAzioniRigenerazione(azioni);
    AttesaVista attesa;
    EXPECT_FALSE(RigeneraLocale(true));
    EXPECT_TRUE(attesa.testi.isEmpty());
    EXPECT_EQ(esegui("SELECT count(*) FROM sqlite_master WHERE name = 'viste'").toInt(), 0);
    EXPECT_EQ(misc("rigen", "valore1"), "0");
}

TEST_F(Rigenerazione, RiavvioDopoLaRigenerazione)
{
    struct Caso {
        bool rifaistart;
        bool riavvioRiesce;
        int riavvii;
        bool uscita;
    };
    // The first case asks for no restart, so the action is not called. In the second it is called
    // once and succeeds. In the third it is called once and returns false, and esci must then run.
    // RigeneraLocale returns true in all three, since the regeneration itself succeeded.
    for (const Caso c : {Caso{false, true, 0, false}, Caso{true, true, 1, false}, Caso{true, false, 1, true}}) {
        int riavvii = 0;
        bool uscita = false;
        AzioniRigenerazione azioni;
        azioni.riprendiLavoro = [&] {
            ++riavvii;
            return c.riavvioRiesce;
        };
        azioni.esci = [&] { uscita = true; };
        impostaAzioniRigenerazione(azioni);
        EXPECT_TRUE(RigeneraLocale(c.rifaistart));
        EXPECT_EQ(riavvii, c.riavvii);
        EXPECT_EQ(uscita, c.uscita);
    }
}

TEST_F(Rigenerazione, AziendaSulServerLasciaLeVisteComeSono)
{
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << qPrintable(server.errore());
    ASSERT_TRUE(server.apriConAzienda()->aperto());
    esegui(ddlTabella(tabellaViste(), Motore::SQLite, QString()));
    // An old definition under a name that the regeneration normally records. If the views were
    // rebuilt for a server company, the count would no longer be 1 or the text would no longer be
    // "vecchia"; misc is still updated as usual.
    esegui("INSERT INTO viste (nome, query) VALUES ('W_IDS', 'vecchia')");
    _clientserver = true;
    _connessione = server.servizio();
    EXPECT_TRUE(RigeneraLocale(false));
    EXPECT_EQ(esegui("SELECT count(*) FROM viste").toInt(), 1);
    EXPECT_EQ(esegui("SELECT query FROM viste").toString(), "vecchia");
    EXPECT_EQ(misc("prgvers", "valore2"), "2012.5.0");
    EXPECT_EQ(misc("rigen", "valore1"), "1");
}

} // namespace
