// The payment terms editor driven through its named controls. Set TAVRIN_SCHERMATE to a folder
// to keep its screenshot.
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/report/reportenv.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "journal/ui/condpag.h"
#include "journal/ui/formscadenzario.h"
#include "schema/ui/grigliarisultato.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;

namespace {

class EditorCondizioni : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.condpag")));
        ricostruisciArrayCondpag();  // the defaults of an empty table, as at start
        f = std::make_unique<CONDPAG>();
        ASSERT_TRUE(f->apri());
    }
    template <class T = textedit_base> T *c(const char *nome)
    {
        auto *w = f->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    label_cmd *cmd(const char *nome) { return f->comando(QString::fromLatin1(nome)); }
    void modo(int n) { c<optgroup_base>("OG1")->opzione(n)->click(); }
    // The double-click on the description of a row of the list.
    void carica(int riga)
    {
        auto *g = c<GrigliaRisultato>("Grid1");
        emit g->cellDoubleClicked(riga, 1);
    }
    void scrivi(const char *nome, const QString &testo)
    {
        c(nome)->setText(testo);
    }
    QVariant leggi(const QString &sql, const QVariantList &v = {}) { return amb.leggi(sql, v); }

    AmbienteAzienda amb{2, 2012};
    RisponditoreScriptato avvisi;
    std::unique_ptr<CONDPAG> f;
};

TEST_F(EditorCondizioni, ApreConIVentunoPredefinitiEIComandiSpenti)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tabella condizioni di pagamento"));
    EXPECT_EQ(f->codultimo, 21);
    EXPECT_EQ(c<GrigliaRisultato>("Grid1")->rowCount(), 21);
    EXPECT_EQ(c<GrigliaRisultato>("Grid1")->testo(0, 1), QStringLiteral("Rimessa diretta vista fattura"));
    for (const char *nome : {"Tutto", "Apri", "Cancella"})
        EXPECT_FALSE(cmd(nome)->isEnabled()) << nome;
    EXPECT_TRUE(cmd("Cerca")->isHidden());
    EXPECT_FALSE(c<check_base>("CK1")->isEnabled());
    EXPECT_FALSE(c("T4")->isEnabled());
    EXPECT_EQ(c<optgroup_base>("OG1")->valore(), 1);
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("Eserc"))->text(), QStringLiteral("Eserc. 2012"));
    const QString cartella = tavrin::test::cartellaSchermate();
    QTemporaryDir tmp;
    EXPECT_TRUE(tavrin::test::salvaSchermata(f.get(), (cartella.isEmpty() ? tmp.path() : cartella) + QStringLiteral("/condpag.png"),
                                             {"Grid1", "OG1", "T3", "T4", "T9", "CK1"}));
}

TEST_F(EditorCondizioni, ModificaDiUnaRigaConIValoriLettiDalleCaselle)
{
    carica(6);  // code 7
    EXPECT_EQ(c("T3")->text(), QStringLiteral("7"));
    EXPECT_FALSE(c("T3")->isEnabled());
    EXPECT_TRUE(c("T4")->isEnabled());
    EXPECT_TRUE(cmd("Tutto")->isEnabled());
    EXPECT_FALSE(c<check_base>("CK1")->isEnabled());  // not the last code
    scrivi("T5", QStringLiteral("30a"));
    scrivi("T6", QStringLiteral("x60"));
    scrivi("T8", QStringLiteral("SI"));
    scrivi("T9", QStringLiteral("r"));
    cmd("Tutto")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT giorni1 FROM czelnor.condpag WHERE codice = 7")).toInt(), 30);
    EXPECT_EQ(leggi(QStringLiteral("SELECT giorni2 FROM czelnor.condpag WHERE codice = 7")).toInt(), 0);
    EXPECT_EQ(leggi(QStringLiteral("SELECT finemese FROM czelnor.condpag WHERE codice = 7")).toString(), QStringLiteral("SI"));
    EXPECT_EQ(leggi(QStringLiteral("SELECT conriba FROM czelnor.condpag WHERE codice = 7")).toString().trimmed(), QString());
    EXPECT_FALSE(c("T4")->isEnabled());
    EXPECT_EQ(c<GrigliaRisultato>("Grid1")->testo(6, 2), QStringLiteral("30"));

    // In mode "Aggiungi" a double-click on the list loads nothing.
    modo(2);
    carica(3);
    EXPECT_EQ(c("T3")->text(), QStringLiteral("22"));
}

TEST_F(EditorCondizioni, NuovoInFondoEliminazioneDellUltimo)
{
    modo(2);
    EXPECT_TRUE(cmd("Apri")->isEnabled());
    EXPECT_EQ(c("T3")->text(), QStringLiteral("22"));
    EXPECT_FALSE(c("T3")->isEnabled());
    avvisi.poi(QStringLiteral("S"), QStringLiteral("La descrizione è un dato necessario."));
    cmd("Apri")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.condpag")).toInt(), 21);
    scrivi("T4", QStringLiteral("Bonifico a 45 gg"));
    scrivi("T5", QStringLiteral("45"));
    cmd("Apri")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT descr FROM czelnor.condpag WHERE codice = 22")).toString(), QStringLiteral("Bonifico a 45 gg"));
    EXPECT_EQ(f->codultimo, 22);
    ASSERT_EQ(arraytipopagnew.size(), 23);
    EXPECT_EQ(arraytipopagnew.at(22), (QVariantList{QStringLiteral("Bonifico a 45 gg"), QStringLiteral("22")}));
    // The mode stays, the boxes are empty and disabled: a second "Nuovo" asks for the description.
    EXPECT_FALSE(c("T4")->isEnabled());
    avvisi.poi(QStringLiteral("S"), QStringLiteral("La descrizione è un dato necessario."));
    cmd("Apri")->clic();

    modo(1);
    carica(21);  // the last code
    EXPECT_TRUE(c<check_base>("CK1")->isEnabled());
    EXPECT_FALSE(cmd("Cancella")->isEnabled());
    c<check_base>("CK1")->setChecked(true);
    EXPECT_TRUE(cmd("Cancella")->isEnabled());
    cmd("Cancella")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.condpag")).toInt(), 21);
    EXPECT_EQ(arraytipopagnew.size(), 22);
    EXPECT_FALSE(cmd("Cancella")->isEnabled());
    EXPECT_FALSE(c<check_base>("CK1")->isEnabled());
}

TEST_F(EditorCondizioni, LUltimaEliminazioneLasciaLaSolaSceltaVuota)
{
    ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.condpag WHERE codice > 1")));
    f->leggicond();
    carica(0);
    c<check_base>("CK1")->setChecked(true);
    cmd("Cancella")->clic();
    EXPECT_EQ(f->codultimo, 0);
    EXPECT_EQ(arraytipopagnew, (Matrice{{QString(), QStringLiteral("00")}}));
    modo(2);
    EXPECT_EQ(c("T3")->text(), QStringLiteral("1"));
}

TEST_F(EditorCondizioni, ConNovantanoveCondizioniNuovoNonFaNulla)
{
    for (int codice = 22; codice <= 99; ++codice)
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.condpag (codice, descr) VALUES (?, 'x')"), {codice}));
    f->leggicond();
    modo(2);
    scrivi("T4", QStringLiteral("Centesima"));
    cmd("Apri")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.condpag")).toInt(), 99);
}

TEST_F(EditorCondizioni, IlDoppioClicSuAggiungiCopiaLaRigaConIlCodiceSuccessivo)
{
    c<GrigliaRisultato>("Grid1")->vai(16);  // code 17, "RIBA a 30 gg fine mese data fat."
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.condpag SET giorni1 = 30, finemese = 'SI', conriba = 'R' WHERE codice = 17")));
    f->leggicond();
    c<GrigliaRisultato>("Grid1")->vai(16);
    modo(2);
    QTest::mouseDClick(c<optgroup_base>("OG1")->opzione(2), Qt::LeftButton);
    EXPECT_EQ(c("T3")->text(), QStringLiteral("22"));
    EXPECT_EQ(c("T4")->text(), QStringLiteral("RIBA a 30 gg fine mese data fat."));
    EXPECT_EQ(c("T5")->text(), QStringLiteral("30"));
    EXPECT_EQ(c("T8")->text(), QStringLiteral("SI"));
    EXPECT_EQ(c("T9")->text(), QStringLiteral("R"));
}

TEST_F(EditorCondizioni, StampaDellElenco)
{
    creaReportenv();
    tavrin::test::SceltaScriptata scelta;
    tavrin::test::PresentatoreScriptato stampante;
    QTemporaryDir cartella;
    stampante.pdf = cartella.filePath(QStringLiteral("condpag.pdf"));
    scelta.riga = 0;  // chooser closed: nothing printed
    cmd("Stampa")->clic();
    EXPECT_EQ(stampante.prompt, 0);
    scelta.riga = 1;
    cmd("Stampa")->clic();
    ASSERT_EQ(scelta.vista.size(), 1);
    EXPECT_EQ(scelta.vista[0].value(0), QStringLiteral("Tabella condizioni di pagamento"));
    const QStringList pagine = tavrin::test::testoPdf(stampante.pdf);
    ASSERT_FALSE(pagine.isEmpty());
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Rimessa diretta vista fattura")));
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("RIBA a 60/90 gg")));  // the writer's font joins "fi"
    rilasciaReportenv();
}

TEST_F(EditorCondizioni, RegistratoEApertoDalMenu)
{
    registraFormScadenzario();
    EXPECT_TRUE(formRegistrato(QStringLiteral("CONDPAG")));
    EXPECT_TRUE(formRegistrato(QStringLiteral("GESTSCAD")));
    f.reset();
    apriForm(QStringLiteral("CONDPAG"), {}, false);
    const QList<QWidget *> aperti = formAperti(QStringLiteral("CONDPAG"));
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_FALSE(aperti.first()->isModal());
    aperti.first()->close();
    QApplication::processEvents();
}

} // namespace
