/*
 * Runs the home screen FONDO on a temporary company and checks what its widgets, the process-wide
 * state and the stored data hold afterwards. The fixture opens the company, points the global
 * pointers at its own members and replaces the balance rebuild with a recorder of years; the form
 * is built only after that, because it works through those globals. Tests then act on widgets
 * found by object name, while scripted answers stand in for the user at message boxes and fake
 * forms record what a link opened. Teardown runs the other way round, and a test may call it
 * itself to start again with another kind of company.
 */
#include "frame/tests/formfinte.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/servizi.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/fondo.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// A company of the given kind with the years 2010 to 2012, 2012 current.
class HomeScreen : public ::testing::Test {
protected:
    void SetUp() override { prepara(2); }
    void TearDown() override { chiudi(); }

    // The default name and the VAT number below carry outer blanks on purpose: the first test
    // expects the screen to show both trimmed.
    void prepara(int qualecont, const QString &denom = QStringLiteral("  Studio Rossi  "))
    {
        registraSchema();
        registraViste();
        azienda = std::make_unique<AziendaTemporanea>(qualecont, 2012);
        ASSERT_TRUE(azienda->valida());
        link = apriAziendaSQLite(azienda->fileAzienda());
        ASSERT_TRUE(link->aperto());
        // The company comes with 2012 already in it, so these two rows bring the year list to the
        // three entries the tests count.
        for (int anno : {2010, 2011})
            ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.eserc (id_anno) VALUES (?)"), {anno}));
        // The globals only borrow: `link`, `dati` and `applicazione` stay owned by the fixture, so
        // chiudi() has to clear the pointers before the objects go.
        odbzelnor = link.get();
        dati.denom = denom;
        dati.partiva = QStringLiteral(" 01234567890 ");
        dati.puntaesercizio(2012);
        odatigen = &dati;
        applicazione.qualecont = qualecont;
        otavrin = &applicazione;
        // Stands in for the real rebuild and reports success. It captures the fixture, so it must
        // be removed before the fixture is destroyed.
        servizi().ricostruisciSaldi = [this](int anno) {
            ricostruiti.append(anno);
            return true;
        };
        lastdatareg = QDate(2012, 6, 30);
    }
    // The order matters: the form goes first, while the globals it uses still point at live
    // objects; then the pointers are cleared, the link is released, and last the company whose
    // file the link had open. A second call finds everything empty and does no harm, so a test may
    // call it before TearDown does.
    void chiudi()
    {
        fondo.reset();
        chiudiFinte();
        servizi().ricostruisciSaldi = nullptr;
        odatigen = nullptr;
        odbzelnor = nullptr;
        otavrin = nullptr;
        link.reset();
        azienda.reset();
    }
    void apri()
    {
        fondo = std::make_unique<FONDO>();
        ASSERT_TRUE(fondo->apri());
    }
    // Reports a missing control by name. It uses EXPECT because a fatal gtest assertion cannot
    // stand in a function that returns a value.
    template <class T> T *controllo(const QString &nome) const
    {
        T *c = fondo->findChild<T *>(nome);
        EXPECT_TRUE(c) << qPrintable(nome);
        return c;
    }
    combo_base *cb1() const { return controllo<combo_base>(QStringLiteral("CB1")); }
    butt_base *c1() const { return controllo<butt_base>(QStringLiteral("C1")); }
    // Looks the link up as a plain QLabel and sends it a mouse click, so the path from the event
    // to the action is tested too.
    void clic(const QString &nome) { QTest::mouseClick(controllo<QLabel>(nome), Qt::LeftButton); }

    std::unique_ptr<AziendaTemporanea> azienda;
    std::unique_ptr<database_link> link;
    datigen dati;
    base applicazione;
    std::unique_ptr<FONDO> fondo;
    // Years handed to the rebuild service, one entry per call in call order, so a repeated rebuild
    // shows up as well.
    QList<int> ricostruiti;
};

} // namespace

// The years are listed newest first with the current one selected, so there is nothing to confirm
// and the button starts hidden. Opening rebuilds the balances exactly once, for 2012.
TEST_F(HomeScreen, MostraAziendaEdEsercizioERicostruisceISaldi)
{
    apri();
    EXPECT_EQ(controllo<label_base>(QStringLiteral("denom"))->text(), QStringLiteral("Studio Rossi"));
    EXPECT_EQ(controllo<label_base>(QStringLiteral("partiva"))->text(), QStringLiteral("01234567890"));
    EXPECT_EQ(controllo<label_base>(QStringLiteral("esercur"))->text(), QStringLiteral("  2012"));
    ASSERT_EQ(cb1()->count(), 3);
    EXPECT_EQ(cb1()->itemText(0), QStringLiteral("2012"));
    EXPECT_EQ(cb1()->itemText(2), QStringLiteral("2010"));
    EXPECT_EQ(cb1()->currentIndex(), 0);
    EXPECT_TRUE(c1()->isHidden());
    EXPECT_EQ(ricostruiti, QList<int>{2012});
    EXPECT_TRUE(fondo->windowTitle().isEmpty());
    EXPECT_FALSE(fondo->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(fondo->isModal());
}

// Index 1 is 2011, which differs from the current 2012, so the button appears; going back to index
// 0 hides and disables it again.
TEST_F(HomeScreen, IlPulsanteDiConfermaSegueLAnnoScelto)
{
    apri();
    cb1()->setCurrentIndex(1);
    EXPECT_FALSE(c1()->isHidden());
    EXPECT_TRUE(c1()->isEnabled());
    cb1()->setCurrentIndex(0);
    EXPECT_TRUE(c1()->isHidden());
    EXPECT_FALSE(c1()->isEnabled());
}

// Confirming 2011 moves the registration date from 30 June 2012, set by the fixture, to the first
// day of the chosen year, and adds a second rebuild after the one made on opening.
TEST_F(HomeScreen, CambioEsercizioAlPrimoGennaioDellAnnoScelto)
{
    apri();
    cb1()->setCurrentIndex(1);
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QString::fromUtf8("ATTENZIONE! L'esercizio è stato cambiato."));
        QTest::mouseClick(c1(), Qt::LeftButton);
    }
    EXPECT_EQ(lastdatareg, QDate(2011, 1, 1));
    EXPECT_EQ(dati.esercur, 2011);
    EXPECT_EQ(dati.esercinit, QDate(2011, 1, 1));
    EXPECT_EQ(dati.esercend, QDate(2011, 12, 31));
    EXPECT_EQ(ricostruiti, (QList<int>{2012, 2011}));
    EXPECT_EQ(controllo<label_base>(QStringLiteral("esercur"))->text(), QStringLiteral("  2011"));
    EXPECT_EQ(cb1()->currentText(), QStringLiteral("2011"));
    EXPECT_TRUE(c1()->isHidden());
    // The stored settings keep their year: the next start opens on the newest one again.
    EXPECT_EQ(leggiValore(link->connessioneSql(), QStringLiteral("SELECT esercur FROM czelnor.datigen")).toInt(), 2012);
}

// The selection follows the year and not the position: 2013 takes index 0 and pushes 2012 down to
// index 1, yet 2012 stays selected.
TEST_F(HomeScreen, UnAnnoNuovoCompareAllAttivazione)
{
    apri();
    ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.eserc (id_anno) VALUES (?)"), {2013}));
    fondo->attivazione();
    EXPECT_EQ(cb1()->itemText(0), QStringLiteral("2013"));
    EXPECT_EQ(cb1()->currentText(), QStringLiteral("2012"));
}

TEST_F(HomeScreen, SezioneImportazioneSoloPerLeContabilitaCollegate)
{
    // Tries both ends of the hidden range, 2 and 8, a value inside it, and the neighbours 1 and 9.
    // The fixture has already prepared kind 2, hence chiudi() before each prepara().
    for (int tipo : {0, 1, 2, 5, 8, 9}) {
        chiudi();
        prepara(tipo);
        apri();
        EXPECT_EQ(controllo<QWidget>(QStringLiteral("IMPORTAZIONE"))->isHidden(), tipo >= 2 && tipo <= 8) << tipo;
    }
}

TEST_F(HomeScreen, DatiDellaPartitaIvaMancanti)
{
    chiudi();
    prepara(4, QString());
    // The responder must exist before apri(), because the message comes up while the form is
    // opening. It is a warning only: the screen still opens.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Dati partita IVA,su impostazioni generali, gravemente incompleti"));
    apri();
    EXPECT_TRUE(fondo->isVisible());
}

// Each link must clear all sixteen flags and then set at most the one its form expects.
TEST_F(HomeScreen, ICollegamentiPulisconoIFlagEAprono)
{
    registraFinte({"ANAGFORN", "RICERCHE", "BILAN", "PCONTI", "ESERC", "PARTCAU", "GIROIVA", "STAMPFIS"});
    registraFinteNonModali({"GESTSCAD"});
    registraFinte({"PARTITE"}, QStringLiteral("PARTITA"));
    apri();
    struct Caso {
        const char *link;
        int flag;
        const char *form;
    };
    const Caso casi[] = {
        {"SCRITTURAZIONE:Manuale", 0, "PARTITA"},        {"SCRITTURAZIONE:Da Causale", 0, "PARTCAU"},
        {"SCRITTURAZIONE:Da Fornitori", 3, "ANAGFORN"},  {"SCRITTURAZIONE:Da Clienti", 15, "ANAGFORN"},
        {"SCRITTURAZIONE:Giroconto IVA", 0, "GIROIVA"},  {"ANAGRAFICHE:Fornitori", 13, "ANAGFORN"},
        {"ANAGRAFICHE:Clienti", 14, "ANAGFORN"},         {"ANAGRAFICHE:Conti e Mastrini", 0, "PCONTI"},
        {"RICERCHE:Fatture emesse", 8, "RICERCHE"},      {"RICERCHE:Fatture d'acquisto", 9, "RICERCHE"},
        {"RICERCHE:Generale Scritture", 10, "RICERCHE"}, {"STAMPE:Fiscali", 0, "STAMPFIS"},
        {"CONTROLLI:Scadenzario", 0, "GESTSCAD"},        {"CONTROLLI:Riscontro contabile", 12, "BILAN"},
        {"CONTROLLI:Gestione Esercizi", 0, "ESERC"},
    };
    for (const Caso &c : casi) {
        chiudiFinte();
        // Starting from all true makes a flag that was not cleared visible.
        arraybutfondo.fill(true);
        clic(QString::fromLatin1(c.link));
        ASSERT_EQ(FormFinta::aperture().size(), 1) << c.link;
        EXPECT_EQ(FormFinta::aperture()[0].nome, QString::fromLatin1(c.form)) << c.link;
        if (QLatin1String(c.form) == QLatin1String("GESTSCAD")) {
            EXPECT_FALSE(FormFinta::aperture()[0].modale);  // a window beside the home screen
        }
        // Flags count from 1 and the array from 0: for "Da Fornitori", flag 3, only element 2 may
        // be true. A case with flag 0 matches no `i`, so all sixteen must be false.
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(arraybutfondo[size_t(i - 1)], i == c.flag) << c.link << " " << i;
    }
    // A link to a form of a subsystem not registered yet is disabled.
    EXPECT_FALSE(controllo<QLabel>(QStringLiteral("STAMPE:Di quadratura"))->isEnabled());
    EXPECT_TRUE(controllo<QLabel>(QStringLiteral("STAMPE:Fiscali"))->isEnabled());
}

// Command labels, unlike the links above, open their form without touching the flags, so all must
// still be true after both clicks.
TEST_F(HomeScreen, LeEtichetteDiComandoNonToccanoIFlag)
{
    registraFinte({"CTLBUDGE"});
    apri();
    arraybutfondo.fill(true);
    controllo<label_cmd>(QStringLiteral("Budget"))->clic();
    EXPECT_EQ(FormFinta::aperture().size(), 1);
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("N"), QStringLiteral("Confermi di voler uscire dal programma?"));
        controllo<label_cmd>(QStringLiteral("Esci"))->clic();
    }
    for (bool f : arraybutfondo)
        EXPECT_TRUE(f);
    // The array is global and outlives the test, so it is put back to false.
    arraybutfondo.fill(false);
    EXPECT_EQ(controllo<label_cmd>(QStringLiteral("Esci"))->caption(), QStringLiteral(" Esci da Pondra "));
}

// Escape and Ctrl+W typed in the year box must leave the screen open; only a close() from the
// program is accepted.
TEST_F(HomeScreen, LUtenteNonLaChiude)
{
    apri();
    QTest::keyClick(cb1(), Qt::Key_Escape);
    QTest::keyClick(cb1(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(fondo->isVisible());
    fondo->close();  // the end of the working state closes it
    EXPECT_FALSE(fondo->isVisible());
}
