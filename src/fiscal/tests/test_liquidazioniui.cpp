// The VAT settlements and the annual VAT communication printed through the fiscal print form on
// the fixture year: the quarterly settlement with its carry-over, advance and interest compared
// with its golden page model, the annual settlement on a PDF, the communication's figures
// amended in COMUNIVA (driven through its named controls) before they print, and cancelled.
// After a deliberate change of the layouts: TAVRIN_AGGIORNA_DATI=1 build-test/src/test_fiscal_ui
// --gtest_filter='StampeLiquidazioni.*', then read the change with git diff.
#include "fiscal/core/liquidazioni.h"
#include "fiscal/tests/liquidazioniprova.h"
#include "fiscal/ui/comuniva.h"
#include "fiscal/ui/formfiscal.h"
#include "fiscal/ui/stampfis.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/scrittorereport.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "testsupport/core/filedati.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/ui/digitazione.h"
#include "testsupport/ui/modellostampa.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Drives STAMPFIS and COMUNIVA through their named controls, then checks the messages raised, the
// values left in oreportenv, the pages or PDF caught by the scripted presenter and the dates
// stored in the year's row. A test usually gets its form from apri(), scripts the choice of report
// and the replies to the messages, and calls stamp() last, because stamp() consumes all of them
// before it returns. The communication also opens a modal dialog, whose answer allApertura() must
// queue before stamp(). Settings of the year changed by SQL are followed by a call to
// puntaesercizio().
template <class T = textedit_base> T *c(QWidget &f, const char *nome)
{
    auto *w = f.findChild<T *>(QString::fromLatin1(nome));
    EXPECT_TRUE(w) << nome;
    return w;
}

class StampeLiquidazioni : public LiquidazioniProva {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the UPDATE below works through libro on the row of 2012.
        LiquidazioniProva::SetUp();
        // A quarterly firm with the minimum payment and no interest rate of its own (1.50 %).
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET liquitrim = ?, minimoiva = ?, tassotrim = ? "
                                                "WHERE id_anno = ?"),
                                 {true, 25.82, 0.0, 2012}));
        // This must follow the UPDATE, since values read earlier would lack the quarterly flag and
        // the minimum the tests count on.
        odatigen->puntaesercizio(2012);
        registraFormFiscal();
        creaReportenv();
        ASSERT_TRUE(cartella.isValid());
        presentatore.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
    }
    void TearDown() override { rilasciaReportenv(); }
    // Prepares a form ready for stamp(). The dates are typed after the click on tipo, so a period
    // set by that choice cannot replace them. Without `da` the date fields are left as the form
    // has them, and `a` is ignored.
    std::unique_ptr<STAMPFIS> apri(int tipo, const QString &da = {}, const QString &a = {})
    {
        auto f = std::make_unique<STAMPFIS>();
        EXPECT_TRUE(f->Init());
        c<optgroup_base>(*f, "tipo")->opzione(tipo)->click();
        if (!da.isEmpty()) {
            c(*f, "data_da")->setText(da);
            c(*f, "data_a")->setText(a);
        }
        c<check_base>(*f, "intesta")->setChecked(false);
        return f;
    }
    QTemporaryDir cartella;
    // googletest builds a new fixture for each test, so the counts of prints and messages start
    // from zero and can be compared with absolute numbers.
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata scelta;
};

TEST_F(StampeLiquidazioni, QuartoTrimestreComeNelFileDati)
{
    auto f = apri(4, QStringLiteral("01-10-2012"), QStringLiteral("31-12-2012"));
    scelta.riga = 1;
    scelta.dove = 2;
    f->stamp();
    ASSERT_EQ(presentatore.anteprime, 1);
    EXPECT_TRUE(avvisi.visti().isEmpty());
    EXPECT_EQ(scelta.vista.value(0).value(3), QStringLiteral("LIQUIVA"));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("PROSPETTO LIQUIDAZIONE PERIODICA I.V.A.  dal 01-10-2012 al 31-12-2012"));
    EXPECT_EQ(oreportenv->note, oreportenv->titoloreport);
    EXPECT_EQ(oreportenv->swreport, 4);
    // October's 440, November's 110 and December's 176, less the 110 suspended in none of them,
    // are not summed here by hand: the print must give 770 of output VAT less 154 of input VAT, so
    // 616. Interest is 1.50 % of 616 + 20 - 300 = 336, that is 5.04. The amount due is 616 + 20 +
    // 5.04 = 641.04: the advance lowers the base of the interest but is not taken from the total.
    EXPECT_DOUBLE_EQ(oreportenv->importo1, 300);
    EXPECT_DOUBLE_EQ(oreportenv->totordine, 20);
    EXPECT_DOUBLE_EQ(oreportenv->saldopatrim, 616);
    EXPECT_DOUBLE_EQ(oreportenv->saldoecon, 5.04);
    EXPECT_DOUBLE_EQ(oreportenv->sbilancio, 641.04);
    EXPECT_DOUBLE_EQ(oreportenv->totpassi, 770);   // 660 invoiced and 110 activated
    EXPECT_DOUBLE_EQ(oreportenv->totricavi, 154);
    const QString modello = descriviModello(presentatore.visto);
    // These texts are checked apart from the golden file because a file regenerated from a wrong
    // print would agree with it.
    for (const char *atteso : {"IVA DA VERSARE:", "641,04", "IVA Sospesa:", "IVA Attivata:", "Acconto di dicembre"})
        EXPECT_TRUE(modello.contains(QString::fromUtf8(atteso))) << atteso;
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/liquidazione_trimestre.modello"), modello));
    if (!cartellaSchermate().isEmpty())
        stampaSuPdf(presentatore.visto, QDir(cartellaSchermate()).filePath(QStringLiteral("liquidazione_trimestre.pdf")));
}

TEST_F(StampeLiquidazioni, AnnualeSuPdfEPeriodoDellAnno)
{
    // No dates are given: the form itself must supply the whole year, as the two date fields show
    // after the print.
    auto f = apri(5);
    scelta.riga = 1;
    // With dove at 1 the print goes to the presenter's PDF and raises `prompt`; the tests that set
    // 2 count `anteprime` instead.
    scelta.dove = 1;
    f->stamp();
    ASSERT_EQ(presentatore.prompt, 1);
    EXPECT_EQ(c(*f, "data_da")->text(), QStringLiteral("01-01-2012"));
    EXPECT_EQ(c(*f, "data_a")->text(), QStringLiteral("31-12-2012"));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("PROSPETTO LIQUIDAZIONE ANNUALE I.V.A. -  Anno: 2012"));
    EXPECT_DOUBLE_EQ(oreportenv->totordine, 0);
    // 1,034.00 of VAT for the year plus 1.50 % interest, 15.51; no carry-over enters the sum.
    EXPECT_DOUBLE_EQ(oreportenv->sbilancio, 1049.51);
    const QString t = testoPdf(presentatore.pdf).join(QLatin1Char('\n'));
    for (const char *atteso : {"ANNUALE", "1.049,51", "15,51", "Esente art. 10", "escluso art. 15"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t);
}

TEST_F(StampeLiquidazioni, PeriodoVuotoERifiutato)
{
    // The dates stay blank, which a periodic settlement refuses. The refusal comes before the
    // choice of the report, so `scelta` is never called.
    auto f = apri(4);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Periodo errato"));
    f->stamp();
    EXPECT_EQ(avvisi.visti().size(), 1);
    EXPECT_EQ(scelta.chiamate, 0);
}

// Answers the communication dialog, when it opens, as `azione` does.
void allApertura(std::function<void(COMUNIVA &)> azione)
{
    // stamp() blocks while the dialog is open, so the answer must be queued beforehand: the zero
    // timer fires inside the dialog's own event loop, when COMUNIVA is the active modal widget. An
    // event loop run earlier would fire it with no dialog there and fail the assertion. `azione`
    // is captured by copy because the timer outlives this call.
    QTimer::singleShot(0, [azione] {
        auto *d = qobject_cast<COMUNIVA *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        azione(*d);
    });
}

TEST_F(StampeLiquidazioni, ComunicazioneCorrettaEStampata)
{
    auto f = apri(6);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Controlla la codifica IVA"));
    scelta.riga = 1;
    scelta.dove = 2;
    QStringList visti;
    allApertura([&visti](COMUNIVA &d) {
        // The texts are read before anything is typed, so the list holds the computed figures; it
        // is compared once stamp() has returned.
        for (const char *nome : {"anno", "denom", "vp6", "vp1_1", "vp9", "vp10_1", "vp1_2", "vp5", "vp7_1", "vp8_2"})
            visti << c(d, nome)->text();
        EXPECT_TRUE(c(d, "denom")->isReadOnly());
        EXPECT_FALSE(c(d, "vp5")->isReadOnly());
        // "IVA esigibile:" raised by hand: nothing else changes.
        digita(c(d, "vp5"), QStringLiteral("1800"));
        digita(c(d, "vp6"), QStringLiteral("691020"));
        c<butt_base>(d, "Stampa")->click();
    });
    f->stamp();
    // The deferred-VAT invoice collected in the year counts: 9,250.00 + 500.00 and 1,768.00 + 110.00.
    EXPECT_EQ(visti, (QStringList{"2012", "Studio Legale Rossi", "691010", "9.750,00", "50,00", "200,00", "50,00",
                                  "1.878,00", "1.034,00", "0,00"}));
    ASSERT_EQ(presentatore.anteprime, 1);
    EXPECT_EQ(scelta.vista.value(0).value(3), QStringLiteral("COMANIVA"));
    // The communication asks no heading and stores no register state.
    EXPECT_EQ(avvisi.visti().size(), 1);
    const QString modello = descriviModello(presentatore.visto);
    for (const char *atteso : {"1.800,00", "1.034,00", "691020", "9.750,00", "4.980,00", "Studio Legale Rossi", "2012"})
        EXPECT_TRUE(modello.contains(QString::fromUtf8(atteso))) << atteso;
    // The computed output VAT must be gone, replaced by the 1,800.00 typed, while the VAT owed
    // above still reads 1,034.00: the dialog recalculates nothing.
    EXPECT_FALSE(modello.contains(QStringLiteral("1.878,00")));
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/comunicazione_iva.modello"), modello));
    if (!cartellaSchermate().isEmpty())
        stampaSuPdf(presentatore.visto, QDir(cartellaSchermate()).filePath(QStringLiteral("comunicazione_iva.pdf")));
}

TEST_F(StampeLiquidazioni, ComunicazioneAnnullataNonStampa)
{
    auto f = apri(6);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Controlla la codifica IVA"));
    scelta.riga = 1;
    allApertura([](COMUNIVA &d) {
        // A figure is changed first, so the test also covers leaving the dialog with an amendment
        // pending.
        digita(c(d, "vp1_1"), QStringLiteral("1"));
        c<butt_base>(d, "Annulla")->click();
    });
    f->stamp();
    EXPECT_EQ(scelta.chiamate, 0);
    EXPECT_EQ(presentatore.anteprime + presentatore.prompt, 0);
    // "N" to the question on the coding stops before anything is read.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Controlla la codifica IVA"));
    // No answer is queued for COMUNIVA this time: if the dialog opened, nothing would close it and
    // the test would hang.
    f->stamp();
    EXPECT_EQ(scelta.chiamate, 0);
}

TEST_F(StampeLiquidazioni, SuBollatoLAnnualeMemorizzaLaComunicazioneNo)
{
    // The periodic settlement stores the period's end.
    auto f = apri(4, QStringLiteral("01-01-2012"), QStringLiteral("31-03-2012"));
    // Option 2 of `modo` is the definitive print, which asks whether it came out well and on "S"
    // stores its date. The same form serves the whole test, so the option stays on for the prints
    // that follow.
    c<optgroup_base>(*f, "modo")->opzione(2)->click();
    scelta.riga = 1;
    scelta.dove = 2;
    avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_buonfinestampa")));
    f->stamp();
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT liquipebol FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(3, 31));
    // The annual one stores 31 December, and a second definitive print asks first.
    c<optgroup_base>(*f, "tipo")->opzione(5)->click();
    avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_buonfinestampa")));
    f->stamp();
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT liquianbol FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(12, 31));
    // The open form must show the stored date too, not just the database.
    EXPECT_EQ(c(*f, "liquianbol")->text(), QStringLiteral("31-12-2012"));
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Date incompatibili con bollato effettuato. Prosegui ugualmente?"));
    f->stamp();
    // The periodic print and the first annual one; the print refused with "N" adds nothing.
    EXPECT_EQ(presentatore.anteprime, 2);
    // The communication asks whether the print came out well and stores nothing.
    c<optgroup_base>(*f, "tipo")->opzione(6)->click();
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Controlla la codifica IVA"));
    // The replies are queued in the order of the questions: the coding before the dialog, the
    // outcome after the print.
    avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_buonfinestampa")));
    allApertura([](COMUNIVA &d) { c<butt_base>(d, "Stampa")->click(); });
    f->stamp();
    EXPECT_EQ(presentatore.anteprime, 3);
    // A column never written reads back as an invalid QDate, so this proves that none of the three
    // prints touched the dates of the other registers.
    for (const char *campo : {"bolloven", "bolloacq", "bollocron", "bollomastr"})
        EXPECT_FALSE(libro.leggi(QStringLiteral("SELECT %1 FROM czelnor.eserc WHERE id_anno = 2012").arg(QString::fromLatin1(campo)))
                         .toDate()
                         .isValid())
            << campo;
    // Both settlement dates must still be those stored before the communication was printed.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT liquianbol FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(12, 31));
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT liquipebol FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(3, 31));
}

TEST_F(StampeLiquidazioni, ComunicazioneInLireESchermata)
{
    // Here COMUNIVA is built directly on a cursor, without STAMPFIS, so the figures need not come
    // from the fixture's documents.
    DatiComunicazione d;
    d.denom = QStringLiteral("Studio Legale Rossi");
    d.codfisc = QStringLiteral("RSSMRA80A01H501U");
    d.partiva = QStringLiteral("01234567890");
    d.vp6 = QStringLiteral("691010");
    d.anno = 2012;
    d.vp1_1 = 9250;
    d.vp5 = 1768;
    d.vp7_2 = 844;
    d.vp7_1 = 924;
    {
        // A year kept in euro: two decimals.
        Risultato r = cursoreComunicazione(d);
        // The form works on the cursor through a pointer, so `r` is declared first and outlives
        // it.
        COMUNIVA form(&r);
        ASSERT_TRUE(form.Init());
        EXPECT_EQ(c(form, "vp1_1")->text(), QStringLiteral("9.250,00"));
        // The picture is taken even when no folder for screenshots is set; it then goes to the
        // temporary one and disappears with it.
        EXPECT_TRUE(salvaSchermata(&form, (cartellaSchermate().isEmpty() ? cartella.path() : cartellaSchermate()) +
                                              QStringLiteral("/comuniva.png"),
                                   {"anno", "denom", "codfisc", "partiva", "vp6", "vp1_1", "vp9", "vp10_1", "vp1_2",
                                    "vp2_1", "vp10_2", "vp15", "vp2_2", "vp5", "vp7_2", "vp7_1", "vp8_2", "Stampa",
                                    "Annulla"}));
        // Ctrl+W and the close box answer false, whatever was typed.
        digita(c(form, "vp7_1"), QStringLiteral("5"));
        EXPECT_FALSE(form.Unload().toBool());
    }
    // A year kept in lire: whole lire.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET valutaeser = 1 WHERE id_anno = 2012")));
    // The year is read again after the UPDATE and before the second form is built, so that its
    // fields take the format of the lire.
    odatigen->puntaesercizio(2012);
    d.vp1_1 = 17910000;
    Risultato r = cursoreComunicazione(d);
    COMUNIVA form(&r);
    ASSERT_TRUE(form.Init());
    EXPECT_EQ(c(form, "vp1_1")->text(), QStringLiteral("17.910.000"));
    form.show();
    form.activateWindow();
    // Qt gives keyboard focus only within an active window, and the checks below depend on the
    // typed value being taken by the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    digita(c(form, "vp9"), QStringLiteral("125000"));
    // The typed amount must reach the cursor, not just the screen, since the caller's cursor is
    // where the amended figures are read. The field then shows 125000 with its thousands separator
    // and no decimals.
    EXPECT_DOUBLE_EQ(r.numero(0, r.indiceColonna(QStringLiteral("vp9"))), 125000);
    EXPECT_EQ(c(form, "vp9")->text(), QStringLiteral("125.000"));
}

} // namespace
