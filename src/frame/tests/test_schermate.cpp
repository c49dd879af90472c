// Renders the base forms and dialogs to PNG files and checks that their named controls are
// seen whole. Set TAVRIN_SCHERMATE to a folder to keep
// them and look at them: TAVRIN_SCHERMATE=/tmp/schermate build/src/test_frame_ui --gtest_filter='Schermate*'
#include "frame/ui/cd_passw.h"
#include "frame/ui/elenco2.h"
#include "frame/ui/form_base.h"
#include "frame/ui/form_base_tabs.h"
#include "frame/ui/info.h"
#include "frame/ui/percorso.h"
#include "frame/ui/showerr.h"
#include "frame/ui/textedit_base.h"
#include "testsupport/ui/schermata.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tavrin;

// Each form is created, initialised, drawn to a PNG file and closed before the next one is made.
// Init() has to succeed first, so a form that fails it ends the test there.
TEST(Schermate, LeFormSiVedonoSenzaSchermo)
{
    QTemporaryDir temporanea;
    // A folder chosen by the user wins. Otherwise the pictures go to the temporary one, which is
    // deleted with its contents when temporanea goes out of scope.
    const QString cartella = test::cartellaSchermate().isEmpty() ? temporanea.path() : test::cartellaSchermate();
    // Functions rather than ready objects, so each form is built only when its turn comes.
    const std::pair<const char *, std::function<finestra_base *()>> forme[] = {
        {"form_base", [] {
             // The base form gets a currency field in its body, so that the picture shows a
             // control with a value.
             auto *f = new form_base;
             auto *l = new QVBoxLayout(f->corpo());
             auto *importo = new textedit_base;
             importo->setvaluta(2);
             importo->impostaImporto(1234.56);
             l->addWidget(importo);
             return f;
         }},
        {"form_base_tabs", [] { return new form_base_tabs; }},
        {"elenco2", [] { return new elenco2; }},
        {"percorso", [] { return new percorso; }},
        {"INFO", [] { return new INFO; }},
        {"SHOWERR",
         [] { return new SHOWERR({.lcmess = QStringLiteral("Conto mancante\rImporto a zero"), .llmodif = true}); }},
        {"CD_PASSW", [] { return new CD_PASSW; }},
    };
    for (const auto &[nome, crea] : forme) {
        // Owns the form, which is deleted at the end of each round or when an assertion leaves the
        // test early.
        std::unique_ptr<finestra_base> f(crea());
        ASSERT_TRUE(f->Init()) << nome;
        const QString file = cartella + QStringLiteral("/") + QString::fromLatin1(nome) + QStringLiteral(".png");
        EXPECT_TRUE(test::salvaSchermata(f.get(), file)) << nome;
        // Reading the file back shows that it decodes as an image, which the result of the save
        // alone would not prove. The width check then rejects a picture too small to be a form.
        const QImage immagine(file);
        EXPECT_FALSE(immagine.isNull()) << nome;
        EXPECT_GT(immagine.width(), 50) << nome;
        f->chiudisubito();
    }
}

// The layout check finds what a user would miss: a control cut by its frame or by the window,
// an empty one, a required one hidden or missing. Scroll areas show their contents in parts.
TEST(Schermate, LaDisposizioneTrovaIControlliTagliati)
{
    struct Caso {
        const char *nome;
        // Alters the standard window, frame and button built in the loop to bring about one fault,
        // or none.
        std::function<void(QWidget &form, QFrame &riquadro)> prepara;
        // Names of the controls that must be seen; a name that is hidden or absent is reported.
        QStringList visibili;
        QString atteso; // a part of the only fault; empty when none
    };
    // The figures follow from the sizes set below. A 50 wide button moved to x 60 ends at 110,
    // beyond the frame's 100. With the frame at x 150 the button starts at 160 in the window and
    // ends at 210, beyond its 200.
    const Caso casi[] = {
        {"tutto dentro", [](QWidget &, QFrame &) {}, {QStringLiteral("Command1")}, QString()},
        {"tagliato dal riquadro", [](QWidget &, QFrame &r) { r.findChild<QWidget *>(QStringLiteral("Command1"))->move(60, 10); },
         {}, QStringLiteral("Command1 (60,10 50x20) esce da riquadro")},
        // An unnamed frame reaching outside the window: the control inside it is cut by the window.
        {"tagliato dalla finestra", [](QWidget &, QFrame &r) { r.setObjectName(QString()); r.setGeometry(150, 10, 100, 40); },
         {}, QStringLiteral("Command1 (160,20 50x20) esce dalla finestra")},
        {"vuoto", [](QWidget &, QFrame &r) { r.findChild<QWidget *>(QStringLiteral("Command1"))->resize(0, 20); },
         {}, QStringLiteral("Command1: vuoto")},
        {"nascosto", [](QWidget &, QFrame &r) { r.findChild<QWidget *>(QStringLiteral("Command1"))->hide(); },
         {QStringLiteral("Command1")}, QStringLiteral("Command1: non si vede")},
        {"mancante", [](QWidget &, QFrame &) {}, {QStringLiteral("Command9")}, QStringLiteral("Command9: non c'è")},
        {"in un'area scorrevole", [](QWidget &form, QFrame &) {
             auto *area = new QScrollArea(&form);
             area->setObjectName(QStringLiteral("area"));
             // The area itself fits the 200x100 window exactly at the bottom (60 + 40 = 100),
             // while its 400x200 label is far larger than the visible part. That must not count as
             // cut.
             area->setGeometry(0, 60, 100, 40);
             auto *lungo = new QLabel(QStringLiteral("Un testo lungo che scorre"));
             lungo->setObjectName(QStringLiteral("lungo"));
             lungo->setFixedSize(400, 200);
             area->setWidget(lungo);
         }, {}, QString()},
    };
    for (const Caso &c : casi) {
        // A new window for each case, since prepara changes it. The frame and the button are its
        // children and are deleted with it.
        QWidget form;
        form.setObjectName(QStringLiteral("prova"));
        form.setFixedSize(200, 100);
        auto *riquadro = new QFrame(&form);
        riquadro->setObjectName(QStringLiteral("riquadro"));
        riquadro->setGeometry(10, 10, 100, 40);
        auto *bottone = new QPushButton(QStringLiteral("Ok"), riquadro);
        bottone->setObjectName(QStringLiteral("Command1"));
        // Relative to the frame: the button spans 10 to 60 across and 10 to 30 down, well inside
        // 100x40, so the untouched layout has no fault.
        bottone->setGeometry(10, 10, 50, 20);
        // Runs before show(), so the check sees the final layout; a control hidden here stays
        // hidden when its window is shown.
        c.prepara(form, *riquadro);
        form.show();
        const QStringList difetti = test::difettiDisposizione(&form, c.visibili);
        if (c.atteso.isEmpty()) {
            EXPECT_TRUE(difetti.isEmpty()) << c.nome << ": " << qPrintable(difetti.join(QStringLiteral("; ")));
        } else {
            // Exactly one fault is allowed, so a single mistake may not be reported twice.
            // Stopping here also keeps first() from being called on an empty list.
            ASSERT_EQ(difetti.size(), 1) << c.nome << ": " << qPrintable(difetti.join(QStringLiteral("; ")));
            EXPECT_TRUE(difetti.first().contains(c.atteso)) << c.nome << ": " << qPrintable(difetti.first());
        }
    }
}
