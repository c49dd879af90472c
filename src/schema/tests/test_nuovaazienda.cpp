// Creating a company's and the family's database: files put in place only when complete,
// nothing overwritten, the demo company, and the temporary company of the tests.
#include "basediprova.h"
#include "frame/core/databaselocale.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/errori.h"
#include "schema/core/comandischema.h"
#include "schema/core/databasefamiglia.h"
#include "schema/core/myreindex.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/riparazione.h"
#include "schema/core/schema.h"
#include "testsupport/azienda/aziendatemporanea.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;

namespace {

// Runs one query, binding valori in order to its ? marks, and returns the first column of the
// first row as an int. A statement that fails or gives no row records a test failure and returns
// -1, which no count can equal, so the comparison made by the caller fails too.
int conta(QSqlDatabase &db, const QString &sql, const QVariantList &valori = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    if (!q.exec() || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return -1;
    }
    return q.value(0).toInt();
}

// Opens the file on a connection of its own, so it sees what is really on disk. Ordering
// sqlite_master by rowid gives the tables of a new file in the order of their creation, so callers
// compare the order as well as the names.
QStringList tabelleDelFile(const QString &file)
{
    ConnessioneSQLite c(file);
    // EXPECT and not ASSERT: the ASSERT macros need a function that returns void.
    EXPECT_TRUE(c.apri());
    QStringList nomi;
    QSqlQuery q(c.db());
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (q.next())
        nomi << q.value(0).toString();
    return nomi;
}

// Keeps the order of the definitions, to be compared directly with the result of tabelleDelFile().
QStringList nomi(const QList<DefTabella> &tabelle)
{
    QStringList n;
    for (const DefTabella &t : tabelle)
        n << t.nome;
    return n;
}

} // namespace

// The number of tables is not written here: the file must match tabelleAzienda() name by name and
// in the same order, so a table added to that list is covered without a change to the test.
TEST(NuovaAziendaSQLite, IlFileHaLe24TabelleENessunAltroFileResta)
{
    QTemporaryDir dir;
    ASSERT_TRUE(creaAziendaSQLite(dir.path(), 3, 2013)) << ultimoErrore().messaggio.toStdString();
    // QDir::Hidden makes a leftover work file with a leading dot show up as well. The list must
    // hold the finished database and nothing else.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{FILE_AZIENDA});
    EXPECT_EQ(tabelleDelFile(QDir(dir.path()).filePath(FILE_AZIENDA)), nomi(tabelleAzienda()));
}

// The files that hold password hashes are for their owner only, from their creation.
TEST(NuovaAziendaSQLite, FileConLeParoleChiaveLeggibiliSoloDalProprietario)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One way of creating a file: crea works in the folder it is given and file is the name,
    // inside that folder, whose permissions are then read.
    struct Caso {
        const char *nome;
        std::function<bool(const QString &cartella)> crea;
        const char *file;
    };
    const Caso casi[] = {
        {"azienda", [](const QString &c) { return creaAziendaConSupervisore(c, 2, QStringLiteral("admin"), QStringLiteral("$h")); },
         "czelnor.db"},
        {"demo", [](const QString &c) { return creaAziendaDemo(c, 2012); }, "czelnor.db"},
        {"archivio della famiglia", [](const QString &c) { return creaDatabaseFamiglia(QDir(c).filePath(FILE_FAMIGLIA)); },
         "zelnor.db"},
        {"elenco delle aziende", [](const QString &c) { return ElencoAziende(QDir(c).filePath(QStringLiteral("cpath.db"))).crea(); },
         "cpath.db"},
        {"database locale", [](const QString &c) { return creaDatabaseLocale(c); }, "clocale.db"},
        {"archivio riparato",
         [](const QString &c) {
             // The repair starts from a file that others can read (0604 in Unix terms) and must
             // leave 0600. Without the setPermissions step the file would already be private from
             // its creation, and the case would prove nothing about the repair.
             RisultatoRiparazione esito;
             return creaAziendaSQLite(c, 2) && QFile::setPermissions(QDir(c).filePath(FILE_AZIENDA), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther)
                    && Riparazione::ripara(QDir(c).filePath(FILE_AZIENDA), esito);
         },
         "czelnor.db"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case needs a folder of its own: three of them produce czelnor.db, and a creation
        // refuses a folder where that file already exists.
        const QString cartella = dir.filePath(QString::fromUtf8(c.nome));
        ASSERT_TRUE(QDir().mkpath(cartella));
        ASSERT_TRUE(c.crea(cartella)) << ultimoErrore().messaggio.toStdString();
        // Qt reports the rights of the current user in separate ReadUser and WriteUser bits,
        // beside those of the owner. They are masked out so that what remains can be compared with
        // owner read and write alone; a right for the group or for others would stay in the value
        // and fail. A file that doesn't exist has no permissions and fails as well.
        EXPECT_EQ(QFileInfo(QDir(cartella).filePath(QString::fromLatin1(c.file))).permissions()
                      & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// The file in the way is not even a database, so its presence alone must be enough for the
// refusal. The test then checks the error number, the bytes of the file and the absence of any
// other file in the folder.
TEST(NuovaAziendaSQLite, UnFileEsistenteNonVieneToccato)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(FILE_AZIENDA);
    {
        // The inner block closes the file, so its content is written out before the creation is
        // tried.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dati di un'altra azienda");
    }
    EXPECT_FALSE(creaAziendaSQLite(dir.path(), 2));
    EXPECT_EQ(ultimoErrore().numero, ERR_ACCESSONEGATO);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("dati di un'altra azienda"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{FILE_AZIENDA});
}

// Two refusals with different causes: a kind of accounting, 10, that is not accepted, and a folder
// that doesn't exist. After the first the folder must be empty, hidden files included; the second
// must report ERR_FILEMANCANTE.
TEST(NuovaAziendaSQLite, UnTipoDiContabilitaNonValidoNonLasciaFile)
{
    QTemporaryDir dir;
    EXPECT_FALSE(creaAziendaSQLite(dir.path(), 10));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(creaAziendaSQLite(QDir(dir.path()).filePath("manca"), 2));
    EXPECT_EQ(ultimoErrore().numero, ERR_FILEMANCANTE);
}

TEST(NuovaAziendaSQLite, AnnoZeroELAnnoCorrente)
{
    QTemporaryDir dir;
    // No year is passed, so the company must open on the current one: datigen.esercur holds it and
    // eserc has one row for it.
    ASSERT_TRUE(creaAziendaSQLite(dir.path(), 1));
    ConnessioneSQLite c(QDir(dir.path()).filePath(FILE_AZIENDA));
    ASSERT_TRUE(c.apri());
    const int anno = QDate::currentDate().year();
    EXPECT_EQ(conta(c.db(), "SELECT esercur FROM datigen WHERE id = 1"), anno);
    EXPECT_EQ(conta(c.db(), "SELECT qualecont FROM datigen WHERE id = 1"), 1);
    EXPECT_EQ(conta(c.db(), "SELECT COUNT(*) FROM eserc WHERE id_anno = ?", {anno}), 1);
}

TEST(DatabaseFamiglia, HaLeTabelleECampiCheIlProgrammaLegge)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(FILE_FAMIGLIA);
    ASSERT_TRUE(creaDatabaseFamiglia(file)) << ultimoErrore().messaggio.toStdString();
    // The order counts too, because tabelleDelFile() lists the tables as they were created.
    EXPECT_EQ(tabelleDelFile(file),
              (QStringList{"anag", "anagpiva", "indir", "codiva", "valute", "prat", "doc", "prestaz", "prefs", "comuni"}));
    // A second creation on the same path is refused, as it is for a company.
    EXPECT_FALSE(creaDatabaseFamiglia(file));

    // The fields that the program reads, table by table.
    const std::map<QString, QStringList> letti = {
        {"anag", {"id_anag", "numero", "titolo", "nome", "denom", "id_tipo", "codfisc", "partiva", "irpef", "data_nasc",
                  "comun_nasc", "indir_fatt", "indir_lett", "banca", "agenzia", "cc", "abi", "cab", "cin", "regione",
                  "categoria", "istavrin"}},
        {"anagpiva", {"id_anag", "stessanum", "attivita"}},
        {"indir", {"id_indir", "id_anag", "num", "via", "citta", "cap", "prov", "nazione", "tel", "fax", "email"}},
        {"codiva", {"codice", "descr", "perc", "indetr"}},
        {"valute", {"id_valuta", "nome", "simbolo", "cambio"}},
        {"prat", {"id_pratica", "num_1", "num_2", "intestaz", "id_stato", "id_valuta", "id_tavrin"}},
        {"doc", {"id_tavrin", "tipodoc", "numero", "num2", "data", "descr", "tipofatt", "id_valuta", "id_anag",
                 "inte_denom", "inte_cf", "inte_pi", "inte_tipo", "inte_indir", "id_pratica", "diritti", "onorari",
                 "maggioraz", "acccomp", "sconto", "spese_i", "acconti_i", "spese_ni", "acconti_ni", "rimbforf", "cnap",
                 "cnap_impon", "cnap_perc", "iva_codice", "iva_imp", "irpef_perc", "irpef_imp", "ritprevi",
                 "percprevi", "importo", "datasaldo", "n_gruppo", "n_conto", "n_sub", "attvers", "riba"}},
        {"prestaz", {"id_prestaz", "id_pratica", "id_chi", "data", "prestaz", "spese_i", "tipo_i", "spese_ni",
                     "tipo_ni", "tavrin"}},
        {"prefs", {"bak_path"}},
        {"comuni", {"id", "nome", "cap", "prov", "prefisso", "tipo", "cf"}},
    };
    ConnessioneSQLite c(file);
    ASSERT_TRUE(c.apri());
    for (const auto &[tabella, campi] : letti)
        for (const QString &campo : campi)
            EXPECT_EQ(conta(c.db(), "SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?", {tabella, campo}), 1)
                << tabella.toStdString() << "." << campo.toStdString();
    // The one field written: the mark of an expense carried to the books.
    ASSERT_TRUE(inserisciRiga(c.db(), QString(), *RegistroSchema::istanza().tabella("prestaz", SCHEMA_FAMIGLIA),
                              {{"id_prestaz", 1}, {"spese_i", 12.345}}));
    ASSERT_TRUE(eseguiSql(c.db(), "UPDATE prestaz SET tavrin = ? WHERE id_prestaz = ?", {1, 1}));
    EXPECT_EQ(conta(c.db(), "SELECT tavrin FROM prestaz"), 1);
}

// Checks that the chart, the balances of the year and the counter of ids agree with each other,
// without fixing how many accounts the demo has: voci is read once and the other counts are
// compared with it.
TEST(AziendaDemo, PianoDeiContiConITotaliDellAnno)
{
    QTemporaryDir dir;
    ASSERT_TRUE(creaAziendaDemo(dir.path(), 2012)) << ultimoErrore().messaggio.toStdString();
    // The demo also puts the family's database in the same folder.
    ASSERT_TRUE(QFile::exists(QDir(dir.path()).filePath(FILE_FAMIGLIA)));
    ConnessioneSQLite c(QDir(dir.path()).filePath(FILE_AZIENDA));
    ASSERT_TRUE(c.apri());
    const int voci = conta(c.db(), "SELECT COUNT(*) FROM pconti");
    EXPECT_GE(voci, 10);
    // As many balance rows for 2012 as there are accounts; in the join that follows, a balance
    // that names no account would drop out and lower the count.
    EXPECT_EQ(conta(c.db(), "SELECT COUNT(*) FROM conteser WHERE id_anno = 2012"), voci);
    EXPECT_EQ(conta(c.db(), "SELECT COUNT(*) FROM pconti p JOIN conteser s ON s.vocepianoc = p.id"), voci);
    // The counter must stand one past the highest id in use, or the next row added to conteser
    // would take a number already there. With ids 1 to 12, nextid is 13.
    EXPECT_EQ(conta(c.db(), "SELECT nextid FROM ids WHERE tabella = 'conteser'"),
              conta(c.db(), "SELECT MAX(id_rec) FROM conteser") + 1);
    // Counts the accounts whose id is not built from their three numbers: one digit for gruppo,
    // two for conto, three for sotto, padded with zeros. Group 1, conto 1, sotto 2 gives '1' ||
    // '01' || '002' = '101002'.
    EXPECT_EQ(conta(c.db(), "SELECT COUNT(*) FROM pconti WHERE id <> substr('000000' || gruppo, -1) || "
                            "substr('00' || conto, -2) || substr('000' || sotto, -3)"),
              0);
    EXPECT_EQ(conta(c.db(), "SELECT qualecont FROM datigen"), 2);
    EXPECT_EQ(conta(c.db(), "SELECT COUNT(DISTINCT classe) FROM pconti"), 5);
}

TEST(AziendaTemporanea, CartellaConAziendaEFamigliaAttaccate)
{
    // Declared outside the block because the path is needed after the object that owns the folder
    // is gone.
    QString cartella;
    {
        test::AziendaTemporanea azienda(1, 2012);
        ASSERT_TRUE(azienda.valida()) << ultimoErrore().messaggio.toStdString();
        cartella = azienda.cartella();
        EXPECT_TRUE(QFile::exists(azienda.fileAzienda()));
        EXPECT_TRUE(QFile::exists(azienda.fileFamiglia()));
        // The two databases answer on one connection under the names czelnor and zelnor, the same
        // prefix that the PostgreSQL tests use for the company's schema.
        EXPECT_EQ(conta(azienda.db(), "SELECT qualecont FROM czelnor.datigen"), 1);
        EXPECT_EQ(conta(azienda.db(), "SELECT COUNT(*) FROM zelnor.anag"), 0);
        EXPECT_EQ(conta(azienda.db(), "SELECT COUNT(*) FROM czelnor.eserc WHERE id_anno = 2012"), 1);
    }
    // The destructor of AziendaTemporanea has removed the folder with everything in it.
    EXPECT_FALSE(QDir(cartella).exists());
}

// PostgreSQL: the schema is made once; a second creation fails and leaves the first intact.
TEST(NuovaAziendaPostgreSQL, UnoSchemaEsistenteNonVieneToccato)
{
    test::BaseDiProva base(Motore::PostgreSQL);
    ASSERT_TRUE(base.preparaAzienda(2, 2012)) << base.errore();
    // 500 is a mark: if the second creation wrote the counters again, the value would be lost.
    ASSERT_TRUE(eseguiSql(base.db(), "UPDATE czelnor.ids SET nextid = ? WHERE tabella = ?", {500, "partcapo"}));
    // Kind and year differ from those of the first creation (3 and 2013 against 2 and 2012), so
    // even a partial overwrite would show in qualecont or in the number of rows of eserc.
    EXPECT_FALSE(creaAziendaPostgreSQL(base.db(), 3, 2013));
    EXPECT_EQ(conta(base.db(), "SELECT nextid FROM czelnor.ids WHERE tabella = ?", {"partcapo"}), 500);
    EXPECT_EQ(conta(base.db(), "SELECT qualecont FROM czelnor.datigen"), 2);
    EXPECT_EQ(conta(base.db(), "SELECT COUNT(*) FROM czelnor.eserc"), 1);
    // The connection is usable again: the failed transaction was rolled back.
    EXPECT_EQ(conta(base.db(), "SELECT 1"), 1);
}

TEST(NuovaAziendaPostgreSQL, DemoSulServer)
{
    test::BaseDiProva base(Motore::PostgreSQL);
    ASSERT_TRUE(base.preparaAzienda(2, 2012)) << base.errore();
    // Here preparaAzienda() has already made the schema and riempiAziendaDemo() adds the demo data
    // to it, while creaAziendaDemo() in the SQLite test also creates the files.
    ASSERT_TRUE(riempiAziendaDemo(base.db(), base.schema(), 2012)) << ultimoErrore().messaggio.toStdString();
    const int voci = conta(base.db(), "SELECT COUNT(*) FROM czelnor.pconti");
    EXPECT_GE(voci, 10);
    EXPECT_EQ(conta(base.db(), "SELECT COUNT(*) FROM czelnor.conteser WHERE id_anno = 2012"), voci);
}

// The local settings table is the one table of the local database that the reindex knows.
TEST(ReindexLocale, LaTabellaMiscRiprendeLaChiaveNome)
{
    QTemporaryDir dir;
    ConnessioneSQLite c(QDir(dir.path()).filePath("clocale.db"));
    ASSERT_TRUE(c.apri());
    ASSERT_TRUE(creaTabelle(c.db(), QString(), {tabellaMisc()}));
    ASSERT_TRUE(eseguiSql(c.db(), "DROP INDEX misc_nome"));
    // Confirms that the index is really gone; otherwise the last check could pass with nothing
    // rebuilt.
    EXPECT_TRUE(indiciPresenti(c.db(), QString(), "misc").isEmpty());
    // The table name is given in capitals though the table is misc: the reindex must find it all
    // the same.
    EXPECT_TRUE(MyReindex(c.db(), QString(), "MISC").riuscito);
    EXPECT_EQ(indiciPresenti(c.db(), QString(), "misc"), QStringList{"misc_nome"});
}
