/*
 * Checks the window that shows a waiting text over the main window. WaitStart and WaitEnd are
 * given no window: while a FinestraAttesa exists it draws their text, so the tests build it before
 * the first call. testoAttesa() returns the text kept apart from any window, which lets the tests
 * tell what is stored from what is drawn.
 */
#include "frame/core/messaggi.h"
#include "frame/ui/finestraattesa.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Finds the label by its object name. With no window or no label it returns an empty string, so a
// comparison fails instead of the test crashing.
QString testoMostrato(const FinestraAttesa &p)
{
    auto *l = p.finestra() ? p.finestra()->findChild<QLabel *>(QStringLiteral("testo")) : nullptr;
    return l ? l->text() : QString();
}

} // namespace

TEST(FinestraAttesa, MostraSostituisceEToglieIlTesto)
{
    QMainWindow principale;
    principale.setGeometry(100, 80, 900, 600);
    principale.show();
    FinestraAttesa attesa(&principale);

    WaitStart(QStringLiteral("Avvio in corso..."));
    ASSERT_NE(attesa.finestra(), nullptr);
    EXPECT_TRUE(attesa.finestra()->isVisible());
    // The label adds a newline on each side, while the stored text stays as it was passed.
    EXPECT_EQ(testoMostrato(attesa), "\nAvvio in corso...\n");
    EXPECT_EQ(testoAttesa(), "Avvio in corso...");
    // Non-modal: the program goes on working and the main window keeps the input.
    EXPECT_EQ(attesa.finestra()->windowModality(), Qt::NonModal);
    EXPECT_TRUE(attesa.finestra()->isWindow());
    // The blank lines around the text are shown too.
    EXPECT_GE(attesa.finestra()->height(), 3 * QFontMetrics(attesa.finestra()->font()).lineSpacing());

    WaitStart(QStringLiteral("Righe lette: 50"));
    EXPECT_EQ(testoMostrato(attesa), "\nRighe lette: 50\n");
    EXPECT_TRUE(attesa.finestra()->isVisible());

    WaitEnd();
    // WaitEnd hides the window but keeps it, so finestra() can still be used and the next
    // WaitStart shows it again.
    EXPECT_FALSE(attesa.finestra()->isVisible());
    EXPECT_EQ(testoAttesa(), "");

    WaitStart(QStringLiteral("Di nuovo"));
    EXPECT_TRUE(attesa.finestra()->isVisible());
    WaitEnd();
}

TEST(FinestraAttesa, PostoRispettoAllaFinestraPrincipale)
{
    QMainWindow principale;
    principale.setGeometry(100, 80, 900, 600);
    principale.show();
    FinestraAttesa attesa(&principale);

    const QRect g = principale.geometry();
    const int riga = QFontMetrics(principale.font()).height();
    // One third of the width to the right, 900 / 3 = 300, and five text rows down.
    const QPoint atteso(g.x() + 300, g.y() + 5 * riga);
    EXPECT_EQ(attesa.posizione(), atteso);

    WaitStart(QStringLiteral("Elaborazione"));
    EXPECT_EQ(attesa.finestra()->pos(), atteso);

    // Following the main window when it moves.
    principale.setGeometry(40, 30, 600, 400);
    // The place is worked out again at each WaitStart, even for the same text: 600 / 3 = 200.
    WaitStart(QStringLiteral("Elaborazione"));
    EXPECT_EQ(attesa.finestra()->pos(), QPoint(40 + 200, 30 + 5 * riga));
    WaitEnd();
}

TEST(FinestraAttesa, TornaIlPresentatorePrecedente)
{
    QMainWindow principale;
    {
        // The inner block ends the presenter's life before the next WaitStart.
        FinestraAttesa attesa(&principale);
        WaitStart(QStringLiteral("x"));
        EXPECT_NE(attesa.finestra(), nullptr);
        WaitEnd();
    }
    // No presenter any more: the text is still kept, nothing is drawn.
    WaitStart(QStringLiteral("senza finestra"));
    EXPECT_EQ(testoAttesa(), "senza finestra");
    // Empties the stored text, which would otherwise outlive this test.
    WaitEnd();
}
