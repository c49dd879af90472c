// Over-long entries typed into the boxes and grid cells of the forms, on both engines: each box
// and cell takes at most the width of its column, so that what is saved is what PostgreSQL
// accepts, and the save goes through.
#include "frame/core/globali.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/textedit_base.h"
#include "ledger/tests/libromotore.h"
#include "journal/ui/causali.h"
#include "journal/ui/gestscad.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Positions of the columns in Grid1, the upper grid. The values follow the grid's column order, so
// T_DESCR is column 1 and T_OP column 3; inserting a column in the form shifts what these tests
// type into.
enum { T_NUM, T_DESCR, T_PG, T_OP, T_ANAG, T_FLA };
// The same for Grid2, whose cells belong to the lines of the entry type: R_CONTO is column 1 and
// R_MOSTRA column 7.
enum { R_ELIM, R_CONTO, R_DESCR, R_IVA, R_DA, R_FORMULA, R_NAT, R_MOSTRA };

// Runs with a freshly opened book on the engine given by the parameter. The forms reach the data
// through the program's globals, and leggi() reads back what they stored.
class LarghezzeSuMotore : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.apri(GetParam(), 2)) << qPrintable(libro.errore());
        // This flag is global, so it is reset here rather than trusted to whatever ran before.
        bloccotastifunz = false;
    }
    // Blanks at the ends are dropped, so a value padded to its column's width compares equal to
    // the bare text.
    QString leggi(const QString &sql) { return libro.leggi(sql).toString().trimmed(); }
    LibroMotore libro;
};

// Types into a cell through its editor as the user does, and confirms with Enter.
void digitaCella(QTableWidget *g, int riga, int colonna, const QString &testo)
{
    g->setCurrentCell(riga, colonna);
    g->editItem(g->item(riga, colonna));
    QLineEdit *editor = nullptr;
    // The cell editor is a child of the viewport, and one just closed can still be there, hidden,
    // until its deferred deletion. Visibility picks out the open one.
    for (QLineEdit *e : g->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    // A failure here returns from this helper and not from the test, which goes on to its own
    // expectations.
    ASSERT_TRUE(editor) << riga << " " << colonna;
    QTest::keyClicks(editor, testo);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the cell on its next turn of the event loop.
    QCoreApplication::processEvents();
}

TEST_P(LarghezzeSuMotore, CelleDelleCausali)
{
    CAUSALI f;
    ASSERT_TRUE(f.apri());
    f.findChild<QPushButton *>(QStringLiteral("NuovaCausale"))->click();
    auto *tipi = f.findChild<QTableWidget *>(QStringLiteral("Grid1"));
    auto *righe = f.findChild<QTableWidget *>(QStringLiteral("Grid2"));
    const int r = tipi->rowCount() - 1;
    // Five characters more than the 70 expected back.
    const QString lunga = QString(75, QLatin1Char('x'));
    digitaCella(tipi, r, T_DESCR, lunga);
    digitaCella(tipi, r, T_OP, QStringLiteral("MXYZ"));
    EXPECT_EQ(tipi->item(r, T_DESCR)->text().size(), 70);
    EXPECT_EQ(tipi->item(r, T_OP)->text(), QStringLiteral("MX"));
    // Grows by two from 1 to 61 characters. The cut at 41 falls on an "I", so what remains is
    // still a complete sum of 21 terms.
    QString formula = QStringLiteral("I");
    while (formula.size() < 60)
        formula += QStringLiteral("+I");
    digitaCella(righe, 0, R_CONTO, QStringLiteral("3010019"));
    digitaCella(righe, 0, R_IVA, QStringLiteral("22X"));
    digitaCella(righe, 0, R_DA, QStringLiteral("DA"));
    digitaCella(righe, 0, R_FORMULA, formula);
    digitaCella(righe, 0, R_NAT, QStringLiteral("ABCDE"));
    digitaCella(righe, 0, R_MOSTRA, QStringLiteral("**"));
    const struct {
        int colonna;
        const char *atteso;
    } celle[] = {{R_CONTO, "301001"}, {R_IVA, "22"}, {R_DA, "D"}, {R_NAT, "ABCD"}, {R_MOSTRA, "*"}};
    for (const auto &k : celle)
        EXPECT_EQ(righe->item(0, k.colonna)->text(), QString::fromLatin1(k.atteso)) << k.colonna;
    EXPECT_EQ(righe->item(0, R_FORMULA)->text(), formula.left(41));
    RisponditoreScriptato avvisi;
    f.findChild<QPushButton *>(QStringLiteral("Registra"))->click();
    EXPECT_TRUE(avvisi.visti().isEmpty());
    // The grids could show a cut text and still save the long one, so the stored values are
    // compared as well.
    EXPECT_EQ(leggi(QStringLiteral("SELECT causale FROM czelnor.causcapo")), lunga.left(70));
    EXPECT_EQ(leggi(QStringLiteral("SELECT settore FROM czelnor.causcapo")), QStringLiteral("MX"));
    EXPECT_EQ(leggi(QStringLiteral("SELECT formula FROM czelnor.causmovi")), formula.left(41));
    EXPECT_EQ(leggi(QStringLiteral("SELECT cnatura FROM czelnor.causmovi")), QStringLiteral("ABCD"));
}

TEST_P(LarghezzeSuMotore, CaselleDelloScadenzario)
{
    GESTSCAD f({.llmodal = false});
    f.oggi = QDate(2012, 3, 15);
    ASSERT_TRUE(f.apri());
    f.findChild<label_cmd *>(QStringLiteral("LC3"))->clic();
    QWidget *scheda = f.pagina(3);
    auto *descr = scheda->findChild<textedit_base *>(QStringLiteral("TE1"));
    auto *data = scheda->findChild<textedit_base *>(QStringLiteral("TE2"));
    // The fortieth character is the comma after "Roma", so the cut text has no blank at its end
    // for leggi() to trim away.
    const QString lunga = QStringLiteral("Rata del mutuo dello studio di via Roma, scadenza di marzo");
    ASSERT_GT(lunga.size(), 40);
    QTest::keyClicks(descr, lunga);
    QTest::keyClicks(data, QStringLiteral("20-03-2012"));
    EXPECT_EQ(descr->text(), lunga.left(40));
    RisponditoreScriptato avvisi;
    f.findChild<label_cmd *>(QStringLiteral("Registra"))->clic();
    EXPECT_TRUE(avvisi.visti().isEmpty());
    EXPECT_EQ(leggi(QStringLiteral("SELECT descrscad FROM czelnor.scadenze")), lunga.left(40));
}

INSTANTIATE_TEST_SUITE_P(Motori, LarghezzeSuMotore, ::testing::Values(Motore::SQLite, Motore::PostgreSQL), nomeMotore);

} // namespace
