// The customer and supplier list as the service print form runs it: the warnings and their
// print, the two spreadsheets read back, the telematic file through the save dialog and the
// confirmation, and the demo company's year, on both engines, with no warning.
#include "fiscal/core/filetelematico.h"
#include "fiscal/tests/elencoprova.h"
#include "fiscal/ui/stampaelencoclifo.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/motore.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"
#include "frame/tests/report_comune.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/ui/foglioxlsx.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The column counts from 0 and the row from 1, as the sheet numbers it: ref(0, 2) is "A2" and
// ref(24, 1) is "Y1". It makes a single letter, so it holds for columns 0 to 25.
QString ref(int colonna, int riga) { return QString(QChar(u'A' + colonna)) + QString::number(riga); }

// Columns are looked up by heading, so the checks don't depend on their order. A heading that
// isn't in the list gives -1, and ref turns that into "@2", a cell no sheet has: value() then
// returns an empty cell.
int colonna(const char *nome) { return int(colonneFoglioElenco().indexOf(QString::fromLatin1(nome))); }

class ElencoFogli : public ElencoProva {
protected:
    void SetUp() override
    {
        ElencoProva::SetUp();
        ASSERT_TRUE(cartella.isValid());
        // pathbase is a global: pointing it inside the temporary folder keeps what is built from
        // it away from a real company's data.
        pathbase = cartella.filePath(QStringLiteral("ditta/dati"));
        creaReportenv();
    }
    // The members are destroyed only after this, so the temporary folder still exists while the
    // report environment is released.
    void TearDown() override { rilasciaReportenv(); }

    QTemporaryDir cartella;
    CartelleDitta cartelle;
};

TEST_F(ElencoFogli, AvvisiStampatiPoiIDueFogli)
{
    // The answers are queued before the run and used up in order, each tied to the text it
    // expects. A piece of the message is enough: the next test queues this same warning by its
    // first words only.
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata layout;
    layout.riga = 1;
    layout.dove = 2;
    SceltaFileScriptata file;
    file.risposta = cartella.filePath(QStringLiteral("clienti.xlsx"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("CLIENTI: Attenzione! Trovati possibili errori nei codici fiscali italiani: n. 1 "
                                                   "Viene emessa  una lista a stampa."));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Vuoi Produrre ugualmente il documento?"));
    // The first argument picks the list, 10 for customers and 11 for suppliers; the second picks
    // the output, 2 for the spreadsheets and, further down, 300 for the telematic file.
    ASSERT_TRUE(print_spesom2(10, 2, g(1, 1), g(6, 30)));
    // Nothing left in the queue means that both the warning and the question really came up.
    EXPECT_EQ(avvisi.rimasti(), 0);
    // The warning list: one row through the layout CLIFOERR, titled with the count.
    ASSERT_EQ(presentatore.anteprime, 1);
    EXPECT_EQ(layout.vista.value(0).value(3), QStringLiteral("CLIFOERR"));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("Lista possibili errori segnalati: n. 1"));
    if (!cartellaSchermate().isEmpty())  // left beside the screenshots
        stampaSuPdf(presentatore.visto, QDir(cartellaSchermate()).filePath(QStringLiteral("clifoerr.pdf")));
    EXPECT_EQ(file.titolo, QStringLiteral("Nome File"));
    EXPECT_TRUE(QFileInfo(file.proposto).fileName().startsWith(QLatin1String("Elenco Clienti"))) << qPrintable(file.proposto);

    // The saved workbook is unzipped and its XML read directly, so the checks see what is in the
    // file and not what the program meant to write.
    const auto c = celle(leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    for (int i = 0; i < colonneFoglioElenco().size(); ++i)
        EXPECT_EQ(c.value(ref(i, 1)).valore, colonneFoglioElenco().at(i));
    EXPECT_EQ(colonneFoglioElenco().size(), 25);
    // Invoice 1 of Alfa: texts as texts, dates as dates, codes and amounts as numbers.
    EXPECT_EQ(c.value(ref(colonna("cod_rec"), 2)).valore, QStringLiteral("T2-"));
    EXPECT_EQ(c.value(ref(colonna("denominazione"), 2)).valore, QStringLiteral("Alfa S.r.l."));
    // Spreadsheet dates are day counts from 30 December 1899: 1 January 2012, for instance, is
    // 40909.
    EXPECT_EQ(c.value(ref(colonna("registrato_il"), 2)).valore, QString::number(QDate(1899, 12, 30).daysTo(g(1, 10))));
    // A cell with no type is a number in the sheet's XML; a text would carry one.
    EXPECT_TRUE(c.value(ref(colonna("registrato_il"), 2)).tipo.isEmpty());
    // The style is what makes the day count show as a date; without it the user would see a bare
    // number.
    EXPECT_TRUE(c.value(ref(colonna("registrato_il"), 2)).stile);
    for (const char *numero : {"cod_anagr", "m_pag", "protocollo_iva", "fatturato", "imponibile", "iva"})
        EXPECT_TRUE(c.value(ref(colonna(numero), 2)).tipo.isEmpty()) << numero;
    EXPECT_GT(c.value(ref(colonna("cod_anagr"), 2)).valore.toInt(), 0);
    EXPECT_GE(c.value(ref(colonna("m_pag"), 2)).valore.toInt(), 1);
    EXPECT_EQ(c.value(ref(colonna("fatturato"), 2)).valore, QStringLiteral("1220"));
    // The documents only: their columns add up to the grand total, on the sheet of totals.
    const auto somme = [](const QMap<QString, Cella> &foglio, int &righe) {
        QMap<QString, double> s;
        for (righe = 0; foglio.contains(ref(colonna("cod_anagr"), righe + 2)); ++righe)
            for (const char *nome : {"fatturato", "imponibile", "iva", "non_imponibile", "esente"})
                s[QString::fromLatin1(nome)] += foglio.value(ref(colonna(nome), righe + 2)).valore.toDouble();
        return s;
    };
    int documenti = 0, totali = 0;
    const auto colonneDocumenti = somme(c, documenti);
    // A row of totals slipped in among the documents would be added twice in the sums, so every
    // row here must have its document type.
    for (int r = 2; r < documenti + 2; ++r)
        EXPECT_FALSE(c.value(ref(colonna("tipo_docum"), r)).valore.isEmpty()) << r;
    const auto t = celle(leggiZip(file.risposta, "xl/worksheets/sheet2.xml"));
    const auto colonneTotali = somme(t, totali);
    // At least two rows are needed, because the first one is checked as a party's total and the
    // last as the grand total.
    ASSERT_GT(totali, 1);
    EXPECT_EQ(t.value(ref(colonna("totali"), totali + 1)).valore, QStringLiteral("TOT.GEN."));
    EXPECT_EQ(t.value(ref(colonna("fatturato"), totali + 1)).valore, QStringLiteral("3880.5"));
    EXPECT_EQ(t.value(ref(colonna("esente"), totali + 1)).valore, QStringLiteral("10"));
    EXPECT_EQ(t.value(ref(colonna("totali"), 2)).valore, QStringLiteral("TOTALE"));
    // The tolerance is there because the sums are made in floating point from decimal texts. For
    // fatturato the documents must come to the 3880.5 checked above.
    for (auto it = colonneDocumenti.cbegin(); it != colonneDocumenti.cend(); ++it)
        EXPECT_NEAR(it.value(), t.value(ref(colonna(qPrintable(it.key())), totali + 1)).valore.toDouble(), 0.001)
            << qPrintable(it.key());
    // Each row goes to one sheet or the other: a row lost or written to both would change this
    // count.
    EXPECT_EQ(documenti + totali, 13);

    // The suppliers' list has no warning; a credit note takes its amounts off.
    file.risposta = cartella.filePath(QStringLiteral("fornitori.xlsx"));
    // No answer is queued for this run, and the preview count checked at the end must still be 1.
    ASSERT_TRUE(print_spesom2(11, 2, g(1, 1), g(6, 30)));
    EXPECT_TRUE(QFileInfo(file.proposto).fileName().startsWith(QLatin1String("Elenco Fornitori")));
    const auto f = celle(leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(f.value(ref(colonna("num_doc"), 2)).valore, QStringLiteral("V1"));
    const auto ft = celle(leggiZip(file.risposta, "xl/worksheets/sheet2.xml"));
    int fatture = 0, totaliFornitori = 0;
    const auto sommeFornitori = somme(f, fatture);
    // Only the row count is wanted here: adding the parties' totals to the grand total would give
    // a figure with no meaning.
    somme(ft, totaliFornitori);
    // Without this flag the loop would pass even if the list had no credit note at all.
    bool nota = false;
    for (int r = 2; r < fatture + 2; ++r)
        if (f.value(ref(colonna("tipo_docum"), r)).valore == u"Nota") {
            nota = true;
            EXPECT_LT(f.value(ref(colonna("fatturato"), r)).valore.toDouble(), 0) << r;
        }
    EXPECT_TRUE(nota);
    EXPECT_NEAR(sommeFornitori.value(QStringLiteral("fatturato")),
                ft.value(ref(colonna("fatturato"), totaliFornitori + 1)).valore.toDouble(), 0.001);
    // Each row becomes label, space, amount, and is searched for by content, so the test doesn't
    // fix the order of the parties. A party's total may be negative.
    QStringList totaliParti;
    for (int r = 2; r < totaliFornitori + 2; ++r)
        totaliParti << ft.value(ref(colonna("totali"), r)).valore + u' ' +
                           ft.value(ref(colonna("fatturato"), r)).valore;
    EXPECT_TRUE(totaliParti.contains(QStringLiteral("TOTALE -244"))) << qPrintable(totaliParti.join(u','));
    EXPECT_EQ(presentatore.anteprime, 1);
}

TEST_F(ElencoFogli, RinunciaDopoGliAvvisiEStopSullaFatturaNonAttribuita)
{
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata layout;  // the chooser closed: nothing printed, the question still comes
    SceltaFileScriptata file;
    avvisi.poi(QStringLiteral("S"), QStringLiteral("CLIENTI: Attenzione!"));
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Vuoi Produrre ugualmente il documento?"));
    // Declining is not a failure: the call still returns true, and the empty proposal below shows
    // that the save dialog was never reached.
    EXPECT_TRUE(print_spesom2(10, 2, g(1, 1), g(6, 30)));
    EXPECT_TRUE(file.proposto.isEmpty());
    EXPECT_EQ(presentatore.anteprime, 0);

    // The entry balances, 122 in debit against 100 plus 22 in credit, so the only odd thing about
    // the invoice is its code 99999.
    TestataPartita t = libro.testata(50, g(4, 1), SETTORE_VENDITE, CODSPESA_FATTURA);
    t.codcliforn = 99999;
    t.importot = 122;
    int riga = 900;
    ASSERT_TRUE(libro.registra(t, {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}}, riga));
    // The set-up answers the spreadsheets: the stop ends the run before the suppliers' list.
    registraImpostazioneElenco([](QWidget *) { return 2; });
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Elaborazione annullata. Risultano fatture con codice anagrafico 99999"));
    elencoClientiFornitori(nullptr, g(1, 1), g(6, 30));
    // The registered function outlives the test, so it is taken away here; otherwise later tests
    // would get its answer too.
    registraImpostazioneElenco({});
    EXPECT_EQ(avvisi.rimasti(), 0);
    EXPECT_TRUE(file.proposto.isEmpty());
}

TEST_F(ElencoFogli, FileTelematicoConfermatoSostituisceIlPrecedente)
{
    RisponditoreScriptato avvisi;
    SceltaFileScriptata file;
    file.risposta = cartella.filePath(QStringLiteral("Comunicazione"));
    {
        // The inner block closes the file, so its bytes are on disk before the program looks at
        // it.
        QFile f(file.risposta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("un invio precedente\r\n");
    }
    // First declined: the old file stays; then confirmed: it is replaced.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("esiste già e sarà sostituito"));
    EXPECT_TRUE(print_spesom2(10, 300, g(1, 1), g(6, 30)));
    EXPECT_EQ(QDir(QFileInfo(file.proposto).path()).dirName(), QStringLiteral("ESPORTAZIONI"));
    EXPECT_EQ(QFileInfo(file.proposto).fileName(), QStringLiteral("Comunicazione"));
    // A text file: the dialog offers text files, never spreadsheets.
    EXPECT_TRUE(file.filtro.startsWith(QLatin1String("File di testo (*.txt)"))) << qPrintable(file.filtro);
    EXPECT_FALSE(file.filtro.contains(QLatin1String("xlsx")));
    QFile f(file.risposta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "un invio precedente\r\n");
    // The file must be closed before the second run replaces it, and before the same object can
    // open it again below.
    f.close();
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Il file telematico è pronto: 15 record."));
    EXPECT_TRUE(print_spesom2(10, 300, g(1, 1), g(6, 30)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray scritto = f.readAll();
    // The records have a fixed length, so the 15 announced in the question must account for every
    // byte.
    EXPECT_EQ(scritto.size(), 15 * LUNGHEZZA_RECORD);
    EXPECT_TRUE(scritto.startsWith("0ART2147"));
    // Nothing but the final file may be left in the folder after the replacement.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files), (QStringList{"Comunicazione"}));
}

// The demo company's year: the spreadsheets and the telematic file, with no warning at all.
class ElencoDemo : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartella.isValid());
        ASSERT_TRUE(demo.apri(GetParam(), ANNO));
        pathbase = cartella.filePath(QStringLiteral("ditta/dati"));
        creaReportenv();
    }
    void TearDown() override { rilasciaReportenv(); }
    static constexpr int ANNO = 2012;
    CartelleDitta cartelle;
    QTemporaryDir cartella;
    AziendaDemoCorrente demo;
};

TEST_P(ElencoDemo, IlListinoDellAnnoSenzaAvvisi)
{
    RisponditoreScriptato avvisi;
    SceltaFileScriptata file;
    // Both lists get this same answer from the save dialog, so the second workbook overwrites the
    // first.
    file.risposta = cartella.filePath(QStringLiteral("elenco.xlsx"));
    registraImpostazioneElenco([](QWidget *) { return 2; });
    elencoClientiFornitori(nullptr, QDate(ANNO, 1, 1), QDate(ANNO, 12, 31));
    EXPECT_TRUE(avvisi.visti().isEmpty()) << qPrintable(avvisi.visti().value(0).testo);
    // The suppliers' list came last: its rows are the office's suppliers, amounts as numbers.
    const auto c = celle(leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(c.value(ref(colonna("cod_rec"), 2)).valore, QStringLiteral("T2-"));
    EXPECT_EQ(c.value(ref(colonna("tipo_docum"), 2)).valore, QStringLiteral("Fattura"));
    EXPECT_GT(c.value(ref(colonna("fatturato"), 2)).valore.toDouble(), 0);
    // The grand total closes the sheet of totals and equals the documents' column.
    double imponibile = 0;
    for (int riga = 2; c.contains(ref(0, riga)); ++riga)
        imponibile += c.value(ref(colonna("imponibile"), riga)).valore.toDouble();
    const auto t = celle(leggiZip(file.risposta, "xl/worksheets/sheet2.xml"));
    // Ends on the last filled row. If the sheet were empty it would stay 0, a row that doesn't
    // exist, and the check on the label would fail.
    int totale = 0;
    for (int riga = 2; t.contains(ref(0, riga)); ++riga)
        totale = riga;
    EXPECT_EQ(t.value(ref(colonna("totali"), totale)).valore, QStringLiteral("TOT.GEN."));
    EXPECT_GT(t.value(ref(colonna("imponibile"), totale)).valore.toDouble(), 0);
    EXPECT_NEAR(t.value(ref(colonna("imponibile"), totale)).valore.toDouble(), imponibile, 0.001);

    // The telematic file from the demo's own header data.
    file.risposta = cartella.filePath(QStringLiteral("Comunicazione"));
    registraImpostazioneElenco([](QWidget *) { return 322; });
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Confermi la scrittura del file?"));
    elencoClientiFornitori(nullptr, QDate(ANNO, 1, 1), QDate(ANNO, 12, 31));
    registraImpostazioneElenco({});
    // The count covers both runs of this test: none from the spreadsheets, one question from the
    // telematic file.
    EXPECT_EQ(avvisi.visti().size(), 1);
    QFile f(file.risposta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray scritto = f.readAll();
    ASSERT_GT(scritto.size(), 2 * LUNGHEZZA_RECORD);
    // Checked before dividing, so that n below is an exact number of records.
    ASSERT_EQ(scritto.size() % LUNGHEZZA_RECORD, 0);
    EXPECT_TRUE(scritto.startsWith("0ART21470"));
    // Offsets count from 0: these are characters 60 to 70 of the first record, and the year below
    // is at 257 to 260.
    EXPECT_EQ(scritto.mid(59, 11), "STUDIO DEMO");
    EXPECT_EQ(scritto.mid(256, 4), "2012");
    const int n = int(scritto.size() / LUNGHEZZA_RECORD);
    EXPECT_EQ(scritto.at((n - 1) * LUNGHEZZA_RECORD), '9');
    // The first and last records are left out: with n = 5 the loop looks at records 1, 2 and 3.
    for (int i = 1; i < n - 1; ++i)
        EXPECT_NE(QByteArray("1234").indexOf(scritto.at(i * LUNGHEZZA_RECORD)), -1) << i;
}

// The same test runs once per engine, and the function gives each run the engine's name in place
// of an index.
INSTANTIATE_TEST_SUITE_P(Motori, ElencoDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) { return parametro.param == Motore::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
