// The customer and supplier statements and the reconciliation prints as the user drives them:
// the service print form's kinds 4 and 5 through their controls (mode, type filter, area filter,
// single party), printed to PDF, previewed and exported; the reconciliation form's period, kinds,
// print, preview and export.
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/tests/formfinte.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "prints/core/filtroarea.h"
#include "prints/tests/librosituazioni.h"
#include "prints/ui/formprints.h"
#include "prints/ui/stampsrv.h"
#include "prints/ui/stamquad.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/ui/foglioxlsx.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Finds a child widget by object name and class; without an explicit class it looks for a text
// edit, as in c(f, "data_da"). The name has to exist in the form under that class: the check
// reports a missing one but lets the test go on, and the callers use the pointer at once.
template <class T = textedit_base> T *c(QWidget &f, const char *nome)
{
    auto *w = f.findChild<T *>(QString::fromLatin1(nome));
    EXPECT_TRUE(w) << nome;
    return w;
}
// The click runs the button's handler before returning, so whatever the print or export will ask
// (notices, layout, file name) must be scripted before this call, and its results can be checked
// right after it.
void clic(QWidget &f, const char *nome) { c<butt_base>(f, nome)->click(); }
QRadioButton *opzione(QWidget &f, const char *gruppo, int n) { return c<optgroup_base>(f, gruppo)->opzione(n); }
// Falls back to the system's temporary folder when no screenshot folder is set, so the tests can
// write their pictures either way.
QString schermata(const char *nome)
{
    return (cartellaSchermate().isEmpty() ? QDir::tempPath() : cartellaSchermate()) + QLatin1Char('/') +
           QString::fromLatin1(nome);
}
// Leaves the printed PDF beside the screenshots, with a picture of its first page.
void conserva(const QString &stampato, const char *nome)
{
    const QString pdf = schermata(nome);
    // QFile::copy does not overwrite, so a PDF left by an earlier run has to go first or the old
    // one would stay.
    QFile::remove(pdf);
    QFile::copy(stampato, pdf);
    // Page 1 alone at 70 dpi. Dropping the four characters of ".pdf" gives the prefix to which
    // pdftoppm adds the page number and extension. The exit code is not looked at: a machine
    // without the tool still passes.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), pdf, pdf.chopped(4)});
}
// The layout chooser answering with the layout whose file name holds `file`.
bool layout(const QStringList &l, const char *file) { return QFileInfo(l.value(1)).fileName().contains(QLatin1String(file)); }
// The header row of the first sheet of a spreadsheet.
QStringList intestazioni(const QString &file, int colonne)
{
    const auto celle = test::celle(test::leggiZip(file, "xl/worksheets/sheet1.xml"));
    QStringList t;
    for (int i = 0; i < colonne; ++i) {
        // Column letters from a zero-based index: 0 is A, 25 is Z, 26 gives 26 / 26 - 1 = 0 and 26
        // % 26 = 0, so AA. The last of 37 columns, index 36, is AK. Two letters are enough up to
        // index 701.
        const QString col = i < 26 ? QString(QChar(u'A' + i)) : QString(QChar(u'A' + i / 26 - 1)) + QChar(u'A' + i % 26);
        // A missing header cell adds an empty string, so the list keeps its length and the later
        // names keep their positions.
        t << celle.value(col + QStringLiteral("1")).valore;
    }
    return t;
}

class FormSituazioni : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the rest of the setup and the test body, but TearDown still
        // runs.
        ASSERT_TRUE(libro.valido());
        registraFormPrints();
        libroSituazioni(libro, riga);
        // A global, pointed inside the temporary folder and cleared in TearDown so that later
        // tests do not inherit a folder that is gone.
        pathbase = cartella.path() + QStringLiteral("/AZIENDE1/");
        creaReportenv();
        stampante.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
    }
    void TearDown() override
    {
        chiudiFinte();
        rilasciaReportenv();
        pathbase.clear();
    }
    // Puts a fake in place of the form of that name and sets the answer it will give. It must be
    // called before the click that opens the form. The factory captures the name by value because
    // it runs after this function has returned.
    static void finta(const char *nome, const QVariant &risposta)
    {
        const QString n = QString::fromLatin1(nome);
        registraForm(n, [n](const QVariantList &a) { return new FormFinta(n, a, true); });
        FormFinta::risposte()[n] = risposta;
    }
    // Reads the last print and deletes its file, so that a later check for the PDF speaks of the
    // next print alone. A copy wanted by conserva has to be taken before this call.
    QString stampato()
    {
        const QString t = testoPdf(stampante.pdf).join(QStringLiteral("\n"));
        QFile::remove(stampante.pdf);
        return t;
    }
    // Scripts the notice about the one entry the statement leaves out. It answers a single notice,
    // so it is called again before each print or export expected to show it.
    void ignorati() { avvisi.poi(QString(), QStringLiteral("Vengono ignorate le contabili con codice anagrafico 99999. Trovate n. 1")); }

    LibroProva libro{2, 2012};
    int riga = 1;
    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    // Answers by file name rather than by position, so adding layouts to the list does not change
    // which one is printed.
    SceltaLayoutProva scelta{[](const QStringList &l) { return layout(l, "skclifo_situazioni"); }};
    PresentatoreScriptato stampante;
    SceltaFileScriptata file;
};

TEST_F(FormSituazioni, ClientiStampatiEdEsportati)
{
    STAMPSRV f;
    ASSERT_TRUE(f.Init());
    f.show();
    opzione(f, "tipo", STAMPSRV::CLIENTI)->click();
    EXPECT_TRUE(opzione(f, "modo", 1)->isChecked());
    opzione(f, "modo", 2)->click();
    EXPECT_TRUE(salvaSchermata(&f, schermata("stampsrv_situazioni.png")));
    ignorati();
    clic(f, "Stampa");
    // Nothing left in the script means the expected notice really came up during the print.
    EXPECT_EQ(avvisi.rimasti(), 0);
    const reportenv &env = *oreportenv;
    EXPECT_EQ(env.titoloreport, QStringLiteral("Clienti - Situazione generale - 01-01-2012 / 31-12-2012"));
    EXPECT_EQ(env.swreport, 2);
    EXPECT_EQ(env.contoclifo, QStringLiteral("102001"));
    EXPECT_EQ(env.valutacur, 2);
    // The sums of the three customers. Opening: Alfa 1,100 + Beta 100 + Gamma 500 = 1,700. Debits:
    // 1,220 + 200 = 1,420. Credits: 1,500 + 300 = 1,800. Balance: 1,700 + 1,420 - 1,800 = 1,320.
    EXPECT_DOUBLE_EQ(env.totricavi, 1700);
    EXPECT_DOUBLE_EQ(env.importo1, 1420);
    EXPECT_DOUBLE_EQ(env.importo2, 1800);
    EXPECT_DOUBLE_EQ(env.importo3, 1320);
    EXPECT_EQ(env.swreport2, 3);
    // Has to come before stampato(), which deletes the PDF.
    conserva(stampante.pdf, "skclifo_situazioni.pdf");
    QString t = stampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Clienti - Situazione generale - 01-01-2012 / 31-12-2012"))) << qPrintable(t);
    for (const char *atteso : {"1 Alfa S.r.l.", "(riporto 1.100,00 D)", "820,00 D", "Totale Beta Mario",
                               "Totale Gamma S.p.A.", "401001 A 200,00", "1.320,00 D", "Soggetti stampati: 3"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t);
    // The preview shows the same layout.
    {
        QList<QStringList> lista;
        oreportenv->cercareport(lista, QStringLiteral("skclifo*"));
        // Takes over from the fixture's chooser inside this block; after it the prints go to the
        // PDF again.
        SceltaScriptata anteprima;
        anteprima.dove = 2;
        for (int i = 0; i < lista.size(); ++i)
            if (layout(lista[i], "skclifo_situazioni"))
                anteprima.riga = i + 1;
        // The chooser counts rows from 1, hence the i + 1 above, while the list is indexed from 0.
        ignorati();
        clic(f, "Stampa");
        EXPECT_EQ(stampante.anteprime, 1);
        // The earlier PDF was deleted when it was read, so a file here would mean that the preview
        // had also printed.
        EXPECT_FALSE(QFile::exists(stampante.pdf));
    }
    // Open positions: Beta closes at zero and goes.
    opzione(f, "modo", 1)->click();
    ignorati();
    clic(f, "Stampa");
    t = stampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Clienti - Partite aperte"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Beta Mario")));
    // Alfa and Gamma are left, with 820.00 and 500.00 still open.
    EXPECT_TRUE(t.contains(QStringLiteral("Soggetti stampati: 2")));

    // The export: the statement's rows in a spreadsheet of the exports folder.
    file.risposta = cartella.filePath(QStringLiteral("situazioni.xlsx"));
    // The export works the statement out again, so the notice comes up once more.
    ignorati();
    clic(f, "Esporta");
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/SituazioniClienti"))) << qPrintable(file.proposto);
    const QStringList testata = intestazioni(file.risposta, 37);
    EXPECT_EQ(testata.first(), QStringLiteral("codclifo"));
    EXPECT_EQ(testata.last(), QStringLiteral("saldato"));
    const auto celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(celle.value(QStringLiteral("C2")).valore, QStringLiteral("Alfa S.r.l."));
    // The total rows on a sheet of their own: the rows' debits and credits add up to them.
    const auto totali = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet2.xml"));
    EXPECT_EQ(totali.value(QStringLiteral("A1")).valore, QStringLiteral("codclifo"));
    EXPECT_EQ(totali.value(QStringLiteral("H2")).valore, QStringLiteral("TOTALE:"));
    // Alfa's closing balance: 1,100 + 1,220 - 1,500. The cell holds the plain number, without the
    // print's separators and decimals.
    EXPECT_EQ(totali.value(QStringLiteral("Q2")).valore, QStringLiteral("820"));
    // Adds up a column from row 2, under the header, to the first row with no cell in column A,
    // and hands back the number of rows through righe. The party code in column A therefore has to
    // be filled on every row.
    const auto somma = [](const QMap<QString, test::Cella> &c, const char *colonna, int &righe) {
        double s = 0;
        for (righe = 0; c.contains(QStringLiteral("A") + QString::number(righe + 2)); ++righe)
            s += c.value(QString::fromLatin1(colonna) + QString::number(righe + 2)).valore.toDouble();
        return s;
    };
    int righe = 0, righeTotali = 0;
    EXPECT_DOUBLE_EQ(somma(celle, "O", righe), somma(totali, "O", righeTotali));
    EXPECT_DOUBLE_EQ(somma(celle, "P", righe), somma(totali, "P", righeTotali));
    // Two empty columns would also be equal, so the sums compared above must not be zero.
    EXPECT_GT(somma(celle, "O", righe), 0);
    EXPECT_EQ(righeTotali, 2);
    for (int r = 2; r < righe + 2; ++r)
        EXPECT_NE(celle.value(QStringLiteral("H") + QString::number(r)).valore, QStringLiteral("TOTALE:")) << r;
    // An entry's total once, not on each of its lines; the carried-over balance on the totals.
    double importot = 0;
    // The entries already met: the first row of an entry may carry its total, a further row of the
    // same entry must show zero, or adding up the column would count the entry once per line.
    QSet<QString> registrazioni;
    for (int r = 2; r < righe + 2; ++r) {
        const QString numreg = celle.value(QStringLiteral("F") + QString::number(r)).valore;
        const double v = celle.value(QStringLiteral("N") + QString::number(r)).valore.toDouble();
        if (registrazioni.contains(numreg)) {
            EXPECT_DOUBLE_EQ(v, 0) << r;
        }
        registrazioni << numreg;
        importot += v;
        EXPECT_DOUBLE_EQ(celle.value(QStringLiteral("AA") + QString::number(r)).valore.toDouble(), 0) << r;
    }
    // Guards the loop above, which a column of zeros would pass.
    EXPECT_GT(importot, 0);
    // One notice for each run: the general print, its preview, the open positions and the export.
    // A fifth would be a message nobody expected.
    EXPECT_EQ(avvisi.visti().size(), 4);
}

// The form's size follows what it shows: it grows for the statements' options and the accepted
// filter, shrinks back when they go, and stays within a 1366x768 screen all the while.
TEST_F(FormSituazioni, LaDimensioneSegueQuelloCheMostra)
{
    STAMPSRV f;
    ASSERT_TRUE(f.Init());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Taken once the window is exposed, since the size can still change until then; the last step
    // compares with it exactly.
    const QSize iniziale = f.size();
    EXPECT_TRUE(entraNelloSchermo(&f));
    opzione(f, "tipo", STAMPSRV::CLIENTI)->click();
    const QSize situazioni = f.size();
    EXPECT_GT(situazioni.height(), iniziale.height());
    EXPECT_TRUE(entraNelloSchermo(&f));
    FiltroArea roma;
    roma.butscelto = 3;
    roma.comune = QStringLiteral("Roma");
    finta("ANAGSETT", mappaFiltro(roma));
    clic(f, "Apri");
    EXPECT_TRUE(c<label_base>(f, "accettati")->isVisible());
    // Equal is accepted: the label may fit in the room already there, but showing it must not
    // shrink the form.
    EXPECT_GE(f.height(), situazioni.height());
    EXPECT_TRUE(entraNelloSchermo(&f));
    EXPECT_TRUE(salvaSchermata(&f, fileSchermata(QStringLiteral("stampsrv_filtro.png")),
                               {"Stampa", "Esporta", "Annulla", "accettati"}));
    // Another kind: the statements' options and the filter go, and so does their room.
    opzione(f, "tipo", STAMPSRV::BILANCIO)->click();
    EXPECT_EQ(f.size(), iniziale);
    EXPECT_TRUE(entraNelloSchermo(&f));
}

// One form goes through the filters in turn, and each has to be gone before the next is tried: the
// area filter is dropped by the print, the type by its check box, the party by a change of kind.
// One left behind would narrow the following prints and change who appears in them.
TEST_F(FormSituazioni, FiltriDelFormEValutaSenzaCambio)
{
    STAMPSRV f;
    ASSERT_TRUE(f.Init());
    f.show();
    opzione(f, "tipo", STAMPSRV::CLIENTI)->click();
    opzione(f, "modo", 2)->click();
    // The area filter: one print only.
    FiltroArea roma;
    roma.butscelto = 3;
    roma.comune = QStringLiteral("Roma");
    finta("ANAGSETT", mappaFiltro(roma));
    clic(f, "Apri");
    EXPECT_TRUE(f.filtroTenuto());
    ignorati();
    clic(f, "Stampa");
    QString t = stampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Beta Mario"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Gamma")));
    // The print has used the filter up. Otherwise the next print would still be limited to Rome,
    // and Beta alone would not prove that the type filter works.
    EXPECT_FALSE(f.filtroTenuto());
    EXPECT_FALSE(c<label_base>(f, "accettati")->isVisible());
    // The party type "Soggetti senza P.IVA".
    c<check_base>(f, "pertipo")->setChecked(true);
    auto *tipo = c<combo_base>(f, "tipoanag");
    EXPECT_TRUE(tipo->isEnabled());
    // Chosen by the code stored with the item, not by its label or position.
    tipo->setCurrentIndex(tipo->findData(QStringLiteral("X")));
    ignorati();
    clic(f, "Stampa");
    t = stampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Beta Mario"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Alfa")));
    // Alfa has a VAT number, so with this type still in force the print of Alfa alone below would
    // come out empty.
    c<check_base>(f, "pertipo")->setChecked(false);
    // One party from the picker: the customers of the registry are asked for.
    finta("CD_CLIFO", 1);
    clic(f, "cerca");
    // The area filter's form was the first fake opened, the party picker is the second.
    ASSERT_EQ(FormFinta::aperture().size(), 2);
    EXPECT_EQ(FormFinta::aperture().last().argomenti,
              (QVariantList{QVariant::fromValue(ParametriCdClifo{.natclifo = 1, .qualearch = 1})}));
    EXPECT_EQ(c<label_base>(f, "codice")->text(), QStringLiteral("1"));
    // No notice is scripted here: with a single party chosen, the entry under 99999 is not
    // reported.
    clic(f, "Stampa");
    t = stampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Alfa S.r.l."))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Gamma")));
    // A new kind forgets the party.
    opzione(f, "tipo", STAMPSRV::FORNITORI)->click();
    EXPECT_EQ(c<label_base>(f, "codice")->text(), QStringLiteral(".........."));
    // An entry in a currency without a rate stops the print with its message.
    opzione(f, "tipo", STAMPSRV::CLIENTI)->click();
    // Added last because this entry, in currency 3, makes the unfiltered customer statement fail
    // in all three modes.
    documentoSituazioni(libro, riga, 130, QDate(2012, 9, 1), SETTORE_VENDITE, CODSPESA_FATTURA, 3, 3,
                        {{"102001", "D", 40}, {"401001", "A", 40}});
    avvisi.poi(QString(), QStringLiteral("La valuta 3 non risulta nella tabella delle valute"));
    clic(f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
    // The previous PDF was deleted on reading, so its absence shows that the refusal came before
    // anything was printed.
    EXPECT_FALSE(QFile::exists(stampante.pdf));
}

// The same arrangement on the reconciliation book. It opens no fake forms and leaves the base
// folder unset, so TearDown has just the report environment to release.
class FormQuadratura : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        registraFormPrints();
        libroQuadratura(libro, riga);
        creaReportenv();
        stampante.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
    }
    void TearDown() override { rilasciaReportenv(); }

    LibroProva libro{2, 2012};
    int riga = 1;
    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    SceltaLayoutProva scelta{[](const QStringList &l) { return layout(l, "QUADRAVEN"); }};
    PresentatoreScriptato stampante;
    SceltaFileScriptata file;
};

TEST_F(FormQuadratura, PeriodoTipiStampaEdEsportazione)
{
    EXPECT_TRUE(formRegistrato(QStringLiteral("STAMQUAD")));
    STAMQUAD f;
    ASSERT_TRUE(f.Init());
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Stampe di quadratura"));
    EXPECT_EQ(c<label_base>(f, "esercizio")->text(), QStringLiteral("  2012"));
    // A year already over: the period ends on its last day, not on today's date.
    EXPECT_EQ(f.data_da(), QDate(2012, 1, 1));
    EXPECT_EQ(f.data_a(), QDate(2012, 12, 31));
    EXPECT_TRUE(c<check_base>(f, "interoanno")->isChecked());
    EXPECT_TRUE(opzione(f, "tipo", 1)->isChecked());
    EXPECT_EQ(opzione(f, "tipo", 2)->text(), QStringLiteral("Congruità incassi fatture emesse"));
    EXPECT_TRUE(salvaSchermata(&f, schermata("stamquad.png")));

    // Qt emits activated when the user picks an item, not when code sets the index, so the test
    // sends the signal itself. Index 1 is the first quarter: the start stays at 1 January and the
    // end moves to 31 March.
    emit c<combo_base>(f, "trimestre")->activated(1);
    EXPECT_EQ(f.data_a(), QDate(2012, 3, 31));
    clic(f, "Stampa");
    EXPECT_EQ(oreportenv->swreport, 1);
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("Controllo congruità fatturazione emessa -  01-01-2012 / 31-03-2012"));
    conserva(stampante.pdf, "quadraven.pdf");
    QString t = testoPdf(stampante.pdf).join(QStringLiteral("\n"));
    QFile::remove(stampante.pdf);
    // The fees of the credit note taken off in the totals: 1,000 + 500 - 100.
    for (const char *atteso :
         {"123456", "1.000,00", "264,00", "1.400,00", "Registrazioni: 4", "NC", "Stampa per data fattura."})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t);
    {
        SceltaScriptata anteprima;
        anteprima.riga = 1;
        anteprima.dove = 2;
        clic(f, "Stampa");
        EXPECT_EQ(stampante.anteprime, 1);
    }
    opzione(f, "tipo", 2)->click();
    clic(f, "Stampa");
    EXPECT_EQ(oreportenv->swreport, 2);
    t = testoPdf(stampante.pdf).join(QStringLiteral("\n"));
    EXPECT_TRUE(t.contains(QStringLiteral("Controllo congruità incassi - 01-01-2012 / 31-03-2012"))) << qPrintable(t);
    // The second collection of invoice 123456. With the first, 1,000.00, it makes 1,386.00: the
    // invoice's 1,586.00 less the 200.00 withheld.
    EXPECT_TRUE(t.contains(QStringLiteral("386,00")));

    file.risposta = cartella.filePath(QStringLiteral("quad.xlsx"));
    clic(f, "Esporta");
    EXPECT_EQ(file.titolo, QStringLiteral("Indica il path"));
    EXPECT_EQ(file.proposto, QStringLiteral("TmpQuad.xlsx"));
    // Twelve columns, fewer than the rows hold: the entry number, for one, is not exported.
    EXPECT_EQ(intestazioni(file.risposta, 12),
              (QStringList{"lnnrdoc", "datad", "lnconrit", "lnspimp", "lnnimp", "lnritirpef", "lntotiva", "lnrimbforf",
                           "settore", "codspesa", "import", "riscoss"}));
    const auto celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    // The collections are still selected, so row 2 is invoice 7 and row 3 the first collection of
    // 123456, its number whole.
    EXPECT_EQ(celle.value(QStringLiteral("A3")).valore, QStringLiteral("123456"));

    // "Anno" cleared: both dates empty, the period refused.
    c<check_base>(f, "interoanno")->click();
    EXPECT_FALSE(f.data_da().isValid());
    avvisi.poi(QString(), QStringLiteral("Periodo errato"));
    clic(f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
    // Ticking the box again fills in the whole year, which the two typed dates then replace.
    c<check_base>(f, "interoanno")->click();
    EXPECT_EQ(f.data_a(), QDate(2012, 12, 31));
    c(f, "data_da")->setText(QStringLiteral("01-05-2012"));
    c(f, "data_a")->setText(QStringLiteral("31-05-2012"));
    // May is a valid period in which the book has no entries, so the message differs from the one
    // for a wrong period.
    avvisi.poi(QString(), QStringLiteral("La ricerca non ha prodotto risultati."));
    clic(f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
}

} // namespace
