// The service prints as the user drives them: the trial balance form computing at once from the
// home screen, its totals, its print and its export; the service print form's kinds, the
// three-state "Anno", the period checks and the dispatch to the balance sheet, the ledgers and
// the cost deductibility, printed to PDF and exported; the area filter dialog and the limit
// dialog of the deductibility.
#include "fiscal/ui/formfiscal.h"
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
#include "frame/ui/textedit_base.h"
#include "ledger/ui/grigliacursore.h"
#include "prints/core/filtroarea.h"
#include "prints/ui/anagsett.h"
#include "prints/ui/bilan.h"
#include "prints/ui/formprints.h"
#include "prints/ui/stampsrv.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"
#include "testsupport/core/testopdf.h"
#include "prints/tests/libroservizio.h"
#include "testsupport/ui/foglioxlsx.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The book of libroservizio.h in a company that keeps both bases (kind 2, a cash
// kind), with a profit-and-loss account and a cost account deductible at 50%.
class FormStampe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        registraFormPrints();
        libroServizio(libro, riga_);
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET deducirpef = 50 WHERE id = '301002'")));
        pathbase = cartella.path() + QStringLiteral("/AZIENDE1/");
        creaReportenv();
        stampante.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
        scelta.riga = 1;
    }
    void TearDown() override
    {
        chiudiFinte();
        rilasciaReportenv();
        pathbase.clear();
        arraybutfondo.fill(false);
    }
    template <class F> std::unique_ptr<F> apri()
    {
        auto f = std::make_unique<F>();
        EXPECT_TRUE(f->Init());
        f->show();
        return f;
    }
    template <class T = textedit_base> static T *c(QWidget &f, const char *nome)
    {
        auto *w = f.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    static void clic(QWidget &f, const char *nome) { c<butt_base>(f, nome)->click(); }
    static QRadioButton *opzione(QWidget &f, const char *gruppo, int n) { return c<optgroup_base>(f, gruppo)->opzione(n); }
    QString testoStampato() const { return test::testoPdf(stampante.pdf).join(QStringLiteral("\n")); }
    static QString schermata(const char *nome)
    {
        return (test::cartellaSchermate().isEmpty() ? QDir::tempPath() : test::cartellaSchermate()) + QLatin1Char('/') +
               QString::fromLatin1(nome);
    }
    // Leaves the printed PDF beside the screenshots, with a picture of its first page.
    void conserva(const char *nome)
    {
        const QString pdf = schermata(nome);
        QFile::remove(pdf);
        QFile::copy(stampante.pdf, pdf);
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QStringLiteral("1"), pdf, pdf.chopped(4)});
        QFile::remove(stampante.pdf);
    }
    // Registers a stand-in for a dialog, answering `risposta`.
    static void finta(const char *nome, const QVariant &risposta)
    {
        const QString n = QString::fromLatin1(nome);
        registraForm(n, [n](const QVariantList &a) { return new FormFinta(n, a, true); });
        FormFinta::risposte()[n] = risposta;
    }

    LibroProva libro{2, 2012};
    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    SceltaScriptata scelta;
    PresentatoreScriptato stampante;
    SceltaFileScriptata file;
    int riga_ = 1;
};

TEST_F(FormStampe, RiscontroDallaHomeCalcolaSubito)
{
    arraybutfondo[11] = true;
    auto f = apri<BILAN>();
    EXPECT_FALSE(arraybutfondo[11]);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Riscontro contabile: Esercizio  2012"));
    // A cash kind: the cash basis chosen, the reclassified statement hidden.
    EXPECT_TRUE(opzione(*f, "base", 2)->isChecked());
    EXPECT_FALSE(c<check_base>(*f, "riclass")->isVisible());
    ASSERT_TRUE(f->cursore());
    EXPECT_EQ(f->percosa(), 2);
    auto *g = c<GrigliaCursore>(*f, "Grid1");
    QStringList titoli;
    for (int i = 0; i < g->modello()->columnCount(); ++i)
        titoli << g->modello()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titoli, (QStringList{" Conto", " Descrizione", "Dare", "Avere", "Saldo", "Riclass."}));
    int onorari = -1;
    for (int i = 0; i < g->modello()->rowCount(); ++i)
        if (g->testo(i, 0) == QLatin1String("401001"))
            onorari = i;
    ASSERT_GE(onorari, 0);
    EXPECT_EQ(g->testo(onorari, 3), QStringLiteral("500,00"));
    EXPECT_EQ(g->testo(onorari, 4), QStringLiteral("500,00 A"));
    EXPECT_EQ(c(*f, "totatti")->text(), QStringLiteral("3.520,00 D"));
    EXPECT_EQ(c(*f, "totricavi")->text(), QStringLiteral("500,00 A"));
    EXPECT_EQ(c(*f, "totordine")->text(), QString());
    // The unpaid invoice's fee is a suspended item, which squares the books.
    EXPECT_EQ(c<label_base>(*f, "lSospesi")->text(), QStringLiteral("Sospesi:"));
    EXPECT_EQ(c<label_base>(*f, "sospesi")->text(), QStringLiteral("1.000,00 A"));
    EXPECT_EQ(c<label_base>(*f, "lQuadra")->text(), QStringLiteral("Quadratura:"));
    EXPECT_EQ(c(*f, "sbilancio")->text(), QStringLiteral("0"));
    EXPECT_EQ(c<label_base>(*f, "lRisul")->text(), QStringLiteral("Utile:"));
    EXPECT_EQ(c(*f, "risultato")->text(), QStringLiteral("300,00"));
    EXPECT_TRUE(salvaSchermata(f.get(), schermata("bilan.png")));

    // Accrual basis of the first quarter.
    opzione(*f, "base", 1)->click();
    c(*f, "data_a")->setText(QStringLiteral("31-03-2012"));
    clic(*f, "PROCEDI");
    EXPECT_EQ(c(*f, "totricavi")->text(), QStringLiteral("500,00 A"));
    EXPECT_EQ(c(*f, "totcosti")->text(), QStringLiteral("200,00 D"));
    EXPECT_EQ(c<label_base>(*f, "sospesi")->text(), QString());
    EXPECT_EQ(c(*f, "risultato")->text(), QStringLiteral("300,00"));

    clic(*f, "Stampa");
    ASSERT_EQ(scelta.chiamate, 1);
    EXPECT_EQ(oreportenv->swreport, 1);
    EXPECT_EQ(oreportenv->importo1, -300);
    const QString t = testoStampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Riscontro contabile: Esercizio"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Per competenza - dal 01-01-2012 al 31-03-2012")));
    EXPECT_TRUE(t.contains(QStringLiteral("Utile:")));
    EXPECT_TRUE(t.contains(QStringLiteral("420,00 D")));
    conserva("bilan.pdf");
    EXPECT_TRUE(avvisi.visti().isEmpty());
    // The preview shows the same pages.
    scelta.dove = 2;
    clic(*f, "Stampa");
    EXPECT_EQ(stampante.anteprime, 1);
    EXPECT_FALSE(QFile::exists(stampante.pdf));
    scelta.dove = 1;

    file.risposta = cartella.filePath(QStringLiteral("riscompe.xlsx"));
    clic(*f, "Esporta");
    EXPECT_EQ(file.titolo, QStringLiteral("Indica il path"));
    EXPECT_EQ(file.proposto, QStringLiteral("Riscompe.xlsx"));
    const auto celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    QStringList intestazioni;
    for (const char *col : {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1"})
        intestazioni << celle.value(QString::fromLatin1(col)).valore;
    EXPECT_EQ(intestazioni, (QStringList{"id", "classe", "descr", "deducirpef", "dare", "avere", "saldo", "codbilcee"}));
}

TEST_F(FormStampe, RiscontroDalMenuAttendeProcedi)
{
    auto f = apri<BILAN>();
    EXPECT_FALSE(f->cursore());
    EXPECT_EQ(c<GrigliaCursore>(*f, "Grid1")->modello()->rowCount(), 0);
    // Nothing computed yet: neither print nor export does anything.
    EXPECT_FALSE(f->stamp());
    EXPECT_TRUE(f->esporta().isEmpty());
    EXPECT_EQ(scelta.chiamate, 0);
    // A period reaching into another year, or ending before it starts, is refused.
    for (const auto &[da, a] : {std::pair{"01-12-2011", "31-03-2012"}, std::pair{"01-04-2012", "31-03-2012"},
                                std::pair{"01-01-2012", "01-01-2013"}}) {
        c(*f, "data_da")->setText(QString::fromLatin1(da));
        c(*f, "data_a")->setText(QString::fromLatin1(a));
        avvisi.poi(QString(), QStringLiteral("Periodo errato"));
        EXPECT_FALSE(f->carbilancio()) << da << ' ' << a;
    }
    EXPECT_FALSE(f->cursore());
}

TEST_F(FormStampe, TipiAbilitazioniEAnno)
{
    auto f = apri<STAMPSRV>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Stampe di servizio"));
    EXPECT_EQ(c<label_base>(*f, "esercizio")->text(), QStringLiteral("ESERCIZIO:  2012"));
    // A cash kind: thirteen kinds, "Per Cassa" chosen.
    for (int i = 1; i <= 13; ++i)
        EXPECT_TRUE(opzione(*f, "tipo", i)->isVisible()) << i;
    EXPECT_TRUE(opzione(*f, "base", 2)->isChecked());
    EXPECT_EQ(f->interoanno(), 1);
    EXPECT_EQ(f->data_da(), QDate(2012, 1, 1));
    EXPECT_EQ(f->data_a(), QDate(2012, 12, 31));
    EXPECT_TRUE(c<check_base>(*f, "solosotto")->isChecked());
    EXPECT_FALSE(c<butt_base>(*f, "Apri")->isEnabled());
    EXPECT_FALSE(c<optgroup_base>(*f, "modo")->isVisible());
    EXPECT_EQ(c<label_base>(*f, "codice")->text(), QStringLiteral(".........."));
    EXPECT_TRUE(salvaSchermata(f.get(), schermata("stampsrv.png")));

    // The period lists and the three states of "Anno".
    c<combo_base>(*f, "trimestre")->setCurrentIndex(2);
    emit c<combo_base>(*f, "trimestre")->activated(2);
    EXPECT_EQ(f->data_da(), QDate(2012, 4, 1));
    EXPECT_EQ(f->data_a(), QDate(2012, 6, 30));
    emit c<combo_base>(*f, "mese")->activated(2);
    EXPECT_EQ(f->data_a(), QDate(2012, 2, 29));
    opzione(*f, "tipo", 2)->click();
    EXPECT_EQ(f->interoanno(), 2);
    EXPECT_EQ(f->data_da(), QDate(2012, 2, 1));
    c<check_base>(*f, "anno")->click();
    EXPECT_EQ(f->interoanno(), 0);
    EXPECT_FALSE(f->data_da().isValid());
    EXPECT_FALSE(f->data_a().isValid());
    // Empty dates lie outside the year, for every kind that is dispatched.
    for (int tipo : {1, 2, 3, 6, 7, 8, 11, 12, 13}) {
        opzione(*f, "tipo", tipo)->click();
        c<check_base>(*f, "anno")->setCheckState(Qt::Unchecked);
        c(*f, "data_da")->clear();
        c(*f, "data_a")->clear();
        avvisi.poi(QString(), QStringLiteral("Periodo errato"));
        clic(*f, "Stampa");
        EXPECT_EQ(avvisi.rimasti(), 0) << tipo;
    }
    c<check_base>(*f, "anno")->click();
    EXPECT_EQ(f->interoanno(), 1);
    EXPECT_EQ(f->data_a(), QDate(2012, 12, 31));
    // A start in the year before is refused for the balance sheet too.
    opzione(*f, "tipo", 1)->click();
    c(*f, "data_da")->setText(QStringLiteral("01-12-2011"));
    avvisi.poi(QString(), QStringLiteral("Periodo errato"));
    clic(*f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
    c(*f, "data_da")->setText(QStringLiteral("01-01-2012"));

    // The statements: the party controls; this book has no supplier's line.
    opzione(*f, "tipo", 4)->click();
    EXPECT_TRUE(c<optgroup_base>(*f, "modo")->isVisible());
    EXPECT_TRUE(c<butt_base>(*f, "cerca")->isEnabled());
    EXPECT_TRUE(c<check_base>(*f, "pertipo")->isEnabled());
    EXPECT_TRUE(c<butt_base>(*f, "Apri")->isEnabled());
    avvisi.poi(QString(), QStringLiteral("La ricerca non ha prodotto risultati."));
    clic(*f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
    // The customer and supplier list starts only from "Esporta"; the certificates offer no export.
    opzione(*f, "tipo", 10)->click();
    EXPECT_FALSE(c<butt_base>(*f, "Stampa")->isEnabled());
    EXPECT_FALSE(c<optgroup_base>(*f, "modo")->isVisible());
    opzione(*f, "tipo", 8)->click();
    EXPECT_FALSE(c<butt_base>(*f, "Esporta")->isVisible());
    EXPECT_FALSE(c<butt_base>(*f, "Apri")->isEnabled());
    EXPECT_TRUE(c<check_base>(*f, "percassa")->isEnabled());
    // This book has no withholding.
    avvisi.poi(QString(), QStringLiteral("La ricerca non ha prodotto risultati."));
    clic(*f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
}

// "Esporta" of the customer and supplier list opens its set-up first: cancelled, nothing else
// happens; answered, the list runs in the format chosen (here on a book without parties).
TEST_F(FormStampe, ElencoClientiFornitoriApreLeImpostazioni)
{
    registraFormFiscal();  // the list's set-up, as the program registers it
    auto f = apri<STAMPSRV>();
    opzione(*f, "tipo", 10)->click();
    finta("CD_SPESOM", 0);
    clic(*f, "Esporta");
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    EXPECT_EQ(FormFinta::aperture().first().nome, QStringLiteral("CD_SPESOM"));
    EXPECT_TRUE(FormFinta::aperture().first().modale);
    finta("CD_SPESOM", 302);
    avvisi.poi(QString(), QStringLiteral("Non risultano soggetti con dati rilevabili."));
    clic(*f, "Esporta");
    EXPECT_EQ(avvisi.rimasti(), 0);
    EXPECT_EQ(FormFinta::aperture().size(), 2);
}

TEST_F(FormStampe, FiltroTerritorialeUsatoDaUnaSolaStampa)
{
    auto f = apri<STAMPSRV>();
    FiltroArea filtro;
    filtro.butscelto = 3;
    filtro.comune = QStringLiteral("L'Aquila");
    finta("ANAGSETT", mappaFiltro(filtro));
    opzione(*f, "tipo", 11)->click();
    clic(*f, "Apri");
    EXPECT_TRUE(f->filtroTenuto());
    EXPECT_TRUE(c<label_base>(*f, "accettati")->isVisible());
    EXPECT_FALSE(c<butt_base>(*f, "Apri")->isEnabled());
    // A reclassified print leaves the filter held ("Archivio privo di dati.": no scheme).
    avvisi.poi(QString(), QStringLiteral("Archivio privo di dati."));
    clic(*f, "Stampa");
    EXPECT_TRUE(f->filtroTenuto());
    // Any other kind but the statements releases it.
    opzione(*f, "tipo", 6)->click();
    EXPECT_FALSE(f->filtroTenuto());
    EXPECT_FALSE(c<label_base>(*f, "accettati")->isVisible());
}

TEST_F(FormStampe, BilancioMastriniEDetraibilita)
{
    auto f = apri<STAMPSRV>();
    // The balance sheet on the accrual basis, without date and time.
    opzione(*f, "base", 1)->click();
    opzione(*f, "tipo", 1)->click();
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Vuoi che siano indicate data e ora di stampa?"));
    clic(*f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
    EXPECT_EQ(oreportenv->campo10, QString());
    EXPECT_EQ(oreportenv->totatti, 3520);
    EXPECT_EQ(oreportenv->totpassi, 2220);
    QString t = testoStampato();
    EXPECT_TRUE(t.contains(QStringLiteral("STATO PATRIMONIALE"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("CONTO ECONOMICO")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.880,00")));
    conserva("bilsinte.pdf");
    // Its export with the total rows.
    file.risposta = cartella.filePath(QStringLiteral("bilancio.xlsx"));
    clic(*f, "Esporta");
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/TmpBilancio"))) << qPrintable(file.proposto);
    // The rows with the print's amounts, without sign; the totals on their own sheet, each in
    // the column of its side.
    auto celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(celle.value(QStringLiteral("F2")).valore, QStringLiteral("2000"));
    EXPECT_FALSE(celle.contains(QStringLiteral("A7")));
    auto totali = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet2.xml"));
    EXPECT_EQ(totali.value(QStringLiteral("B2")).valore, QStringLiteral("Totale attività:"));
    EXPECT_EQ(totali.value(QStringLiteral("C2")).valore, QStringLiteral("3520"));
    EXPECT_EQ(totali.value(QStringLiteral("E2")).valore, QStringLiteral("Totale passività:"));
    EXPECT_EQ(totali.value(QStringLiteral("F2")).valore, QStringLiteral("2220"));
    EXPECT_EQ(totali.value(QStringLiteral("E4")).valore, QStringLiteral("Totale ricavi:"));
    EXPECT_FALSE(totali.contains(QStringLiteral("A6")));

    // The ledgers of the account "Cassa e banche".
    finta("CD_CONTI", QStringLiteral("101000"));
    opzione(*f, "tipo", 3)->click();
    clic(*f, "Stampa");
    EXPECT_EQ(oreportenv->swreport, 2);
    t = testoStampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Mastrini dei conti per singolo conto - 01-01-2012 / 31-12-2012 - Per competenza.")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Movimento 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.880,00 D")));
    EXPECT_FALSE(t.contains(QStringLiteral("Parcella")));
    conserva("mastrini.pdf");
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Vuoi solo i saldi di ogni mastrino?"));
    file.risposta = cartella.filePath(QStringLiteral("saldi.xlsx"));
    clic(*f, "Esporta");
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/SaldiMastrini"))) << qPrintable(file.proposto);
    celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(celle.value(QStringLiteral("B3")).valore, QStringLiteral("101002"));
    EXPECT_EQ(celle.value(QStringLiteral("F3")).valore, QStringLiteral("1880"));
    // A period without lines on the account.
    FormFinta::risposte()[QStringLiteral("CD_CONTI")] = QStringLiteral("301001");
    c(*f, "data_da")->setText(QStringLiteral("01-06-2012"));
    avvisi.poi(QString(), QStringLiteral("La ricerca non ha prodotto risultati."));
    clic(*f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
    c(*f, "data_da")->setText(QStringLiteral("01-01-2012"));

    // The cost deductibility: telephone at 50%, stationery at 0%.
    finta("CD_SPERIST", 100.0);
    opzione(*f, "tipo", 2)->click();
    clic(*f, "Stampa");
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("Detraibilità fiscale dei costi. Esercizio: 2012.  Per competenza"));
    EXPECT_EQ(oreportenv->importo1, 40);
    EXPECT_EQ(oreportenv->importo2, 160);
    t = testoStampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Telefono"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("160,00")));
    conserva("detrcost.pdf");
}

TEST_F(FormStampe, DialogoDelFiltroTerritoriale)
{
    auto d = apri<ANAGSETT>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Ricerche ulteriori"));
    EXPECT_TRUE(salvaSchermata(d.get(), schermata("anagsett.png")));
    // The empty first region is refused; a group of 5 characters too.
    avvisi.poi(QString(), QStringLiteral("Dati non significativi."));
    EXPECT_FALSE(d->comunica());
    opzione(*d, "scelta", 2)->click();
    c(*d, "gruppo")->setText(QStringLiteral("01041"));
    avvisi.poi(QString(), QStringLiteral("Dati non significativi."));
    EXPECT_FALSE(d->comunica());
    c(*d, "gruppo")->setText(QStringLiteral("010411"));
    c(*d, "nocom")->setText(QStringLiteral("100%"));
    EXPECT_TRUE(d->comunica());
    const auto f = filtroDaMappa(d->Unload().toMap());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->grupporeg, QStringLiteral("010411"));
    EXPECT_EQ(f->nocom, QStringLiteral("100%"));
    EXPECT_TRUE(f->comune.isEmpty());
}

TEST_F(FormStampe, DialogoDelLimiteSuiRicavi)
{
    auto d = apri<CD_SPERIST>();
    EXPECT_EQ(c<label_base>(*d, "esercizio")->text(), QStringLiteral("ESERCIZIO:  2012"));
    EXPECT_TRUE(salvaSchermata(d.get(), schermata("cd_sperist.png")));
    c(*d, "limite")->setText(QStringLiteral("100,5"));
    avvisi.poi(QString(), QStringLiteral("Percentuale impossibile."));
    EXPECT_FALSE(d->conferma());
    c(*d, "limite")->setText(QStringLiteral("75"));
    EXPECT_TRUE(d->conferma());
    EXPECT_EQ(d->Unload().toDouble(), 75.0);
    // The number the text begins with; none reads 0, a negative limit is an answer too.
    for (const auto &[testo, valore] : {std::pair{"62,5 %", 62.5}, std::pair{"abc", 0.0}, std::pair{"", 0.0},
                                        std::pair{"-10", -10.0}}) {
        d = apri<CD_SPERIST>();
        c(*d, "limite")->setText(QString::fromUtf8(testo));
        EXPECT_TRUE(d->conferma()) << testo;
        EXPECT_EQ(d->Unload().toDouble(), valore) << testo;
    }
    d = apri<CD_SPERIST>();
    clic(*d, "Annulla");
    EXPECT_EQ(d->Unload().toDouble(), 100.0);
}

} // namespace

namespace {

// An accrual company: twelve kinds, no cash basis, the income statement by reclassification
// code, and a closed year.
class FormStampeCompetenza : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        registraFormPrints();
        libroServizio(libro, riga_);
        for (const auto &[conto, codice] : {std::pair{"301001", "B7"}, std::pair{"401001", "A1"}})
            ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET codbilcee = ? WHERE id = ?"),
                                     {QString::fromLatin1(codice), QString::fromLatin1(conto)}));
        creaReportenv();
        stampante.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
        scelta.riga = 1;
    }
    void TearDown() override { rilasciaReportenv(); }
    template <class T> static T *c(QWidget &f, const char *nome)
    {
        auto *w = f.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }

    LibroProva libro{3, 2012};
    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    SceltaScriptata scelta;
    PresentatoreScriptato stampante;
    int riga_ = 1;
};

TEST_F(FormStampeCompetenza, DodiciTipiESoloCompetenza)
{
    STAMPSRV f;
    ASSERT_TRUE(f.Init());
    f.show();
    auto *tipo = c<optgroup_base>(f, "tipo");
    EXPECT_FALSE(tipo->opzione(STAMPSRV::ONORARIRITENUTA)->isVisible());
    EXPECT_TRUE(tipo->opzione(STAMPSRV::ACQUISTIRITENUTA)->isVisible());
    EXPECT_TRUE(c<optgroup_base>(f, "base")->opzione(1)->isChecked());
    EXPECT_FALSE(c<optgroup_base>(f, "base")->opzione(2)->isVisible());
}

TEST_F(FormStampeCompetenza, ContoEconomicoPerRiclassificazioneEAnnoChiuso)
{
    BILAN f;
    ASSERT_TRUE(f.Init());
    f.show();
    EXPECT_FALSE(c<optgroup_base>(f, "base")->opzione(2)->isEnabled());
    c<check_base>(f, "riclass")->setChecked(true);
    ASSERT_TRUE(f.carbilancio());
    EXPECT_EQ(f.percosa(), 3);
    QStringList righe;
    for (int i = 0; i < f.cursore()->righe(); ++i)
        righe << f.cursore()->testo(i, 0).trimmed();
    EXPECT_EQ(righe, (QStringList{"301001", "401001"}));
    for (const char *nascosto : {"totatti", "totpassi", "totordine", "saldopatrim", "sbilancio"})
        EXPECT_FALSE(c<textedit_base>(f, nascosto)->isVisible()) << nascosto;
    EXPECT_TRUE(c<textedit_base>(f, "totcosti")->isVisible());
    // Back to the accrual basis: the boxes are shown again.
    c<check_base>(f, "riclass")->setChecked(false);
    ASSERT_TRUE(f.carbilancio());
    EXPECT_TRUE(c<textedit_base>(f, "totatti")->isVisible());
    EXPECT_TRUE(c<textedit_base>(f, "sbilancio")->isVisible());

    // A closed year: the balances' captions hidden, the print told so.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET chiuso = 1 WHERE id_anno = 2012")));
    odatigen->puntaesercizio(2012);
    const bool prima = regchiusura;
    {
        BILAN chiuso;
        ASSERT_TRUE(chiuso.Init());
        chiuso.show();
        EXPECT_FALSE(regchiusura);
        EXPECT_FALSE(c<label_base>(chiuso, "lPatrim")->isVisible());
        EXPECT_FALSE(c<label_base>(chiuso, "lQuadra")->isVisible());
        ASSERT_TRUE(chiuso.carbilancio());
        EXPECT_EQ(c<textedit_base>(chiuso, "saldopatrim")->text(), QString());
        ASSERT_TRUE(chiuso.stamp());
        EXPECT_EQ(oreportenv->swreport2, 9);
        EXPECT_EQ(oreportenv->saldopatrim, 0);
        const QString t = testoPdf(stampante.pdf).join(QStringLiteral("\n"));
        EXPECT_TRUE(t.contains(QStringLiteral("esercizio chiuso"))) << qPrintable(t);
        EXPECT_FALSE(t.contains(QStringLiteral("Quadratura")));
    }
    // The flag is given back as it was when the form closes.
    EXPECT_EQ(regchiusura, prima);
}

} // namespace
