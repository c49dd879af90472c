// The fiscal print form: the VAT registers of the fixture quarter printed through it and
// compared page by page with their golden page models, the definitive print and the register
// state, the period and the kinds not yet printable; the heading dialogs.
// After a deliberate change of the layouts: TAVRIN_AGGIORNA_DATI=1 build-test/src/test_fiscal_ui
// --gtest_filter='StampeFiscali.Registro*', then read the change with git diff.
#include "fiscal/tests/controlliform.h"
#include "fiscal/tests/registriprova.h"
#include "fiscal/ui/formfiscal.h"
#include "fiscal/ui/intesreg.h"
#include "fiscal/ui/stampfis.h"
#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"
#include "frame/tests/formfinte.h"
#include "frame/tests/report_comune.h"
#include "testsupport/ui/modellostampa.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "testsupport/core/filedati.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/ui/digitazione.h"
#include "testsupport/ui/schermata.h"

#include <QComboBox>
#include <QDir>
#include <QTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The form on the fixture company, with the dialogs it opens stood in by scripted ones.
class StampeFiscali : public RegistriProva {
protected:
    void SetUp() override
    {
        RegistriProva::SetUp();
        registraFormFiscal();
        registraFinte({"INTESREG", "PAG_DA"});
        FormFinta::aperture().clear();
        FormFinta::risposte().clear();
        creaReportenv();
        ASSERT_TRUE(cartella.isValid());
        presentatore.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
    }
    void TearDown() override
    {
        chiudiFinte();
        rilasciaReportenv();
        registraFormFiscal();
    }
    std::unique_ptr<STAMPFIS> apri()
    {
        auto f = std::make_unique<STAMPFIS>();
        EXPECT_TRUE(f->Init());
        return f;
    }
    // Chooses the kind and types the period; `intesta` keeps the heading question.
    static void imposta(STAMPFIS &f, int tipo, const QString &da, const QString &a, bool definitiva = false,
                        bool intesta = false)
    {
        c<optgroup_base>(f, "tipo")->opzione(tipo)->click();
        c<optgroup_base>(f, "modo")->opzione(definitiva ? 2 : 1)->click();
        c(f, "data_da")->setText(da);
        c(f, "data_a")->setText(a);
        c<check_base>(f, "intesta")->setChecked(intesta);
    }
    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata scelta;
};

TEST_F(StampeFiscali, RegistroOnorariDelTrimestreComeNelFileDati)
{
    // A long account description wraps on the lines of its row, whole.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET descr = ? WHERE id = '401001'"),
                             {QStringLiteral("Onorari per assistenza giudiziale e stragiudiziale")}));
    auto f = apri();
    imposta(*f, 1, QStringLiteral("01-01-2012"), QStringLiteral("31-03-2012"));
    scelta.riga = 1;
    scelta.dove = 2;  // the preview
    f->stamp();
    ASSERT_EQ(presentatore.anteprime, 1);
    EXPECT_EQ(scelta.vista.value(0).value(3), QStringLiteral("REGIVA"));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("REGISTRO  DEGLI ONORARI  dal 01-01-2012 al 31-03-2012"));
    EXPECT_EQ(oreportenv->swreport, 1);
    EXPECT_EQ(oreportenv->swreport2, 0);
    EXPECT_EQ(oreportenv->campo1, QStringLiteral("201006"));
    EXPECT_DOUBLE_EQ(oreportenv->totatti, 2900);
    EXPECT_DOUBLE_EQ(oreportenv->totpassi, 480);
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/onorari_trimestre.modello"), descriviModello(presentatore.visto)));
    // A trial print stores nothing.
    EXPECT_FALSE(f->esercizio.bolloven.isValid());
}

TEST_F(StampeFiscali, RegistroAcquistiIntestatoComeNelFileDati)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET descr = ? WHERE id = '301001'"),
                             {QStringLiteral("Cancelleria, stampati e materiale di consumo ufficio")}));
    auto f = apri();
    imposta(*f, 2, QStringLiteral("01-01-2012"), QStringLiteral("31-03-2012"), false, true);
    // The heading and the first page come back as two values: a "§" in the heading stays text.
    FormFinta::risposte()[QStringLiteral("INTESREG")] = QVariantList{QStringLiteral("REGISTRO ACQUISTI § Studio Rossi"), 5};
    scelta.riga = 1;
    scelta.dove = 2;
    f->stamp();
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    EXPECT_EQ(parametriForm<ParametriIntestazioneRegistro>(FormFinta::aperture().first().argomenti).codice, 2);
    ASSERT_EQ(presentatore.anteprime, 1);
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("REGISTRO ACQUISTI § Studio Rossi"));
    EXPECT_EQ(oreportenv->pag_da, 5);
    EXPECT_EQ(oreportenv->swreport2, 1);
    EXPECT_EQ(oreportenv->campo10, QStringLiteral("Dal 01-01-2012 al 31-03-2012"));
    EXPECT_EQ(oreportenv->inte, QStringLiteral("Via Roma 1 00100 Roma P.IVA: 01234567890 CF: RSSMRA80A01H501U"));
    ASSERT_FALSE(presentatore.visto.pagine.isEmpty());
    EXPECT_EQ(presentatore.visto.pagine.first().numero, 5);
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/acquisti_trimestre.modello"), descriviModello(presentatore.visto)));
}

TEST_F(StampeFiscali, RegistroSuPdf)
{
    auto f = apri();
    imposta(*f, 1, QStringLiteral("01-01-2012"), QStringLiteral("31-03-2012"));
    scelta.riga = 1;
    scelta.dove = 1;
    f->stamp();
    ASSERT_EQ(presentatore.prompt, 1);
    const QString t = testoPdf(presentatore.pdf).join(QLatin1Char('\n'));
    for (const char *atteso : {"DEGLI ONORARI", "dal 01-01-2012 al 31-03-2012", "Rossi Mario", "1.000,00",
                               "IVA Sospesa:", "IVA Attivata:", "2.900,00", "Esente art. 10"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t);
    if (!cartellaSchermate().isEmpty())
        QFile::copy(presentatore.pdf, QDir(cartellaSchermate()).filePath(QStringLiteral("registro_onorari.pdf")));
}

TEST_F(StampeFiscali, StampaSuBollatoSpostaLoStatoELaSecondaAvverte)
{
    auto f = apri();
    imposta(*f, 1, QStringLiteral("01-01-2012"), QStringLiteral("31-03-2012"), true);
    scelta.riga = 1;
    scelta.dove = 2;
    avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_buonfinestampa")));
    f->stamp();
    EXPECT_EQ(presentatore.anteprime, 1);
    // Stored in the year's row, shown by the form, read again by the company data.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT bolloven FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(3, 31));
    EXPECT_EQ(c(*f, "bolloven")->text(), QStringLiteral("31-03-2012"));
    EXPECT_EQ(odatigen->datiesercizio.valore(0, QStringLiteral("bolloven")).toDate(), g(3, 31));
    EXPECT_FALSE(libro.leggi(QStringLiteral("SELECT bolloacq FROM czelnor.eserc WHERE id_anno = 2012")).toDate().isValid());

    // The same quarter again, with the form still open: the question, and "No" prints nothing.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Date incompatibili con bollato effettuato. Prosegui ugualmente?"));
    f->stamp();
    EXPECT_EQ(presentatore.anteprime, 1);
    // Enter on the question keeps the definitive print: its default is "No".
    ASSERT_FALSE(avvisi.visti().isEmpty());
    EXPECT_EQ(avvisi.visti().last().tipo, 1);
    EXPECT_EQ(avvisi.visti().last().predefinito, QStringLiteral("N"));

    // The next quarter, starting on the stored date's day after: no question.
    imposta(*f, 1, QStringLiteral("01-04-2012"), QStringLiteral("30-06-2012"), true);
    avvisi.poi(QStringLiteral("N"), msg(QStringLiteral("msg_buonfinestampa")));
    f->stamp();
    EXPECT_EQ(presentatore.anteprime, 2);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT bolloven FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(3, 31));
}

TEST_F(StampeFiscali, SceltaDelModelloAnnullataNonChiedeNienteENonMemorizza)
{
    auto f = apri();
    imposta(*f, 2, QStringLiteral("01-01-2012"), QStringLiteral("31-12-2012"), true);
    scelta.riga = 0;
    f->stamp();
    EXPECT_EQ(presentatore.anteprime + presentatore.prompt, 0);
    EXPECT_TRUE(avvisi.visti().isEmpty());
    EXPECT_FALSE(f->esercizio.bolloacq.isValid());
}

TEST_F(StampeFiscali, PeriodoErratoNonStampa)
{
    auto f = apri();
    for (const auto &[da, a] : {std::pair{"", ""}, {"01-04-2012", "31-03-2012"}, {"01-12-2012", "31-01-2013"}}) {
        imposta(*f, 1, QString::fromLatin1(da), QString::fromLatin1(a));
        avvisi.poi(QStringLiteral("S"), QStringLiteral("Periodo errato"));
        f->stamp();
    }
    EXPECT_EQ(scelta.chiamate, 0);
}

TEST_F(StampeFiscali, NessunaRigaNelPeriodo)
{
    auto f = apri();
    imposta(*f, 2, QStringLiteral("01-11-2012"), QStringLiteral("30-11-2012"));
    // The lines of the year before the period are read for the numbers but not printed, and
    // add nothing to the summary.
    scelta.riga = 1;
    scelta.dove = 2;
    f->stamp();
    EXPECT_EQ(presentatore.anteprime, 1);
    int righe = 0;
    for (const PaginaStampata &p : presentatore.visto.pagine)
        righe += int(p.bande.count(QStringLiteral("dettaglio")));
    EXPECT_EQ(righe, 4);  // the separator, the header and the closing rows alone
    imposta(*f, 2, QStringLiteral("01-01-2012"), QStringLiteral("05-01-2012"));
    avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_ricercasenzaesito")));
    f->stamp();
    EXPECT_EQ(presentatore.anteprime, 1);
}

// A settings row that cannot be read stops the print with the message: no layout is chosen and
// nothing is printed.
TEST_F(StampeFiscali, SenzaContiDelleImpostazioniNonStampa)
{
    auto f = apri();
    for (const int tipo : {STAMPA_VENDITE, STAMPA_LIQUIDAZIONE}) {
        imposta(*f, tipo, QStringLiteral("01-10-2012"), QStringLiteral("31-12-2012"));
        if (tipo == STAMPA_VENDITE) {
            ASSERT_TRUE(libro.esegui(QStringLiteral("DROP TABLE czelnor.datigen")));
            avvisi.poi(QStringLiteral("S"), QStringLiteral("czelnor.datigen"));
            odatigen->caricadatigen();
        }
        avvisi.poi(QStringLiteral("S"), erroreContiImpostazioni());
        f->stamp();
        EXPECT_EQ(scelta.chiamate, 0) << tipo;
        EXPECT_EQ(presentatore.anteprime, 0) << tipo;
    }
}

// Every kind of the form has its handler once the fiscal forms are registered.
TEST_F(StampeFiscali, OgniTipoHaLaSuaStampa)
{
    for (int tipo = 1; tipo <= 7; ++tipo)
        EXPECT_NE(creaStampaFiscale(tipo), nullptr) << tipo;
}

TEST_F(StampeFiscali, ElencoDelleFattureSospeseAFineAnno)
{
    auto f = apri();
    imposta(*f, 1, QStringLiteral("01-10-2012"), QStringLiteral("31-12-2012"));
    FormFinta::risposte()[QStringLiteral("PAG_DA")] = QStringLiteral("3");
    scelta.riga = 1;
    scelta.dove = 2;
    avvisi.poi(QStringLiteral("S"), QStringLiteral("ELENCO DELLE FATTURE SOSPESE"));
    f->stamp();
    ASSERT_EQ(presentatore.anteprime, 2);
    EXPECT_EQ(scelta.vista.value(0).value(3), QStringLiteral("REGSOSP"));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("Prospetto ricavi sospesi ancora da incassare "));
    EXPECT_EQ(oreportenv->pag_da, 3);
    EXPECT_EQ(oreportenv->valutacur, 2);
    // Invoices 1 to 6 of the year, none settled; the credit note and the collection are not listed.
    EXPECT_DOUBLE_EQ(oreportenv->totatti, 1220 + 550 + 312 + 200 + 1220 + 122);
    EXPECT_DOUBLE_EQ(oreportenv->totcosti, oreportenv->totatti);
    const QStringList testi = presentatore.visto.pagine.value(0).testi();
    EXPECT_TRUE(testi.contains(QStringLiteral("Neri spa")));
    EXPECT_TRUE(testi.contains(QStringLiteral("2012/3")));

    // A print ending on 30 November does not offer the list.
    imposta(*f, 1, QStringLiteral("01-11-2012"), QStringLiteral("30-11-2012"));
    f->stamp();
    EXPECT_EQ(presentatore.anteprime, 3);
}

TEST_F(StampeFiscali, AperturaESchermata)
{
    auto f = apri();
    EXPECT_EQ(c<label_base>(*f, "anno")->text(), QStringLiteral("  2012"));
    auto *tipo = c<optgroup_base>(*f, "tipo");
    EXPECT_EQ(tipo->valore(), 1);
    EXPECT_EQ(tipo->opzione(1)->text(), QStringLiteral("Registro Onorari"));
    EXPECT_FALSE(tipo->opzione(7)->isHidden());
    EXPECT_TRUE(c<check_base>(*f, "intesta")->isChecked());
    EXPECT_TRUE(c(*f, "ripartenza")->isHidden());
    tipo->opzione(3)->click();
    EXPECT_FALSE(c(*f, "ripartenza")->isHidden());
    tipo->opzione(6)->click();
    EXPECT_EQ(c(*f, "data_da")->text(), QStringLiteral("01-01-2012"));
    EXPECT_EQ(c(*f, "data_a")->text(), QStringLiteral("31-12-2012"));
    tipo->opzione(5)->click();
    EXPECT_TRUE(c(*f, "data_da")->text().isEmpty());
    tipo->opzione(1)->click();
    c<QComboBox>(*f, "trimestre")->setCurrentIndex(2);
    emit c<QComboBox>(*f, "trimestre")->activated(2);
    EXPECT_EQ(c(*f, "data_da")->text(), QStringLiteral("01-04-2012"));
    EXPECT_EQ(c(*f, "data_a")->text(), QStringLiteral("30-06-2012"));
    EXPECT_EQ(c<QComboBox>(*f, "trimestre")->currentIndex(), 2);
    EXPECT_TRUE(salvaSchermata(f.get(), schermata("stampfis.png"), {"tipo", "modo", "data_da", "data_a", "bollomastr"}));
    // The lists name only the period of the dates: a month chosen clears the quarter, a date
    // typed the month, a kind that empties the dates both.
    c<QComboBox>(*f, "mese")->setCurrentIndex(5);
    emit c<QComboBox>(*f, "mese")->activated(5);
    EXPECT_EQ(c(*f, "data_da")->text(), QStringLiteral("01-05-2012"));
    EXPECT_EQ(c<QComboBox>(*f, "trimestre")->currentIndex(), 0);
    digita(c(*f, "data_a"), QStringLiteral("15-05-2012"));
    EXPECT_EQ(c<QComboBox>(*f, "mese")->currentIndex(), 0);
    c<QComboBox>(*f, "trimestre")->setCurrentIndex(1);
    emit c<QComboBox>(*f, "trimestre")->activated(1);
    tipo->opzione(5)->click();
    EXPECT_EQ(c<QComboBox>(*f, "trimestre")->currentIndex(), 0);
}

TEST(StampeFiscaliCompetenza, SeiTipiEVendite)
{
    LibroProva libro{3, 2012};
    ASSERT_TRUE(libro.valido());
    STAMPFIS f;
    ASSERT_TRUE(f.Init());
    auto *tipo = c<optgroup_base>(f, "tipo");
    EXPECT_EQ(tipo->opzione(1)->text(), QStringLiteral("Registro Vendite"));
    EXPECT_TRUE(tipo->opzione(7)->isHidden());
    EXPECT_FALSE(tipo->opzione(7)->isEnabled());
    EXPECT_TRUE(c(f, "bollomastr")->isHidden());
}

// The heading dialog driven as the user does.
class Intestazioni : public RegistriProva {
protected:
    void SetUp() override
    {
        RegistriProva::SetUp();
        creaReportenv();
    }
    void TearDown() override { rilasciaReportenv(); }
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata scelta;
};

TEST_F(Intestazioni, ModoRegistroRestituisceIntestazioneEPagina)
{
    INTESREG d(1);
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(c(d, "intestazione")->text(), QStringLiteral("REGISTRO ONORARI - Studio Legale Rossi"));
    EXPECT_EQ(c(d, "dapagina")->text(), QStringLiteral("1"));
    EXPECT_TRUE(c(d, "anno")->isReadOnly());
    EXPECT_TRUE(c(d, "apagina")->isHidden());
    // Page 0 and a text without a number are refused.
    for (const char *pagina : {"0", "abc"}) {
        c(d, "dapagina")->setText(QString::fromLatin1(pagina));
        avvisi.poi(QStringLiteral("S"), QStringLiteral("Dati insufficienti o errati"));
        d.stampa();
    }
    EXPECT_FALSE(d.Unload().isValid());
    // Page 1 asks whether the first page is left out; "No" stays.
    c(d, "dapagina")->setText(QStringLiteral("1"));
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Hai chiesto la stampa da Pagina 1: Sei sicuro"));
    d.stampa();
    EXPECT_FALSE(d.Unload().isValid());
    c(d, "intestazione")->setText(QStringLiteral("REGISTRO § nuovo"));
    c(d, "dapagina")->setText(QStringLiteral(" 2"));
    // Enter in a box confirms: "Stampa" is the default button, never "Annulla".
    EXPECT_TRUE(c<QPushButton>(d, "Stampa")->isDefault());
    EXPECT_FALSE(c<QPushButton>(d, "Annulla")->isDefault());
    EXPECT_FALSE(c<QPushButton>(d, "Annulla")->autoDefault());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    c(d, "intestazione")->setFocus();
    QTest::keyClick(c(d, "intestazione"), Qt::Key_Return);
    EXPECT_EQ(d.Unload(), QVariant(QVariantList{QStringLiteral("REGISTRO § nuovo"), 2}));
    EXPECT_FALSE(d.isVisible());
}

TEST_F(Intestazioni, ModoMenuStampaUnFoglioPerPagina)
{
    INTESREG d(0);
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(c(d, "intestazione")->text(), QStringLiteral("REGISTRO xxxxxx - Studio Legale Rossi"));
    EXPECT_TRUE(c(d, "dapagina")->text().isEmpty());
    c(d, "anno")->setText(QStringLiteral("1997"));
    c(d, "dapagina")->setText(QStringLiteral("3"));
    c(d, "apagina")->setText(QStringLiteral("7"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Dati insufficienti o errati"));
    d.stampa();
    // The last page before the first: refused instead of an empty print.
    c(d, "anno")->setText(QStringLiteral("1998"));
    c(d, "apagina")->setText(QStringLiteral("2"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Dati insufficienti o errati"));
    d.stampa();
    EXPECT_EQ(scelta.chiamate, 0);
    c(d, "apagina")->setText(QStringLiteral("7"));
    c<check_base>(d, "vidimazione")->setChecked(true);
    scelta.riga = 1;
    scelta.dove = 2;
    d.stampa();
    EXPECT_EQ(scelta.vista.value(0).value(3), QStringLiteral("INTBOLLO"));
    ASSERT_EQ(presentatore.visto.pagine.size(), 5);
    EXPECT_EQ(presentatore.visto.pagine.first().numero, 3);
    EXPECT_TRUE(presentatore.visto.pagine.first().testi().contains(QStringLiteral("1998/3")));
    EXPECT_EQ(oreportenv->swreport, 1);
    EXPECT_EQ(oreportenv->pag_a, 7);
    EXPECT_TRUE(oreportenv->inte.startsWith(QStringLiteral("Studio Legale Rossi\rLuogo di nascita/costituzione: ")));
    const QStringList ultima = presentatore.visto.pagine.last().testi();
    EXPECT_TRUE(ultima.join(QLatin1Char(' ')).contains(QStringLiteral("vidimate"))) << qPrintable(ultima.join('|'));
    EXPECT_FALSE(presentatore.visto.pagine.first().testi().join(QLatin1Char(' ')).contains(QStringLiteral("vidimate")));
    EXPECT_TRUE(salvaSchermata(&d, schermata("intesreg.png"), {"anno", "intestazione", "dapagina", "apagina"}));
}

TEST_F(Intestazioni, SceltaDelRegistroEPaginaIniziale)
{
    CD_GIORNALE g1(true);
    ASSERT_TRUE(g1.Init());
    EXPECT_EQ(g1.Unload().toInt(), 1);
    g1.reject();
    EXPECT_EQ(g1.Unload().toInt(), 0);
    CD_GIORNALE g2(true);
    ASSERT_TRUE(g2.Init());
    c<optgroup_base>(g2, "scelta")->opzione(2)->click();
    EXPECT_EQ(g2.Unload().toInt(), 2);

    PAG_DA p;
    ASSERT_TRUE(p.Init());
    c<butt_base>(p, "OK")->click();
    EXPECT_EQ(p.Unload().toString(), QString());
    PAG_DA p2;
    ASSERT_TRUE(p2.Init());
    c(p2, "pagina")->setText(QStringLiteral("12"));
    c<butt_base>(p2, "OK")->click();
    EXPECT_EQ(p2.Unload().toString(), QStringLiteral("12"));
}

} // namespace
