// The general settings form on the screen: it fits the screen's free area with its pages
// scrolling, its grids show their descriptions whole and keep the widths the user gives them.
#include "frame/ui/larghezzecolonne.h"
#include "schema/tests/formimpostazioni.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

class Adattamento : public tavrin::test::FormImpostazioni {
protected:
    // Kind 2 is among those whose opening warns about missing data, so the inherited `apri` queues
    // an answer first.
    Adattamento() : FormImpostazioni(2) {}
    void SetUp() override
    {
        // A configuration folder of this process alone: CTest runs test programs side by side.
        nome_ = QCoreApplication::applicationName();
        // Qt derives the configuration folder from the application name, so the name changes
        // before any path is asked for.
        QCoreApplication::setApplicationName(nome_ + QStringLiteral("-adattamento-") +
                                             QString::number(QCoreApplication::applicationPid()));
        QFile::remove(QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                          .filePath(QStringLiteral("griglie.ini")));
        ASSERT_TRUE(amb.valido());
        // The accounts are stored before the form opens, so that they are there when it loads; the
        // long descriptions put the column's width to the test.
        ASSERT_TRUE(amb.conto(QStringLiteral("300000"), QStringLiteral("COSTI"), QStringLiteral("C")));
        ASSERT_TRUE(amb.conto(QStringLiteral("301000"), QStringLiteral("Spese generali dello studio"), QStringLiteral("C")));
        ASSERT_TRUE(amb.conto(QStringLiteral("301001"), QStringLiteral("Contributo integrativo cassa forense"),
                              QStringLiteral("C")));
        apri();
        // Opening alone does not put the form on the screen, and the checks on geometry and mouse
        // need it shown.
        form->show();
    }
    void TearDown() override
    {
        // The form is closed first, while the folder for its settings still exists. The name is
        // restored last, because the path of the folder to remove depends on it.
        FormImpostazioni::TearDown();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
        QCoreApplication::setApplicationName(nome_);
    }
    QString nome_;
    QTableWidget *griglia() { return form->pagina(1)->findChild<QTableWidget *>(QStringLiteral("Grid1")); }
};

TEST_F(Adattamento, IlModuloStaNelloSchermoEScorreLePagine)
{
    const QRect area = form->screen()->availableGeometry();
    // frameGeometry includes the title bar and borders, so the whole window must fit, not just its
    // contents.
    EXPECT_TRUE(area.contains(form->frameGeometry())) << form->frameGeometry().width() << "x"
                                                       << form->frameGeometry().height();
    auto *scorre = form->findChild<QScrollArea *>(QStringLiteral("AreaPagine"));
    ASSERT_NE(scorre, nullptr);
    // Resizable means that the pages grow with the area and scroll only once it is smaller than
    // their minimum size.
    EXPECT_TRUE(scorre->widgetResizable());
    EXPECT_EQ(scorre->widget()->objectName(), QStringLiteral("Pageframe1"));
    // Every page can be reached: the tallest scrolls inside the area.
    for (int p = 1; p <= 10; ++p)
        EXPECT_TRUE(form->pagina(p)) << p;
    // The picture is saved only when a folder for screenshots is given; otherwise the test ends
    // with the checks above.
    if (!tavrin::test::cartellaSchermate().isEmpty()) {
        EXPECT_TRUE(tavrin::test::salvaSchermata(form.get(), tavrin::test::cartellaSchermate() + QStringLiteral("/impgen.png")));
    }
}

TEST_F(Adattamento, LaDescrizioneSiLeggeIntera)
{
    QTableWidget *g = griglia();
    ASSERT_NE(g, nullptr);
    ASSERT_GT(g->rowCount(), 0);
    // With wrapping off a description has a single line, so the width of the column alone decides
    // whether it is read whole.
    EXPECT_FALSE(g->wordWrap());
    const QFontMetrics fm(g->font());
    for (int r = 0; r < g->rowCount(); ++r) {
        const QString testo = g->item(r, 1)->text();
        // Column 1 holds the descriptions; each must be at least as wide as its text in the grid's
        // own font.
        EXPECT_GE(g->columnWidth(1), fm.horizontalAdvance(testo)) << testo.toStdString();
    }
}

TEST_F(Adattamento, LeLarghezzeDelleColonneVengonoRicordate)
{
    QTableWidget *g = griglia();
    ASSERT_NE(g, nullptr);
    // The drag below aims at positions in the header, which are final only once the window is
    // exposed and its pending events are handled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
    ASSERT_GT(g->rowCount(), 0);
    const QString chiave = LarghezzeColonne::chiave(g);
    // The key joins the form's name and the grid's, so equal grid names on different forms do not
    // share widths.
    EXPECT_EQ(chiave, QStringLiteral("IMPGEN/Grid1"));
    // A width set by the program is not kept; one dragged by the user is.
    g->horizontalHeader()->resizeSection(0, 77);
    EXPECT_TRUE(LarghezzeColonne::lette(chiave).isEmpty());
    QHeaderView *testata = g->horizontalHeader();
    // The last pixel of the first section, where the header takes a press as the start of a
    // resize. With the section at 0 and 77 wide this is 0 + 77 - 1 = 76.
    const int bordo = testata->sectionViewportPosition(0) + testata->sectionSize(0) - 1;
    const int y = testata->height() / 2;
    QTest::mousePress(testata->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(bordo, y));
    QTest::mouseMove(testata->viewport(), QPoint(bordo + 46, y));
    QTest::mouseRelease(testata->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(bordo + 46, y));
    // The drag moves the edge by 46 pixels, so 77 becomes 123; the stored width must follow at
    // once, before the form closes.
    EXPECT_EQ(g->columnWidth(0), 123);
    EXPECT_EQ(LarghezzeColonne::lette(chiave).value(0), 123);
    form->chiudisubito();
    form.reset();
    // The second form gives the opening warning again, and its answer must be queued before
    // `apri`.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("gravemente incompleti"));
    form = std::make_unique<IMPGEN>();
    ASSERT_TRUE(form->apri());
    // A new form has new widgets, so 123 can only come from the stored width.
    EXPECT_EQ(griglia()->columnWidth(0), 123);
}

} // namespace
