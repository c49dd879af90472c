/*
 * Runs the budget dialog CD_BUDG against a test company for 2012 and compares what the grid shows
 * with what the table conteser holds afterwards. The fixture prepares the chart and the stored
 * budgets before the dialog is opened, since the grid is filled from them. Figures then go in
 * either through the model or through a real cell editor, a button ends the dialog, and the
 * results are read straight from the database. Messages raised on the way are answered by the
 * scripted responder avvisi, which lives as long as the fixture.
 */
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/txtedit_grid.h"
#include "ledger/ui/cd_budg.h"
#include "ledger/ui/formledger.h"
#include "ledger/ui/grigliacursore.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// A chart of the five classes, with a totals row of 2012 for every row but the account
// 302000, which is missing from the chart: its sub-account 302001 has no account to add to.
// Some budgets are stored already.
class InserimentoBudget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no dialog is opened on
        // a half-built chart.
        ASSERT_TRUE(amb.valido());
        const char *const piano[][3] = {
            {"100000", "A", "ATTIVITA'"}, {"101000", "A", "Cassa e banche"}, {"101001", "A", "Cassa"},
            {"300000", "C", "COSTI"},     {"301000", "C", "Spese generali"}, {"301001", "C", "Cancelleria"},
            {"301002", "C", "Telefono"},  {"302001", "C", "Consulenze"},     {"400000", "R", "RICAVI"},
            {"401000", "R", "Compensi"},  {"401001", "R", "Onorari"},        {"900000", "T", "CONTI D'ORDINE"},
        };
        int id = 1;
        // Every account gets its 2012 row here with a budget of 0, because budget() below only
        // updates rows and would find nothing to change.
        for (const auto &v : piano) {
            ASSERT_TRUE(amb.conto(QString::fromLatin1(v[0]), QString::fromUtf8(v[2]), QString::fromLatin1(v[1])));
            ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, budganno) "
                                                  "VALUES (?, 2012, ?, 0)"),
                                   {id++, QString::fromLatin1(v[0])}));
        }
        ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = 'conteser'"), {id}));
        // Stored before: an asset group, a memorandum group, an account and a sub-account of 2011.
        budget(QStringLiteral("100000"), 5);
        budget(QStringLiteral("900000"), 9);
        budget(QStringLiteral("301000"), 7);
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, budganno) "
                                              "VALUES (?, 2011, '301001', 44)"),
                               {id}));
    }
    // Overwrites the 2012 figure of an account that already has its row. Call it before apri()
    // when the dialog is meant to show the figure.
    void budget(const QString &conto, double importo)
    {
        ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.conteser SET budganno = ? WHERE id_anno = 2012 AND vocepianoc = ?"),
                               {importo, conto}));
    }
    // Queries the table rather than the dialog's model, so a figure that was typed but not stored
    // is not seen here.
    double letto(const char *conto, int anno = 2012)
    {
        return amb.leggi(QStringLiteral("SELECT budganno FROM czelnor.conteser WHERE id_anno = ? AND vocepianoc = ?"),
                         {anno, QString::fromLatin1(conto)})
            .toDouble();
    }
    // The dialog is shown, not just initialised, because the tests take isVisible() turning false
    // as the sign that it has closed. The caller owns it.
    std::unique_ptr<CD_BUDG> apri()
    {
        auto d = std::make_unique<CD_BUDG>();
        EXPECT_TRUE(d->Init());
        d->show();
        return d;
    }
    // The grid row of an account id; -1 when it is not listed.
    static int riga(CD_BUDG &d, const QString &id)
    {
        for (int i = 0; i < d.modello()->rowCount(); ++i)
            if (d.modello()->testo(i, 0) == id)
                return i;
        return -1;
    }
    // Opens the budget cell of an account for typing; its editor.
    static txtedit_grid *apriCella(CD_BUDG &d, const char *id)
    {
        QTableView *g = d.griglia();
        const QModelIndex cella = d.modello()->index(riga(d, QString::fromLatin1(id)), 3);
        g->setCurrentIndex(cella);
        g->edit(cella);
        return g->findChild<txtedit_grid *>(QStringLiteral("budganno"));
    }
    // Sets the figure through the model, with no editor involved. The assertion leaves only this
    // helper: the failure is recorded but the test body goes on.
    static void digita(CD_BUDG &d, const char *id, double importo) { ASSERT_TRUE(d.impostaBudget(riga(d, QString::fromLatin1(id)), importo)); }
    // click() does not move the keyboard focus, so an editor still open in the grid is not closed
    // by a change of focus before the button's handler runs.
    static void registra(CD_BUDG &d) { d.findChild<butt_base *>(QStringLiteral("OK"))->click(); }

    test::AmbienteAzienda amb{3, 2012};
    test::RisponditoreScriptato avvisi;
};

TEST_F(InserimentoBudget, LaGrigliaElencaCostiERicaviDellAnno)
{
    auto d = apri();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Inserimento del budget"));
    EXPECT_EQ(d->findChild<butt_base *>(QStringLiteral("OK"))->text(), QStringLiteral("Registra"));
    EXPECT_FALSE(d->findChild<check_base *>(QStringLiteral("escludi"))->isChecked());
    QStringList ids;
    for (int i = 0; i < d->modello()->rowCount(); ++i)
        ids << d->modello()->testo(i, 0);
    // Eight of the twelve accounts: classes A and T are left out, and 302001 is listed even though
    // its account 302000 does not exist.
    EXPECT_EQ(ids, (QStringList{"300000", "301000", "301001", "301002", "302001", "400000", "401000", "401001"}));
    EXPECT_EQ(d->modello()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Budget anno"));
    EXPECT_EQ(d->modello()->testo(riga(*d, "301000"), 3), QStringLiteral("7,00"));
    EXPECT_EQ(d->modello()->data(d->modello()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 128));
    // Only the budget column is checked as editable; the description beside it must stay
    // read-only.
    EXPECT_TRUE(d->modello()->flags(d->modello()->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(d->modello()->flags(d->modello()->index(0, 1)) & Qt::ItemIsEditable);
    // Puts a figure with decimals in the grid so that the saved picture shows one.
    digita(*d, "301001", 1250.5);
    // The picture goes to the configured folder or, when none is set, to the temporary one.
    EXPECT_TRUE(tavrin::test::salvaSchermata(
        d.get(), (test::cartellaSchermate().isEmpty() ? QDir::tempPath() : test::cartellaSchermate()) +
                     QStringLiteral("/cd_budg.png")));
}

TEST_F(InserimentoBudget, GruppiEContiSonoLaSommaDeiSottoconti)
{
    auto d = apri();
    // Typed into the cell as a user does.
    auto *editor = apriCella(*d, "301001");
    ASSERT_TRUE(editor);
    editor->selectAll();
    // No Tab or Enter follows the typing, so the save itself must pick up the text from the
    // editor.
    QTest::keyClicks(editor, QStringLiteral("100"));
    digita(*d, "301002", 50.5);
    digita(*d, "302001", 30);
    digita(*d, "401001", 1000);
    digita(*d, "300000", 999);  // a group's own figure is not used
    registra(*d);
    EXPECT_FALSE(d->isVisible());
    EXPECT_DOUBLE_EQ(letto("301001"), 100);
    EXPECT_DOUBLE_EQ(letto("301002"), 50.5);
    // 100 + 50.5 from its two sub-accounts; the 7 stored before is replaced, not added to.
    EXPECT_DOUBLE_EQ(letto("301000"), 150.5);
    EXPECT_DOUBLE_EQ(letto("302001"), 30);  // kept, with nothing added for the missing account
    // 100 + 50.5 + 30: the group takes in 302001 too, so it cannot be the sum of its accounts,
    // which would give 150.5. The 999 typed on the group is dropped.
    EXPECT_DOUBLE_EQ(letto("300000"), 180.5);
    EXPECT_DOUBLE_EQ(letto("401000"), 1000);
    EXPECT_DOUBLE_EQ(letto("400000"), 1000);
    // Asset and memorandum groups and accounts become zero; another year is not touched.
    EXPECT_DOUBLE_EQ(letto("100000"), 0);
    EXPECT_DOUBLE_EQ(letto("900000"), 0);
    EXPECT_DOUBLE_EQ(letto("101001"), 0);
    EXPECT_DOUBLE_EQ(letto("301001", 2011), 44);
    // Read back.
    auto e = apri();
    EXPECT_EQ(e->modello()->testo(riga(*e, "300000"), 3), QStringLiteral("180,50"));
    EXPECT_EQ(e->modello()->testo(riga(*e, "301001"), 3), QStringLiteral("100,00"));
}

// A budget typed in its cell that is no amount is refused with a message and never saved as 0:
// the cell stays open with the text as typed and the dialog does not close.
TEST_F(InserimentoBudget, UnImportoNonValidoNellaCellaERifiutato)
{
    // A stored figure other than 0 tells a refused save, which leaves 33, from one that wrote the
    // bad text as 0.
    budget(QStringLiteral("301001"), 33);
    auto d = apri();
    // Focus changes are delivered only in the active window, and the test depends on them when Tab
    // tries to leave the cell.
    QApplication::setActiveWindow(d.get());
    auto *editor = apriCella(*d, "301001");
    ASSERT_TRUE(editor);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12a,5"));
    // Queues the answer together with the text the message must contain; rimasti() at 0 afterwards
    // proves that the message did appear.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("non è un numero valido"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(avvisi.rimasti(), 0);
    // The same editor object must still be there: a new one opened on the cell would have lost the
    // typed text.
    EXPECT_EQ(d->griglia()->findChild<txtedit_grid *>(QStringLiteral("budganno")), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("12a,5"));
    // The refused text is still in the cell, so the save meets it again and needs a second answer.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("non è un numero valido"));
    registra(*d);
    // Lets queued events run first, so that a close that was merely posted would show in the
    // checks below.
    QApplication::processEvents();
    EXPECT_EQ(avvisi.rimasti(), 0);
    EXPECT_TRUE(d->isVisible());
    EXPECT_DOUBLE_EQ(letto("301001"), 33);
    editor->selectAll();
    // The dot groups thousands and the comma marks decimals: the text is read as 1250.5.
    QTest::keyClicks(editor, QStringLiteral("1.250,5"));
    registra(*d);
    EXPECT_FALSE(d->isVisible());
    EXPECT_DOUBLE_EQ(letto("301001"), 1250.5);
}

TEST_F(InserimentoBudget, SenzaCalcoloOgniRigaTieneIlSuo)
{
    auto d = apri();
    // With this box ticked no sums are made, and rows outside the grid are not set to zero either.
    d->findChild<check_base *>(QStringLiteral("escludi"))->setChecked(true);
    digita(*d, "300000", 999);
    digita(*d, "301001", 100);
    digita(*d, "401001", 1000);
    registra(*d);
    EXPECT_DOUBLE_EQ(letto("300000"), 999);
    // Still the stored 7, although its sub-account 301001 now holds 100.
    EXPECT_DOUBLE_EQ(letto("301000"), 7);
    EXPECT_DOUBLE_EQ(letto("301001"), 100);
    EXPECT_DOUBLE_EQ(letto("401000"), 0);
    EXPECT_DOUBLE_EQ(letto("400000"), 0);
    // Classes A and T keep their 5 and 9 here, while a save with the sums sets them to 0.
    EXPECT_DOUBLE_EQ(letto("100000"), 5);
    EXPECT_DOUBLE_EQ(letto("900000"), 9);
}

TEST_F(InserimentoBudget, AnnullaNonCambiaNulla)
{
    auto d = apri();
    digita(*d, "301001", 100);
    // Enter in the grid neither stores nor closes.
    d->griglia()->setFocus();
    // In a dialog, Return can trigger the default button, which would save or close in the middle
    // of data entry.
    QTest::keyClick(d->griglia(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_DOUBLE_EQ(letto("301001"), 0);
    d->findChild<butt_base *>(QStringLiteral("Annulla"))->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_DOUBLE_EQ(letto("301001"), 0);
    EXPECT_DOUBLE_EQ(letto("301000"), 7);
    EXPECT_DOUBLE_EQ(letto("100000"), 5);
}

// A save the engine refuses (the table cannot be written) changes no budget of the year.
TEST_F(InserimentoBudget, UnSalvataggioFallitoNonScriveNulla)
{
    auto d = apri();
    digita(*d, "301001", 100);
    digita(*d, "401001", 1000);
    // The trigger aborts only the update of 401001. The other rows could still be written, so
    // finding them unchanged shows that the save is undone as a whole.
    ASSERT_TRUE(amb.esegui(QStringLiteral("CREATE TRIGGER czelnor.nobudget BEFORE UPDATE OF budganno ON conteser "
                                          "WHEN NEW.vocepianoc = '401001' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    // Accepts whatever messages come, since their wording is not the point; visti() then shows
    // that the user was told something.
    avvisi.accettaTutto();
    registra(*d);
    EXPECT_FALSE(d->isVisible());  // the dialog closes in every case
    EXPECT_FALSE(avvisi.visti().isEmpty());
    EXPECT_DOUBLE_EQ(letto("301001"), 0);
    EXPECT_DOUBLE_EQ(letto("301000"), 7);
    EXPECT_DOUBLE_EQ(letto("100000"), 5);
}

TEST_F(InserimentoBudget, RegistratoConIlSuoNome)
{
    // Fills the register that formRegistrato() searches by name, so it has to run before the
    // lookups.
    registraFormLedger();
    ASSERT_TRUE(formRegistrato(QStringLiteral("CD_BUDG")));
    ASSERT_TRUE(formRegistrato(QStringLiteral("CTLBUDGE")));
    ASSERT_TRUE(formRegistrato(QStringLiteral("CLIBUDGE")));
}

} // namespace
