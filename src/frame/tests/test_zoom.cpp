/*
 * Checks the enlargement of forms for bigger screens, first the arithmetic alone and then whole
 * forms. The arithmetic picks a factor from the screen size and scales rectangles, column lists
 * and grids with one common rounding. The form tests set the factor by hand before calling
 * resizeform, so the sizes they expect do not depend on the screen of the machine.
 */
#include "frame/core/riscalatura.h"
#include "frame/ui/form_generica.h"
#include "frame/ui/label_base.h"
#include "frame/ui/listbox_base.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/zelzoom.h"

#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;

// Both sides must reach a step before its factor applies: 1023x768 stays at 1.0 for one missing
// pixel of width, and 1280x960 stays at 1.3 because its height is short of 1024.
TEST(Riscalatura, FattorePerSchermo)
{
    struct Caso {
        int w, h;
        double fattore;
    };
    const Caso casi[] = {{800, 600, 1.0},   {1024, 768, 1.3},  {1280, 800, 1.3},  {1024, 600, 1.0},
                         {1280, 960, 1.3},  {1280, 1024, 1.6}, {1920, 1200, 1.6}, {1023, 768, 1.0},
                         {1279, 1024, 1.3}, {640, 480, 1.0}};
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(calcolafattore(c.w, c.h), c.fattore) << c.w << "x" << c.h;
    // The optional list replaces the three factors but not the steps: 1280x1024 still takes the
    // last one, here 1.5.
    EXPECT_DOUBLE_EQ(calcolafattore(1280, 1024, {1.0, 1.2, 1.5}), 1.5);
}

TEST(Riscalatura, RiquadriEArrotondamento)
{
    EXPECT_EQ(scalaRiquadro(QRect(0, 0, 400, 300), 1.3).size(), QSize(520, 390));
    EXPECT_EQ(scalaRiquadro(QRect(0, 0, 400, 300), 1.6).size(), QSize(640, 480));
    EXPECT_EQ(scalaRiquadro(QRect(10, 20, 400, 300), 1.0), QRect(10, 20, 400, 300));
    // Halves away from zero: 35 * 1.3 = 45.5.
    EXPECT_EQ(scalaArrotonda(35, 1.3), 46);
    // Rounding is symmetric, so a negative coordinate moves as far as a positive one; rounding
    // upwards would give -45.
    EXPECT_EQ(scalaArrotonda(-35, 1.3), -46);
    EXPECT_EQ(scalaArrotonda(5, 1.3), 7);  // 6.5
    EXPECT_EQ(scalaArrotonda(213, 1.3), 277);
}

// Each width in the text is scaled and rounded by itself: 213 * 1.6 = 340.8 gives 341, and 35 *
// 1.6 is exactly 56. The result keeps the same comma form.
TEST(Riscalatura, LarghezzeDelleColonneDiUnaLista)
{
    EXPECT_EQ(scalaLarghezzeColonne(QStringLiteral("35,213,35"), 1.3), QStringLiteral("46,277,46"));
    EXPECT_EQ(scalaLarghezzeColonne(QStringLiteral("35,213,35"), 1.6), QStringLiteral("56,341,56"));
    EXPECT_EQ(scalaLarghezzeColonne(QStringLiteral("35,213,35"), 1.0), QStringLiteral("35,213,35"));
}

TEST(Riscalatura, Griglia)
{
    struct Caso {
        double fattore;
        int riga, intestazione;
    };
    // The row height is not plain rounding: 16 * 1.3 = 20.8 is expected as 22 and 16 * 1.6 = 25.6
    // as 27, in both cases the height of the header.
    const Caso casi[] = {{1.3, 22, 22}, {1.6, 27, 27}};
    for (const Caso &c : casi) {
        MisureGriglia g;
        g.riquadro = QRect(10, 10, 400, 200);
        g.altezzaRiga = 16;
        g.altezzaIntestazione = 17;
        g.colonne = {100, 0, 127, 153};  // 380: a slack of 20
        const MisureGriglia n = scalaGriglia(g, c.fattore);
        EXPECT_EQ(n.altezzaRiga, c.riga);
        EXPECT_EQ(n.altezzaIntestazione, c.intestazione);
        EXPECT_EQ(n.riquadro.width(), scalaArrotonda(400, c.fattore));
        int somma = 0;
        for (int w : n.colonne)
            somma += w;
        // The slack beside the columns stays at 20 pixels and is not scaled: at 1.6 the grid is
        // 640 wide and the columns must fill 620.
        EXPECT_EQ(n.riquadro.width() - somma, 20) << c.fattore;
    }
    // At 1.3: columns 130, 0, 165 (165.1), 199 (198.9) = 494; extra 520 - 20 - 494 = 6 over 4
    // columns: 1 each and the remainder 2 to the last.
    MisureGriglia g;
    g.riquadro = QRect(0, 0, 400, 200);
    g.colonne = {100, 0, 127, 153};
    const MisureGriglia n = scalaGriglia(g, 1.3);
    // The column of width 0 takes its share of the extra as well and becomes 1. The four add up to
    // 500, which leaves the slack of 20.
    EXPECT_EQ(n.colonne, (QList<int>{131, 1, 166, 202}));
    EXPECT_EQ(scalaGriglia(g, 1.0).colonne, g.colonne);
}

// The children are placed by hand and the form has no layout, so resizeform has to scale
// positions, sizes, fonts and column widths itself.
TEST(Riscalatura, FormAGeometriaFissa)
{
    form_generica form;
    form.setGeometry(100, 50, 400, 300);
    auto *etichetta = new label_base(&form);
    etichetta->setObjectName(QStringLiteral("etichetta"));
    etichetta->setGeometry(10, 20, 100, 17);
    auto *casella = new textedit_base(&form);
    casella->setObjectName(QStringLiteral("casella"));
    casella->setGeometry(10, 40, 200, 21);
    // The font goes on the form and the children inherit it. Scaling both the form's font and the
    // inherited one would give 9 * 1.3 * 1.3 = 15.21 instead of 11.7.
    QFont f = form.font();
    f.setPointSizeF(9);
    form.setFont(f);
    auto *lista = new listbox_base(&form);
    lista->setGeometry(10, 70, 283, 100);
    lista->setProperty("columnwidths", QStringLiteral("35,213,35"));
    auto *griglia = new QTableView(&form);
    QStandardItemModel modello(2, 2);
    griglia->setModel(&modello);
    griglia->setGeometry(0, 180, 400, 100);
    // Two columns of 190 in a width of 400 leave the slack of 20; after scaling the width is 520,
    // so the columns must total 500.
    griglia->setColumnWidth(0, 190);
    griglia->setColumnWidth(1, 190);

    form.Zelzoom1->factor = 1.3;
    form.Zelzoom1->resizeform();
    EXPECT_EQ(form.size(), QSize(520, 390));
    EXPECT_EQ(etichetta->geometry(), QRect(13, 26, 130, 22));
    EXPECT_EQ(casella->geometry(), QRect(13, 52, 260, 27));
    EXPECT_DOUBLE_EQ(casella->font().pointSizeF(), 9 * 1.3);
    EXPECT_DOUBLE_EQ(etichetta->font().pointSizeF(), 9 * 1.3);  // not scaled twice through the form
    EXPECT_EQ(lista->property("columnwidths").toString(), QStringLiteral("46,277,46"));
    EXPECT_EQ(griglia->width(), 520);
    EXPECT_EQ(griglia->columnWidth(0) + griglia->columnWidth(1), 500);
    // A centred form is centred again with its new size.
    EXPECT_TRUE(form.property("centrata").toBool());
    EXPECT_EQ(form.geometry().center(), form.screen()->availableGeometry().center());
}

// With a layout the geometry of the children belongs to Qt, so even a factor of 1.6 must leave the
// form's size and the fonts alone.
TEST(Riscalatura, FormConLayoutLasciataAQt)
{
    form_generica form;
    auto *l = new QVBoxLayout(&form);
    auto *casella = new textedit_base;
    // The layout makes the form the parent of the box, which was created without one, so the form
    // deletes it.
    l->addWidget(casella);
    form.resize(400, 300);
    const QFont prima = casella->font();
    form.Zelzoom1->factor = 1.6;
    form.Zelzoom1->resizeform();
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_EQ(casella->font(), prima);
}

// At 1.0 the position is kept too: the form stays at 100, 50 and is not centred again.
TEST(Riscalatura, FattoreUnoNonCambiaNulla)
{
    form_generica form;
    form.setGeometry(100, 50, 400, 300);
    auto *casella = new textedit_base(&form);
    casella->setGeometry(10, 40, 200, 21);
    form.Zelzoom1->factor = 1.0;
    form.Zelzoom1->resizeform();
    EXPECT_EQ(form.geometry(), QRect(100, 50, 400, 300));
    EXPECT_EQ(casella->geometry(), QRect(10, 40, 200, 21));
}
