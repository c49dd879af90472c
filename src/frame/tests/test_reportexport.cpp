// The spreadsheet export: folder, proposed name, the save dialog and the written file.
#include "frame/core/globali.h"
#include "frame/core/stringhe.h"
#include "frame/report/esportazione.h"
#include "frame/tests/report_comune.h"
#include "testsupport/ui/foglioxlsx.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QDate>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::Cella;
using tavrin::test::celle;
using tavrin::test::leggiZip;
using tavrin::test::SceltaFileScriptata;

namespace {

using test::CartelleDitta;

TEST(Esportazione, FolderBesideTheCompanyFolders)
{
    CartelleDitta salva;
    // The last component of pathbase is replaced by ESPORTAZIONI. The trailing slash must not
    // count as a component of its own, or the result would lie inside AZIENDE1.
    pathbase = QStringLiteral("/srv/tavrin/AZIENDE1/");
    EXPECT_EQ(cartellaEsportazioni(), QStringLiteral("/srv/tavrin/ESPORTAZIONI"));
    // Blanks around the path are trimmed before it is cut; otherwise the two spaces after the last
    // slash would pass for the company folder.
    pathbase = QStringLiteral("  /srv/tavrin/STUDIO/  ");
    EXPECT_EQ(cartellaEsportazioni(), QStringLiteral("/srv/tavrin/ESPORTAZIONI"));
    // With pathbase empty the folder is worked out from pathdat, which lies one level deeper: both
    // DATI and AZIENDE1 have to go to reach the same result.
    pathbase.clear();
    pathdat = QStringLiteral("/srv/tavrin/AZIENDE1/DATI/");
    EXPECT_EQ(cartellaEsportazioni(), QStringLiteral("/srv/tavrin/ESPORTAZIONI"));
}

TEST(Esportazione, InsideAHiddenFolderTheFolderIsAmongTheDocuments)
{
    CartelleDitta salva;
    // Cutting the last component here would give a folder under .local, which a file manager
    // hides. That path would also end in /Tavrin/ESPORTAZIONI, so it is the check for "/." that
    // tells the two rules apart.
    pathbase = QStringLiteral("/home/studio/.local/share/Tavrin/demo/");
    const QString cartella = cartellaEsportazioni();
    EXPECT_TRUE(cartella.endsWith(QStringLiteral("/Tavrin/ESPORTAZIONI"))) << qPrintable(cartella);
    EXPECT_FALSE(cartella.contains(QStringLiteral("/."))) << qPrintable(cartella);
}

TEST(Esportazione, ProposedNamesSayWhatAndWhen)
{
    // The name is the title, one space, today's date and the extension. The date is written year
    // first with hyphens, so it holds no character that a file name cannot carry, and exports of
    // one title sort by day.
    EXPECT_EQ(nomeEsportazione(QStringLiteral("Scheda del conto")),
              QStringLiteral("Scheda del conto ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral(".xlsx"));
}

// Gives each test its own temporary tree with a company folder in it. The scripted dialog joins
// the test to esporta: risposta is the file the user would pick, left empty for a cancelled
// dialog, while titolo and proposto keep what esporta asked for.
class EsportaFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on to
        // write under an invalid path.
        ASSERT_TRUE(dir.isValid());
        // The slash is added by hand because DATI/ is appended straight to pathbase on the next
        // line.
        pathbase = dir.filePath(QStringLiteral("ditte/AZIENDA")) + QLatin1Char('/');
        pathdat = pathbase + QStringLiteral("DATI/");
        // This makes AZIENDA and DATI in one call but not ESPORTAZIONI, so a test can see whether
        // the export creates it.
        QDir().mkpath(pathdat);
        // The expected folder is spelled out instead of being asked of cartellaEsportazioni(), so
        // a change in that function shows up here.
        cartella = dir.filePath(QStringLiteral("ditte/ESPORTAZIONI"));
    }
    // Hidden files are listed too, so a temporary file whose name starts with a dot would be
    // noticed. A folder that does not exist gives an empty list.
    QStringList fileNellaCartella() const { return QDir(cartella).entryList(QDir::Files | QDir::Hidden); }
    CartelleDitta salva;
    QTemporaryDir dir;
    QString cartella;
    SceltaFileScriptata scelta;
};

TEST_F(EsportaFile, CancelledDialogWritesNothing)
{
    EXPECT_TRUE(esporta(test::movimenti(1, 1, 3), QStringLiteral("ElencoCF")).isEmpty());
    EXPECT_EQ(scelta.titolo, QStringLiteral("Nome File"));
    // The folder is escaped because a temporary path can hold characters with a meaning in a
    // pattern. The date is matched by its shape, so the test does not depend on the day, and the
    // end anchor rules out a number after the date.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(cartella) +
                                   QStringLiteral("/ElencoCF [0-9]{4}-[0-9]{2}-[0-9]{2}\\.xlsx$"))
                    .match(scelta.proposto)
                    .hasMatch())
        << qPrintable(scelta.proposto);
    EXPECT_TRUE(QFileInfo(cartella).isDir());  // created when missing
    EXPECT_TRUE(fileNellaCartella().isEmpty());
}

TEST_F(EsportaFile, WritesTypedCellsUnderTheHeaderRow)
{
    // One category, two accounts and five movements each make 10 rows, so the sheet runs from the
    // header in row 1 to row 11, as the last two checks confirm.
    Risultato righe = test::movimenti(1, 2, 5);
    righe.impostaModificabile(true);
    righe.aggiungiColonna(QStringLiteral("chiuso"), TipoColonna::Logico);
    // Rows and columns count from zero here, while the sheet counts from 1 and starts with the
    // header: row r lands in sheet row r + 2. So (0, 6) is read back from G2, (1, 4) from E3 and
    // (2, 3) from D4.
    righe.sostituisci(0, 6, true);
    righe.sostituisci(1, 4, QStringLiteral("Àrea & <prova>"));
    righe.sostituisci(2, 3, QDate());
    scelta.risposta = cartella + QStringLiteral("/movimenti.xlsx");
    ASSERT_EQ(esporta(righe, QStringLiteral("TmpSkconto")), scelta.risposta);
    EXPECT_EQ(fileNellaCartella(), QStringList{"movimenti.xlsx"});  // no temporary file left

    const auto c = celle(leggiZip(scelta.risposta, "xl/worksheets/sheet1.xml"));
    const QStringList intestazione{"categoria", "conto", "numreg", "datareg", "descr", "importo", "chiuso"};
    for (int i = 0; i < intestazione.size(); ++i) {
        // The reference is built from a single letter, A1 for i = 0 up to G1 for i = 6, which
        // holds for at most 26 columns.
        const QString ref = QChar('A' + i) + QStringLiteral("1");
        EXPECT_EQ(c.value(ref).valore, intestazione.at(i)) << qPrintable(ref);
        // An inline string keeps its text in the cell itself, so the sheet's own XML is enough to
        // read it, with no table of shared strings.
        EXPECT_EQ(c.value(ref).tipo, QStringLiteral("inlineStr"));
    }
    EXPECT_EQ(c.value("A2").valore, QStringLiteral("CAT1"));
    EXPECT_EQ(c.value("B2").valore, QStringLiteral("000001"));  // a code stays a text
    EXPECT_EQ(c.value("B2").tipo, QStringLiteral("inlineStr"));
    EXPECT_EQ(c.value("C2").valore, QStringLiteral("1"));
    // A cell without a type attribute is a number in this format. A missing cell would look the
    // same, which is why the value is checked first.
    EXPECT_TRUE(c.value("C2").tipo.isEmpty());
    // Spreadsheets store a date as a count of days; with 1899-12-30 as day zero, 2012-01-02 is
    // 40910. Without the style checked next, that bare number is what the user would see.
    EXPECT_EQ(c.value("D2").valore, QString::number(QDate(1899, 12, 30).daysTo(QDate(2012, 1, 2))));
    EXPECT_TRUE(c.value("D2").stile);  // shown as a date
    EXPECT_FALSE(c.contains("D4"));    // the empty date is an empty cell
    EXPECT_EQ(c.value("F2").valore, QStringLiteral("100.25"));
    EXPECT_TRUE(c.value("F2").tipo.isEmpty());
    EXPECT_EQ(c.value("F6").valore, QStringLiteral("-104.25"));
    EXPECT_EQ(c.value("G2").tipo, QStringLiteral("b"));
    EXPECT_EQ(c.value("G2").valore, QStringLiteral("1"));
    // The cell's text is compared as it stands in the XML, still escaped. An ampersand or angle
    // bracket written raw would make the sheet unreadable.
    EXPECT_EQ(c.value("E3").valore, QStringLiteral("Àrea &amp; &lt;prova&gt;"));
    EXPECT_TRUE(c.contains("A11"));
    EXPECT_FALSE(c.contains("A12"));
}

TEST_F(EsportaFile, BoldHeaderKeptInViewColumnsThatFitAndTheSheetNamed)
{
    Risultato righe = test::movimenti(1, 2, 5);
    righe.impostaModificabile(true);
    // This description is 44 characters long, the figure the width of column 5 is compared with
    // below.
    righe.sostituisci(1, 4, QStringLiteral("Canone di locazione dello studio di via Roma"));
    scelta.risposta = cartella + QStringLiteral("/movimenti.xlsx");
    ASSERT_EQ(esporta(righe, QStringLiteral("Scheda del conto")), scelta.risposta);
    const QString foglio = QString::fromUtf8(leggiZip(scelta.risposta, "xl/worksheets/sheet1.xml"));
    // The [^>]* parts keep the match inside one pane tag. ySplit="1" with the frozen state holds
    // the header row in view while the rest scrolls.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("<pane [^>]*ySplit=\"1\"[^>]*state=\"frozen\"")).match(foglio).hasMatch())
        << qPrintable(foglio.left(600));
    // Every column has its width: a date column wide enough for dd-mm-yyyy, the text column for
    // its longest description.
    QMap<int, double> larghezze;
    // A col element may cover a range of columns, but it is entered here under its first one
    // alone. The size check below therefore asks for a separate element for each of the six
    // columns.
    static const QRegularExpression col(QStringLiteral("<col min=\"([0-9]+)\" max=\"[0-9]+\" width=\"([0-9.]+)\""));
    for (auto it = col.globalMatch(foglio); it.hasNext();) {
        const auto m = it.next();
        larghezze.insert(m.captured(1).toInt(), m.captured(2).toDouble());
    }
    // This has to be fatal: a missing column would read as width 0 and pass the upper bound on
    // numreg.
    ASSERT_EQ(larghezze.size(), 6) << qPrintable(foglio.left(800));
    EXPECT_GE(larghezze.value(4), 11.0);   // datareg
    EXPECT_GE(larghezze.value(5), 44.0);   // descr
    EXPECT_LT(larghezze.value(3), 12.0);   // numreg
    // The header's cells in a bold style.
    const auto c = celle(leggiZip(scelta.risposta, "xl/worksheets/sheet1.xml"));
    // A1 tells that a style is applied, not which one; the bold font is defined in styles.xml and
    // is looked for there.
    EXPECT_TRUE(c.value("A1").stile);
    const QString stili = QString::fromUtf8(leggiZip(scelta.risposta, "xl/styles.xml"));
    EXPECT_TRUE(stili.contains(QStringLiteral("<b/>"))) << qPrintable(stili);
    const QString libro = QString::fromUtf8(leggiZip(scelta.risposta, "xl/workbook.xml"));
    EXPECT_TRUE(libro.contains(QStringLiteral("<sheet name=\"Scheda del conto\""))) << qPrintable(libro);

    // A name a spreadsheet refuses is made acceptable.
    QString errore;
    const QString altro = cartella + QStringLiteral("/altro.xlsx");
    // Brackets, colon and slash are not allowed in a sheet name and become blanks, with runs of
    // blanks reduced to one. The cut to the format's limit of 31 characters comes after that,
    // which is why the name ends at "tut".
    ASSERT_TRUE(scrivixlsx(righe, {}, altro, errore, QStringLiteral("Saldi [2012]: conti/clienti di tutto l'anno intero")));
    EXPECT_TRUE(QString::fromUtf8(leggiZip(altro, "xl/workbook.xml")).contains(QStringLiteral("<sheet name=\"Saldi 2012 conti clienti di tut\"")));
}

TEST_F(EsportaFile, AProposedNameInUseGetsANumber)
{
    const QString oggi = nomeEsportazione(QStringLiteral("Ricerca partite"));
    QDir().mkpath(cartella);
    test::scriviFile(cartella, oggi, "gia'");
    // The dialog has no answer, so the export ends as cancelled; the name it proposed is all that
    // matters here.
    esporta(test::movimenti(1, 1, 1), QStringLiteral("Ricerca partite"));
    // chopped(5) takes off ".xlsx", so the number goes between the date and the extension, and
    // counting starts at 2.
    EXPECT_EQ(QFileInfo(scelta.proposto).fileName(), oggi.chopped(5) + QStringLiteral(" (2).xlsx"));
}

TEST_F(EsportaFile, ChosenColumnsInTheirOrderAndFilteredRows)
{
    // Two categories with two movements each give four rows. The filter keeps the last two, which
    // must fill sheet rows 2 and 3 without a gap.
    Risultato righe = test::movimenti(2, 1, 2);
    righe.filtra([](const RigaRisultato &r) { return r.testo(QStringLiteral("categoria")) == QLatin1String("CAT2"); });
    scelta.risposta = cartella + QStringLiteral("/scelte.xlsx");
    // Columns come out in the order asked for, not in the result's. DESCR is found whatever its
    // case, and the header still shows the result's own spelling, descr.
    ASSERT_FALSE(esporta(righe, QStringLiteral("X"), {QStringLiteral("importo"), QStringLiteral("DESCR")}).isEmpty());
    const auto c = celle(leggiZip(scelta.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(c.value("A1").valore, QStringLiteral("importo"));
    EXPECT_EQ(c.value("B1").valore, QStringLiteral("descr"));
    EXPECT_EQ(c.value("A2").valore, QStringLiteral("10100.25"));
    EXPECT_EQ(c.value("B3").valore, QStringLiteral("Movimento 4"));
    EXPECT_FALSE(c.contains("C1"));
    EXPECT_FALSE(c.contains("A4"));
}

TEST_F(EsportaFile, AmountsToTheCentAndTheTotalsOnASheetOfTheirOwn)
{
    // Sums carried in binary: what a reader sees is the amount to the cent.
    Risultato righe = test::movimenti(1, 1, 3);
    righe.impostaModificabile(true);
    righe.sostituisci(0, 5, 0.1 + 0.2 + 81.1); // 81.40000000000001
    righe.sostituisci(1, 5, 242015.3799999999);
    // Half a cent goes up: 12.345 is expected as 12.35.
    righe.sostituisci(2, 5, 12.345);
    Risultato totali(QStringLiteral("totali"),
                     {{QStringLiteral("descr"), TipoColonna::Testo}, {QStringLiteral("importo"), TipoColonna::Numero}});
    totali.impostaModificabile(true);
    totali.aggiungi({QStringLiteral("Totale"), 242109.1299999999});
    scelta.risposta = cartella + QStringLiteral("/fogli.xlsx");
    // Each sheet holds a pointer to its rows, so both results must stay alive through the call. An
    // empty column list writes all the columns, and the sheet without a name takes the export's
    // title, Situazioni.
    ASSERT_EQ(
        esporta(QList<FoglioEsportazione>{{&righe, {QStringLiteral("descr"), QStringLiteral("importo")}, QString()},
                                          {&totali, {}, QString::fromLatin1(FOGLIO_TOTALI)}},
                QStringLiteral("Situazioni")),
        scelta.risposta);
    // The file's text reads back as the amount's own number (the writer puts 16 digits).
    const auto c = celle(leggiZip(scelta.risposta, "xl/worksheets/sheet1.xml"));
    // The comparison is exact on purpose: the text must read back as the very double that 81.4
    // stands for, not as a near neighbour.
    EXPECT_EQ(c.value("B2").valore.toDouble(), 81.4) << qPrintable(c.value("B2").valore);
    EXPECT_EQ(c.value("B3").valore.toDouble(), 242015.38) << qPrintable(c.value("B3").valore);
    EXPECT_EQ(c.value("B4").valore.toDouble(), 12.35) << qPrintable(c.value("B4").valore);
    // Three movements fill rows 2 to 4, so a cell in row 5 would mean the totals had been appended
    // to the first sheet.
    EXPECT_FALSE(c.contains("A5"));
    const auto t = celle(leggiZip(scelta.risposta, "xl/worksheets/sheet2.xml"));
    EXPECT_EQ(t.value("A1").valore, QStringLiteral("descr"));
    EXPECT_EQ(t.value("A2").valore, QStringLiteral("Totale"));
    EXPECT_EQ(t.value("B2").valore.toDouble(), 242109.13) << qPrintable(t.value("B2").valore);
    const QString libro = QString::fromUtf8(leggiZip(scelta.risposta, "xl/workbook.xml"));
    EXPECT_LT(libro.indexOf(QStringLiteral("<sheet name=\"Situazioni\"")),
              libro.indexOf(QStringLiteral("<sheet name=\"Totali\"")))
        << qPrintable(libro);
    // indexOf gives -1 for a text that is not there, and -1 would satisfy the order check above.
    EXPECT_GE(libro.indexOf(QStringLiteral("<sheet name=\"Situazioni\"")), 0);
}

TEST_F(EsportaFile, FailureIsShownAndLeavesNoFile)
{
    const Risultato righe = test::movimenti(1, 1, 1);
    QString errore;
    // SetUp does not create the export folder, yet the message has to be about the unknown column,
    // since that is what the user can act on.
    EXPECT_FALSE(scrivixlsx(righe, {QStringLiteral("manca")}, cartella + QStringLiteral("/a.xlsx"), errore));
    EXPECT_TRUE(errore.contains(QStringLiteral("manca")));

    // The parent folder does not exist, so the file cannot be created even though the dialog
    // returned a path.
    scelta.risposta = dir.filePath(QStringLiteral("nonesiste/b.xlsx"));
    test::RisponditoreScriptato risponditore;
    // The message is queued before the export runs. It is the fixed text followed directly by the
    // chosen path, so the user learns which file failed.
    risponditore.poi(QStringLiteral("S"), msg(QStringLiteral("msg_esportazionefallita")) + scelta.risposta);
    EXPECT_TRUE(esporta(righe, QStringLiteral("X")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scelta.risposta));

    // An existing file is replaced whole.
    const QString file = test::scriviFile(cartella, QStringLiteral("c.xlsx"), "vecchio");
    ASSERT_TRUE(scrivixlsx(righe, {}, file, errore)) << qPrintable(errore);
    EXPECT_FALSE(leggiZip(file, "xl/worksheets/sheet1.xml").isEmpty());
    // The listing shows both that the old file was replaced under its own name and that no working
    // file stayed beside it.
    EXPECT_EQ(fileNellaCartella(), QStringList{"c.xlsx"});
}

} // namespace
