/*
 * Runs the maintenance operations on a temporary company database and checks both their outcome
 * and what they leave on disk. The fixture prepares a new company file and a local database for
 * every test and connects user 1; a test then scripts the answers to the expected questions,
 * builds a Manutenzione on a recording environment and calls an operation. The responder must
 * exist before the operation starts, because the questions arrive during the call. Results are
 * mostly read back through a separate SQLite connection or a hash of the file, so they do not rely
 * on the code under test. The connected user and the busy wait are shared beyond a single test and
 * have to be put back.
 */
#include "frame/core/database_link.h"
#include "frame/core/marcamanutenzione.h"
#include "frame/core/sessione.h"
#include "schema/core/comandischema.h"
#include "schema/core/manutenzione.h"
#include "schema/core/myreindex.h"
#include "schema/core/riparazione.h"
#include "schema/core/schema.h"
#include "schema/core/tabellagrezza.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlTableModel>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tavrin;
using tavrin::test::AziendaTemporanea;
using tavrin::test::RisponditoreScriptato;

namespace {

// Takes the place of the program around Manutenzione: closings, reopenings and terminations are
// counted rather than carried out, and choices are preset, so a test can assert which requests
// were made and how often.
struct AmbienteProva : AmbienteManutenzione {
    bool chiusuraConcessa = true;
    QString tabellaScelta;
    int chiusure = 0;
    int riaperture = 0;
    int terminazioni = 0;
    QStringList offerte;
    std::function<void(database_link &)> durante;  // run inside the raw browser

    bool chiudiAzienda() override
    {
        ++chiusure;
        return chiusuraConcessa;
    }
    bool riapriAzienda() override
    {
        ++riaperture;
        return true;
    }
    void terminaProgramma() override { ++terminazioni; }
    // The list offered is kept for the test to inspect; the preset choice is returned without
    // checking that it is in that list.
    QString scegliTabella(const QStringList &tabelle) override
    {
        offerte = tabelle;
        return tabellaScelta;
    }
    // The callback runs before this returns, so whatever it does happens while the maintenance
    // operation is still waiting for the browser and holding the database.
    void sfogliaTabella(database_link &link, const QString &, bool) override
    {
        // Calling an empty std::function throws, and a test may leave it unset.
        if (durante)
            durante(link);
    }
};

// A plain SQLite connection of the test.
struct Sql {
    sqlite3 *db = nullptr;
    explicit Sql(const QString &file) { EXPECT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK); }
    // sqlite3_close refuses to close while a statement is still open, which is why righe finalizes
    // its own before returning.
    ~Sql() { sqlite3_close(db); }
    // sqlite3_exec runs all the statements in the text in turn and stops at the first error, so a
    // whole script can be passed in one call.
    int esegui(const QString &sql) { return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    // Returns one string per row, its columns read as text and joined by "|": the values 'ids',
    // 'doppio' and 7 become "ids|doppio|7". A NULL column comes out as an empty field, the same as
    // an empty text.
    QStringList righe(const QString &sql, int *codice = nullptr)
    {
        QStringList uscita;
        sqlite3_stmt *st = nullptr;
        int r = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        // When the statement cannot be prepared, st stays null, the loop is skipped and r keeps
        // the prepare error.
        while (st && (r = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList campi;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                campi << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            uscita << campi.join(QLatin1Char('|'));
        }
        // After a complete read the code is SQLITE_DONE, not SQLITE_OK; a locked database shows
        // here as SQLITE_BUSY, where the rows alone would look like an empty result.
        if (codice)
            *codice = r;
        sqlite3_finalize(st);
        return uscita;
    }
};

// Every row of every table, table by table.
QStringList contenuto(const QString &file)
{
    Sql s(file);
    QStringList tutto;
    for (const QString &t : s.righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
        // Rows of ids are ordered by their key, so comparing two files does not depend on the row
        // ids of this table.
        if (t == QLatin1String("ids"))
            tutto << s.righe(QStringLiteral("SELECT 'ids', * FROM ids ORDER BY tabella"));
        else
            tutto << s.righe(QStringLiteral("SELECT '%1', * FROM \"%1\" ORDER BY rowid").arg(t));
    }
    return tutto;
}

// Stricter than contenuto: it covers every byte, so even a write that leaves all rows equal
// changes the result. It suits operations that must not touch the file, not those that rewrite its
// pages.
QByteArray impronta(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class ManutenzioneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(azienda.valida());
        par.pathdat = azienda.cartella();
        par.localpath2 = azienda.cartella() + QStringLiteral("/locale");
        ASSERT_TRUE(QDir().mkpath(par.localpath2));
        registraSchema();
        // The local database gets its own file and table here, so operations that also work on it
        // find something to open.
        ConnessioneSQLite locale(par.fileLocale());
        ASSERT_TRUE(locale.apri());
        ASSERT_TRUE(creaTabelle(locale.db(), QString(), {tabellaMisc()}));
        impostaUtenteCollegato(1);  // the supervisor, unless a test says otherwise
    }
    // The connected user is set through a free function and would outlive the fixture, so it is
    // cleared for the next test.
    void TearDown() override { impostaUtenteCollegato(0); }
    // Adds n rows in one transaction, which spares a commit per row when n is 3000. The number is
    // padded to six digits, so i = 7 stores 'r000007' with nextid 7 and the order of the keys as
    // text matches the order of the numbers.
    void aggiungiIds(int n)
    {
        Sql s(azienda.fileAzienda());
        ASSERT_EQ(s.esegui(QStringLiteral("BEGIN")), SQLITE_OK);
        for (int i = 1; i <= n; ++i)
            ASSERT_EQ(s.esegui(QStringLiteral("INSERT INTO ids(tabella, nextid) VALUES ('r%1', %2)").arg(i, 6, 10, QLatin1Char('0')).arg(i)),
                      SQLITE_OK);
        ASSERT_EQ(s.esegui(QStringLiteral("COMMIT")), SQLITE_OK);
    }
    AziendaTemporanea azienda;
    ParametriManutenzione par;
    AmbienteProva ambiente;
};

TEST_F(ManutenzioneTest, NoAllaConfermaNonCambiaNulla)
{
    // Pairs each operation with the question it must ask, since ModificaTabella words its
    // confirmation differently from the other two.
    struct Caso {
        const char *nome;
        const char *testo;
        std::function<EsitoOperazione(Manutenzione &)> operazione;
    };
    const QList<Caso> casi = {
        {"Compattarchivi", "Confermi l'operazione", [](Manutenzione &m) { return m.Compattarchivi(true); }},
        {"Validarchivi", "Confermi l'operazione", [](Manutenzione &m) { return m.Validarchivi(true); }},
        {"ModificaTabella", "Confermi la manutenzione", [](Manutenzione &m) { return m.ModificaTabella(true, true); }},
    };
    // Both hashes are taken before the loop and compared after it, so one pair of checks covers
    // all three refusals.
    const QByteArray prima = impronta(azienda.fileAzienda());
    const QByteArray primaLocale = impronta(par.fileLocale());
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        AmbienteProva amb;
        RisponditoreScriptato r;
        r.poi(QStringLiteral("N"), QString::fromUtf8(c.testo));
        Manutenzione m(amb, par);
        EXPECT_EQ(c.operazione(m), EsitoOperazione::Annullato);
        // value(0) yields a default entry when no question was seen, so a missing question fails
        // the comparison instead of reading past the end of the list.
        EXPECT_EQ(r.visti().value(0).predefinito, QStringLiteral("N"));
        // With the answer "N" the company has not even been closed, so the question must come
        // before the closing, and there is nothing to reopen.
        EXPECT_EQ(amb.chiusure, 0);
        EXPECT_EQ(amb.riaperture, 0);
    }
    EXPECT_EQ(impronta(azienda.fileAzienda()), prima);
    EXPECT_EQ(impronta(par.fileLocale()), primaLocale);
    EXPECT_FALSE(QFileInfo::exists(MarcaManutenzione::fileMarca(azienda.fileAzienda())));
}

TEST_F(ManutenzioneTest, CompattazioneRicostruisceGliIndiciENonCambiaRighe)
{
    aggiungiIds(50);
    const QStringList prima = contenuto(azienda.fileAzienda());
    // The flag decides just the reopening: both runs close the company once, but the run with
    // false leaves it closed.
    for (const bool rifaiStart : {true, false}) {
        AmbienteProva amb;
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Confermi l'operazione"));
        Manutenzione m(amb, par);
        EXPECT_EQ(m.Compattarchivi(rifaiStart), EsitoOperazione::Riuscito);
        EXPECT_EQ(amb.chiusure, 1);
        EXPECT_EQ(amb.riaperture, rifaiStart ? 1 : 0);
    }
    // Rows are compared rather than bytes, because compaction may lay the pages out anew while the
    // data stays equal.
    EXPECT_EQ(contenuto(azienda.fileAzienda()), prima);
    Sql s(azienda.fileAzienda());
    EXPECT_EQ(s.righe(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(s.righe(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name='ids_tabella'")),
              QStringList{QStringLiteral("1")});
    EXPECT_FALSE(QFileInfo::exists(MarcaManutenzione::fileMarca(azienda.fileAzienda())));
}

TEST_F(ManutenzioneTest, ChiaveDuplicataConservaGliIndiciENominaLeRighe)
{
    {
        Sql s(azienda.fileAzienda());
        // The index goes first so that two rows with the same key can be stored; the compaction
        // then meets the duplicate when it comes to the indexes.
        ASSERT_EQ(s.esegui(QStringLiteral("DROP INDEX ids_tabella")), SQLITE_OK);
        ASSERT_EQ(s.esegui(QStringLiteral("INSERT INTO ids(tabella, nextid) VALUES ('doppio', 7), ('doppio', 8)")), SQLITE_OK);
    }
    // Taken after the drop, so ids_tabella is already absent from this list. The failed run must
    // leave exactly this set: no remaining index lost and none half built.
    const QStringList prima = [&] {
        Sql s(azienda.fileAzienda());
        return s.righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' ORDER BY name"));
    }();
    RisponditoreScriptato r;
    // The answers follow the order of the messages: the confirmation, the duplicate key, then the
    // failure of the whole operation.
    r.poi(QStringLiteral("S"), QStringLiteral("Confermi l'operazione"))
        .poi(QStringLiteral("S"), QStringLiteral("Chiave duplicata nella tabella ids"))
        .poi(QStringLiteral("S"), QStringLiteral("non è riuscita"));
    Manutenzione m(ambiente, par);
    EXPECT_EQ(m.Compattarchivi(true), EsitoOperazione::Fallito);
    ASSERT_GE(r.visti().size(), 2);
    EXPECT_TRUE(r.visti().at(1).testo.contains(QStringLiteral("tabella = doppio"))) << r.visti().at(1).testo.toStdString();
    // Two occurrences, one for each of the rows with nextid 7 and 8, so the user sees all the rows
    // in conflict and not just the first.
    EXPECT_EQ(r.visti().at(1).testo.count(QStringLiteral("tabella = doppio")), 2);
    Sql s(azienda.fileAzienda());
    EXPECT_EQ(s.righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' ORDER BY name")), prima);
    // A failure still gives the company back to the user: it is reopened once and the program is
    // not terminated.
    EXPECT_EQ(ambiente.riaperture, 1);
    EXPECT_EQ(ambiente.terminazioni, 0);
}

// Overwrites the start of one leaf page of the table `ids`, well inside the table.
void danneggia(const QString &file)
{
    int pagina = 0;
    int dimensione = 0;
    {
        // The block closes the SQLite connection before the file is written to directly below.
        Sql s(file);
        // dbstat lists the pages of the file, and only SQLite builds that include it have it.
        // Without it the query yields no rows and the size check that follows stops the helper.
        const QStringList foglie = s.righe(QStringLiteral(
            "SELECT pageno FROM dbstat WHERE name='ids' AND pagetype='leaf' ORDER BY pageno"));
        ASSERT_GT(foglie.size(), 6);
        // The middle leaf has intact neighbours on both sides: with 13 leaves, 13 / 2 = 6 picks
        // the seventh. A repair must therefore get past the damage to reach the later rows.
        pagina = foglie.at(foglie.size() / 2).toInt();
        dimensione = s.righe(QStringLiteral("PRAGMA page_size")).value(0).toInt();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page 5 of 4096 bytes starts at byte 4 * 4096 = 16384. The
    // cast keeps the product from overflowing an int.
    ASSERT_TRUE(f.seek(qint64(pagina - 1) * dimensione));
    // The 64 bytes cover the page header, whose first byte gives the page type, and the start of
    // the cell pointers. 0xff is no valid type, so the page cannot be read as a leaf.
    ASSERT_EQ(f.write(QByteArray(64, char(0xff))), 64);
}

TEST_F(ManutenzioneTest, FileDanneggiatoDiagnosticatoERiparatoConLeRigheLeggibili)
{
    // Enough rows to spread ids over more than the six leaves that danneggia asks for.
    aggiungiIds(3000);
    const QStringList prima = contenuto(azienda.fileAzienda());
    danneggia(azienda.fileAzienda());
    // The check can be limited to one table: the damage shows for ids, while datigen, whose pages
    // were not touched, reports nothing.
    EXPECT_FALSE(Riparazione::controlla(azienda.fileAzienda(), QStringLiteral("ids")).isEmpty());
    EXPECT_TRUE(Riparazione::controlla(azienda.fileAzienda(), QStringLiteral("datigen")).isEmpty());

    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Confermi l'operazione"));
    r.accettaTutto();  // the findings, then the repair question with its default "Si"
    Manutenzione m(ambiente, par);
    EXPECT_EQ(m.Validarchivi(true), EsitoOperazione::Riuscito);
    QStringList testi;
    for (const auto &v : r.visti())
        testi << v.testo;
    const QString tutti = testi.join(QStringLiteral("\n---\n"));
    EXPECT_TRUE(tutti.contains(QStringLiteral("Errore nel file ids:"))) << tutti.toStdString();
    EXPECT_TRUE(tutti.contains(QStringLiteral("Vuoi procedere alla riparazione?")));
    EXPECT_TRUE(tutti.contains(QStringLiteral("Archivio riparato")));
    EXPECT_FALSE(tutti.contains(QStringLiteral("non è riuscita")));

    // The repaired file is sound and holds every row but those of the damaged page.
    EXPECT_TRUE(Riparazione::controlla(azienda.fileAzienda()).isEmpty());
    const QStringList dopo = contenuto(azienda.fileAzienda());
    // contenuto starts each row with its table name, so the prefix "ids|" separates the damaged
    // table, which may lose rows, from the others, which must come back identical.
    QStringList altreTabellePrima, altreTabelleDopo;
    for (const QString &riga : prima)
        if (!riga.startsWith(QLatin1String("ids|")))
            altreTabellePrima << riga;
    int idsDopo = 0;
    for (const QString &riga : dopo) {
        if (!riga.startsWith(QLatin1String("ids|")))
            altreTabelleDopo << riga;
        else {
            ++idsDopo;
            // A surviving row must be one of the original rows, so the repair may lose data of the
            // damaged page but not make up or alter any.
            EXPECT_TRUE(prima.contains(riga)) << riga.toStdString();
        }
    }
    EXPECT_EQ(altreTabelleDopo, altreTabellePrima);
    EXPECT_GT(idsDopo, 2700);  // one leaf page of about 240 rows is lost
    // The upper bound shows that the damage really cost rows; had all 3000 come back, the test
    // would not have exercised a loss.
    EXPECT_LT(idsDopo, 3000);
    // The damaged file is kept beside the new one; the definition files are written.
    const QStringList conservati =
        QDir(azienda.cartella()).entryList({QStringLiteral("czelnor.db.danneggiato-*")}, QDir::Files);
    ASSERT_EQ(conservati.size(), 1);
    // The file set aside still fails the check, so it is the damaged original and not a copy of
    // the repaired one.
    EXPECT_FALSE(Riparazione::controlla(QDir(azienda.cartella()).filePath(conservati.first())).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(azienda.cartella()).filePath(QStringLiteral("datigen.def"))));
    EXPECT_EQ(ambiente.riaperture, 1);
}

TEST_F(ManutenzioneTest, RiparazioneDiUnFileSanoNonCambiaRighe)
{
    aggiungiIds(500);
    const QStringList prima = contenuto(azienda.fileAzienda());
    // The temporary Sql lives until the end of this statement, so no connection of the test is
    // open when the repair starts.
    const QStringList indiciPrima = Sql(azienda.fileAzienda()).righe(
        QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
    RisultatoRiparazione esito;
    ASSERT_TRUE(Riparazione::ripara(azienda.fileAzienda(), esito)) << esito.errore.toStdString();
    EXPECT_EQ(contenuto(azienda.fileAzienda()), prima);
    EXPECT_EQ(Sql(azienda.fileAzienda()).righe(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name")),
              indiciPrima);
    // On a sound file no table may be reported as cut short or with discarded rows, so the report
    // can be trusted to speak of real losses.
    for (const TabellaRiparata &t : esito.tabelle) {
        EXPECT_FALSE(t.interrotta) << t.nome.toStdString();
        EXPECT_EQ(t.scartate, 0);
    }
    // The earlier file is kept even when nothing was wrong with it, and it still holds the same
    // rows.
    EXPECT_TRUE(QFileInfo::exists(esito.fileConservato));
    EXPECT_EQ(contenuto(esito.fileConservato), prima);
}

// A file whose catalogue holds more than the definitions of tables and indexes: the repair makes
// again only tables and indexes, each from exactly one CREATE statement, and refuses other text.
TEST_F(ManutenzioneTest, RiparazioneRifaSoloTabelleEIndiciDaUnaDefinizioneCiascuno)
{
    struct Caso {
        const char *nome;
        const char *prepara;  // run on the file, with writable_schema on
        bool riparata;
        const char *errore;  // part of the refusal
    };
    // The last two cases rewrite the text stored in the catalogue so that a second statement
    // follows the CREATE. Run as a whole, that text would also create a trigger or drop ids, so
    // the repair must refuse it and name the object concerned.
    const Caso casi[] = {
        {"tabella sconosciuta con il suo indice",
         "CREATE TABLE extra (a INTEGER, b TEXT); CREATE INDEX extra_a ON extra (a); "
         "INSERT INTO extra VALUES (1, 'uno'), (2, 'due');",
         true, ""},
        {"un trigger", "CREATE TRIGGER svuota AFTER INSERT ON pconti BEGIN DELETE FROM ids; END;", true, ""},
        {"tabella con una seconda istruzione",
         "CREATE TABLE extra (a INTEGER); INSERT INTO extra VALUES (1); "
         "UPDATE sqlite_master SET sql = 'CREATE TABLE extra (a INTEGER); "
         "CREATE TRIGGER svuota AFTER INSERT ON pconti BEGIN DELETE FROM ids; END' WHERE name = 'extra';",
         false, "la tabella extra"},
        {"indice con una seconda istruzione",
         "CREATE TABLE extra (a INTEGER); CREATE INDEX extra_a ON extra (a); "
         "UPDATE sqlite_master SET sql = 'CREATE INDEX extra_a ON extra (a); DROP TABLE ids' WHERE name = 'extra_a';",
         false, "l'indice extra_a"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case works on its own company, so an altered catalogue does not carry over to the
        // next one.
        AziendaTemporanea a;
        ASSERT_TRUE(a.valida());
        {
            Sql s(a.fileAzienda());
            // The triggers of the cases fire on an insert into pconti. With rows there to copy, a
            // trigger brought into the new file too early would delete from ids, and the
            // comparison of the contents would show it.
            ASSERT_EQ(s.esegui(QStringLiteral("INSERT INTO pconti (id, descr) VALUES ('101001', 'Cassa'), ('101002', 'Banca')")),
                      SQLITE_OK);
            ASSERT_EQ(s.esegui(QStringLiteral("PRAGMA writable_schema = ON; ") + QString::fromUtf8(c.prepara)), SQLITE_OK);
        }
        const QStringList prima = contenuto(a.fileAzienda());
        const QStringList catalogoPrima =
            Sql(a.fileAzienda()).righe(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        RisultatoRiparazione esito;
        EXPECT_EQ(Riparazione::ripara(a.fileAzienda(), esito), c.riparata) << esito.errore.toStdString();
        EXPECT_TRUE(esito.errore.contains(QString::fromUtf8(c.errore))) << esito.errore.toStdString();
        // Every row is there, and nothing of another statement ran.
        EXPECT_EQ(contenuto(a.fileAzienda()), prima);
        Sql dopo(a.fileAzienda());
        if (c.riparata) {
            // A trigger is left behind without being an error: the repair succeeds, the rows are
            // kept and the trigger is gone.
            EXPECT_TRUE(dopo.righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")).isEmpty());
            EXPECT_EQ(dopo.righe(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        } else {
            // A refusal leaves the catalogue as it was, altered text included, and sets no file
            // aside.
            EXPECT_EQ(dopo.righe(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")), catalogoPrima);
            EXPECT_TRUE(esito.fileConservato.isEmpty());
        }
    }
}

TEST_F(ManutenzioneTest, DiagnosiSenzaErroriEConDefinizioniNonScriveNulla)
{
    {
        // All the definitions are written first, so that removing one leaves a set with a single
        // gap.
        Manutenzione m(ambiente, par);
        EXPECT_EQ(m.GeneraDEF(false), EsitoOperazione::Riuscito);
    }
    const QString def = QDir(azienda.cartella()).filePath(QStringLiteral("datigen.def"));
    QFile::remove(QDir(azienda.cartella()).filePath(QStringLiteral("czelnor.def")));
    const QDateTime scritto = QFileInfo(def).lastModified();
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Confermi l'operazione"));
    Manutenzione m(ambiente, par);
    EXPECT_EQ(m.Validarchivi(false), EsitoOperazione::Riuscito);
    // One definition missing: every one is written again.
    EXPECT_TRUE(QFileInfo::exists(QDir(azienda.cartella()).filePath(QStringLiteral("czelnor.def"))));
    // Equality is accepted because a rewrite within the resolution of the file times carries the
    // same time as before.
    EXPECT_GE(QFileInfo(def).lastModified(), scritto);
}

TEST_F(ManutenzioneTest, FileDefScrittiPerOgniTabella)
{
    Manutenzione m(ambiente, par);
    EXPECT_EQ(m.GeneraDEF(true), EsitoOperazione::Riuscito);
    EXPECT_EQ(ambiente.riaperture, 1);
    // The expected files come from the schema's own list, so a table or field added there is
    // covered without changing this test.
    for (const DefTabella &t : tabelleAzienda()) {
        QFile f(QDir(azienda.cartella()).filePath(t.nome + QStringLiteral(".def")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << t.nome.toStdString();
        const QString testo = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(testo.contains(QStringLiteral("CREATE TABLE"))) << t.nome.toStdString();
        for (const DefCampo &c : t.campi)
            EXPECT_TRUE(testo.contains(c.nome)) << t.nome.toStdString() << "." << c.nome.toStdString();
    }
    QFile contenitore(QDir(azienda.cartella()).filePath(QStringLiteral("czelnor.def")));
    ASSERT_TRUE(contenitore.open(QIODevice::ReadOnly));
    EXPECT_TRUE(contenitore.readAll().contains("datigen"));
}

TEST_F(ManutenzioneTest, UsoEsclusivoFaAttendereUnaSecondaConnessione)
{
    // The wait is a static member shared by every database_link, so it is shortened to keep the
    // test quick and put back at the end.
    const int attesa = database_link::attesaOccupatoMs;
    database_link::attesaOccupatoMs = 200;
    ambiente.tabellaScelta = QStringLiteral("ids");
    int visitato = 0;
    // This runs from sfogliaTabella, while ModificaTabella has the company in exclusive use; both
    // kinds of connection are tried from inside that moment.
    ambiente.durante = [&](database_link &) {
        ++visitato;
        // A plain connection: the engine reports the database as busy.
        Sql s(azienda.fileAzienda());
        // The wait of database_link does not reach a plain SQLite connection, so this one sets its
        // own.
        sqlite3_busy_timeout(s.db, 200);
        int codice = 0;
        s.righe(QStringLiteral("SELECT count(*) FROM ids"), &codice);
        // Even a plain read is turned away, so the exclusive use keeps out readers as well as
        // writers.
        EXPECT_EQ(codice, SQLITE_BUSY);
        // The program's link asks the busy question; "No" gives up with 108.
        RisponditoreScriptato r;
        r.poi(QStringLiteral("N"), QStringLiteral("Vuoi riprovare?"));
        database_link altro;
        EXPECT_FALSE(altro.connettidatabase(azienda.fileAzienda(), false, false));
        EXPECT_EQ(altro.lasterror(), ERR_FILEINUSO);
    };
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Confermi la manutenzione"));
    Manutenzione m(ambiente, par);
    EXPECT_EQ(m.ModificaTabella(true, true), EsitoOperazione::Riuscito);
    // Without this count the test would pass even if the callback, and the expectations inside it,
    // had not run.
    EXPECT_EQ(visitato, 1);
    EXPECT_TRUE(ambiente.offerte.contains(QStringLiteral("datigen")));
    EXPECT_FALSE(ambiente.offerte.contains(QStringLiteral("czelnor.db")));
    database_link::attesaOccupatoMs = attesa;
}

TEST_F(ManutenzioneTest, MarcaDiUnAltroFaAttendereEFallireLaManutenzione)
{
    // Holding the lock file at the marker's path plays the part of another maintenance in
    // progress. A wait of 0 makes tryLock answer at once.
    QLockFile altrui(MarcaManutenzione::fileMarca(azienda.fileAzienda()));
    ASSERT_TRUE(altrui.tryLock(0));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("N"), QStringLiteral("Vuoi riprovare?"));
        // An ordinary connection respects the marker too, although nothing has locked the database
        // itself.
        database_link link;
        EXPECT_FALSE(link.connettidatabase(azienda.fileAzienda(), false, false));
        EXPECT_EQ(link.lasterror(), ERR_FILEINUSO);
    }
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Confermi l'operazione"))
        .poi(QStringLiteral("S"), QStringLiteral("Accesso all'archivio negato"))
        .poi(QStringLiteral("S"), QStringLiteral("non è riuscita"));
    Manutenzione m(ambiente, par);
    EXPECT_EQ(m.Compattarchivi(true), EsitoOperazione::Fallito);
    EXPECT_EQ(ambiente.riaperture, 1);
    EXPECT_EQ(ambiente.terminazioni, 0);
    // Once the marker is released the same file opens, which shows that the marker alone caused
    // the refusals above.
    altrui.unlock();
    database_link link;
    EXPECT_TRUE(link.connettidatabase(azienda.fileAzienda(), false, false));
}

TEST_F(ManutenzioneTest, ClientServerLavoraSoloSulDatabaseLocale)
{
    // Set before Manutenzione is built, as it receives the parameters in its constructor.
    par.clientserver = true;
    const QByteArray prima = impronta(azienda.fileAzienda());
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Confermi l'operazione")).poi(QStringLiteral("S"), QStringLiteral("Confermi l'operazione"));
    Manutenzione m(ambiente, par);
    EXPECT_EQ(m.Compattarchivi(true), EsitoOperazione::Riuscito);
    EXPECT_EQ(m.Validarchivi(true), EsitoOperazione::Riuscito);
    EXPECT_EQ(impronta(azienda.fileAzienda()), prima);
    // Validarchivi writes the definition files of a company kept in a file; here their absence
    // shows that it left the company's folder alone.
    EXPECT_FALSE(QFileInfo::exists(QDir(azienda.cartella()).filePath(QStringLiteral("datigen.def"))));
    EXPECT_EQ(ambiente.riaperture, 2);
}

TEST_F(ManutenzioneTest, OperazioniRifiutateAChiNonESupervisore)
{
    struct Caso {
        const char *nome;
        std::function<EsitoOperazione(Manutenzione &)> operazione;
    };
    const Caso casi[] = {
        {"Compattarchivi", [](Manutenzione &m) { return m.Compattarchivi(true); }},
        {"Validarchivi", [](Manutenzione &m) { return m.Validarchivi(true); }},
        {"GeneraDEF", [](Manutenzione &m) { return m.GeneraDEF(true); }},
        {"ModificaTabella", [](Manutenzione &m) { return m.ModificaTabella(true, false); }},
    };
    const QStringList prima = contenuto(azienda.fileAzienda());
    // SetUp connects user 1, the supervisor; 2 stands for anyone else.
    impostaUtenteCollegato(2);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("supervisore"));
        Manutenzione m(ambiente, par);
        // A refusal for lack of rights returns the same outcome as a "No" to the confirmation, not
        // a failure.
        EXPECT_EQ(c.operazione(m), EsitoOperazione::Annullato);
    }
    // The environment is shared by the four cases, so a single check shows that none of them got
    // as far as closing the company.
    EXPECT_EQ(ambiente.chiusure, 0);
    EXPECT_EQ(contenuto(azienda.fileAzienda()), prima);
    EXPECT_FALSE(QFileInfo::exists(QDir(azienda.cartella()).filePath(QStringLiteral("datigen.def"))));
}

TEST_F(ManutenzioneTest, TabellaGrezzaChiamataDirettamente)
{
    database_link link;
    ASSERT_TRUE(link.connettidatabase(azienda.fileAzienda(), false, false));
    const QStringList prima = contenuto(azienda.fileAzienda());
    struct Caso {
        const char *nome;
        std::function<bool(TabellaGrezza &)> azione;
    };
    const Caso casi[] = {
        {"modello", [](TabellaGrezza &t) { return t.creaModello(nullptr) != nullptr; }},
        {"Append Blank", [](TabellaGrezza &t) { return t.appendBlank(); }},
        {"Remove Deleted Records", [](TabellaGrezza &t) { return t.removeDeletedRecords(); }},
        {"Rebuild Indexes", [](TabellaGrezza &t) { return t.rebuildIndexes(); }},
    };
    // Anyone but the supervisor is refused by the engine itself, and nothing changes.
    impostaUtenteCollegato(2);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("supervisore"));
        TabellaGrezza t(link, QStringLiteral("ids"));
        EXPECT_FALSE(c.azione(t));
    }
    // The link is closed while the test reads the file through its own connection, then opened
    // again for the supervisor's part.
    link.disconnettidatabase();
    EXPECT_EQ(contenuto(azienda.fileAzienda()), prima);
    ASSERT_TRUE(link.connettidatabase(azienda.fileAzienda(), false, false));
    // The supervisor works only on a table of the database.
    impostaUtenteCollegato(1);
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Tabella inesistente"));
        // The whole text is taken as the name of a table, and since no table is called that, the
        // request is refused before any part of it can run as SQL.
        TabellaGrezza t(link, QStringLiteral("ids; DROP TABLE pconti"));
        EXPECT_FALSE(t.appendBlank());
    }
    TabellaGrezza t(link, QStringLiteral("ids"));
    // Created without a parent, the model belongs to the caller, so the unique_ptr deletes it.
    std::unique_ptr<QSqlTableModel> modello(t.creaModello(nullptr));
    ASSERT_TRUE(modello);
    const int righe = modello->rowCount();
    EXPECT_TRUE(t.appendBlank());
    // The model keeps the rows it has loaded, so it must select again to see the new one. On
    // SQLite it loads at most 256 rows at a time, so the count grows by one just while ids is
    // smaller than that.
    modello->select();
    EXPECT_EQ(modello->rowCount(), righe + 1);
    EXPECT_TRUE(t.rebuildIndexes());
    EXPECT_TRUE(t.removeDeletedRecords());
}

// Shows how an error number and the user's answer together choose the next step. Each block has
// its own responder, so the answers of one case do not reach the next.
TEST(ManutenzErr, AzioniPerNumero)
{
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Accesso all'archivio negato"));
        EXPECT_EQ(Manutenzione::ManutenzErr({ERR_ACCESSONEGATO, QStringLiteral("x"), {}, false, {}, {}}), AzioneErrore::Fallisci);
    }
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Vuoi riprovare?"));
        EXPECT_EQ(Manutenzione::ManutenzErr({ERR_FILEINUSO, QStringLiteral("x"), {}, false, {}, {}}), AzioneErrore::Riprova);
    }
    {
        RisponditoreScriptato r;
        // Declining to retry a record in use leads to a second message with the number 109 and
        // then to Termina, whereas "S" to the same question in the case above gives Riprova.
        r.poi(QStringLiteral("N"), QStringLiteral("Vuoi riprovare?")).poi(QStringLiteral("S"), QStringLiteral("Errore n. 109"));
        EXPECT_EQ(Manutenzione::ManutenzErr({ERR_RECORDINUSO, QStringLiteral("x"), {}, false, {}, {}}), AzioneErrore::Termina);
    }
    {
        RisponditoreScriptato r;
        // The text is built from the number, the error's own message and, indented by two spaces,
        // the procedure name passed as second argument: 1526, "guasto", "PackTables".
        r.poi(QStringLiteral("S"), QStringLiteral("Errore n. 1526\nguasto\n  PackTables"));
        EXPECT_EQ(Manutenzione::ManutenzErr({ERR_SERVER, QStringLiteral("guasto"), {}, false, {}, {}}, QStringLiteral("PackTables")),
                  AzioneErrore::Termina);
    }
}

} // namespace
