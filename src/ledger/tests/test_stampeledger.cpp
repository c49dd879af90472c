// The prints and exports of the reclassified income statement and of the cash forecast, read
// back from the PDF and spreadsheet files they produce, and their routines as the menus and
// the service prints reach them.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/registroazioni.h"
#include "frame/tests/formfinte.h"
#include "frame/ui/mainmenu.h"
#include "frame/ui/parametriform.h"
#include "frame/tests/report_comune.h"
#include "ledger/ui/stampeledger.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/ui/foglioxlsx.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kVuoto = QStringLiteral("Archivio privo di dati.");
const QString kAvvisoEsportazione = QStringLiteral("Viene predisposto l'inserimento del report nella cartella Esportazioni");

// Runs the prints against a temporary company, with scripted objects in place of the dialogs. The
// scripted objects record what was shown, so a test can check both the files produced and the
// questions asked.
class StampeLedger : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ambiente.valido());
        ASSERT_TRUE(cartella.isValid());
        odatigen->puntaesercizio(2012);
        creaReportenv();
        // The tests that call eseguiAzione find the prints by name, so the routines must be
        // registered before any of them runs.
        registraStampeLedger();
        presentatore.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
        // Row 1 stands for a chosen layout; a test sets 0 to act as a user who picks none.
        scelta.riga = 1;
        // The trailing slash is part of the path. The exports go to ESPORTAZIONI beside the
        // company's folder, which means under ditte and not under AZIENDA.
        pathbase = cartella.filePath(QStringLiteral("ditte/AZIENDA")) + QLatin1Char('/');
    }
    void TearDown() override
    {
        chiudiFinte();
        rilasciaReportenv();
    }
    // Joins the pages of the last PDF, so a search covers the whole print. The file lies in the
    // temporary folder and can be read only while the fixture exists.
    QString testo() const { return testoPdf(presentatore.pdf).join(QLatin1Char('\n')); }
    // A small scheme and two reclassified lines of 2012.
    void schemaERighe()
    {
        // Three nested levels, of which only 201001 receives lines; the two above it show the
        // sums.
        const struct {
            const char *id, *descr, *riferto;
        } schema[] = {{"200000", "Costi", ""}, {"201000", "Costi di struttura", ""}, {"201001", "Affitti passivi", "AF"}};
        for (const auto &r : schema)
            ASSERT_TRUE(ambiente.esegui(QStringLiteral("INSERT INTO czelnor.econricl (idricl, descr, riferto) VALUES (?, ?, ?)"),
                                        {QString::fromLatin1(r.id), QString::fromLatin1(r.descr), QString::fromLatin1(r.riferto)}));
        ASSERT_TRUE(ambiente.esegui(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, codcliforn) "
                                                   "VALUES (31, '2012-03-10', 1, 2, 207)")));
        // The percentage applies to the amount: the credit of 200 at 50 % counts as -100, and with
        // the debit of 1,234.50 the total is 1,134.50.
        const struct {
            int id, madre;
            const char *data, *da;
            double importo, perc;
        } righe[] = {{1, 31, "2012-03-10", "D", 1234.5, 100}, {2, 32, "2012-11-20", "A", 200, 50}};
        for (const auto &r : righe)
            ASSERT_TRUE(ambiente.esegui(
                QStringLiteral("INSERT INTO czelnor.partricl (id_part, indmadre, contoricl, datareg, dareavere, importo, perc, "
                               "contoorig, note) VALUES (?, ?, '201001', ?, ?, ?, ?, '301001', 'Canone studio')"),
                {r.id, r.madre, QString::fromLatin1(r.data), QString::fromLatin1(r.da), r.importo, r.perc}));
    }

    AmbienteAzienda ambiente{2, 2012};
    CartelleDitta cartelle;
    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata scelta;
    const QDate inizio{2012, 1, 1};
    const QDate fine{2012, 12, 31};
};

TEST_F(StampeLedger, BilancioRiclassificatoStampato)
{
    schemaERighe();
    // The print goes through the action registry as a menu would call it. The result is empty
    // because a print returns no file name, whereas an export returns the path it wrote.
    EXPECT_TRUE(eseguiAzione(QStringLiteral("bilpercontoricl"), ArgomentiBilancioRiclassificato{1, false, inizio, fine, 1})
                    .toString()
                    .isEmpty());
    // The counter of previews adds up over the whole test, so later checks that still expect 1
    // mean that nothing further was printed.
    ASSERT_EQ(presentatore.prompt, 1);
    EXPECT_EQ(scelta.vista.value(0).value(0), QStringLiteral("Conto economico riclassificato per mese"));
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("Conto economico riclass"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("passivi")));
    // The March debit and the November credit at 50 %, and their total, on each of the three rows.
    EXPECT_EQ(t.count(QStringLiteral("1.234,50")), 3) << qPrintable(t);
    // The minus sign is part of the searched text, which proves that the credit is subtracted.
    EXPECT_EQ(t.count(QStringLiteral("-100,00")), 3);
    EXPECT_EQ(t.count(QStringLiteral("1.134,50")), 3);

    // No layout chosen: nothing printed.
    scelta.riga = 0;
    bilpercontoricl(1, false, inizio, fine, 1);
    EXPECT_EQ(presentatore.prompt, 1);
    // A period without lines: the message, and no print.
    scelta.riga = 1;
    // The expected message and its answer must be queued before the call, because the routine
    // shows the message while it runs.
    avvisi.poi(QStringLiteral("S"), kVuoto);
    // April to October lies between the two lines of 10 March and 20 November, so neither falls
    // inside.
    bilpercontoricl(1, false, QDate(2012, 4, 1), QDate(2012, 10, 31), 1);
    EXPECT_EQ(presentatore.prompt, 1);
}

// The list of single lines takes no layout number and reports an empty period with the same
// message as the balance.
TEST_F(StampeLedger, RigheRiclassificateStampate)
{
    schemaERighe();
    eseguiAzione(QStringLiteral("stampapartricl"), ArgomentiRigheRiclassificate{false, inizio, fine});
    ASSERT_EQ(presentatore.prompt, 1);
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("Periodo dal 01-01-2012 al 31-12-2012"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("10-03-2012")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.234,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("Canone studio")));
    avvisi.poi(QStringLiteral("S"), kVuoto);
    stampapartricl(false, QDate(2012, 4, 1), QDate(2012, 10, 31));
    EXPECT_EQ(presentatore.prompt, 1);
}

// Exports both reports to a folder that does not exist at the start, first with the file choice
// cancelled and then with a name given. The cells are read back from the XLSX file itself, so
// column order and row count are checked as a user would find them.
TEST_F(StampeLedger, EsportazioniInCartellaCreata)
{
    schemaERighe();
    // Without an answer set, the scripted file choice behaves as cancelled.
    SceltaFileScriptata file;
    const QString esportazioni = cartella.filePath(QStringLiteral("ditte/ESPORTAZIONI"));
    // The later check that the routine creates the folder means something only if it is missing
    // now.
    ASSERT_FALSE(QDir(esportazioni).exists());
    // Cancelled: the folder is made, nothing is written.
    avvisi.poi(QStringLiteral("S"), kAvvisoEsportazione);
    EXPECT_TRUE(bilpercontoricl(1, true, inizio, fine, 1).isEmpty());
    EXPECT_TRUE(QDir(esportazioni).exists());
    // The notice names the folder, without stray separators.
    ASSERT_FALSE(avvisi.visti().isEmpty());
    EXPECT_TRUE(avvisi.visti().last().testo.contains(QDir::toNativeSeparators(esportazioni))) << qPrintable(avvisi.visti().last().testo);
    EXPECT_FALSE(avvisi.visti().last().testo.contains(QLatin1Char('\\')));
    // The proposed name ends with a date in year-month-day form. The pattern accepts any digits
    // there, so the test does not depend on the day it runs.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/ditte/ESPORTAZIONI/Conto economico riclassificato [0-9]{4}-[0-9]{2}-[0-9]{2}\\.xlsx$"))
                    .match(file.proposto)
                    .hasMatch())
        << qPrintable(file.proposto);
    EXPECT_EQ(file.titolo, QStringLiteral("Nome File"));
    EXPECT_TRUE(QDir(esportazioni).isEmpty());

    // The balance: the sixteen columns in their order, one row per account.
    file.risposta = QDir(esportazioni).filePath(QStringLiteral("bilancio.xlsx"));
    avvisi.poi(QStringLiteral("S"), kAvvisoEsportazione);
    ASSERT_EQ(bilpercontoricl(1, true, inizio, fine, 1), file.risposta);
    QMap<QString, Cella> c = celle(leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    // One letter for each of the sixteen columns, A to P. The list of lines further down uses only
    // the first seven.
    const char *lettere = "ABCDEFGHIJKLMNOP";
    const QStringList attese = {QStringLiteral("bilconto"), QStringLiteral("bildescr"), QStringLiteral("riferto"),
                                QStringLiteral("imptot"),   QStringLiteral("impgen"),   QStringLiteral("impfeb"),
                                QStringLiteral("impmar"),   QStringLiteral("impapr"),   QStringLiteral("impmag"),
                                QStringLiteral("impgiu"),   QStringLiteral("implug"),   QStringLiteral("impago"),
                                QStringLiteral("impset"),   QStringLiteral("impott"),   QStringLiteral("impnov"),
                                QStringLiteral("impdic")};
    for (int i = 0; i < attese.size(); ++i)
        EXPECT_EQ(c.value(QStringLiteral("%1%2").arg(QLatin1Char(lettere[i])).arg(1)).valore, attese[i]);
    // Column Q would be the seventeenth: its absence proves that no extra column is exported.
    EXPECT_FALSE(c.contains(QStringLiteral("Q1")));
    // Row 1 holds the column names and rows 2 and 3 the two upper levels, so the account with the
    // lines is in row 4.
    EXPECT_EQ(c.value(QStringLiteral("A4")).valore, QStringLiteral("201001"));
    EXPECT_DOUBLE_EQ(c.value(QStringLiteral("D4")).valore.toDouble(), 1134.5);
    // Column O is November: the months start at E with January.
    EXPECT_DOUBLE_EQ(c.value(QStringLiteral("O4")).valore.toDouble(), -100);
    // The sheet ends with the last account; no row of grand totals follows.
    EXPECT_FALSE(c.contains(QStringLiteral("A5")));

    // The lines: with the entry's number and party.
    file.risposta = QDir(esportazioni).filePath(QStringLiteral("righe.xlsx"));
    avvisi.poi(QStringLiteral("S"), kAvvisoEsportazione);
    ASSERT_EQ(stampapartricl(true, inizio, fine), file.risposta);
    c = celle(leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    const QStringList colonne = {QStringLiteral("numreg"),  QStringLiteral("codcliforn"), QStringLiteral("contoricl"),
                                 QStringLiteral("datareg"), QStringLiteral("dareavere"),  QStringLiteral("importo"),
                                 QStringLiteral("perc")};
    for (int i = 0; i < colonne.size(); ++i)
        EXPECT_EQ(c.value(QStringLiteral("%1%2").arg(QLatin1Char(lettere[i])).arg(1)).valore, colonne[i]);
    EXPECT_EQ(c.value(QStringLiteral("A2")).valore, QStringLiteral("31"));
    EXPECT_EQ(c.value(QStringLiteral("B2")).valore, QStringLiteral("207"));
    // The line whose entry has no header is still exported, with 0 as its party; dropping it would
    // make the list disagree with the balance.
    EXPECT_EQ(c.value(QStringLiteral("B3")).valore, QStringLiteral("0"));
    EXPECT_FALSE(c.contains(QStringLiteral("H1")));
}

// The forecast sets open sales against open purchases up to a date: 5,000 - 7,000 = -2,000.
TEST_F(StampeLedger, PrevisioneDiCassaStampata)
{
    // A sales invoice of 5,000.00 and a purchase invoice of 7,000.00 due by the date.
    ASSERT_TRUE(ambiente.esegui(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, importot, "
                                               "datascadf1) VALUES (1, '2012-03-01', 2, 2, 5000, '2012-06-10'), "
                                               "(2, '2011-12-20', 1, 2, 7000, '2012-06-12')")));
    // The first date is the end of the forecast and the second the day it is made on, as the
    // heading shows. Both invoices fell due before 15 June, so overdue amounts must be counted as
    // well.
    ASSERT_TRUE(stampaPrevisioneCassa(QDate(2012, 6, 30), QDate(2012, 6, 15)));
    ASSERT_EQ(presentatore.prompt, 1);
    EXPECT_EQ(scelta.vista.value(0).value(0), QStringLiteral("Previsione situazione di Cassa"));
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("Ricerca dal 15-06-2012 al 30-06-2012"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("5.000,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("7.000,00")));
    // A net outflow keeps its sign.
    EXPECT_TRUE(t.contains(QStringLiteral("-2.000,00")));
    // The purchase is dated 20 December 2011 and counts as one document of an earlier year. The
    // sale is from 2012, so the matching note for sales must be missing.
    EXPECT_TRUE(t.contains(QStringLiteral("Documenti di acquisto di esercizi precedenti compresi: 1"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Documenti di vendita di esercizi precedenti")));
    EXPECT_TRUE(t.contains(QStringLiteral("Sul piano dei conti non risultano sottoconti indicati come di Cassa/Banca.")));
    // The notice about missing open items must not appear next to real amounts.
    EXPECT_FALSE(t.contains(QStringLiteral("Non risultano partite aperte")));
}

TEST_F(StampeLedger, PrevisioneDalMenu)
{
    // The menu's routine asks the date with the date prompt opened with 2.
    registraFinte({QStringLiteral("GIROIVA")});
    // Checked first, so that a missing registration is reported here and not as a menu entry that
    // does nothing.
    ASSERT_TRUE(azioneRegistrata(QStringLiteral("PrevSitCassa")));
    // Today is the earliest date the routine accepts, so this answer stays valid whenever the test
    // runs.
    FormFinta::risposte()[QStringLiteral("GIROIVA")] = QDate::currentDate();
    // The fifth bar of the Utilità menu runs it.
    QMenuBar barra;
    mainmenu(&barra);
    // The entry is looked up by its object name, so renaming it in the menu would break the test
    // even if the label stayed the same.
    QAction *voce = barra.findChild<QAction *>(QStringLiteral("Utilita_5"));
    ASSERT_TRUE(voce);
    // The ampersand marks the keyboard shortcut in a Qt menu text and is removed before the
    // comparison.
    EXPECT_EQ(voce->text().remove(QLatin1Char('&')), QStringLiteral("Previsione situazione di Cassa"));
    // Triggering a disabled action does nothing, so without this check the failure would show up
    // only later, as a prompt that was not opened.
    ASSERT_TRUE(voce->isEnabled());
    voce->trigger();
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    // The date prompt is opened for more than one purpose; the value 2 in modo is what this
    // routine must pass.
    EXPECT_EQ(FormFinta::aperture()[0].argomenti, QVariantList{QVariant::fromValue(ParametriGiroIva{.modo = 2})});
    EXPECT_TRUE(FormFinta::aperture()[0].modale);
    ASSERT_EQ(presentatore.prompt, 1);
    // The ledger is empty here, and the forecast is printed all the same, with this notice in
    // place of amounts.
    EXPECT_TRUE(testo().contains(QStringLiteral("Non risultano partite aperte scadute o in scadenza")));
    // "Annulla" answers the empty date: refused, nothing printed.
    FormFinta::risposte().clear();
    avvisi.poi(QStringLiteral("S"), QStringLiteral("La data di riferimento non può essere anteriore a oggi."));
    eseguiAzione(QStringLiteral("PrevSitCassa"));
    // The prompt was opened a second time but the preview counter stayed at 1, so the refusal came
    // after the question and before the print.
    EXPECT_EQ(FormFinta::aperture().size(), 2);
    EXPECT_EQ(presentatore.prompt, 1);
}

} // namespace
