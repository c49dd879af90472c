#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/tests/formfinte.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/tests/libroscheda.h"
#include "ledger/ui/formledger.h"
#include "ledger/ui/grigliacursore.h"
#include "ledger/ui/skconto.h"
#include "library/core/importi.h"
#include "library/core/partitequery.h"
#include "testsupport/ui/foglioxlsx.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"
#include "testsupport/core/filedati.h"
#include "testsupport/core/stampaqt.h"
#include "testsupport/ui/modellostampa.h"
#include "testsupport/core/testopdf.h"

#include <QDir>
#include <QLabel>
#include <QTest>

using namespace tavrin;
using tavrin::test::FormFinta;

namespace {

// The card form on the book with lire and euro years; the entry form is a stand-in reached
// through the application's opener, as the program reaches it.
class FormScheda : public test::LibroScheda {
protected:
    // The base fixture goes first because it prepares the book. The globals changed after it are
    // undone in TearDown, so that the next test does not inherit them.
    void SetUp() override
    {
        test::LibroScheda::SetUp();
        test::chiudiFinte();
        test::registraFinte({QStringLiteral("PARTITE")});
        // Installs two callbacks, one telling whether an entry form is open and one opening a
        // stored entry by number, and keeps the pair they replace for TearDown to reinstall.
        precedente_ = impostaAperturaPartite(
            {[] { return otavrin && otavrin->finestraaperta(QStringLiteral("PARTITA")); },
             [](int numreg) { otavrin->faipartita(ParametriApertura::memorizzata(numreg)); }});
        // The company folder sits one level below the temporary folder, so exports are proposed in
        // an ESPORTAZIONI folder beside it, still inside the temporary one.
        pathbase = cartella.path() + QStringLiteral("/AZIENDE1/");
        // Set to 1 so that the first test can see the opening of a card bring it back to 0.
        lnskcontopercassa = 1;
    }
    // Undoes SetUp before the base fixture closes down. The path is cleared because it points into
    // a temporary folder that is deleted together with the fixture.
    void TearDown() override
    {
        impostaAperturaPartite(precedente_);
        test::chiudiFinte();
        pathbase.clear();
        test::LibroScheda::TearDown();
    }
    // Init must succeed before the form is shown. The check is an EXPECT because a fatal assertion
    // cannot be used in a function that returns a value. The caller owns the form, which closes
    // when the pointer goes out of scope.
    std::unique_ptr<SKCONTO> apri(const ParametriSchedaConto &p)
    {
        auto f = std::make_unique<SKCONTO>(p);
        EXPECT_TRUE(f->Init());
        f->show();
        return f;
    }
    std::unique_ptr<SKCONTO> cassa() { return apri({.conto = QStringLiteral("101001"), .titolo = QStringLiteral("Cassa"), .valuta = 2}); }
    // Finds a child by object name and by class, so T has to match the widget's real type: a right
    // name with a wrong T finds nothing. The name is added to the failure message.
    template <class T = textedit_base> static T *c(QWidget &f, const char *nome)
    {
        auto *w = f.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    static QString figura(SKCONTO &f, const char *nome) { return c(f, nome)->text(); }

    QTemporaryDir cartella;
    // Each queued pair is the reply to give and the text expected in the message; the reply is
    // empty for plain notices and "S" or "N" for questions.
    test::RisponditoreScriptato avvisi;
    AperturaPartite precedente_;
};

TEST_F(FormScheda, AperturaDalloElencoDeiConti)
{
    auto f = cassa();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Mastrino del Conto:  101001 Cassa"));
    EXPECT_EQ(lnskcontopercassa, 0);
    EXPECT_EQ(c<optgroup_base>(*f, "base")->valore(), 1);  // opened from the accrual column
    EXPECT_EQ(c(*f, "data_da")->text(), QStringLiteral("01-01-2002"));
    EXPECT_EQ(c(*f, "data_a")->text(), QStringLiteral("31-12-2002"));
    EXPECT_EQ(c<QLabel>(*f, "conteggio")->text(), QStringLiteral("N° :           4"));
    // Debit 122.00 less credit 130.00 leaves -8.00, which the card shows without a sign and with
    // the side as a letter: "8,00 A". The running balance of the last row has to agree with it.
    EXPECT_EQ(figura(*f, "totdare"), QStringLiteral("122,00"));
    EXPECT_EQ(figura(*f, "totavere"), QStringLiteral("130,00"));
    EXPECT_EQ(figura(*f, "saldo"), QStringLiteral("8,00 A"));
    EXPECT_EQ(figura(*f, "dareparz"), QString());  // nothing carried forward: blank
    // The choice of monthly print stays disabled until the "mensile" box is ticked.
    EXPECT_FALSE(c<optgroup_base>(*f, "tipomensile")->isEnabled());
    GrigliaCursore *g = f->griglia();
    ASSERT_EQ(g->modello()->rowCount(), 4);
    EXPECT_EQ(g->testo(0, 0), QStringLiteral("10-02-02"));
    EXPECT_EQ(g->testo(0, 1), QStringLiteral("PV"));
    EXPECT_EQ(g->testo(0, 5), QStringLiteral("122,00"));
    EXPECT_EQ(g->testo(0, 6), QString());
    EXPECT_EQ(g->testo(0, 7), QStringLiteral("122,00 D"));
    EXPECT_EQ(g->testo(3, 7), QStringLiteral("8,00 A"));
    // A period from March: January and February carried forward.
    c(*f, "data_da")->setText(QStringLiteral("01-03-2002"));
    // The line of 10 February leaves the grid and becomes the carry-forward of 122.00 D. The three
    // lines left make 130.00 A for the period, and the two together still give the 8.00 A of the
    // whole year.
    c<butt_base>(*f, "RICERCA")->click();
    EXPECT_EQ(g->modello()->rowCount(), 3);
    EXPECT_EQ(figura(*f, "dareparz"), QStringLiteral("122,00"));
    EXPECT_EQ(figura(*f, "saldoparz"), QStringLiteral("122,00 D"));
    EXPECT_EQ(figura(*f, "saldoperiodo"), QStringLiteral("130,00 A"));
    // A search that finds nothing keeps what the card showed.
    c<combo_base>(*f, "criterio")->setCurrentIndex(CRITERIO_FORNITORE - 1);
    // No line belongs to supplier 99. The counter does go to 0, but the rows and the figures stay
    // those of the previous search. The combo's index starts from 0 and the criteria from 1, hence
    // the -1 above.
    c(*f, "specifica")->setText(QStringLiteral("99"));
    c<butt_base>(*f, "RICERCA")->click();
    EXPECT_EQ(c<QLabel>(*f, "conteggio")->text(), QStringLiteral("N° :           0"));
    EXPECT_EQ(g->modello()->rowCount(), 3);
    EXPECT_EQ(figura(*f, "dareparz"), QStringLiteral("122,00"));
    EXPECT_TRUE(tavrin::test::salvaSchermata(
        f.get(), (test::cartellaSchermate().isEmpty() ? QDir::tempPath() : test::cartellaSchermate()) +
                     QStringLiteral("/skconto.png")));
}

// A euro card holding a lire line shows it converted (1,220 lire / 1,936.27 = 0.63); without the
// lira's rate the search shows the conversion's message and the card keeps what it showed.
TEST_F(FormScheda, LeRigheInLireConvertiteNellaValutaDellaScheda)
{
    // Registers two balanced entries of the same amount, the euro one on 7 March and the lire one
    // on 8 March, so the converted line is the second row of the grid.
    for (const int valuta : {VALUTA_EURO, VALUTA_LIRA}) {
        auto t = libro.testata(valuta == VALUTA_EURO ? 7 : 8, QDate(2002, 3, valuta == VALUTA_EURO ? 7 : 8));
        t.valuta = t.valutaorig = valuta;
        registra(t, {test::LibroProva::riga(QStringLiteral("105001"), QStringLiteral("D"), 1220),
                     test::LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1220)});
    }
    auto f = apri({.conto = QStringLiteral("105001"), .titolo = QStringLiteral("Cassa valuta estera"), .valuta = 2});
    GrigliaCursore *g = f->griglia();
    ASSERT_EQ(g->modello()->rowCount(), 2);
    EXPECT_EQ(g->testo(0, 5), QStringLiteral("1.220,00"));
    EXPECT_EQ(g->testo(1, 5), QStringLiteral("0,63"));
    // The running balance adds the converted amount: 1,220.00 + 0.63 = 1,220.63.
    EXPECT_EQ(g->testo(1, 7), QStringLiteral("1.220,63 D"));
    EXPECT_EQ(figura(*f, "totdare"), QStringLiteral("1.220,63"));
    EXPECT_EQ(figura(*f, "saldo"), QStringLiteral("1.220,63 D"));
    EXPECT_TRUE(tavrin::test::salvaSchermata(
        f.get(), (test::cartellaSchermate().isEmpty() ? QDir::tempPath() : test::cartellaSchermate()) +
                     QStringLiteral("/skconto_valute.png")));
    // The currency table is global, so it is copied here and put back at the end of the test. The
    // checks in between are not fatal, so a failing one cannot skip the restoring.
    const Matrice valute = arrayvaluta;
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    avvisi.poi(QString(), QStringLiteral("La valuta 1 non risulta nella tabella delle valute: scheda non calcolata."));
    c<butt_base>(*f, "RICERCA")->click();
    // Nothing left in the queue proves that the message did appear.
    EXPECT_EQ(avvisi.rimasti(), 0);
    EXPECT_EQ(g->modello()->rowCount(), 2);
    EXPECT_EQ(figura(*f, "saldo"), QStringLiteral("1.220,63 D"));
    arrayvaluta = valute;
}

TEST_F(FormScheda, LaPartitaSiApreConIlSuoNumero)
{
    auto f = cassa();
    // Rows count from 0, so this is the second line of the card, which belongs to entry 4. Moving
    // to -1 further down leaves no row selected, and the count of openings must then stay at 1.
    f->griglia()->vai(1);
    c<butt_base>(*f, "Apri")->click();
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    EXPECT_TRUE(parametriPartita(FormFinta::aperture()[0]) == ParametriApertura::memorizzata(4));
    f->griglia()->vai(-1);
    avvisi.poi(QString(), QStringLiteral("Non risulta selezionata alcuna partita."));
    c<butt_base>(*f, "Apri")->click();
    EXPECT_EQ(FormFinta::aperture().size(), 1);
}

TEST_F(FormScheda, PiuEMenoSoloFuoriDaiCampi)
{
    auto f = cassa();
    // In a date box the sign is text.
    c(*f, "data_da")->setFocus();
    // The cursor goes to the end first, so the minus is typed after the date. The form must stay
    // open and no request to scroll may be left behind.
    QTest::keyClick(c(*f, "data_da"), Qt::Key_End);
    QTest::keyClick(c(*f, "data_da"), Qt::Key_Minus);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(odatigen->skcontoprecsuc, QString());
    f->griglia()->setFocus();
    QTest::keyClick(f->griglia(), Qt::Key_Plus);
    EXPECT_FALSE(f->isVisible());
    // The card closes and leaves the sign in this global as the request for the neighbouring
    // account. It is cleared next because the second half of the test expects it empty.
    EXPECT_EQ(odatigen->skcontoprecsuc, QStringLiteral("+"));
    odatigen->skcontoprecsuc.clear();
    // A party's card does not scroll to other accounts.
    auto g = apri({.conto = QStringLiteral("102001"),
                   .titolo = QStringLiteral("Clienti - C. 7: Rossi"),
                   .valuta = 2,
                   .soggetto = SoggettoSchedaConto{.codice = 7, .natura = 1, .famiglia = 0, .riporto = 0.0, .anni = 1}});
    EXPECT_FALSE(c<butt_base>(*g, "successivo")->isEnabled());
    g->griglia()->setFocus();
    QTest::keyClick(g->griglia(), Qt::Key_Plus);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(odatigen->skcontoprecsuc, QString());
    // The party given at opening also fills in the search: the customer criterion with code 7.
    EXPECT_EQ(c<combo_base>(*g, "criterio")->currentIndex(), CRITERIO_CLIENTE - 1);
    EXPECT_EQ(c(*g, "specifica")->text(), QStringLiteral("7"));
}

TEST_F(FormScheda, IlRegistroApreLaSchedaConLaValutaDelRiporto)
{
    registraFormLedger();
    otavrin->apriskconto(
        {.conto = QStringLiteral("102001"),
         .titolo = QStringLiteral("Clienti - C. 7: Rossi"),
         .valuta = 2,
         .soggetto = SoggettoSchedaConto{.codice = 7, .natura = 1, .riporto = -24203.0, .anni = 1, .valutariporto = 1}});
    auto aperte = formAperti(QStringLiteral("SKCONTO"));
    ASSERT_EQ(aperte.size(), 1);
    auto *f = static_cast<SKCONTO *>(aperte.first());
    // 24,203 lire / 1,936.27 = 12.4998, rounded to 12.50. The carry-forward is negative, so it
    // goes to the credit side.
    EXPECT_DOUBLE_EQ(f->scheda().figure.avereparz, 12.5);  // lire brought to euro
    EXPECT_EQ(figura(*f, "saldoparz"), QStringLiteral("12,50 A"));
    f->chiudisubito();
    // This form was opened by the application and no pointer here owns it. Deferred deletions wait
    // for an event loop, which the test does not run, so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Prints and exports.
class StampeScheda : public FormScheda {
protected:
    void SetUp() override
    {
        FormScheda::SetUp();
        creaReportenv();
        stampante.pdf = cartella.filePath(QStringLiteral("scheda.pdf"));
        // Takes a layout from the chooser; 0 stands for closing it without choosing.
        scelta.riga = 1;
    }
    void TearDown() override
    {
        rilasciaReportenv();
        FormScheda::TearDown();
    }
    // Reads the PDF again at each call, so it gives the text of the latest print, with the pages
    // joined by line breaks.
    QString testo() const
    {
        const QStringList p = test::testoPdf(stampante.pdf);
        return p.join(QStringLiteral("\n"));
    }
    test::SceltaScriptata scelta;
    test::PresentatoreScriptato stampante;
    test::SceltaFileScriptata file;
};

TEST_F(StampeScheda, StampaNormale)
{
    auto f = cassa();
    // "S" leads to layout CONTOSK, without counterparts; "N" leads to CONTOSK3, which prints them.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Vuoi la stampa normale del conto senza le contropartite"));
    c<butt_base>(*f, "Stampa")->click();
    EXPECT_EQ(scelta.vista.value(0).value(3), QStringLiteral("CONTOSK"));
    EXPECT_EQ(oreportenv->swreport, 1);
    // In the report environment the balance is signed, debit less credit: 122 - 130 = -8. The
    // printed text shows it as "8,00 A".
    EXPECT_DOUBLE_EQ(oreportenv->importo1, -8);
    EXPECT_DOUBLE_EQ(oreportenv->totatti, 122);
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("Mastrino del Conto: 101001 Cassa"))) << qPrintable(t);  // blanks folded by the reader
    EXPECT_TRUE(t.contains(QStringLiteral("10-02-2002")));
    EXPECT_TRUE(t.contains(QStringLiteral("8,00 A")));
    EXPECT_FALSE(t.contains(QStringLiteral("301001")));
}

// The card and its monthly print by party as laid out, in the preview, against their golden
// page models: the period under the title, no empty carry-forward line, whole party names.
TEST_F(StampeScheda, ModelliDellaSchedaComeNeiFileDati)
{
    // The footer prints the company's name, so it must be fixed for the page to match the stored
    // model.
    odatigen->denom = QStringLiteral("Studio Legale Prova");
    auto f = cassa();
    // Sends the print to the preview, where the laid-out pages can be read from the presenter
    // instead of from a PDF.
    scelta.dove = 2;
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Vuoi la stampa normale del conto senza le contropartite"));
    c<butt_base>(*f, "Stampa")->click();
    ASSERT_EQ(stampante.anteprime, 1);
    QString modello = test::descriviModello(stampante.visto);
    EXPECT_TRUE(modello.contains(QStringLiteral("Periodo dal "))) << qPrintable(modello);
    EXPECT_TRUE(modello.contains(QStringLiteral("Tavrin - Studio Legale Prova - Stampato")));
    if (oreportenv->totcosti == 0 && oreportenv->totricavi == 0 && oreportenv->totordine == 0) {
        EXPECT_FALSE(modello.contains(QStringLiteral("Riporti:")));
    }
    EXPECT_TRUE(test::comeNelFile(test::cartellaDati() + QStringLiteral("/contosk.modello"), modello));
    if (!test::cartellaSchermate().isEmpty())
        stampaSuPdf(stampante.visto, QDir(test::cartellaSchermate()).filePath(QStringLiteral("contosk.pdf")));

    c<check_base>(*f, "mensile")->setChecked(true);
    c<optgroup_base>(*f, "tipomensile")->opzione(2)->click();
    avvisi.poi(QString(), QStringLiteral("La stampa nominativa viene prodotta solo"));
    c<butt_base>(*f, "Stampa")->click();
    // The presenter's count runs across the whole test: this is the second preview, after that of
    // the card.
    ASSERT_EQ(stampante.anteprime, 2);
    modello = test::descriviModello(stampante.visto);
    EXPECT_TRUE(modello.contains(QStringLiteral("\"Set\""))) << qPrintable(modello);
    EXPECT_TRUE(test::comeNelFile(test::cartellaDati() + QStringLiteral("/permesi.modello"), modello));
    if (!test::cartellaSchermate().isEmpty())
        stampaSuPdf(stampante.visto, QDir(test::cartellaSchermate()).filePath(QStringLiteral("permesi.pdf")));
}

TEST_F(StampeScheda, StampaConLeContropartite)
{
    auto f = cassa();
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Vuoi la stampa normale"));
    c<butt_base>(*f, "Stampa")->click();
    ASSERT_EQ(scelta.vista.size(), 1);
    EXPECT_EQ(scelta.vista[0].value(3), QStringLiteral("CONTOSK3"));
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("301001"))) << qPrintable(t);  // the counterpart of entry 4
    EXPECT_TRUE(t.contains(QStringLiteral("Partita 4")));
    // The chooser closed: nothing printed.
    QFile::remove(stampante.pdf);
    scelta.riga = 0;
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Vuoi la stampa normale"));
    c<butt_base>(*f, "Stampa")->click();
    EXPECT_FALSE(QFile::exists(stampante.pdf));
}

TEST_F(StampeScheda, StampaMensileDelContoEPerNominativo)
{
    auto f = cassa();
    c<check_base>(*f, "mensile")->setChecked(true);
    EXPECT_TRUE(c<optgroup_base>(*f, "tipomensile")->isEnabled());
    c<butt_base>(*f, "Stampa")->click();
    EXPECT_EQ(scelta.vista.value(0).value(3), QStringLiteral("PERMESI"));
    EXPECT_EQ(oreportenv->swreport2, 1);
    // The monthly print unticks its own box when done, so every further monthly print in this test
    // has to tick it again.
    EXPECT_FALSE(c<check_base>(*f, "mensile")->isChecked());
    EXPECT_FALSE(c<optgroup_base>(*f, "tipomensile")->isEnabled());
    EXPECT_TRUE(testo().contains(QStringLiteral("122,00")));
    // Per party: the cash account's lines name customer 7 and supplier 3.
    c<check_base>(*f, "mensile")->setChecked(true);
    c<optgroup_base>(*f, "tipomensile")->opzione(2)->click();
    avvisi.poi(QString(), QStringLiteral("La stampa nominativa viene prodotta solo"));
    c<butt_base>(*f, "Stampa")->click();
    EXPECT_EQ(oreportenv->swreport2, 2);
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("Bianchi Studio"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Cartoleria")));
    // A card whose lines name no party.
    c<combo_base>(*f, "criterio")->setCurrentIndex(CRITERIO_CODICE_SPECIALE - 1);
    // No RICERCA click follows, yet the print goes by the new criterion: it first gives the usual
    // notice, then stops because no line names a party. The two messages are queued in that order.
    c(*f, "specifica")->setText(QStringLiteral("XY"));
    c<check_base>(*f, "mensile")->setChecked(true);
    c<optgroup_base>(*f, "tipomensile")->opzione(2)->click();
    avvisi.poi(QString(), QStringLiteral("La stampa nominativa"))
        .poi(QString(), QStringLiteral("Il conto è privo di partite con riferimento anagrafico: Stampa interrotta!"));
    c<butt_base>(*f, "Stampa")->click();
}

TEST_F(StampeScheda, Esportazioni)
{
    auto f = cassa();
    c(*f, "data_da")->setText(QStringLiteral("01-03-2002"));
    c<butt_base>(*f, "RICERCA")->click();
    file.risposta = cartella.filePath(QStringLiteral("scheda.xlsx"));
    c<butt_base>(*f, "Esporta")->click();
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/Scheda del conto ")));
    auto celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(celle.value("A1").valore, QStringLiteral("codcliforn"));
    EXPECT_EQ(celle.value("T1").valore, QStringLiteral("saldo"));
    EXPECT_TRUE(celle.contains("A4"));  // the three lines from "Dal:" on
    EXPECT_FALSE(celle.contains("A5"));
    // The running balance starts from the carry-forward although the February line is not
    // exported: 122 - 130 = -8 on the last row.
    EXPECT_EQ(celle.value("T4").valore, QStringLiteral("-8"));
    // The monthly row of the account: the fourteen columns.
    c<check_base>(*f, "mensile")->setChecked(true);
    file.risposta = cartella.filePath(QStringLiteral("mesi.xlsx"));
    c<butt_base>(*f, "Esporta")->click();
    celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(celle.value("A1").valore, QStringLiteral("denom"));
    EXPECT_EQ(celle.value("N1").valore, QStringLiteral("anno"));
    EXPECT_EQ(celle.value("A2").valore, QStringLiteral("--"));
    // With the name in A and the year's total in N, the twelve months fill B to M, so D is March.
    // The period still starts on 1 March, so the total is -130, without February's 122.
    EXPECT_EQ(celle.value("D2").valore, QStringLiteral("-50"));
    EXPECT_EQ(celle.value("N2").valore, QStringLiteral("-130"));
    // The dialog cancelled: nothing written.
    file.risposta.clear();
    c<butt_base>(*f, "Esporta")->click();
    // The earlier exports were saved in the temporary folder itself, so the proposed folder must
    // hold no file at all.
    EXPECT_EQ(QDir(cartella.path() + QStringLiteral("/ESPORTAZIONI")).entryList(QDir::Files).size(), 0);
}

} // namespace
