/*
 * Checks the database link, its transaction guards and its mapping of engine errors and column
 * kinds, on SQLite files and on a PostgreSQL server. The parameterised fixture opens link_ on one
 * engine at a time and leaves altro_ closed until a test needs a second workstation, so that locks
 * and commits can be judged from outside the link that wrote. Questions and error messages go to a
 * scripted responder: the answer is queued before the step that asks, and what was shown is
 * examined afterwards. Nested begins are counted in txnlevel, which many tests follow back to
 * zero. The lock wait and the description of column kinds are static, so tests that replace them
 * put them back.
 */
#include "frame/core/transazioniaperte.h"
#include "frame/core/database_link.h"
#include "frame/core/defschema.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "schema/core/schema.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace tavrin;
using tavrin::test::DatabasePostgresProva;
using tavrin::test::RisponditoreScriptato;

namespace {

// An empty file is a valid empty SQLite database, and the link refuses a path where no file
// exists, so the file has to be there before connecting. QFile closes it on leaving the function.
bool creaFileVuoto(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly);
}

// A responder that runs an action at the first message and answers "S".
class RisponditoreAzione : public RisponditoreAvvisi {
public:
    explicit RisponditoreAzione(std::function<void()> azione) : azione_(std::move(azione))
    {
        // The responder installs itself and keeps the one it replaces, which the destructor puts
        // back. Two of them must therefore end in the reverse order of their creation, as objects
        // in nested scopes do. The earlier responder is borrowed, not owned.
        precedente_ = impostaRisponditore(this);
    }
    ~RisponditoreAzione() override { impostaRisponditore(precedente_); }
    QString rispondi(const QString &testo, int, const QString &, bool) override
    {
        testi << testo;
        // The action runs for the first message and is then cleared, so a question asked twice
        // does not run it twice. It runs before the answer is returned: whoever asked finds its
        // effects in place when the step is repeated.
        if (azione_) {
            azione_();
            azione_ = nullptr;
        }
        return QStringLiteral("S");
    }
    QStringList testi;

private:
    std::function<void()> azione_;
    RisponditoreAvvisi *precedente_ = nullptr;
};

// The link on each engine: an empty SQLite file in a temporary folder, or a PostgreSQL
// database of the test's own with the schema "czelnor". Without a server the PostgreSQL cases
// fail.
class LinkMotore : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        transazioniAltrui(&altro_);  // another workstation's: its transactions hold no message back here
        // Tests that meet a lock wait 300 ms for it. The setting belongs to the class and not to
        // one link, so TearDown returns it to 10000 for the tests that follow.
        database_link::attesaOccupatoMs = 300;
        ASSERT_TRUE(dir_.isValid());
        if (GetParam() == Motore::SQLite) {
            percorso_ = dir_.filePath(QStringLiteral("czelnor.db"));
            ASSERT_TRUE(creaFileVuoto(percorso_));
        } else {
            ASSERT_FALSE(qEnvironmentVariableIsEmpty("PGHOST"))
                << "PGHOST non impostato: i test PostgreSQL richiedono un server (./test ne avvia uno)";
            server_ = std::make_unique<DatabasePostgresProva>();
            ASSERT_TRUE(server_->valido()) << server_->errore().toStdString();
        }
        ASSERT_TRUE(apri(link_));
        // PostgreSQL needs the schema before a table can be named in it. On SQLite the same
        // qualified names work without this step, which lets the tests use one text for both
        // engines.
        if (GetParam() == Motore::PostgreSQL) {
            ASSERT_TRUE(link_.eseguicomando(QStringLiteral("CREATE SCHEMA czelnor")))
                << ultimoErrore().messaggio.toStdString();
        }
    }

    void TearDown() override
    {
        // Both links are closed before the server's database is given up, because PostgreSQL does
        // not drop a database that still has connections.
        altro_.disconnettidatabase();
        link_.disconnettidatabase();
        server_.reset();
        database_link::attesaOccupatoMs = 10000;
    }

    // Both links open through here with the same arguments, so altro_ reaches the same file or
    // server database as link_ and sees what that one commits.
    bool apri(database_link &l)
    {
        if (GetParam() == Motore::SQLite)
            return l.connettidatabase(percorso_, false, false);
        return l.connettidatabase(QString(), false, true, server_->servizio());
    }

    bool pg() const { return GetParam() == Motore::PostgreSQL; }

    void creaTabellaNomi()
    {
        ASSERT_TRUE(link_.eseguicomando(QStringLiteral(
            "CREATE TABLE czelnor.nomi (id integer PRIMARY KEY, nome varchar(40) NOT NULL DEFAULT '')")));
    }

    // Counts through the link it is given, so a test can ask what another workstation sees. A
    // failed query answers -1, which cannot be mistaken for an empty table.
    int contaNomi(database_link &l)
    {
        auto r = l.eseguiquery({"nomi"}, {"count(*) AS n"}, QString(), std::nullopt);
        return r ? int(r->intero(0, 0)) : -1;
    }

    QTemporaryDir dir_;
    QString percorso_;
    // Stays null on SQLite, where no server is needed.
    std::unique_ptr<DatabasePostgresProva> server_;
    database_link link_;
    database_link altro_;
    RisponditoreScriptato avvisi_;
};

// The engine's name becomes the last part of the test's name. Googletest accepts letters, digits
// and underscores there, and the names must differ from one another.
INSTANTIATE_TEST_SUITE_P(Motori, LinkMotore, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) {
                             return parametro.param == Motore::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace

TEST(DatabaseLink, CreaqueryCompone)
{
    // The link is not connected: composing a query's text needs no database.
    database_link l;
    // An absent order and an argument left out give the same text, without ORDER BY.
    const std::optional<QStringList> nessuno;
    EXPECT_EQ(l.creaquery({"pconti"}, {"*"}), "SELECT * FROM czelnor.pconti");
    EXPECT_EQ(l.creaquery({"pconti"}, {"*"}, "", nessuno), "SELECT * FROM czelnor.pconti");
    EXPECT_EQ(l.creaquery({"partcapo"}, {"partcapo.numreg", "partcapo.datareg"}, "partcapo.id_anno = ?",
                          QStringList{"partcapo.datareg"}),
              "SELECT partcapo.numreg, partcapo.datareg FROM czelnor.partcapo WHERE partcapo.id_anno = ? "
              "ORDER BY partcapo.datareg");
    // Two tables are listed with a comma, so the condition that joins them has to be in the
    // filter. The terms of the order are taken over as given, DESC included.
    EXPECT_EQ(l.creaquery({"partcapo", "partmovi"}, {"partmovi.*"},
                          "partmovi.id_partcapo = partcapo.id", QStringList{"partcapo.datareg DESC", "partmovi.riga"}),
              "SELECT partmovi.* FROM czelnor.partcapo, czelnor.partmovi WHERE partmovi.id_partcapo = partcapo.id "
              "ORDER BY partcapo.datareg DESC, partmovi.riga");
    EXPECT_EQ(l.creaquery({"pconti"}, {"id"}, "", QStringList{"id"}), "SELECT id FROM czelnor.pconti ORDER BY id");
    // On a link without a connection name, the database name is what goes before the table.
    l.impostaNomedatabase("zelnor");
    EXPECT_EQ(l.creaquery({"anag"}, {"*"}), "SELECT * FROM zelnor.anag");
    // A connection name means the company's schema on the server, whatever the database name.
    l.impostaConnessione("studio");
    EXPECT_EQ(l.creaquery({"anag"}, {"*"}), "SELECT * FROM czelnor.anag");
}

TEST(DatabaseLink, EscapeLike)
{
    // The percent, the underscore and the backslash itself get a backslash in front, so 50%
    // becomes 50\% and one backslash becomes two. An apostrophe is left alone, since the text is
    // bound as a parameter and not pasted into the statement.
    EXPECT_EQ(database_link::escapeLike("50% a_b\\c"), "50\\% a\\_b\\\\c");
    EXPECT_EQ(database_link::escapeLike("O'Brien"), "O'Brien");
}

TEST(DatabaseLink, ArchivioCondivisoMancanteAvvisa)
{
    QTemporaryDir dir;
    // The folder dati does not exist either, so this is a wrong path as a whole and not just a
    // missing file.
    const QString percorso = dir.filePath("dati/czelnor.db");
    RisponditoreScriptato avvisi;
    avvisi.poi("S", msg("msg_archnotfound") + "\n\n" + percorso);
    database_link l;
    EXPECT_FALSE(l.connettidatabase(percorso, false, false));
    EXPECT_EQ(l.lasterror(), ERR_FILEMANCANTE);
    // After a refused connection the link must not go on reporting a path as if it were open.
    EXPECT_TRUE(l.database().isEmpty());
    // SQLite would create a missing file when opening it, and an empty archive would then pass for
    // the real one. The link has to look for the file first.
    EXPECT_FALSE(QFile::exists(percorso));
}

TEST(DatabaseLink, ArchivioLocaleMancanteSilenzioso)
{
    QTemporaryDir dir;
    RisponditoreScriptato avvisi;
    database_link l;
    // With the second argument true the error number is the same, but nothing is shown. The
    // responder was given no answer to use.
    EXPECT_FALSE(l.connettidatabase(dir.filePath("utenti/clocale.db"), true, false));
    EXPECT_EQ(l.lasterror(), ERR_FILEMANCANTE);
    EXPECT_TRUE(avvisi.visti().isEmpty());
}

TEST(DatabaseLink, CompattaSoloOltreLaSoglia)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath("clocale.db");
    {
        // The file is prepared over a plain Qt connection. The block ends the life of the database
        // handle and the query before removeDatabase, which expects that nobody is using the
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "compatta");
        db.setDatabaseName(percorso);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE t (x TEXT)"));
        q.exec("BEGIN");
        // 2000 rows of 400 characters come to about 800000 bytes. The DELETE below empties the
        // table while the freed pages stay in the file, which gives compaction something to
        // remove. One transaction around the inserts saves a disk sync for each row.
        for (int i = 0; i < 2000; ++i)
            q.exec("INSERT INTO t VALUES (hex(randomblob(200)))");
        q.exec("COMMIT");
        ASSERT_TRUE(q.exec("DELETE FROM t"));
    }
    QSqlDatabase::removeDatabase("compatta");
    const qint64 prima = QFileInfo(percorso).size();
    RisponditoreScriptato avvisi;
    database_link l;
    l.impostaNomedatabase("clocale");
    // The threshold equals the file's size, and that is not enough: compaction starts above it.
    // Sizes are measured after disconnecting, when the link has finished with the file.
    ASSERT_TRUE(l.connettidatabase(percorso, true, false, QString(), true, prima));
    l.disconnettidatabase();
    EXPECT_EQ(QFileInfo(percorso).size(), prima);
    // One byte less as threshold puts the file above it, and the free pages go.
    ASSERT_TRUE(l.connettidatabase(percorso, true, false, QString(), true, prima - 1));
    EXPECT_EQ(l.database(), percorso);
    l.disconnettidatabase();
    EXPECT_LT(QFileInfo(percorso).size(), prima);
}

TEST(DatabaseLink, TestdbfsSegnalaLaTabellaDanneggiata)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath("czelnor.db");
    int radice = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "danno");
        db.setDatabaseName(percorso);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE sana (x TEXT)"));
        ASSERT_TRUE(q.exec("CREATE TABLE rotta (x TEXT)"));
        q.exec("BEGIN");
        // 500 rows of 200 characters need about 100000 bytes, far more than one page, so the
        // table's root becomes an interior page that points to the others.
        for (int i = 0; i < 500; ++i)
            q.exec("INSERT INTO rotta VALUES (hex(randomblob(100)))");
        q.exec("COMMIT");
        // The root's page number is read from the catalogue, because the damage has to fall inside
        // this table and not in sana.
        ASSERT_TRUE(q.exec("SELECT rootpage FROM sqlite_master WHERE name = 'rotta'") && q.next());
        radice = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("danno");
    RisponditoreScriptato avvisi;
    database_link l;
    ASSERT_TRUE(l.connettidatabase(percorso, false, false));
    // The check passes on the whole file first, so the failure further down can be put down to the
    // damage. The link is closed before the file is altered, leaving no page in its cache.
    EXPECT_TRUE(l.testdbfs());
    l.disconnettidatabase();
    {
        // The interior page at the table's root gets an invalid page kind.
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Pages are counted from 1 and taken as 4096 bytes long, SQLite's default: page 3, for
        // example, starts at byte 8192. The first byte of a page says what kind it is, so
        // overwriting the start is enough to make it unreadable.
        ASSERT_TRUE(f.seek(qint64(radice - 1) * 4096));
        f.write(QByteArray(8, char(0x7f)));
    }
    // The message has to name the damaged table and not the healthy one, in the single notice that
    // is shown.
    avvisi.poi("S", "Trovato header corrotto nella tabella <rotta>.");
    ASSERT_TRUE(l.connettidatabase(percorso, false, false));
    EXPECT_FALSE(l.testdbfs());
    ASSERT_EQ(avvisi.visti().size(), 1);
    EXPECT_TRUE(avvisi.visti()[0].grande);
    EXPECT_TRUE(avvisi.visti()[0].testo.endsWith(
        "\n\nAttivare il controllo di validità degli archivi e poi la compattazione e ricostruzione indici."));
}

TEST_P(LinkMotore, TreBeginETreCommitSalvanoAllUltimo)
{
    creaTabellaNomi();
    ASSERT_TRUE(apri(altro_));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(link_.begintransaction());
    // The level counts the begins, while the engine has one transaction. The first two commits
    // bring the count from 3 to 1 and store nothing.
    EXPECT_EQ(link_.txnlevel(), 3);
    EXPECT_TRUE(link_.transazioneAperta());
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)", {1, "uno"}));
    EXPECT_TRUE(link_.commit());
    EXPECT_TRUE(link_.commit());
    EXPECT_EQ(link_.txnlevel(), 1);
    // The other link still finds no row: a commit at an inner level must not make the work
    // visible. After the third it finds one.
    EXPECT_EQ(contaNomi(altro_), 0);
    EXPECT_TRUE(link_.commit());
    EXPECT_EQ(link_.txnlevel(), 0);
    EXPECT_EQ(contaNomi(altro_), 1);
}

TEST_P(LinkMotore, RollbackInternoAnnullaTutto)
{
    creaTabellaNomi();
    ASSERT_TRUE(link_.begintransaction());
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'fuori')"));
    ASSERT_TRUE(link_.begintransaction());
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (2, 'dentro')"));
    // The inner rollback lowers the count to 1 and marks what remains for rollback only. The outer
    // owner may not know of it, so its commit answers false and undoes its own row 1 along with
    // row 2.
    link_.rollback();
    EXPECT_EQ(link_.txnlevel(), 1);
    EXPECT_TRUE(link_.soloRollback());
    EXPECT_FALSE(link_.commit());
    EXPECT_EQ(link_.txnlevel(), 0);
    // The mark goes away with the last level. If it stayed, the next transaction would be refused
    // its commit too.
    EXPECT_FALSE(link_.soloRollback());
    EXPECT_FALSE(link_.transazioneAperta());
    EXPECT_EQ(contaNomi(link_), 0);
    // The next transaction starts clean.
    ASSERT_TRUE(link_.begintransaction());
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (3, 'dopo')"));
    EXPECT_TRUE(link_.commit());
    EXPECT_EQ(contaNomi(link_), 1);
}

// An abort rolls the engine's transaction back at once; the link then refuses every statement
// until the owners have ended their levels, so nothing can run in autocommit meanwhile.
TEST_P(LinkMotore, AbortChiudeOgniLivello)
{
    creaTabellaNomi();
    ASSERT_TRUE(link_.begintransaction());
    ASSERT_TRUE(link_.begintransaction());
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'x')"));
    link_.abort();
    // The count and the engine's transaction part ways here: nothing is open in the engine, but
    // two owners still have to end their levels, so txnlevel stays at 2.
    EXPECT_FALSE(link_.transazioneAperta());
    EXPECT_TRUE(link_.fallita());
    EXPECT_EQ(link_.txnlevel(), 2);
    // No transaction is left open: another link can write.
    ASSERT_TRUE(apri(altro_));
    // On SQLite this begin would meet the writer's lock if the abort had left the transaction
    // open.
    ASSERT_TRUE(altro_.begintransaction());
    ASSERT_TRUE(altro_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (2, 'y')"));
    EXPECT_TRUE(altro_.commit());
    // Refused, not run alone.
    EXPECT_FALSE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (3, 'z')"));
    EXPECT_FALSE(link_.eseguiquery({"nomi"}, {"id"}, QString(), std::nullopt));
    // A refused begin does not raise the count, so its caller has no level to give back.
    EXPECT_FALSE(link_.begintransaction());
    EXPECT_EQ(link_.txnlevel(), 2);
    EXPECT_FALSE(link_.commit());  // the inner owner
    EXPECT_EQ(link_.txnlevel(), 1);
    link_.rollback();  // the outer owner
    EXPECT_EQ(link_.txnlevel(), 0);
    // The failed state lasts until the outermost owner has finished, then the link works normally
    // again. The one row counted is the other link's, with id 2.
    EXPECT_FALSE(link_.fallita());
    EXPECT_EQ(contaNomi(link_), 1);  // only the other link's row
}

TEST_P(LinkMotore, CommitERollbackAProfonditaZero)
{
    // Ending a transaction that was not begun is harmless: commit answers true, and rollback and
    // abort leave the count at 0 instead of taking it below.
    EXPECT_TRUE(link_.commit());
    EXPECT_EQ(link_.txnlevel(), 0);
    link_.rollback();
    EXPECT_EQ(link_.txnlevel(), 0);
    link_.abort();
    EXPECT_EQ(link_.txnlevel(), 0);
}

TEST_P(LinkMotore, CommitRifiutatoLasciaProfonditaZero)
{
    // SQLite checks foreign keys for a connection that has asked for it, while PostgreSQL checks
    // them without being told.
    if (!pg()) {
        ASSERT_TRUE(link_.eseguicomando("PRAGMA foreign_keys=ON"));
    }
    ASSERT_TRUE(link_.eseguicomando("CREATE TABLE czelnor.padre (id integer PRIMARY KEY)"));
    // SQLite names the parent table without its schema, PostgreSQL with it.
    ASSERT_TRUE(link_.eseguicomando(QStringLiteral("CREATE TABLE czelnor.figlio (id integer PRIMARY KEY, padre integer "
                                                   "NOT NULL REFERENCES %1padre (id) DEFERRABLE INITIALLY DEFERRED)")
                                        .arg(pg() ? "czelnor." : "")));
    ASSERT_TRUE(link_.begintransaction());
    // There is no parent 99, but the constraint is deferred, so the insert itself succeeds. The
    // refusal comes from the COMMIT, which is the moment this test is about.
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.figlio (id, padre) VALUES (1, 99)"));
    avvisi_.poi("S");
    EXPECT_FALSE(link_.commit());
    EXPECT_EQ(link_.txnlevel(), 0);
    // SQLite keeps the transaction open when a COMMIT fails on a deferred constraint. The link has
    // to roll it back by itself, or the count would say zero over an open transaction.
    EXPECT_FALSE(link_.transazioneAperta());
    EXPECT_EQ(link_.lasterror(), ERR_SERVER);
    auto r = link_.eseguiquery({"figlio"}, {"id"}, QString(), std::nullopt);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->righe(), 0);
    ASSERT_TRUE(apri(altro_));
    // A second link can write at once, so the refused commit left no lock behind.
    ASSERT_TRUE(altro_.begintransaction());
    ASSERT_TRUE(altro_.eseguicomando("INSERT INTO czelnor.padre (id) VALUES (1)"));
    EXPECT_TRUE(altro_.commit());
}

TEST_P(LinkMotore, ParametriConApiciEPercentuali)
{
    creaTabellaNomi();
    // The values are chosen in pairs that a careless pattern would confuse: 50% with 500, a_b with
    // axb. The last one would end the text and run a DROP if it were pasted into the statement.
    const QStringList nomi = {"O'Brien", "50% di sconto", "500 di sconto", "a_b", "axb", "';DROP TABLE nomi;--"};
    for (int i = 0; i < nomi.size(); ++i)
        ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)", {i + 1, nomi[i]}));
    for (const QString &n : nomi) {
        auto r = link_.eseguiquery({"nomi"}, {"nomi.id", "nomi.nome"}, "nomi.nome = ?", std::nullopt, {n});
        ASSERT_TRUE(r) << n.toStdString();
        // Compared with equality, each value finds its own row alone: the percent and the
        // underscore have no special meaning there.
        ASSERT_EQ(r->righe(), 1) << n.toStdString();
        EXPECT_EQ(r->valore("nome").toString(), n);
    }
    // Searches by prefix: the text is escaped, then the one percent meant as a wildcard is added.
    // A failed query gives an empty list, which the comparisons below reject.
    auto like = [&](const QString &testo) {
        auto r = link_.eseguiquery({"nomi"}, {"nomi.nome"}, "nomi.nome LIKE ? ESCAPE '\\'", QStringList{"nomi.id"},
                                   {database_link::escapeLike(testo) + "%"});
        QStringList out;
        for (int i = 0; r && i < r->righe(); ++i)
            out << r->testo(i, 0);
        return out;
    };
    // Without the escape, the pattern would also find 500 di sconto, as a_ would find axb.
    EXPECT_EQ(like("50%"), QStringList{"50% di sconto"});
    EXPECT_EQ(like("a_"), QStringList{"a_b"});
    EXPECT_EQ(like("'"), QStringList{"';DROP TABLE nomi;--"});
    // All the inserted rows are still there, so the DROP text was stored as data.
    EXPECT_EQ(contaNomi(link_), nomi.size());
}

TEST_P(LinkMotore, MaiuscoleUnicode)
{
    // SQLite's own upper and lower change ASCII letters and leave accented ones as they are, so on
    // that engine the link has to bring functions that know Unicode.
    auto r = link_.eseguiquery2("SELECT upper(?) AS su, lower(?) AS giu", {QString("perché àèì"), QString("ÀÈÌ Ò")});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->testo(0, 0), "PERCHÉ ÀÈÌ");
    EXPECT_EQ(r->testo(0, 1), "àèì ò");
}

TEST_P(LinkMotore, ColonneTipizzateNellOrdineDellaQuery)
{
    if (pg()) {
        // PostgreSQL is given domains named after the kinds, one over varchar and one over
        // smallint. SQLite gets the kind from the type name in the column's declaration, which it
        // keeps even though it has no such types.
        ASSERT_TRUE(link_.eseguicomando("CREATE DOMAIN czelnor.data AS varchar(10) NOT NULL DEFAULT ''"));
        ASSERT_TRUE(link_.eseguicomando("CREATE DOMAIN czelnor.logico AS smallint NOT NULL DEFAULT 0"));
        ASSERT_TRUE(link_.eseguicomando(
            "CREATE TABLE czelnor.mov (codice char(6) NOT NULL DEFAULT '', importo double precision NOT NULL DEFAULT 0, "
            "datareg czelnor.data, chiuso czelnor.logico, anno integer NOT NULL DEFAULT 0)"));
    } else {
        ASSERT_TRUE(link_.eseguicomando(
            "CREATE TABLE czelnor.mov (codice CHAR(6) NOT NULL DEFAULT '', importo REAL NOT NULL DEFAULT 0, "
            "datareg DATE NOT NULL DEFAULT '', chiuso LOGICAL NOT NULL DEFAULT 0, anno INTEGER NOT NULL DEFAULT 0)"));
    }
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.mov (codice, importo, datareg, chiuso, anno) VALUES (?, ?, ?, ?, ?)",
                                    {"A1", 12.5, QDate(2024, 2, 29), true, 2024}));
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.mov (codice, importo, datareg, chiuso, anno) VALUES (?, ?, ?, ?, ?)",
                                    {"B2", 0.0, QDate(), false, 2023}));
    // The columns are asked for in another order than the table's, plus a computed one, so kinds
    // taken by position in the table would come out wrong.
    auto r = link_.eseguiquery({"mov"}, {"anno", "datareg", "codice", "chiuso", "importo", "importo * 2 AS doppio"},
                               QString(), QStringList{"datareg"});
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->modificabile());
    // A result that was given no name gets one made up: an underscore first, ten characters in
    // all.
    EXPECT_TRUE(r->nome().startsWith('_'));
    EXPECT_EQ(r->nome().size(), 10);
    ASSERT_EQ(r->numeroColonne(), 6);
    const TipoColonna attesi[] = {TipoColonna::Intero, TipoColonna::Data,   TipoColonna::Testo,
                                  TipoColonna::Logico, TipoColonna::Numero, TipoColonna::Numero};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r->tipoColonna(i), attesi[i]) << r->nomeColonna(i).toStdString();
    EXPECT_EQ(r->nomeColonna(0), "anno");
    ASSERT_EQ(r->righe(), 2);
    // The empty date sorts first.
    EXPECT_TRUE(r->data(0, 1).isNull());
    EXPECT_EQ(r->data(1, 1), QDate(2024, 2, 29));
    EXPECT_TRUE(r->logico(1, 3));
    // PostgreSQL pads a char(6) with blanks, SQLite does not, so the text is trimmed before
    // comparing.
    EXPECT_EQ(r->testo(1, 2).trimmed(), "A1");
    // The computed column keeps its decimals: 12.5 doubled is 25. The sum of importo is 12.5, as
    // the other row holds 0.
    EXPECT_DOUBLE_EQ(r->numero(1, 5), 25.0);
    EXPECT_DOUBLE_EQ(r->somma("importo"), 12.5);
    // A writable result keeps its name; its changes do not reach the table.
    const QString nome = r->nome();
    // From here on the rows can be changed, but in memory. The 99 goes into row 0, which is the
    // one of 2023, and a fresh query of that year still finds 0 in the table.
    link_.rendiquerymodificabile(*r);
    EXPECT_EQ(r->nome(), nome);
    ASSERT_TRUE(r->sostituisci(0, 4, 99.0));
    ASSERT_TRUE(r->aggiungi());
    auto di_nuovo = link_.eseguiquery({"mov"}, {"importo"}, "mov.anno = ?", std::nullopt, {2023});
    ASSERT_TRUE(di_nuovo);
    EXPECT_EQ(di_nuovo->numero(0, 0), 0.0);
}

TEST_P(LinkMotore, EseguiQuery2ConNome)
{
    creaTabellaNomi();
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'a'), (2, 'b')"));
    QString nome;
    // The placeholders take the values in order, across both halves of the union: 1 for the id, b
    // for the name. The two halves give ids 1 and 2.
    auto r = link_.eseguiquery2("SELECT id FROM czelnor.nomi WHERE id = ? UNION SELECT id FROM czelnor.nomi WHERE nome = ? "
                                "ORDER BY 1",
                                nome, {1, "b"});
    ASSERT_TRUE(r);
    // An empty name is filled in by the call with the one it made up, so the caller can refer to
    // the result. A name already given is used and left as it is.
    EXPECT_EQ(nome.size(), 10);
    EXPECT_EQ(r->nome(), nome);
    EXPECT_EQ(r->righe(), 2);
    QString dato = "elenco";
    auto s = link_.eseguiquery2("SELECT id FROM czelnor.nomi", dato);
    ASSERT_TRUE(s);
    EXPECT_EQ(dato, "elenco");
    EXPECT_EQ(s->nome(), "elenco");
}

TEST_P(LinkMotore, ErroreQualunqueAnnullaLaTransazione)
{
    creaTabellaNomi();
    ASSERT_TRUE(link_.begintransaction());
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'x')"));
    avvisi_.poi("S", msg("msg_odbcerrno"));
    EXPECT_FALSE(link_.eseguiquery({"nomi"}, {"manca"}, QString(), std::nullopt));
    EXPECT_EQ(link_.lasterror(), ERR_SERVER);
    // The failed query ends the engine's transaction at once, yet the level stays at 1 because its
    // owner has not finished. The owner learns of it when the commit answers false, and row 1 is
    // gone.
    EXPECT_TRUE(link_.fallita());
    EXPECT_FALSE(link_.transazioneAperta());
    EXPECT_EQ(link_.txnlevel(), 1);
    EXPECT_FALSE(link_.commit());
    EXPECT_EQ(link_.txnlevel(), 0);
    EXPECT_EQ(contaNomi(link_), 0);
}

// Begin, a header, a query that fails, a line, commit: the commit answers false and nothing is
// stored, neither the header (rolled back with the transaction) nor the line (refused, so it
// never runs in autocommit).
TEST_P(LinkMotore, UnErroreNonLasciaSalvareMezzaTransazione)
{
    ASSERT_TRUE(link_.eseguicomando("CREATE TABLE czelnor.testate (id integer PRIMARY KEY)"));
    ASSERT_TRUE(link_.eseguicomando("CREATE TABLE czelnor.righe (id integer PRIMARY KEY, testata integer NOT NULL)"));
    bool esito = true;
    {
        // The block ends the guard's life before the checks on the level, so they also cover what
        // its destructor does.
        Transazione t(link_);
        ASSERT_TRUE(t.aperta());
        ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.testate (id) VALUES (1)"));
        avvisi_.poi("S", msg("msg_odbcerrno"));
        EXPECT_FALSE(link_.eseguiquery({"testate"}, {"manca"}, QString(), std::nullopt));
        EXPECT_FALSE(link_.eseguicomando("INSERT INTO czelnor.righe (id, testata) VALUES (1, 1)"));
        // The refused line says that the transaction was cancelled, so the reason given is not a
        // defect of this insert.
        EXPECT_TRUE(ultimoErrore().messaggio.contains("Transazione annullata")) << ultimoErrore().messaggio.toStdString();
        esito = t.commit();
    }
    EXPECT_FALSE(esito);
    EXPECT_EQ(link_.txnlevel(), 0);
    EXPECT_FALSE(link_.fallita());
    ASSERT_TRUE(apri(altro_));
    // Counts through the other link, which sees what was committed and nothing that is still
    // pending.
    auto conta = [&](const char *tabella) {
        auto r = altro_.eseguiquery({tabella}, {"count(*)"}, QString(), std::nullopt);
        return r ? int(r->intero(0, 0)) : -1;
    };
    EXPECT_EQ(conta("testate"), 0);
    EXPECT_EQ(conta("righe"), 0);
    // The link is usable again.
    Transazione dopo(link_);
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.testate (id) VALUES (2)"));
    EXPECT_TRUE(dopo.commit());
    EXPECT_EQ(conta("testate"), 1);
}

// The guard rolls back whenever it leaves its scope without a commit.
TEST_P(LinkMotore, LaGuardiaAnnullaAllUscita)
{
    creaTabellaNomi();
    struct Caso {
        const char *nome;
        std::function<bool(database_link &)> azione;  // true: it committed
    };
    // The cases share one link and one table, and their inserts use different ids. A row left by
    // an earlier case would show in the count and not as a duplicate key in a later one.
    const Caso casi[] = {
        {"uscita anticipata",
         [](database_link &l) {
             Transazione t(l);
             if (!t.aperta() || !l.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'a')"))
                 return false;
             // Plays the part of a check that fails after the first write, so that the function
             // returns before it reaches the commit.
             const bool controlloFallito = true;
             if (controlloFallito)
                 return false;
             return t.commit();
         }},
        {"eccezione",
         [](database_link &l) {
             try {
                 Transazione t(l);
                 l.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (2, 'b')");
                 // Leaving the try block destroys the guard before the handler runs, and that is
                 // where the rollback happens.
                 throw std::runtime_error("interrotta");
             } catch (const std::runtime_error &) {
             }
             return false;
         }},
        {"guardie annidate, l'interna annullata",
         [](database_link &l) {
             Transazione esterna(l);
             l.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (3, 'c')");
             {
                 // The inner guard goes out of scope without a commit, which marks the outer
                 // transaction for rollback only. The outer commit then answers false, and row 3
                 // is lost with row 4.
                 Transazione interna(l);
                 l.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (4, 'd')");
             }
             return esterna.commit();
         }},
        {"guardie annidate, transazione fallita dentro l'interna",
         [](database_link &l) {
             Transazione esterna(l);
             l.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (5, 'e')");
             {
                 Transazione interna(l);
                 // After the abort both guards still own a level. Each one's commit has to answer
                 // false and bring the count down by one, from 2 to 0.
                 l.abort();
                 if (interna.commit())
                     return true;
             }
             return esterna.commit();
         }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(c.azione(link_));
        EXPECT_EQ(link_.txnlevel(), 0);
        EXPECT_FALSE(link_.transazioneAperta());
        EXPECT_EQ(contaNomi(link_), 0);
    }
}

// A guard whose transaction ended with the connection does not commit a later one.
TEST_P(LinkMotore, LaGuardiaNonConfermaUnaTransazioneDiAltri)
{
    creaTabellaNomi();
    Transazione vecchia(link_);
    ASSERT_TRUE(vecchia.aperta());
    // Disconnecting ends the old guard's transaction behind its back. When the link is connected
    // again, the count starts over, and the new guard raises it to 1.
    link_.disconnettidatabase();
    ASSERT_TRUE(apri(link_));
    Transazione nuova(link_);
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'a')"));
    // By the count alone there would be something to commit here. The old guard must recognise
    // that this transaction is not its own, answer false and leave the level at 1 for the new one.
    EXPECT_FALSE(vecchia.commit());
    EXPECT_EQ(link_.txnlevel(), 1);
    EXPECT_TRUE(nuova.commit());
    EXPECT_EQ(contaNomi(link_), 1);
}

// The message of an error names the operation and the table, with the engine's text.
TEST_P(LinkMotore, IlMessaggioDErroreNominaOperazioneETabella)
{
    creaTabellaNomi();
    avvisi_.poi("S", msg("msg_odbcerrno"));
    EXPECT_FALSE(link_.eseguiquery({"nomi"}, {"manca"}, QString(), std::nullopt));
    ASSERT_EQ(avvisi_.visti().size(), 1);
    const QString testo = avvisi_.visti().first().testo;
    EXPECT_TRUE(testo.contains("Operazione eseguiquery su czelnor.nomi")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("manca")) << testo.toStdString();
    // The second failure is examined through ultimoErrore, which records the operation and the
    // object apart from the message. The table's name is found in an UPDATE as well as in a
    // composed query.
    EXPECT_FALSE(link_.eseguicomando("UPDATE czelnor.nomi SET manca = 1"));
    EXPECT_EQ(ultimoErrore().operazione, "eseguicomando");
    EXPECT_EQ(ultimoErrore().oggetto, "czelnor.nomi");
    EXPECT_TRUE(contestoErrore(ultimoErrore()).contains("czelnor.nomi"));
}

TEST_P(LinkMotore, ViolazioneUnivocaDa1884)
{
    creaTabellaNomi();
    // The two engines want the schema in different places: PostgreSQL before the table, SQLite
    // before the index.
    ASSERT_TRUE(link_.eseguicomando(pg() ? "CREATE UNIQUE INDEX nomi_nome ON czelnor.nomi (nome)"
                                         : "CREATE UNIQUE INDEX czelnor.nomi_nome ON nomi (nome)"));
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)", {1, "a"}));
    EXPECT_FALSE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)", {2, "a"}));
    EXPECT_EQ(link_.lasterror(), ERR_INDICEUNIVOCO);
    EXPECT_EQ(ultimoErrore().numero, ERR_INDICEUNIVOCO);
    EXPECT_FALSE(ultimoErrore().parametro.isEmpty());
    // A repeated primary key gives the same number as a repeated value in a unique index, so
    // callers need one check for both.
    EXPECT_FALSE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)", {1, "b"}));
    EXPECT_EQ(link_.lasterror(), ERR_INDICEUNIVOCO);
}

// The same statement run again and again with other values (SQLite keeps it prepared): each run
// reads its own values, a failed run does not spoil the next, and once its rows are read it holds
// no lock, so another workstation can write at once (no busy question).
TEST_P(LinkMotore, IstruzioneRipetutaConAltriValoriSenzaTenereBlocchi)
{
    creaTabellaNomi();
    const QString inserisci = QStringLiteral("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)");
    // The names follow the ids: 1 gets a, 2 gets b, 3 gets c.
    for (int id = 1; id <= 3; ++id)
        ASSERT_TRUE(link_.eseguicomando(inserisci, {id, QString(QChar(u'a' + id - 1))}));
    // A failure in the middle of the series. The statement must be ready for the next values, as
    // the insert of id 4 right after it shows.
    EXPECT_FALSE(link_.eseguicomando(inserisci, {1, "doppio"}));
    EXPECT_EQ(link_.lasterror(), ERR_INDICEUNIVOCO);
    ASSERT_TRUE(link_.eseguicomando(inserisci, {4, "d"}));
    const QString leggi = QStringLiteral("SELECT nome FROM czelnor.nomi WHERE id >= ? ORDER BY id");
    for (int id = 1; id <= 4; ++id) {
        auto r = link_.eseguiquery2(leggi, {id});
        ASSERT_TRUE(r);
        // Of the four rows, those from the given id onwards are expected: for 2 there are 5 - 2 =
        // 3, beginning with b.
        ASSERT_EQ(r->righe(), 5 - id);
        EXPECT_EQ(r->testo(0, 0), QString(QChar(u'a' + id - 1)));
    }

    ASSERT_TRUE(apri(altro_));
    // link_ has just read its rows and keeps the statement. If that held a read lock, the other
    // link's commit would be blocked and a question would be recorded by the responder.
    ASSERT_TRUE(altro_.begintransaction());
    ASSERT_TRUE(altro_.eseguicomando(inserisci, {5, "e"}));
    EXPECT_TRUE(altro_.commit());
    EXPECT_TRUE(avvisi_.visti().isEmpty());
    // The repeated statement also sees the row that the other link has added since, so nothing of
    // the earlier runs is reused as a result.
    auto r = link_.eseguiquery2(leggi, {5});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe(), 1);
    EXPECT_EQ(r->testo(0, 0), QStringLiteral("e"));
}

// The data version: the same while nothing changes the file, another after a commit of this link
// or of another (seen inside the next transaction, once the lock is taken), not after a rolled
// back write; none on PostgreSQL.
TEST_P(LinkMotore, VersioneDeiDatiCambiaAOgniCommitDiChiunque)
{
    creaTabellaNomi();
    if (pg()) {
        // Without a version, a caller on PostgreSQL cannot take unchanged data for granted.
        EXPECT_FALSE(link_.versioneDati());
        return;
    }
    ASSERT_TRUE(apri(altro_));
    const QString inserisci = QStringLiteral("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)");
    ASSERT_EQ(contaNomi(link_), 0);
    const auto versione = [&] {
        const auto v = link_.versioneDati();
        EXPECT_TRUE(v);
        return v.value_or(0);
    };
    // Inside a transaction of this link, after `azione`: whether the version moved from the one before.
    const auto cambiata = [&](const std::function<void()> &azione) {
        // The first version is read before the action and the second inside a new transaction.
        // That transaction is rolled back so that the measurement itself does not count as a
        // change for the next case.
        const quint64 prima = versione();
        azione();
        EXPECT_TRUE(link_.begintransaction());
        const quint64 dopo = versione();
        link_.rollback();
        return dopo != prima;
    };
    // The cases build on one another and their order matters: id 1 and id 3 are committed, id 2 is
    // rolled back, so the last case finds two rows.
    struct Caso {
        const char *nome;
        std::function<void()> azione;
        bool cambia;
    } casi[] = {
        {"niente", [] {}, false},
        {"una lettura", [&] { EXPECT_EQ(contaNomi(link_), 0); }, false},
        {"un commit di questo link", [&] { EXPECT_TRUE(link_.eseguicomando(inserisci, {1, "a"})); }, true},
        {"una scrittura annullata", [&] {
             EXPECT_TRUE(link_.begintransaction());
             EXPECT_TRUE(link_.eseguicomando(inserisci, {2, "b"}));
             link_.rollback();
         }, false},
        {"un commit di un altro link", [&] { EXPECT_TRUE(altro_.eseguicomando(inserisci, {3, "c"})); }, true},
        {"una lettura dell'altro link", [&] { EXPECT_EQ(contaNomi(altro_), 2); }, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(cambiata(c.azione), c.cambia);
    }
}

// Another link holds the lock; the blocked step asks msg_archoccupato outside a transaction
// (SQLite's BEGIN IMMEDIATE) and fails the transaction without a question inside one.
TEST_P(LinkMotore, OccupatoChiedeDiRiprovare)
{
    creaTabellaNomi();
    ASSERT_TRUE(apri(altro_));
    auto blocca = [&] {
        // On PostgreSQL a written row would not hold up a reader, so the whole table is locked in
        // the mode that conflicts with reads. On SQLite a pending insert is enough.
        ASSERT_TRUE(altro_.begintransaction());
        const char *presa = pg() ? "LOCK TABLE czelnor.nomi IN ACCESS EXCLUSIVE MODE"
                                 : "INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'altro')";
        ASSERT_TRUE(altro_.eseguicomando(presa));
    };
    // SQLite: the writer's lock stops BEGIN IMMEDIATE; PostgreSQL: the table lock stops the read.
    auto passoBloccato = [&] {
        // Begin and read together make one step that both engines can block, each at its own
        // point: SQLite at the begin, PostgreSQL at the read, when the level has already gone up.
        return link_.begintransaction() && link_.eseguiquery({"nomi"}, {"id"}, QString(), std::nullopt) != nullptr;
    };
    blocca();
    if (pg()) {
        // Inside the transaction nothing is asked: the step fails and the transaction with it.
        EXPECT_FALSE(passoBloccato());
        EXPECT_TRUE(erroreOccupato(link_.lasterror())) << link_.lasterror();
        EXPECT_TRUE(avvisi_.visti().isEmpty());
        EXPECT_TRUE(link_.fallita());
        // The begin had succeeded on this engine, so there is a level to give back even though the
        // transaction has failed.
        link_.rollback();
        EXPECT_EQ(link_.txnlevel(), 0);
        altro_.rollback();
        return;
    }
    // Answering N gives up after one question, and the busy error stays as the link's last error.
    avvisi_.poi("N", msg("msg_archoccupato"));
    EXPECT_FALSE(passoBloccato());
    EXPECT_TRUE(erroreOccupato(link_.lasterror())) << link_.lasterror();
    EXPECT_EQ(avvisi_.visti().size(), 1);
    // The begin itself was refused, so the level is already 0 and the rollback has nothing to
    // undo.
    link_.rollback();
    EXPECT_EQ(link_.txnlevel(), 0);

    // "S" repeats the step: here the other link lets go before the answer.
    RisponditoreAzione libera([&] { altro_.rollback(); });
    EXPECT_TRUE(passoBloccato());
    EXPECT_EQ(libera.testi, QStringList{msg("msg_archoccupato")});
    // The step that went through left its transaction open, and this ends it.
    EXPECT_TRUE(link_.commit());
}

// A busy archive met inside a transaction (SQLite: at the COMMIT, a reader holding the file;
// PostgreSQL: a table held by another link) asks nothing while the lock is held: the
// transaction rolls back, and the user action's question, once it is over, repeats it.
TEST_P(LinkMotore, OccupatoNellaTransazioneAnnullaSenzaDomandaERiprova)
{
    creaTabellaNomi();
    std::function<void()> lascia;
    const QString nomeLettore = QStringLiteral("lettore_occupato");
    {
        // The handle is declared outside the branch because the reading transaction has to last
        // until the question is answered. The surrounding block then releases it before
        // removeDatabase.
        QSqlDatabase lettore;
        if (pg()) {
            ASSERT_TRUE(apri(altro_));
            ASSERT_TRUE(altro_.begintransaction());
            ASSERT_TRUE(altro_.eseguicomando("LOCK TABLE czelnor.nomi IN ACCESS EXCLUSIVE MODE"));
            lascia = [&] { altro_.rollback(); };
        } else {
            lettore = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeLettore);
            lettore.setDatabaseName(percorso_);
            ASSERT_TRUE(lettore.open());
            QSqlQuery q(lettore);
            ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
            // The SELECT inside a plain BEGIN takes a shared lock. SQLite's rollback journal lets
            // a writer begin and insert beside it, but the COMMIT has to wait for the readers.
            // This connection opens the file directly, so the table is named without a schema.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM nomi")) && q.next());
            // The connection's name is captured and not its handle: lascia outlives the block, and
            // a handle kept in it would still be in use when the connection is removed.
            lascia = [nomeLettore] { QSqlQuery(QSqlDatabase::database(nomeLettore)).exec(QStringLiteral("COMMIT")); };
        }
        int tentativi = 0;
        bool chiestoFuori = false;
        RisponditoreAzione risposta([&] {
            // Notes the state at the moment the question is asked. Asking with the transaction
            // still open would keep others locked out for as long as the user takes to answer.
            chiestoFuori = link_.txnlevel() == 0 && !link_.transazioneAperta();
            lascia();
        });
        // The whole action is repeated, from the begin on, and not just the step that was blocked.
        // The attempt's number serves as the id: the first tries 1 and loses it, the second stores
        // 2, so one row is counted.
        const bool ok = ripetiSeOccupato(link_, [&] {
            ++tentativi;
            Transazione t(link_);
            return t.aperta() &&
                   link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)", {tentativi, "a"}) &&
                   t.commit();
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(tentativi, 2);
        EXPECT_EQ(risposta.testi, QStringList{msg("msg_archoccupato")});
        EXPECT_TRUE(chiestoFuori);
        EXPECT_EQ(link_.txnlevel(), 0);
        EXPECT_EQ(contaNomi(link_), 1);  // the first attempt's row was rolled back
        lettore.close();
    }
    QSqlDatabase::removeDatabase(nomeLettore);
}

// The server drops the connection (as at its restart). Dropped while the link is idle outside a
// transaction, the next step opens it again and runs, with nothing said. Dropped inside a
// transaction, the step that meets the drop fails with one clear message, and so does the rest
// of that user action, quietly, also while a message's own event loop runs; the next action
// opens the connection again and goes on.
TEST_P(LinkMotore, ConnessioneCadutaRiapertaAllAzioneSeguente)
{
    if (!pg())
        GTEST_SKIP() << "solo PostgreSQL";
    creaTabellaNomi();
    ASSERT_TRUE(apri(altro_));
    // Ends the server process behind link_ from the other connection. pg_terminate_backend only
    // sends the request, so the loop waits until the process has left the list, for up to 100
    // rounds of 50 ms. Without the wait, the next statement could still find the old connection
    // alive.
    const auto termina = [this] {
        const auto pid = link_.eseguiquery2(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid);
        const qint64 numero = pid->intero(0, 0);
        ASSERT_TRUE(altro_.eseguiquery2(QStringLiteral("SELECT pg_terminate_backend(?)"), {numero}));
        for (int i = 0; i < 100; ++i) {
            const auto vivo =
                altro_.eseguiquery2(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {numero});
            ASSERT_TRUE(vivo);
            if (vivo->intero(0, 0) == 0)
                break;
            QThread::msleep(50);
        }
    };
    // The program's event loop runs again between two user actions.
    const auto azioneSeguente = [] {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    };
    const QString inserisci = QStringLiteral("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)");

    termina();
    // Nothing was pending, so no work was lost with the connection and the command can be run on a
    // new one without telling anyone.
    EXPECT_TRUE(link_.eseguicomando(inserisci, {1, QStringLiteral("a")}));
    EXPECT_FALSE(link_.connessioneCaduta());
    EXPECT_TRUE(avvisi_.visti().isEmpty());
    EXPECT_EQ(contaNomi(link_), 1);

    ASSERT_TRUE(link_.begintransaction());
    termina();
    avvisi_.poi("S", QStringLiteral("Connessione al server interrotta"));
    // Here the rows written earlier in the transaction went with the connection. Going on over a
    // new one would store half the work, so the step fails instead.
    EXPECT_FALSE(link_.eseguicomando(inserisci, {2, QStringLiteral("b")}));
    EXPECT_TRUE(link_.connessioneCaduta());
    link_.rollback();
    EXPECT_EQ(link_.txnlevel(), 0);
    {
        // A message's own loop does not end the action.
        QEventLoop ciclo;
        // A nested loop runs for 50 ms and ends. If its turns counted as the end of the action,
        // the connection would be opened again and the remaining steps would run without the ones
        // lost before them.
        QTimer::singleShot(50, &ciclo, &QEventLoop::quit);
        ciclo.exec();
    }
    // The rest of the same action fails quietly, inside a transaction too.
    EXPECT_FALSE(link_.eseguicomando(inserisci, {2, QStringLiteral("b")}));
    // A refused begin does not raise the level, and the message already shown is not repeated.
    EXPECT_FALSE(link_.begintransaction());
    EXPECT_EQ(avvisi_.visti().size(), 1);
    EXPECT_EQ(link_.txnlevel(), 0);
    ASSERT_EQ(avvisi_.visti().size(), 1);
    const QString testo = avvisi_.visti().first().testo;
    // The message leaves out the operation and the place for an error number, since a lost
    // connection has neither to report.
    EXPECT_FALSE(testo.contains(QStringLiteral("Operazione"))) << qPrintable(testo);
    EXPECT_FALSE(testo.contains(QStringLiteral(" n. \n"))) << qPrintable(testo);
    // The next user action: the connection is opened again and the step runs.
    azioneSeguente();
    EXPECT_TRUE(link_.eseguicomando(inserisci, {2, QStringLiteral("b")}));
    EXPECT_FALSE(link_.connessioneCaduta());
    // One row from before the drop and one from after: the two refused inserts of id 2 left
    // nothing, or the third would have met a duplicate key.
    EXPECT_EQ(contaNomi(link_), 2);
    EXPECT_EQ(avvisi_.visti().size(), 1);
}

TEST_P(LinkMotore, CreaviewSenzaParametri)
{
    creaTabellaNomi();
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'a'), (2, 'b')"));
    // The filter has its value written in it, and of the two rows it keeps the one with id 2.
    ASSERT_TRUE(link_.creaview("v_nomi", {"nomi"}, {"nomi.id", "nomi.nome"}, "nomi.id > 1"));
    auto r = link_.eseguiquery({"v_nomi"}, {"*"}, QString(), std::nullopt);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe(), 1);
    EXPECT_EQ(r->valore("nome").toString(), "b");
    // A view is stored as text on the server and cannot hold a parameter, so a filter with a
    // placeholder is refused. So is a name that would carry a second statement into the command.
    EXPECT_FALSE(link_.creaview("v_nomi", {"nomi"}, {"*"}, "nomi.nome = ?"));
    EXPECT_FALSE(link_.creaview("v; drop", {"nomi"}, {"*"}));
}

TEST_P(LinkMotore, TestdbfsSuArchivioSano)
{
    creaTabellaNomi();
    // The check is run on both engines and has nothing to say about a sound archive.
    EXPECT_TRUE(link_.testdbfs());
    EXPECT_TRUE(avvisi_.visti().isEmpty());
}

TEST_P(LinkMotore, StatoDelLink)
{
    EXPECT_TRUE(link_.aperto());
    // The two engines answer in opposite ways: on PostgreSQL there is a connection number and no
    // file path, on SQLite a path and no number.
    EXPECT_EQ(link_.clientserver(), pg());
    EXPECT_EQ(link_.database().isEmpty(), pg());
    EXPECT_EQ(link_.hconnect() > 0, pg());
    link_.disconnettidatabase();
    EXPECT_FALSE(link_.aperto());
    EXPECT_TRUE(link_.database().isEmpty());
    EXPECT_EQ(link_.hconnect(), 0);
    // On a closed link the begin fails and the level stays at 0, so no owner is left with a level
    // to end.
    EXPECT_FALSE(link_.begintransaction());
    EXPECT_EQ(link_.txnlevel(), 0);
}

TEST(DatabaseLink, AperturaEsclusivaDiUnArchivioInUso)
{
    // A shorter wait for the steps that are meant to find the file locked. The last line puts the
    // usual one back for the other tests.
    database_link::attesaOccupatoMs = 200;
    QTemporaryDir dir;
    const QString percorso = dir.filePath("czelnor.db");
    ASSERT_TRUE(creaFileVuoto(percorso));
    RisponditoreScriptato avvisi;
    {
        // Another link writing: the exclusive open is refused as access denied, silently.
        database_link a, b;
        ASSERT_TRUE(a.connettidatabase(percorso, false, false));
        ASSERT_TRUE(a.begintransaction());
        ASSERT_TRUE(a.eseguicomando("CREATE TABLE czelnor.t (x integer)"));
        // The second argument asks for exclusive use, which the open write transaction of the
        // first link prevents. After the refusal the second link is closed and reports no path.
        EXPECT_FALSE(b.connettidatabase(percorso, true, false));
        EXPECT_EQ(b.lasterror(), ERR_ACCESSONEGATO);
        EXPECT_FALSE(b.aperto());
        EXPECT_TRUE(b.database().isEmpty());
        EXPECT_TRUE(a.commit());
    }
    {
        // Held exclusively: a shared open finds the file busy and asks whether to retry.
        database_link a, b;
        ASSERT_TRUE(a.connettidatabase(percorso, true, false));
        avvisi.poi("N", msg("msg_archoccupato"));
        EXPECT_FALSE(b.connettidatabase(percorso, false, false));
        EXPECT_TRUE(erroreOccupato(b.lasterror()));
        a.disconnettidatabase();
        // The same link object can try again once the file is free; the failed attempt left
        // nothing to clean up. The table it reads is the one committed in the block above.
        EXPECT_TRUE(b.connettidatabase(percorso, false, false));
        auto r = b.eseguiquery({"t"}, {"x"}, QString(), std::nullopt);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->righe(), 0);
    }
    database_link::attesaOccupatoMs = 10000;
}

TEST(DatabaseLink, ServizioPostgreSQLSconosciuto)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PGHOST"))
        << "PGHOST non impostato: i test PostgreSQL richiedono un server (./test ne avvia uno)";
    QTemporaryDir dir;
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << server.errore().toStdString();
    RisponditoreScriptato avvisi;
    // A refused connection carries no number of the server: the words that announce one go.
    avvisi.poi("S", QStringLiteral("Errore del server\nConnessione al server non riuscita"));
    database_link l;
    // The service is not defined, so the failure comes from the client library before any server
    // answers. The link is left closed, with 0 as connection number.
    EXPECT_FALSE(l.connettidatabase(QString(), false, true, "nessun_servizio"));
    EXPECT_EQ(l.lasterror(), ERR_SERVER);
    EXPECT_FALSE(l.aperto());
    EXPECT_EQ(l.hconnect(), 0);
    // A name that would add connection options is refused before any connection.
    avvisi.poi("S", "Nome di connessione non valido");
    // In a connection string a blank begins the next option, so this name would send the
    // connection to another host. It is refused with its own message.
    EXPECT_FALSE(l.connettidatabase(QString(), false, true, server.servizio() + " host=altrove"));
    // After two refusals the same link connects, given the plain name.
    EXPECT_TRUE(l.connettidatabase(QString(), false, true, server.servizio()));
    EXPECT_GT(l.hconnect(), 0);
}

// Dates and logicals stored as plain text and integers take their kinds from the schema's
// description of the columns; a computed column keeps the engine's kind.
TEST_P(LinkMotore, TipiDallaDescrizioneDelloSchema)
{
    ASSERT_TRUE(link_.eseguicomando("CREATE TABLE czelnor.eserc (id_anno integer NOT NULL DEFAULT 0, "
                                    "inizio varchar(10) NOT NULL DEFAULT '', chiuso integer NOT NULL DEFAULT 0)"));
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.eserc VALUES (?, ?, ?)", {2024, QDate(2024, 1, 1), true}));
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.eserc VALUES (?, ?, ?)", {2023, QDate(), false}));
    QStringList chiesti;
    // The description is one function for the whole class. It is given the schema, the table and
    // the column, and answers nothing for a column it has no kind for, which leaves the engine's
    // kind in force.
    database_link::impostaTipiDescritti(
        [&](const QString &schema, const QString &tabella, const QString &colonna) -> std::optional<TipoColonna> {
            chiesti << schema + "." + tabella + "." + colonna;
            if (colonna == "inizio")
                return TipoColonna::Data;
            if (colonna == "chiuso")
                return TipoColonna::Logico;
            return std::nullopt;
        });
    // An alias does not hide the origin: dal still gets the date kind of inizio. The sum chiuso +
    // 1 has no column behind it and stays an integer.
    auto r = link_.eseguiquery({"eserc"}, {"eserc.chiuso", "eserc.inizio AS dal", "eserc.id_anno", "eserc.chiuso + 1 AS piu"},
                               QString(), QStringList{"eserc.inizio"});
    // Put back before the first assertion, which may end the test: the function refers to the
    // local list chiesti and must not be called after that is gone.
    database_link::impostaTipiDescritti({});
    ASSERT_TRUE(r);
    EXPECT_TRUE(chiesti.contains("czelnor.eserc.inizio"));
    EXPECT_EQ(r->tipoColonna(0), TipoColonna::Logico);
    EXPECT_EQ(r->tipoColonna(1), TipoColonna::Data);
    EXPECT_EQ(r->nomeColonna(1), "dal");
    EXPECT_EQ(r->tipoColonna(2), TipoColonna::Intero);
    EXPECT_EQ(r->tipoColonna(3), TipoColonna::Intero);
    ASSERT_EQ(r->righe(), 2);
    // The empty date comes first in text order, so row 0 is the year 2023, with no date and not
    // closed.
    EXPECT_TRUE(r->data(0, 1).isNull());
    EXPECT_FALSE(r->logico(0, 0));
    EXPECT_EQ(r->data(1, 1), QDate(2024, 1, 1));
    EXPECT_TRUE(r->logico(1, 0));
}

// A statement run again with other values gives its columns as the table, the description of
// the kinds and the values stand at that run: a changed description, a column added to the
// table, a computed column whose first value is of another kind.
TEST_P(LinkMotore, IstruzioneRipetutaConLeColonneDiOgniVolta)
{
    if (pg())
        GTEST_SKIP() << "solo SQLite: le istruzioni tenute preparate";
    ASSERT_TRUE(link_.eseguicomando("CREATE TABLE czelnor.voci (id integer NOT NULL DEFAULT 0, "
                                    "inizio varchar(10) NOT NULL DEFAULT '')"));
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.voci VALUES (?, ?)", {1, QDate(2024, 1, 1)}));
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.voci VALUES (?, ?)", {2, QDate(2024, 2, 1)}));
    const QString tutte = QStringLiteral("SELECT * FROM czelnor.voci WHERE id = ?");
    // Run twice so that the second run uses the statement kept from the first. Without a
    // description, a date stored as text is read as text.
    for (int id : {1, 2}) {
        auto r = link_.eseguiquery2(tutte, {id});
        ASSERT_TRUE(r);
        ASSERT_EQ(r->numeroColonne(), 2);
        EXPECT_EQ(r->tipoColonna(0), TipoColonna::Intero);
        EXPECT_EQ(r->tipoColonna(1), TipoColonna::Testo);
    }
    database_link::impostaTipiDescritti(
        [](const QString &, const QString &, const QString &colonna) -> std::optional<TipoColonna> {
            return colonna == "inizio" ? std::optional<TipoColonna>(TipoColonna::Data) : std::nullopt;
        });
    auto r = link_.eseguiquery2(tutte, {2});
    // Removed again before the checks. The run after this one has to return to text, so the kinds
    // must not be stored with the prepared statement.
    database_link::impostaTipiDescritti({});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tipoColonna(1), TipoColonna::Data);
    EXPECT_EQ(r->data(0, 1), QDate(2024, 2, 1));
    r = link_.eseguiquery2(tutte, {2});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tipoColonna(1), TipoColonna::Testo);

    // The text of the query stays the same, but its star now stands for three columns. A column
    // list remembered from before would leave out nota.
    ASSERT_TRUE(link_.eseguicomando("ALTER TABLE czelnor.voci ADD COLUMN nota varchar(10) NOT NULL DEFAULT 'x'"));
    r = link_.eseguiquery2(tutte, {1});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->numeroColonne(), 3);
    EXPECT_EQ(r->nomeColonna(2), "nota");
    EXPECT_EQ(r->tipoColonna(2), TipoColonna::Testo);
    // Once more, to check that the statement prepared after the change also gives three columns
    // when it is reused.
    r = link_.eseguiquery2(tutte, {2});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->numeroColonne(), 3);
    EXPECT_EQ(r->testo(0, 2), "x");

    // The parameter decides the kind: with 1 the first row gives 1.5 and the column is a number,
    // with 5 neither row matches and both give the integer 2.
    const QString calcolata = QStringLiteral("SELECT id, CASE WHEN id = ? THEN 1.5 ELSE 2 END AS v FROM czelnor.voci "
                                             "ORDER BY id");
    r = link_.eseguiquery2(calcolata, {1});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tipoColonna(1), TipoColonna::Numero);
    EXPECT_DOUBLE_EQ(r->numero(0, 1), 1.5);
    r = link_.eseguiquery2(calcolata, {5});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tipoColonna(1), TipoColonna::Intero);
    EXPECT_DOUBLE_EQ(r->numero(0, 1), 2);
}

// Values missing from an outer join read as the empty values, on the first row and on later
// ones alike.
TEST_P(LinkMotore, ValoriMancantiSonoVuoti)
{
    creaTabellaNomi();
    ASSERT_TRUE(link_.eseguicomando("CREATE TABLE czelnor.importi (id integer NOT NULL DEFAULT 0, "
                                    "valore double precision NOT NULL DEFAULT 0, nota varchar(10) NOT NULL DEFAULT '')"));
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)", {i, QString("n%1").arg(i)}));
    // Only id 2 has an amount. With ids in descending order the first row is 4, which has none, so
    // the kinds cannot be taken from the first row's values.
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.importi (id, valore, nota) VALUES (2, 2.5, 'due')"));
    QString nome;
    auto r = link_.eseguiquery2("SELECT n.id, i.valore, i.nota, i.id AS altro FROM czelnor.nomi n "
                                "LEFT JOIN czelnor.importi i ON i.id = n.id ORDER BY n.id DESC",
                                nome);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe(), 4);
    for (int riga = 0; riga < 4; ++riga) {
        // The row with id 2 shows its own values, and the other three show 0 and the empty text in
        // place of the NULLs of the join.
        const bool conImporto = r->intero(riga, 0) == 2;
        EXPECT_EQ(r->valore(riga, 1).toDouble(), conImporto ? 2.5 : 0.0) << riga;
        EXPECT_EQ(r->valore(riga, 2).toString(), conImporto ? "due" : "") << riga;
        EXPECT_EQ(r->valore(riga, 3).toLongLong(), conImporto ? 2 : 0) << riga;
    }
    EXPECT_EQ(r->intero(0, 0), 4);
    // The missing amounts count as 0 in the sum and do not make it fail.
    EXPECT_DOUBLE_EQ(r->somma("valore"), 2.5);
}

// The tables of the registered schema: dates and logicals, stored as text and integers, come
// back as dates and logicals.
TEST_P(LinkMotore, TipiDelloSchemaRegistrato)
{
    registraSchema();
    const DefTabella *t = RegistroSchema::istanza().tabella("partmovi");
    ASSERT_TRUE(t);
    // The statements are generated from the registered description for the engine under test, so
    // the table and the expected kinds have the same source.
    for (const QString &ddl : ddlCompleto(*t, GetParam(), "czelnor"))
        ASSERT_TRUE(link_.eseguicomando(ddl)) << ddl.toStdString();
    ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.partmovi (id_movi, datareg, importo, contoalfa) VALUES (?, ?, ?, ?)",
                                    {1, QDate(2012, 3, 4), 10.25, "101001"}));
    auto r = link_.eseguiquery({"partmovi"}, {"*"}, "partmovi.id_movi = ?", std::nullopt, {1});
    ASSERT_TRUE(r);
    // The star gives as many columns as the description has fields, in the same order. The names
    // are compared without regard to case.
    ASSERT_EQ(r->numeroColonne(), t->campi.size());
    for (int i = 0; i < r->numeroColonne(); ++i)
        EXPECT_EQ(r->nomeColonna(i).toLower(), t->campi[i].nome.toLower());
    const int datareg = r->indiceColonna("datareg");
    EXPECT_EQ(r->tipoColonna(datareg), TipoColonna::Data);
    EXPECT_EQ(r->data(0, datareg), QDate(2012, 3, 4));
    EXPECT_EQ(r->tipoColonna(r->indiceColonna("importo")), TipoColonna::Numero);
    EXPECT_EQ(r->tipoColonna(r->indiceColonna("id_movi")), TipoColonna::Intero);
    EXPECT_EQ(r->tipoColonna(r->indiceColonna("contoalfa")), TipoColonna::Testo);
}

// A computed column whose first value is an integer or missing still gives every later value
// whole: a number with decimals is not cut to its integer part, and a column of missing first
// values takes the kind of the values that follow, as on PostgreSQL.
TEST_P(LinkMotore, ColonnaCalcolataDiValoriMisti)
{
    creaTabellaNomi();
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (?, ?)", {i, QString("n%1").arg(i)}));
    struct Caso {
        const char *espressione;
        TipoColonna tipo;
        double valori[3];
    };
    // The kind has to fit all the values of a column. An integer followed by 7.25 makes it a
    // number, a missing value decides nothing, and with missing values before 30 it is an integer,
    // the missing ones reading as 0.
    const Caso casi[] = {
        {"CASE WHEN id = 1 THEN 0 ELSE id + 0.5 END", TipoColonna::Numero, {0.0, 2.5, 3.5}},
        {"CASE WHEN id < 3 THEN id ELSE 7.25 END", TipoColonna::Numero, {1.0, 2.0, 7.25}},
        {"CASE WHEN id = 1 THEN NULL ELSE id + 0.5 END", TipoColonna::Numero, {0.0, 2.5, 3.5}},
        {"CASE WHEN id = 1 THEN NULL ELSE id * 10 END", TipoColonna::Intero, {0.0, 20.0, 30.0}},
        {"CASE WHEN id < 3 THEN NULL ELSE id * 10 END", TipoColonna::Intero, {0.0, 0.0, 30.0}},
        {"CASE WHEN id = 1 THEN NULL WHEN id = 2 THEN 4 ELSE 4.75 END", TipoColonna::Numero, {0.0, 4.0, 4.75}},
    };
    for (const Caso &c : casi) {
        auto r = link_.eseguiquery2(QStringLiteral("SELECT id, %1 AS v FROM czelnor.nomi ORDER BY id").arg(c.espressione));
        ASSERT_TRUE(r) << c.espressione;
        ASSERT_EQ(r->righe(), 3);
        EXPECT_EQ(r->tipoColonna(1), c.tipo) << c.espressione;
        for (int riga = 0; riga < 3; ++riga)
            EXPECT_DOUBLE_EQ(r->numero(riga, 1), c.valori[riga]) << c.espressione << " riga " << riga;
        // The sum has to keep the decimals too: in the first case 0 + 2.5 + 3.5 = 6.
        EXPECT_DOUBLE_EQ(r->somma("v"), c.valori[0] + c.valori[1] + c.valori[2]) << c.espressione;
    }
}

// An empty text or date given as a parameter is the empty value of the tables, never NULL: it
// is written as "" and it finds the rows that hold "".
TEST_P(LinkMotore, ParametriVuotiNonSonoNull)
{
    ASSERT_TRUE(link_.eseguicomando("CREATE TABLE czelnor.voci (id integer NOT NULL DEFAULT 0, "
                                    "nome varchar(10) NOT NULL DEFAULT '', giorno varchar(10) NOT NULL DEFAULT '')"));
    // The three ways in which an empty value reaches the link: a null text, an empty text and a
    // date without a day. The columns refuse NULL, so a value bound as NULL would make the insert
    // fail.
    const QVariant vuoti[] = {QString(), QString(""), QVariant(QDate())};
    int id = 0;
    for (const QVariant &v : vuoti) {
        ++id;
        EXPECT_TRUE(link_.eseguicomando("INSERT INTO czelnor.voci (id, nome, giorno) VALUES (?, ?, ?)", {id, v, v}))
            << id << " " << ultimoErrore().messaggio.toStdString();
    }
    for (const QVariant &v : vuoti) {
        auto r = link_.eseguiquery({"voci"}, {"id"}, "voci.nome = ? AND voci.giorno = ?", std::nullopt, {v, v});
        ASSERT_TRUE(r);
        // Any of the three forms finds the rows written with the other two, so they are one and
        // the same value in the table. A comparison with NULL would find none.
        EXPECT_EQ(r->righe(), 3) << v.typeName();
    }
    auto nulli = link_.eseguiquery2("SELECT count(*) FROM czelnor.voci WHERE nome IS NULL OR giorno IS NULL");
    ASSERT_TRUE(nulli);
    EXPECT_EQ(nulli->intero(0, 0), 0);
}

// A statement that failed on the link's connection outside the link's own steps (a view
// cursor's query) ends a PostgreSQL transaction, which then takes no more statements and whose
// COMMIT the server turns into a ROLLBACK: the commit answers false, at every depth, and leaves
// nothing open. SQLite undoes only the failed statement.
TEST_P(LinkMotore, TransazioneFallitaSulServerNonSiDaPerSalvata)
{
    creaTabellaNomi();
    for (int profondita : {1, 2}) {
        SCOPED_TRACE(profondita);
        // The second round starts from an empty table, as on SQLite the first one leaves its row
        // there.
        ASSERT_TRUE(link_.eseguicomando("DELETE FROM czelnor.nomi"));
        for (int i = 0; i < profondita; ++i)
            ASSERT_TRUE(link_.begintransaction());
        ASSERT_TRUE(link_.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'x')"));
        {
            // The query runs on the link's connection without going through the link, which
            // therefore does not see the failure. The block ends the query before the commit.
            QSqlQuery q(link_.connessioneSql());
            EXPECT_FALSE(q.exec("SELECT manca FROM czelnor.nomi"));
        }
        bool esito = true;
        for (int i = 0; i < profondita; ++i)
            esito = link_.commit() && esito;
        // SQLite undoes the failed statement alone, so the commit succeeds and the row is stored.
        // PostgreSQL loses the whole transaction, and the link has to report that.
        EXPECT_EQ(esito, !pg());
        EXPECT_EQ(link_.txnlevel(), 0);
        EXPECT_FALSE(link_.transazioneAperta());
        EXPECT_EQ(contaNomi(link_), pg() ? 0 : 1);
    }
}

namespace {

// Each engine's errors in our numbers; a full disk has its own number, not the server's.
TEST(DatabaseLink, MappaturaDegliErroriDeiMotori)
{
    struct Caso {
        Motore motore;
        const char *nativo;
        const char *testo;
        int numero;
    };
    // The pairs show where the engines differ: a busy database is a file in use on SQLite and a
    // record in use on PostgreSQL. SQLite may report a repeated key with the general constraint
    // code 19 or with the precise 2067. Errors without a number of their own become ERR_SERVER.
    const Caso casi[] = {
        {Motore::SQLite, "13", "database or disk is full", ERR_DISCOPIENO},
        {Motore::SQLite, "5", "database is locked", ERR_FILEINUSO},
        {Motore::SQLite, "2067", "UNIQUE constraint failed: nomi.nome", ERR_INDICEUNIVOCO},
        {Motore::SQLite, "19", "UNIQUE constraint failed: nomi.nome", ERR_INDICEUNIVOCO},
        {Motore::SQLite, "8", "attempt to write a readonly database", ERR_ACCESSONEGATO},
        {Motore::SQLite, "1", "no such column: manca", ERR_SERVER},
        {Motore::PostgreSQL, "53100", "could not extend file: No space left on device", ERR_DISCOPIENO},
        {Motore::PostgreSQL, "55P03", "could not obtain lock", ERR_RECORDINUSO},
        {Motore::PostgreSQL, "23505", "duplicate key value violates unique constraint \"nomi_nome\"", ERR_INDICEUNIVOCO},
        {Motore::PostgreSQL, "42703", "column \"manca\" does not exist", ERR_SERVER},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nativo);
        // The error is put together by hand, with the engine's text and its native code, so the
        // mapping for both engines can be tried without a connection. The text is passed on
        // unchanged.
        const QSqlError errore(QString(), QString::fromUtf8(c.testo), QSqlError::StatementError,
                               QString::fromLatin1(c.nativo));
        const ErroreMotore e = database_link::mappaErroreMotore(errore, c.motore);
        EXPECT_EQ(e.numero, c.numero);
        EXPECT_EQ(e.messaggio, QString::fromUtf8(c.testo));
    }
}

// A real full disk on SQLite (the file may not grow beyond its pages): the command fails with
// error 56, and the message shown says so and names the table.
// A link to a new SQLite file in `dir` holding the table czelnor.nomi, its column nome declared so.
void linkConNomi(const QTemporaryDir &dir, database_link &link, const char *colonnaNome)
{
    ASSERT_TRUE(dir.isValid());
    const QString percorso = dir.filePath(QStringLiteral("czelnor.db"));
    ASSERT_TRUE(creaFileVuoto(percorso));
    ASSERT_TRUE(link.connettidatabase(percorso, false, false));
    ASSERT_TRUE(link.eseguicomando(QStringLiteral("CREATE TABLE czelnor.nomi (id integer PRIMARY KEY, nome %1)")
                                       .arg(QLatin1String(colonnaNome))));
}

TEST(DatabaseLink, DiscoPienoSuSQLite)
{
    QTemporaryDir dir;
    database_link link;
    linkConNomi(dir, link, "text NOT NULL DEFAULT ''");
    // A few pages are enough for the small table but not for a text of 100000 characters, which
    // needs about 25 pages of 4096 bytes. The limit holds for the attached archive by its schema
    // name.
    ASSERT_TRUE(link.eseguicomando("PRAGMA czelnor.max_page_count = 3"));
    EXPECT_FALSE(link.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, ?)",
                                    {QString(100000, u'x')}));
    EXPECT_EQ(link.lasterror(), ERR_DISCOPIENO);
    RisponditoreScriptato avvisi;
    avvisi.poi("S", msg("msg_discopieno"));
    // IOErr shows the last recorded error and answers its number, so the command can fail quietly
    // first and the message can be examined here.
    EXPECT_EQ(IOErr(), ERR_DISCOPIENO);
    ASSERT_EQ(avvisi.visti().size(), 1);
    const QString testo = avvisi.visti().first().testo;
    EXPECT_TRUE(testo.startsWith(msg("msg_ioerrno") + "56\n")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("czelnor.nomi")) << testo.toStdString();
    // A full disk is not announced as a server error, which would send the user looking in the
    // wrong place.
    EXPECT_FALSE(testo.contains(msg("msg_odbcerrno")));
}

// A driver's error reaches the user in Italian, saying what failed: never the driver's text.
TEST(ErroriMotore, IlTestoDelDriverNonArrivaAllUtente)
{
    QTemporaryDir dir;
    database_link link;
    linkConNomi(dir, link, "text NOT NULL");
    ASSERT_TRUE(link.eseguicomando("INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'a')"));
    struct Caso {
        const char *sql;
        const char *italiano;
        const char *driver;
    };
    // Each statement breaks a different rule of the table made above: a missing value, a repeated
    // key, a table that does not exist. The third column holds the words of the driver that must
    // not be shown.
    const Caso casi[] = {
        {"INSERT INTO czelnor.nomi (id, nome) VALUES (2, NULL)", "Manca un dato obbligatorio: nomi.nome.", "NOT NULL"},
        {"INSERT INTO czelnor.nomi (id, nome) VALUES (1, 'b')", "Esiste già un dato con la stessa chiave.", "UNIQUE"},
        {"INSERT INTO czelnor.manca (id) VALUES (1)", "non contiene la tabella", "no such table"},
    };
    for (const Caso &c : casi) {
        RisponditoreScriptato avvisi;
        avvisi.poi("S", QString::fromUtf8(c.italiano));
        EXPECT_FALSE(link.eseguicomando(QString::fromUtf8(c.sql))) << c.sql;
        // An answer still in the queue means that the command has recorded its error without
        // showing it; IOErr then shows it. Either way one message is expected.
        if (avvisi.rimasti() > 0)
            IOErr();
        ASSERT_EQ(avvisi.visti().size(), 1) << c.sql;
        const QString testo = avvisi.visti().first().testo;
        EXPECT_FALSE(testo.contains(QLatin1String(c.driver), Qt::CaseInsensitive)) << testo.toStdString();
        EXPECT_FALSE(testo.contains(QLatin1String("constraint"))) << testo.toStdString();
        EXPECT_TRUE(ultimoErrore().messaggio.contains(QLatin1String(c.driver), Qt::CaseInsensitive));  // kept for the log
    }
}

} // namespace

namespace {

// The guard on a bare connection: committed only when asked, rolled back on leaving its scope
// otherwise; a begin refused by the engine leaves it closed with the error recorded.
TEST(TransazioneSql, ConfermaSoloSuRichiesta)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("elenco.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("guardia_sql"));
        db.setDatabaseName(file);
        // A short wait, because the lock met further down is held on purpose and will not be
        // released in time.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=50"));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (id integer PRIMARY KEY)")));
        auto conta = [&] {
            // A query that fails answers -1, so it cannot pass for an empty table.
            QSqlQuery q(db);
            return q.exec(QStringLiteral("SELECT count(*) FROM t")) && q.next() ? q.value(0).toInt() : -1;
        };
        auto scrivi = [&](int id, bool conferma) {
            // The guard lives as long as this function, so each way out but the last one rolls
            // back the insert, the failed insert included.
            TransazioneSql t(db);
            if (!t.aperta() || !QSqlQuery(db).exec(QStringLiteral("INSERT INTO t (id) VALUES (%1)").arg(id)))
                return false;
            if (!conferma)
                return false;  // an early return: rolled back
            return t.commit();
        };
        EXPECT_FALSE(scrivi(1, false));
        EXPECT_EQ(conta(), 0);
        EXPECT_TRUE(scrivi(2, true));
        EXPECT_EQ(conta(), 1);
        {
            QSqlDatabase altra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("guardia_altra"));
            altra.setDatabaseName(file);
            ASSERT_TRUE(altra.open());
            // The second connection takes the write lock at once. The guard's begin has to ask for
            // the same lock to be refused here; a plain BEGIN would succeed and fail later, at the
            // first write.
            ASSERT_TRUE(QSqlQuery(altra).exec(QStringLiteral("BEGIN IMMEDIATE")));
            {
                TransazioneSql t(db);
                EXPECT_FALSE(t.aperta());
                EXPECT_TRUE(erroreOccupato(ultimoErrore().numero)) << ultimoErrore().numero;
                EXPECT_EQ(ultimoErrore().operazione, QStringLiteral("begintransaction"));
                // A guard that did not open has nothing to commit and answers false, so a caller
                // that looks at the commit alone still learns of the failure.
                EXPECT_FALSE(t.commit());
            }
            QSqlQuery(altra).exec(QStringLiteral("ROLLBACK"));
            altra.close();
        }
        // The handle altra went out of scope with the block above, so the connection can be
        // removed.
        QSqlDatabase::removeDatabase(QStringLiteral("guardia_altra"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("guardia_sql"));
}

// One mapping from a value's type to a column kind, for the result cursor, the view cursor and
// the binding of values.
TEST(TipiColonna, DaTipoDelValore)
{
    struct Caso {
        QVariant valore;
        std::optional<TipoColonna> tipo;
        QVariant legato;  // as a parameter binds it
    };
    // A logical is bound as 1, a date as year-month-day text, and a missing date or text as the
    // empty text, in the forms the tables store. Bytes have no column kind of their own.
    const Caso casi[] = {
        {QVariant(int(3)), TipoColonna::Intero, QVariant(int(3))},
        {QVariant(qlonglong(4)), TipoColonna::Intero, QVariant(qlonglong(4))},
        {QVariant(2.5), TipoColonna::Numero, QVariant(2.5)},
        {QVariant(true), TipoColonna::Logico, QVariant(1)},
        {QVariant(QDate(2012, 3, 5)), TipoColonna::Data, QVariant(QStringLiteral("2012-03-05"))},
        {QVariant(QDate()), TipoColonna::Data, QVariant(QStringLiteral(""))},
        {QVariant(QString()), TipoColonna::Testo, QVariant(QStringLiteral(""))},
        {QVariant(QByteArray("x")), std::nullopt, QVariant(QByteArray("x"))},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.valore.typeName());
        EXPECT_EQ(tipoDaMetaNoto(c.valore.typeId()), c.tipo);
        // The second function is for callers that need a kind in any case: where the first one
        // answers nothing, as for the bytes, it gives text.
        EXPECT_EQ(tipoDaMeta(c.valore.typeId()), c.tipo.value_or(TipoColonna::Testo));
        const QVariant legato = database_link::valoreParametro(c.valore);
        EXPECT_EQ(legato, c.legato);
        // Checked apart from the comparison, because a null text and an empty one compare equal in
        // Qt, and a null one would be bound as NULL.
        EXPECT_FALSE(legato.isNull());
    }
}

} // namespace
