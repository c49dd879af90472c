// The import form driven through its named controls on the linked demo. Set TAVRIN_SCHERMATE
// to a folder to keep the screenshots of its pages.
#include "demopondra.h"
#include "frame/core/globali.h"
#include "frame/report/reportenv.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/check_base.h"
#include "frame/ui/gestmenu.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "registry/ui/formregistry.h"
#include "registry/ui/import.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::DemoPondra;
using tavrin::test::RisponditoreScriptato;

namespace {

// Drives the import form through its controls, found by object name, and checks both the form and
// the rows it leaves in the two databases. SetUp opens a new form on the demo for each test. The
// demo is declared before the form, so members are destroyed in reverse order and the form goes
// while the demo still exists. Messages and prints are answered by scripted objects, which a test
// must create before the click that needs them.
class FormImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The demo must be valid before the form is built and opened on it; a fatal failure here
        // skips the test body.
        ASSERT_TRUE(demo.valido());
        f = std::make_unique<IMPORT>();
        ASSERT_TRUE(f->apri());
    }
    // The search starts from one page because names repeat: TE1, TE2 and OG1 exist on page 1 and
    // on page 2. Searching the whole form could return the control of the other page.
    template <class T = textedit_base> T *c(int pagina, const char *nome)
    {
        auto *w = f->pagina(pagina)->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // Commands are looked up in the whole form, so their names must be unique across it.
    label_cmd *cmd(const char *nome)
    {
        auto *l = f->findChild<label_cmd *>(QString::fromLatin1(nome));
        EXPECT_TRUE(l) << nome;
        return l;
    }
    // Without a screenshot folder the images go to the temporary directory, so the page captures
    // run and are checked either way.
    static QString cartella()
    {
        const QString c = tavrin::test::cartellaSchermate();
        return c.isEmpty() ? QDir::tempPath() : c;
    }

    DemoPondra demo;
    std::unique_ptr<IMPORT> f;
};

TEST_F(FormImport, LePagineMostranoIlCriterioEIlTipoDiSpese)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Procedure di importazione"));
    EXPECT_EQ(f->findChild<label_base *>(QStringLiteral("L2"))->text(), QStringLiteral("Eserc. 2012"));
    EXPECT_EQ(c<label_base>(1, "L11")->text(), QStringLiteral("Ultimo numero importato:          0 /    del  "));
    EXPECT_EQ(c(1, "TE1")->text(), QStringLiteral("         1"));
    EXPECT_EQ(c(1, "TE4")->text(), QStringLiteral("15"));
    EXPECT_EQ(c<optgroup_base>(1, "OG1")->valore(), 1);
    // Focus is reported only in an active window. When the window is not active the condition
    // holds without checking which control would have it.
    EXPECT_TRUE(c(1, "TE2")->hasFocus() || !f->isActiveWindow());
    EXPECT_EQ(cmd("Registra")->text().trimmed(), QStringLiteral("Importa"));
    EXPECT_FALSE(cmd("Stampa")->isVisible());
    EXPECT_TRUE(tavrin::test::salvaSchermata(f.get(), cartella() + QStringLiteral("/import_fatture.png"),
                                             {QStringLiteral("L11"), QStringLiteral("TE6"), QStringLiteral("CodiciIva")}));
    // The form opens on page 1; LC2 switches it to page 2, whose controls are checked from here
    // on.
    cmd("LC2")->clic();
    EXPECT_EQ(f->paginacorrente(), 2);
    EXPECT_TRUE(c<check_base>(2, "CK1")->isChecked());
    EXPECT_TRUE(c<check_base>(2, "CK2")->isChecked());
    EXPECT_TRUE(c<check_base>(2, "CK6")->isChecked());
    EXPECT_EQ(c<optgroup_base>(2, "OG1")->valore(), 1);
    EXPECT_TRUE(tavrin::test::salvaSchermata(f.get(), cartella() + QStringLiteral("/import_spese.png"),
                                             {QStringLiteral("OG2"), QStringLiteral("BL1"), QStringLiteral("BL2"),
                                              QStringLiteral("CK1"), QStringLiteral("CK2"), QStringLiteral("CK6"),
                                              QStringLiteral("TipoSpese"), QStringLiteral("L59")}));
}

TEST_F(FormImport, ImportaLeFattureEProponeIlNumeroSuccessivo)
{
    c(1, "TE4")->setText(QStringLiteral("F1"));
    c(1, "TE2")->setText(QStringLiteral("3"));
    RisponditoreScriptato r;
    // The reply is queued before the click, because the message appears while the click is still
    // running.
    r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 3 documenti"));
    cmd("Registra")->clic();
    EXPECT_EQ(f->fattimportate, 3);
    EXPECT_EQ(c<label_base>(1, "L11")->text(), QStringLiteral("Ultimo numero importato:          3 /    del  13-03-2012"));
    // The proposed number is the last imported plus one: it was 1 with last number 0, and is 4
    // after number 3.
    EXPECT_EQ(c(1, "TE1")->text(), QStringLiteral("         4"));
    // A notes-only choice disables the date limit for good.
    c<optgroup_base>(1, "OG1")->opzione(3)->click();
    EXPECT_FALSE(c(1, "TE3")->isEnabled());
    // Going back to the first option must leave TE3 disabled, so the state does not simply follow
    // the current option.
    c<optgroup_base>(1, "OG1")->opzione(1)->click();
    EXPECT_FALSE(c(1, "TE3")->isEnabled());
}

TEST_F(FormImport, LeSpeseSonoRegistrateEStampateEIlComandoRestaDisabilitato)
{
    ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QStringLiteral("UPDATE czelnor.datigen SET specod_n = '103001', sperisc_n = '101002'")));
    // The codes were written straight to the table, so odatigen has to read them again before the
    // import uses them.
    odatigen->caricadatigen();
    creaReportenv();
    tavrin::test::SceltaScriptata scelta;
    tavrin::test::PresentatoreScriptato stampante;
    QTemporaryDir dir;
    // The PDF lives in a temporary directory that is deleted with dir, so its text is read before
    // the test ends.
    stampante.pdf = dir.filePath(QStringLiteral("spese.pdf"));
    c(1, "TE4")->setText(QStringLiteral("F1"));
    cmd("LC2")->clic();
    c(2, "TE1")->setText(QStringLiteral("01-01-2012"));
    c(2, "TE2")->setText(QStringLiteral("31-03-2012"));
    c<optgroup_base>(2, "OG1")->impostavalore(3);
    c<check_base>(2, "CK1")->setChecked(false);
    // A parameter left by an earlier print does not reach this one.
    oreportenv->titoloreport = QStringLiteral("Stampa precedente");
    {
        // The responder covers just this click and has no reply queued.
        RisponditoreScriptato r;
        cmd("Registra")->clic();
    }
    // This is 1 although four rows are stored, so it must not be read as a row count.
    EXPECT_EQ(f->speseimportate, 1);
    EXPECT_FALSE(cmd("Registra")->isEnabled());
    // Case files 1 to 3 of the first quarter: four expenses, four movements, all marked.
    EXPECT_EQ(DemoPondra::leggi(odbzelnor, QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo")).toInt(), 4);
    EXPECT_EQ(DemoPondra::leggi(odbpondra, QStringLiteral("SELECT COUNT(*) FROM zelnor.prestaz WHERE tavrin = 1")).toInt(), 4);
    EXPECT_EQ(stampante.prompt, 1);
    // The old title set before the click is gone.
    EXPECT_TRUE(oreportenv->titoloreport.isEmpty());
    const QStringList pagine = tavrin::test::testoPdf(stampante.pdf);
    // Stops here if no page was read, since the checks below index the first one.
    ASSERT_FALSE(pagine.isEmpty());
    // (the writer's font joins "fi")
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("ROSSI MARIO / CONTROPARTE 1      Contributo"))) << pagine[0].toStdString();
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Dal 01-01-2012 al 31-03-2012"))) << pagine[0].toStdString();
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Totale (4 spese)")));
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("313,50")));
    rilasciaReportenv();
}

TEST_F(FormImport, UnaDataFuoriDallEsercizioEAvvisataERestaNellaCasella)
{
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare l'anno indicato"));
    c(1, "TE3")->setText(QStringLiteral("15-06-2011"));
    // Text set from code is followed by an explicit editingFinished, the signal that starts the
    // date check.
    emit c(1, "TE3")->editingFinished();
    // The date is outside 2012, yet it is still taken into data_a after the warning.
    EXPECT_EQ(f->data_a, QDate(2011, 6, 15));
    // Both pages show the one date limit.
    EXPECT_EQ(c(2, "TE2")->text(), QStringLiteral("15-06-2011"));
    c(1, "TE3")->setText(QStringLiteral("15-06-2012"));
    emit c(1, "TE3")->editingFinished();
    EXPECT_EQ(c(2, "TE2")->text(), QStringLiteral("15-06-2012"));
}

TEST_F(FormImport, RegistratoERaggiungibileDallaPaginaDelleSpese)
{
    registraFormRegistry();
    ASSERT_TRUE(formRegistrato(QStringLiteral("IMPORT")));
    // The fixture's own form is closed first, so the single open IMPORT expected below is the one
    // made by apriForm.
    f.reset();
    // This flag makes the form open on page 2. Opening clears it, so the later opening from the
    // menu starts on page 1.
    arraybutfondo[5] = true;
    apriForm(QStringLiteral("IMPORT"), {}, false);
    const QList<QWidget *> aperti = formAperti(QStringLiteral("IMPORT"));
    ASSERT_EQ(aperti.size(), 1);
    QPointer<IMPORT> form = static_cast<IMPORT *>(aperti[0]);
    EXPECT_EQ(form->paginacorrente(), 2);
    EXPECT_FALSE(arraybutfondo[5]);
    // Closed before the menu is tried, so that the next list again holds one form.
    delete form.data();
    // The menu entry "Procedure" > "Importazioni" of a linked company.
    Menu_Procedure(1);
    const QList<QWidget *> dalMenu = formAperti(QStringLiteral("IMPORT"));
    ASSERT_EQ(dalMenu.size(), 1);
    EXPECT_EQ(static_cast<IMPORT *>(dalMenu[0])->paginacorrente(), 1);
    delete dalMenu[0];
    // The list is asked for again because dalMenu is a copy that still holds the deleted pointer.
    EXPECT_TRUE(formAperti(QStringLiteral("IMPORT")).isEmpty());
}

} // namespace
