/*
 * Tests the ALERT dialog on its own, then through RisponditoreAlert, the responder behind
 * FaMyAlert and SeiSicuro. The dialog tests build an ALERT on the stack, inspect it or open it
 * without blocking, and send it clicks and keys. The responder tests call functions that return
 * only when the dialog is closed, so each must queue its action with quandoAperto before the call.
 * Widgets are found by object name, which makes those names part of what is tested.
 */
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/alert.h"
#include "frame/ui/risponditorealert.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Callers dereference the result at once, so all three buttons must exist in every dialog type,
// shown or hidden.
QPushButton *pulsante(ALERT &a, const char *nome) { return a.findChild<QPushButton *>(QString::fromLatin1(nome)); }

QString didascalia(const QPushButton *b)
{
    // Drops the access-key mark, so that "&No" compares as "No".
    QString t = b->text();
    return t.remove(QLatin1Char('&'));
}

// The visible buttons of the dialog, by name, in their order.
QStringList visibili(ALERT &a)
{
    QStringList nomi;
    // Visibility is asked relative to the dialog because some tests never show it, and isVisible()
    // would then be false for every button.
    for (const char *n : {"ok", "no", "annulla"})
        if (pulsante(a, n)->isVisibleTo(&a))
            nomi << QString::fromLatin1(n);
    return nomi;
}

// Runs `azione` on the ALERT that the next modal loop opens; closes it afterwards in any case,
// so a failing check cannot leave the test waiting.
void quandoAperto(std::function<void(ALERT &)> azione)
{
    // The zero timer fires only once events are processed, which is inside the loop of the dialog
    // opened next. The action is captured by value because this function has returned by then.
    QTimer::singleShot(0, [azione] {
        ALERT *a = qobject_cast<ALERT *>(QApplication::activeModalWidget());
        if (!a) {
            ADD_FAILURE() << "nessun ALERT aperto";
            return;
        }
        azione(*a);
        // An action that already closed the dialog leaves its answer untouched.
        if (a->isVisible())
            a->reject();
    });
}

// What one dialog type must show; captions stand in the same order as the button names.
struct TipoAtteso {
    int tipo;
    QStringList pulsanti;
    QStringList didascalie;
    const char *immagine;
};

} // namespace

TEST(Alert, PulsantiDidascalieEImmagineDiOgniTipo)
{
    // Types 5 and -1 lie outside the range 0 to 4 and must look like type 0: a single OK with
    // stop.bmp.
    const TipoAtteso casi[] = {
        {0, {"ok"}, {"OK"}, "stop.bmp"},
        {1, {"ok", "no"}, {"Si", "No"}, "SINO.BMP"},
        {2, {"ok", "no", "annulla"}, {"Registra", "Non Registrare", "Annulla"}, "SINO.BMP"},
        {3, {"ok"}, {"OK"}, "NOTA.BMP"},
        {4, {"ok", "annulla"}, {"OK", "Annulla"}, "stop.bmp"},
        {5, {"ok"}, {"OK"}, "stop.bmp"},
        {-1, {"ok"}, {"OK"}, "stop.bmp"},
    };
    for (const TipoAtteso &c : casi) {
        ALERT a(QStringLiteral("Messaggio"), c.tipo);
        EXPECT_EQ(visibili(a), c.pulsanti) << "tipo " << c.tipo;
        // Captions are collected from the visible buttons only: for type 4 "no" is skipped, which
        // leaves "OK" and "Annulla".
        QStringList testi;
        for (const QString &n : visibili(a))
            testi << didascalia(pulsante(a, n.toLatin1().constData()));
        EXPECT_EQ(testi, c.didascalie) << "tipo " << c.tipo;
        EXPECT_EQ(a.immagineMostrata(), QString::fromLatin1(c.immagine)) << "tipo " << c.tipo;
        auto *icona = a.findChild<QLabel *>(QStringLiteral("icona"));
        ASSERT_NE(icona, nullptr);
        EXPECT_FALSE(icona->pixmap().isNull()) << "tipo " << c.tipo;
    }
}

TEST(Alert, FinestraModaleSopraSenzaPulsanteDiChiusura)
{
    ALERT a(QStringLiteral("riga uno\nriga due"), 1);
    EXPECT_EQ(a.objectName(), "ALERT");
    EXPECT_EQ(a.windowTitle(), msg("msg_nomeprog"));
    EXPECT_TRUE(a.isModal());
    const Qt::WindowFlags f = a.windowFlags();
    EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    auto *testo = a.findChild<QLabel *>(QStringLiteral("msg"));
    ASSERT_NE(testo, nullptr);
    EXPECT_EQ(testo->text(), "riga uno\nriga due");
    EXPECT_TRUE(testo->wordWrap());
    // Access keys of No and Annulla.
    EXPECT_EQ(pulsante(a, "no")->text(), "&No");
    // A type 1 dialog does not show this button, but it exists with its caption all the same.
    EXPECT_EQ(pulsante(a, "annulla")->text(), "&Annulla");
}

TEST(Alert, OgniPulsanteDaLaSuaLettera)
{
    const struct {
        const char *pulsante;
        const char *risposta;
    } casi[] = {{"ok", "S"}, {"no", "N"}, {"annulla", "A"}};
    for (const auto &c : casi) {
        // Both defaults are tried to prove that a click outranks them: with "N" as default,
        // clicking ok must still answer "S".
        for (const char *predefinito : {"S", "N"}) {
            ALERT a(QStringLiteral("Registro?"), 2, QString::fromLatin1(predefinito));
            // Unlike exec(), open() returns at once, so the test itself can go on to click.
            a.open();
            ASSERT_TRUE(a.isVisible());
            QTest::mouseClick(pulsante(a, c.pulsante), Qt::LeftButton);
            EXPECT_FALSE(a.isVisible()) << c.pulsante;
            EXPECT_EQ(a.risposta(), c.risposta) << c.pulsante << " con predefinito " << predefinito;
        }
    }
}

TEST(Alert, PulsantePredefinitoEFuoco)
{
    ALERT conNo(QStringLiteral("Sicuro?"), 1, QStringLiteral("N"));
    EXPECT_TRUE(pulsante(conNo, "no")->isDefault());
    EXPECT_FALSE(pulsante(conNo, "ok")->isDefault());
    // The dialog is asked for its own focus widget, which is known even before the window is shown
    // or active.
    EXPECT_EQ(conNo.focusWidget(), pulsante(conNo, "no"));

    ALERT conSi(QStringLiteral("Sicuro?"), 1, QStringLiteral("S"));
    EXPECT_TRUE(pulsante(conSi, "ok")->isDefault());
    EXPECT_FALSE(pulsante(conSi, "no")->isDefault());
    EXPECT_EQ(conSi.focusWidget(), pulsante(conSi, "ok"));
}

TEST(Alert, InvioConPredefinitoNoRispondeN)
{
    for (int tipo : {1, 2}) {
        ALERT a(QStringLiteral("Sicuro?"), tipo, QStringLiteral("N"));
        a.open();
        // The key goes to the dialog and not to a button; QDialog answers Return by clicking its
        // default button, here "no".
        QTest::keyClick(&a, Qt::Key_Return);
        EXPECT_FALSE(a.isVisible());
        EXPECT_EQ(a.risposta(), "N") << "tipo " << tipo;
    }
    // With the third argument left out, the default answer is "S".
    ALERT a(QStringLiteral("Sicuro?"), 1);
    a.open();
    QTest::keyClick(&a, Qt::Key_Return);
    EXPECT_EQ(a.risposta(), "S");
}

TEST(Alert, EscEChiusuraRispondonoIlPredefinito)
{
    for (int tipo : {0, 1, 2, 3, 4}) {
        for (const char *predefinito : {"S", "N"}) {
            // Only types 1 and 2 have a "no" button, so "N" is tried on those alone: seven
            // combinations in all, each closed once by Esc and once by close().
            if (QLatin1String(predefinito) == QLatin1String("N") && tipo != 1 && tipo != 2)
                continue;
            ALERT conEsc(QStringLiteral("Messaggio"), tipo, QString::fromLatin1(predefinito));
            conEsc.open();
            QTest::keyClick(&conEsc, Qt::Key_Escape);
            EXPECT_FALSE(conEsc.isVisible());
            // Types 2 and 4 show an "annulla" button, yet Esc must give the default answer and not
            // "A".
            EXPECT_EQ(conEsc.risposta(), predefinito) << "Esc, tipo " << tipo;

            ALERT chiuso(QStringLiteral("Messaggio"), tipo, QString::fromLatin1(predefinito));
            chiuso.open();
            EXPECT_TRUE(chiuso.close());
            EXPECT_FALSE(chiuso.isVisible());
            EXPECT_EQ(chiuso.risposta(), predefinito) << "chiusura, tipo " << tipo;
        }
    }
}

TEST(Alert, VarianteGrande)
{
    ALERT normale(QStringLiteral("Messaggio"), 2);
    // The large variant gives its 90 extra pixels to the message, whose top stays put, so the
    // buttons move down by 90. The window itself starts 50 higher, which puts its bottom edge 40
    // lower.
    ALERT grande(QStringLiteral("Messaggio"), 2, QStringLiteral("S"), true);
    EXPECT_EQ(grande.height(), normale.height() + 90);
    EXPECT_EQ(grande.width(), normale.width());
    EXPECT_EQ(grande.y(), normale.y() - 50);
    const QRect mn = normale.findChild<QLabel *>(QStringLiteral("msg"))->geometry();
    const QRect mg = grande.findChild<QLabel *>(QStringLiteral("msg"))->geometry();
    EXPECT_EQ(mg.height(), mn.height() + 90);
    EXPECT_EQ(mg.top(), mn.top());
    for (const char *n : {"ok", "no", "annulla"}) {
        EXPECT_EQ(pulsante(grande, n)->y(), pulsante(normale, n)->y() + 90) << n;
        EXPECT_EQ(pulsante(grande, n)->x(), pulsante(normale, n)->x()) << n;
    }
}

TEST(Alert, PulsantiDentroLaFinestraESenzaSovrapposizioni)
{
    for (bool large : {false, true}) {
        for (int tipo : {0, 1, 2, 4}) {
            ALERT a(QStringLiteral("Messaggio"), tipo, QStringLiteral("S"), large);
            // Child geometry is relative to the dialog, so the bounds start at 0,0 and not at the
            // window's place on the screen.
            const QRect dentro(QPoint(0, 0), a.size());
            const QRect testo = a.findChild<QLabel *>(QStringLiteral("msg"))->geometry();
            QList<QRect> viste;
            for (const QString &n : visibili(a)) {
                const QRect g = pulsante(a, n.toLatin1().constData())->geometry();
                EXPECT_TRUE(dentro.contains(g)) << "tipo " << tipo << " " << n.toStdString();
                EXPECT_FALSE(g.intersects(testo)) << "tipo " << tipo << " " << n.toStdString();
                // Each button is compared with those before it, which covers each pair once: three
                // checks for the three buttons of type 2.
                for (const QRect &v : viste)
                    EXPECT_FALSE(g.intersects(v)) << "tipo " << tipo << " " << n.toStdString();
                viste << g;
            }
        }
    }
}

TEST(RisponditoreAlert, FaMyAlertApreAlertERestituisceLaRisposta)
{
    // Constructing the responder installs it, and it stays in charge until it goes out of scope.
    RisponditoreAlert r;
    EXPECT_EQ(risponditore(), &r);

    QString testoVisto;
    int pulsantiVisti = 0;
    // Capturing locals by reference works because FaMyAlert does not return before the dialog is
    // closed, while they are still alive.
    quandoAperto([&](ALERT &a) {
        testoVisto = a.findChild<QLabel *>(QStringLiteral("msg"))->text();
        pulsantiVisti = int(visibili(a).size());
        QTest::mouseClick(pulsante(a, "ok"), Qt::LeftButton);
    });
    EXPECT_EQ(FaMyAlert(QStringLiteral("Solo testo")), "S");
    EXPECT_EQ(testoVisto, "Solo testo");
    EXPECT_EQ(pulsantiVisti, 1);

    quandoAperto([](ALERT &a) { QTest::keyClick(&a, Qt::Key_Return); });
    EXPECT_EQ(FaMyAlert(QStringLiteral("Sicuro?"), 1, QStringLiteral("N")), "N");

    quandoAperto([](ALERT &a) { QTest::mouseClick(pulsante(a, "annulla"), Qt::LeftButton); });
    EXPECT_EQ(FaMyAlert(QStringLiteral("Registro?"), 2), "A");

    // SeiSicuro asks a yes/no question; Esc answers its default, Si.
    int pulsantiSiNo = -1;
    quandoAperto([&](ALERT &a) {
        pulsantiSiNo = int(visibili(a).size());
        QTest::keyClick(&a, Qt::Key_Escape);
    });
    EXPECT_TRUE(SeiSicuro(QStringLiteral("Sicuro?")));
    // The count starts at -1, so a value of 2 also proves that the queued action ran.
    EXPECT_EQ(pulsantiSiNo, 2);
    quandoAperto([](ALERT &a) { QTest::mouseClick(pulsante(a, "no"), Qt::LeftButton); });
    EXPECT_FALSE(SeiSicuro(QStringLiteral("Sicuro?")));
}

TEST(RisponditoreAlert, TornaIlRisponditorePrecedente)
{
    RisponditoreAvvisi *prima = risponditore();
    {
        // The inner scope ends the responder's life before the last check, since its destructor
        // puts the previous one back.
        RisponditoreAlert r;
        EXPECT_EQ(risponditore(), &r);
    }
    EXPECT_EQ(risponditore(), prima);
}

TEST(RisponditoreAlert, BloccoTastiFunzione)
{
    RisponditoreAlert r;
    // Starting from both states shows that the lock is restored and not just cleared: it must be
    // on during the dialog, then off again if it was off, and still on if it was on.
    for (bool giaPreso : {false, true}) {
        bloccotastifunz = giaPreso;
        bool duranteIlDialogo = false;
        quandoAperto([&](ALERT &a) {
            duranteIlDialogo = bloccotastifunz;
            QTest::mouseClick(pulsante(a, "ok"), Qt::LeftButton);
        });
        EXPECT_EQ(FaMyAlert(QStringLiteral("Messaggio")), "S");
        EXPECT_TRUE(duranteIlDialogo) << "preso prima: " << giaPreso;
        EXPECT_EQ(bloccotastifunz, giaPreso);
    }
    // The lock is global and the last pass leaves it on, which would carry over into later tests.
    bloccotastifunz = false;
}
