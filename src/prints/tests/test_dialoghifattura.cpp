// The two invoice-print dialogs: the analytic description written into the invoice cursor's
// buffer (never saved there, an empty box keeping it, at most 1,000 characters) and the choice of
// what to print, which cannot be cancelled.
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/defvista.h"
#include "frame/core/globali.h"
#include "frame/core/supercursor.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "prints/ui/fatprint.h"
#include "prints/ui/formprints.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QTimer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// An invoice cursor whose rows carry the memo, as a caller of the dialog supplies one.
class DescrizioneFattura : public ::testing::Test {
protected:
    // The view is filled by hand because its table exists only in these tests. A failed assertion
    // here ends the setup and GoogleTest then skips the test body, so the tests use the cursor
    // without checking it again.
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        ASSERT_TRUE(libro.esegui(QStringLiteral("CREATE TABLE czelnor.fattprova (id INTEGER PRIMARY KEY, memoparc TEXT)")));
        ASSERT_TRUE(libro.esegui(
            QStringLiteral("INSERT INTO czelnor.fattprova (id, memoparc) VALUES (1, 'Assistenza nella causa Rossi'), (2, '')")));
        vista.nome = QStringLiteral("W_FATTPROVA");
        vista.tabella = QStringLiteral("fattprova");
        vista.chiavi = QStringList{QStringLiteral("id")};
        // The tests address the buffer by position and the table by id: with this order, row 0 is
        // id 1 with the text and row 1 is id 2 with the empty memo.
        vista.ordine = QStringLiteral("id");
        cursore = std::make_unique<CursoreVista>(vista, QStringLiteral("fattprova"));
        ASSERT_TRUE(cursore->requery(*odbzelnor));
        ASSERT_EQ(cursore->righe(), 2);
        sc.Init(odbzelnor, cursore.get());
    }
    // Reads the cursor's own row, so it shows a change that has not reached the table;
    // `memoSalvato` queries the table by id and does not.
    QString memo(int riga) const { return cursore->valore(riga, QStringLiteral("memoparc")).toString(); }
    // The memo as the table holds it.
    QString memoSalvato(int id)
    {
        return libro.leggi(QStringLiteral("SELECT memoparc FROM czelnor.fattprova WHERE id = ?"), {id}).toString();
    }

    // Members are destroyed in reverse order: `sc`, which was given a bare pointer to the cursor,
    // goes before `cursore`, and the book goes last.
    LibroProva libro{2, 2012};
    DefVista vista;
    std::unique_ptr<CursoreVista> cursore;
    supercursor sc;
};

TEST_F(DescrizioneFattura, ProseguiScriveNelBufferDellaRigaCorrente)
{
    FATPRINT f(&sc);
    ASSERT_TRUE(f.Init());
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Causale per la stampa del documento"));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    auto *box = f.findChild<editbox_base *>(QStringLiteral("descrizione"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Assistenza nella causa Rossi"));
    EXPECT_TRUE(salvaSchermata(&f, fileSchermata(QStringLiteral("fatprint.png"))));
    // The line break checks that a description of several lines reaches the buffer unchanged.
    box->setPlainText(QStringLiteral("Assistenza nella causa Rossi c/ Bianchi\nudienze del 10 e del 24 marzo"));
    f.findChild<butt_base *>(QStringLiteral("Prosegui"))->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(memo(0), QStringLiteral("Assistenza nella causa Rossi c/ Bianchi\nudienze del 10 e del 24 marzo"));
    EXPECT_TRUE(sc.datachanged());
    // The caller saves or reverts: the table still holds the old text.
    EXPECT_EQ(memoSalvato(1), QStringLiteral("Assistenza nella causa Rossi"));
    // Reverting brings back the text that `requery` loaded, so the dialog's change is one the
    // supercursor can undo.
    sc.restorerecord();
    EXPECT_EQ(memo(0), QStringLiteral("Assistenza nella causa Rossi"));
}

TEST_F(DescrizioneFattura, UnaCasellaVuotaLasciaLaDescrizione)
{
    FATPRINT f(&sc);
    ASSERT_TRUE(f.Init());
    f.show();
    auto *box = f.findChild<editbox_base *>(QStringLiteral("descrizione"));
    box->clear();
    f.findChild<butt_base *>(QStringLiteral("Prosegui"))->click();
    EXPECT_EQ(memo(0), QStringLiteral("Assistenza nella causa Rossi"));
    // Equal text would not be enough: the record is not marked as modified either, so a caller
    // finds nothing to save.
    EXPECT_FALSE(sc.datachanged());
}

TEST_F(DescrizioneFattura, RigaSenzaDescrizioneEMilleCaratteri)
{
    // Opened by name on the cursor, on its second row, whose memo is empty.
    registraFormPrints();
    ASSERT_TRUE(cursore->vai(1));
    // A starting value the form never shows: if the timer's function did not reach the box, the
    // comparison with an empty string below would fail.
    QString mostrato = QStringLiteral("?");
    int lunghezza = 0;
    // Queued before the form opens, because `apriForm` returns only when the modal form closes:
    // the form's event loop runs this function, which types the text and closes it.
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<FATPRINT *>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        auto *box = f->findChild<editbox_base *>(QStringLiteral("descrizione"));
        mostrato = box->toPlainText();
        box->setPlainText(QString(1200, QLatin1Char('x')));
        // Read back before "Prosegui": of 1,200 characters the box already holds only 1,000, so
        // the cut does not wait for the write into the buffer.
        lunghezza = int(box->toPlainText().size());
        f->findChild<butt_base *>(QStringLiteral("Prosegui"))->click();
    });
    apriForm(QStringLiteral("FATPRINT"), {QVariant::fromValue(&sc)}, true);
    EXPECT_EQ(mostrato, QString());
    EXPECT_EQ(lunghezza, FATPRINT::LUNGHEZZA_MASSIMA);
    EXPECT_EQ(memo(1), QString(FATPRINT::LUNGHEZZA_MASSIMA, QLatin1Char('x')));
    // The write followed the cursor's current row, set by `vai(1)`, and left the other row alone.
    EXPECT_EQ(memo(0), QStringLiteral("Assistenza nella causa Rossi"));
}

TEST(SceltaStampaFattura, ParteDaUnoENonSiAnnulla)
{
    // The flag is global, so it gets a known value first: the dialog must raise it while open and
    // leave it lowered once gone.
    bloccotastifunz = false;
    {
        CD_BILCF d;
        ASSERT_TRUE(d.Init());
        d.show();
        EXPECT_TRUE(bloccotastifunz);
        auto *scelta = d.findChild<optgroup_base *>(QStringLiteral("tipostampa"));
        ASSERT_TRUE(scelta);
        EXPECT_EQ(scelta->valore(), 1);
        EXPECT_EQ(scelta->opzione(1)->text(), QStringLiteral("Stampa la LISTA delle contabili"));
        EXPECT_EQ(scelta->opzione(2)->text(), QStringLiteral("Stampa il File per la stampa del DOCUMENTO Fattura"));
        EXPECT_FALSE(d.findChild<butt_base *>(QStringLiteral("Annulla"))->isVisible());
        EXPECT_TRUE(salvaSchermata(&d, fileSchermata(QStringLiteral("cd_bilcf.png"))));
        // Ctrl+W right after opening answers 1.
        QTest::keyClick(scelta->opzione(1), Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(d.isVisible());
        // The dialog is closed but not yet destroyed, so `Unload` can still give the chosen
        // option.
        EXPECT_EQ(d.Unload().toInt(), 1);
    }
    EXPECT_FALSE(bloccotastifunz);
    // Whatever closes the dialog, the answer is the selected option. Escape is no exception: with
    // option 2 selected it answers 2, so it confirms instead of cancelling.
    struct Caso {
        int opzione;
        int tasto;  // 0: "OK"
    } casi[] = {{2, 0}, {1, 0}, {2, Qt::Key_Escape}, {2, Qt::Key_W}};
    for (const Caso &c : casi) {
        // One number identifies the case in a failure: option 2 with "OK" gives 2000, option 2
        // with W gives 2087, since `Qt::Key_W` is 87.
        SCOPED_TRACE(c.opzione * 1000 + c.tasto);
        CD_BILCF d;
        ASSERT_TRUE(d.Init());
        d.show();
        auto *scelta = d.findChild<optgroup_base *>(QStringLiteral("tipostampa"));
        // Clicking option 1, which is already selected on opening, must leave it selected.
        scelta->opzione(c.opzione)->click();
        if (c.tasto == 0)
            d.findChild<butt_base *>(QStringLiteral("OK"))->click();
        else
            QTest::keyClick(scelta->opzione(c.opzione), Qt::Key(c.tasto),
                            c.tasto == Qt::Key_W ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.Unload().toInt(), c.opzione);
    }
}

} // namespace
