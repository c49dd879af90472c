/*
 * Drives the INFO, SHOWERR and CD_PASSW dialogs as a user would, with simulated clicks and keys,
 * then checks their texts, their answers and whether they closed. INFO gets its data from a
 * FonteInformazioni registered globally, which FonteProva replaces for the length of a test. INFO
 * and CD_PASSW also share the global bloccotastifunz, which is true while they are shown and false
 * again once they are closed. Most tests follow the order Init, show, input, then reading the
 * answer; those of the static mostra and chiedi queue the input first, because these calls block
 * until the dialog closes.
 */
#include "frame/core/fonteinformazioni.h"
#include "frame/core/globali.h"
#include "frame/ui/cd_passw.h"
#include "frame/ui/info.h"
#include "frame/ui/showerr.h"
#include "testsupport/core/stampaqt.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Registers itself on construction and puts the former source back on destruction, so instances
// must be destroyed in the reverse order of their creation, as locals are. A test changes the
// public fields to vary what INFO reads.
struct FonteProva : FonteInformazioni {
    // The default initializers run before this body, so the nullptr given to precedente below does
    // not overwrite the source saved here.
    FonteProva() { precedente = impostaFonteInformazioni(this); }
    ~FonteProva() override { impostaFonteInformazioni(precedente); }
    QString denominazione() const override { return QStringLiteral("Studio Rossi"); }
    int qualecont() const override { return tipo; }
    std::optional<qint64> versioneArchivi() const override { return versione; }
    QString archiviPondra() const override { return QStringLiteral("/dati/pondra/zelnor.db"); }
    QList<QPair<QString, QString>> elencoReport() const override { return report; }

    int tipo = 1;
    // An empty optional is a separate case from having no source at all: the first prints version
    // 0, the second prints nothing after the label.
    std::optional<qint64> versione = 47;
    QList<QPair<QString, QString>> report;
    FonteInformazioni *precedente = nullptr;
};

// Copies the texts in row order, so that a whole list can be compared in one check and a failure
// prints both lists.
QStringList righeDi(const QListWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

} // namespace

TEST(Informazioni, RigheSecondoIlTipoDiContabilita)
{
    pathdat = QStringLiteral("/dati/studio/");
    FonteProva fonte;
    struct Caso {
        int tipo;
        const char *etichetta;
        bool pondra;
    };
    // Types 0, 2 and 4 share one label and 1 and 3 the other, while the Pondra row appears for 0,
    // 1 and 9 but not for 2, 3 and 4. Label and row therefore have to be checked as a pair for
    // each type.
    const Caso casi[] = {{0, "di Cassa", true},       {1, "di Competenza", true}, {2, "di Cassa", false},
                         {3, "di Competenza", false}, {4, "di Cassa", false},     {9, "Interna", true}};
    for (const Caso &c : casi) {
        fonte.tipo = c.tipo;
        // The blank rows are part of the expected result. Type 2 gives these eight rows, type 0
        // gives the same eight and a ninth for Pondra.
        QStringList attese{QStringLiteral(" Archivio contabile: Studio Rossi"),
                           QStringLiteral(" "),
                           QStringLiteral(" Tipo Contabilità: ") + QString::fromUtf8(c.etichetta),
                           QStringLiteral(" "),
                           QStringLiteral(" Versione programma: 2012.5.0"),
                           QStringLiteral(" Versione Archivi: 47"),
                           QStringLiteral(" "),
                           QStringLiteral(" Percorso Archivi: /dati/studio/")};
        if (c.pondra)
            attese << QStringLiteral(" Archivi Pondra: /dati/pondra/zelnor.db");
        EXPECT_EQ(INFO::righe(), attese) << c.tipo;
    }
    fonte.versione.reset();
    EXPECT_TRUE(INFO::righe().contains(QStringLiteral(" Versione Archivi: 0")));
}

TEST(Informazioni, SenzaFonteLaVersioneEVuota)
{
    // Depends on the earlier tests having restored the null source; with one still registered, the
    // two rows below would carry its values instead of ending after the label.
    ASSERT_EQ(fonteInformazioni(), nullptr);
    EXPECT_TRUE(INFO::righe().contains(QStringLiteral(" Versione Archivi: ")));
    EXPECT_TRUE(INFO::righe().contains(QStringLiteral(" Archivio contabile: ")));
}

TEST(Informazioni, IlClicDestroAggiungeIReportUnaVolta)
{
    FonteProva fonte;
    // One file has a folder and the other has none: both must be shown by file name alone, so
    // "/share/reports/bilancio.json" becomes "bilancio.json".
    fonte.report = {{QStringLiteral("Bilancio"), QStringLiteral("/share/reports/bilancio.json")},
                    {QStringLiteral("Giornale"), QStringLiteral("giornale.json")}};
    // Cleared first, so that the true found after show can come only from the dialog.
    bloccotastifunz = false;
    INFO info;
    ASSERT_TRUE(info.Init());
    info.show();
    EXPECT_TRUE(bloccotastifunz);
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Informazioni"));
    auto *zelnor = info.findChild<QLineEdit *>(QStringLiteral("zelnor"));
    ASSERT_NE(zelnor, nullptr);
    EXPECT_FALSE(zelnor->isEnabled());
    EXPECT_FALSE(zelnor->text().isEmpty());
    auto *lista = info.findChild<QListWidget *>(QStringLiteral("lista"));
    ASSERT_NE(lista, nullptr);
    // Counted before the clicks, so that mid(prima) below leaves just the rows they add: a blank,
    // the heading and two reports. A second click that added them again would give eight rows.
    const int prima = lista->count();
    // The click goes to the viewport because a scroll area receives its mouse events there, not on
    // the list widget itself.
    QTest::mouseClick(lista->viewport(), Qt::RightButton);
    QTest::mouseClick(lista->viewport(), Qt::RightButton);
    const QStringList righe = righeDi(lista).mid(prima);
    EXPECT_EQ(righe, (QStringList{QStringLiteral(" "), QStringLiteral(" Reports: "), QStringLiteral(" Bilancio (bilancio.json)"),
                                  QStringLiteral(" Giornale (giornale.json)")}));
    QTest::mouseClick(info.findChild<QPushButton *>(QStringLiteral("CB1")), Qt::LeftButton);
    EXPECT_FALSE(info.isVisible());
    EXPECT_FALSE(bloccotastifunz);
}

TEST(Informazioni, NessunReportECtrlWChiude)
{
    FonteProva fonte;
    INFO info;
    ASSERT_TRUE(info.Init());
    info.show();
    auto *lista = info.findChild<QListWidget *>(QStringLiteral("lista"));
    QTest::mouseClick(lista->viewport(), Qt::RightButton);
    // With no reports the click still adds a row, in the same "name (file)" form but with nothing
    // between the brackets.
    EXPECT_EQ(lista->item(lista->count() - 1)->text(), QStringLiteral(" Nessuna disponibile ()"));
    // Sent to the list rather than to the window: the shortcut has to work while a child control
    // receives the keys.
    QTest::keyClick(lista, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(info.isVisible());
}

TEST(Rilievi, SoloTestoMostraUnBottone)
{
    // The message separates its lines with a carriage return, which the box must turn into a line
    // break: toPlainText gives them back joined by "\n".
    SHOWERR d({.lcmess = QStringLiteral("Riga 1\rRiga 2")});
    ASSERT_TRUE(d.Init());
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Controllo scrittura contabile"));
    auto *eb1 = d.findChild<QPlainTextEdit *>(QStringLiteral("EB1"));
    ASSERT_NE(eb1, nullptr);
    EXPECT_EQ(eb1->toPlainText(), QStringLiteral("Riga 1\nRiga 2"));
    // The findings read in the normal colours: the box is read-only, not disabled.
    EXPECT_TRUE(eb1->isEnabled());
    EXPECT_TRUE(eb1->isReadOnly());
    eb1->setFocus();
    QTest::keyClicks(eb1, QStringLiteral("xy"));
    EXPECT_EQ(eb1->toPlainText(), QStringLiteral("Riga 1\nRiga 2"));  // typing changes nothing
    // isVisible is true for a child only when its window is shown too, so these checks must stay
    // between show and the closing key.
    EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("C1"))->isVisible());
    for (const char *nome : {"C2", "C3"}) {
        EXPECT_FALSE(d.findChild<QPushButton *>(QString::fromLatin1(nome))->isVisible());
        EXPECT_FALSE(d.findChild<QPushButton *>(QString::fromLatin1(nome))->isEnabled());
    }
    QTest::keyClick(eb1, Qt::Key_Return);  // Enter in the text box acts as Chiudi too
    EXPECT_FALSE(d.isVisible());
    // Unload is called after the dialog has closed and must still give the answer, here the 1 of
    // Chiudi.
    EXPECT_EQ(d.Unload(), QVariant(1));
}

TEST(Rilievi, RisposteDeiBottoniEDeiTasti)
{
    struct Caso {
        const char *bottone;  // or a key: "Invio", "CtrlW", "X" (close box)
        int risposta;
    };
    // Closing by the window's own box answers 0, which a caller can tell from the 1 of Chiudi,
    // Enter and Ctrl+W.
    const Caso casi[] = {{"C1", 1}, {"C2", 2}, {"C3", 3}, {"Invio", 1}, {"CtrlW", 1}, {"X", 0}};
    for (const Caso &c : casi) {
        SHOWERR d({.lcmess = QStringLiteral("Errore\r---- VUOI CHE VENGA OPERATA LA CORREZIONE ? \r"), .llmodif = true});
        ASSERT_TRUE(d.Init());
        d.show();
        auto *c3 = d.findChild<QPushButton *>(QStringLiteral("C3"));
        // With the focus on C3, a Return that pressed the focused button would give 3 instead of
        // the expected 1.
        c3->setFocus();  // Enter acts as Chiudi whichever control has the focus
        const QString b = QString::fromLatin1(c.bottone);
        if (b == QLatin1String("Invio"))
            QTest::keyClick(c3, Qt::Key_Return);
        else if (b == QLatin1String("CtrlW"))
            QTest::keyClick(c3, Qt::Key_W, Qt::ControlModifier);
        else if (b == QLatin1String("X"))
            d.close();
        else
            QTest::mouseClick(d.findChild<QPushButton *>(b), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()) << c.bottone;
        EXPECT_EQ(d.risposta, c.risposta) << c.bottone;
    }
}

TEST(Rilievi, MostraRestituisceLaRisposta)
{
    // Queued before mostra, which does not return until the dialog is answered; the lambda then
    // runs inside the dialog's event loop. It finds the dialog as the active modal widget, since
    // the test holds no pointer to it.
    QTimer::singleShot(0, [] {
        QWidget *d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("C2")), Qt::LeftButton);
    });
    EXPECT_EQ(SHOWERR::mostra(QStringLiteral("Errore"), true), 2);
}

TEST(Password, NascondeIlTestoERestituisceCioCheSiEScritto)
{
    struct Caso {
        const char *uscita;
        const char *risposta;
    };
    // OK alone hands over the typed text. The other three ways out must give an empty string
    // although "segreto" is still typed in the field.
    const Caso casi[] = {{"OK", "segreto"}, {"Annulla", ""}, {"CtrlW", ""}, {"Esc", ""}};
    for (const Caso &c : casi) {
        bloccotastifunz = false;
        CD_PASSW d;
        ASSERT_TRUE(d.Init());
        d.show();
        EXPECT_EQ(d.objectName(), QStringLiteral("CD_PW"));
        EXPECT_TRUE(bloccotastifunz);
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        auto *te1 = d.findChild<QLineEdit *>(QStringLiteral("TE1"));
        ASSERT_NE(te1, nullptr);
        EXPECT_TRUE(te1->text().isEmpty());
        QTest::keyClicks(te1, QStringLiteral("segreto"));
        EXPECT_EQ(te1->echoMode(), QLineEdit::Password);
        // displayText is what the screen shows: seven letters typed, seven asterisks. The text
        // itself is checked after closing, through the answer.
        EXPECT_EQ(te1->displayText(), QString(7, QLatin1Char('*')));
        // The two key names are handled apart; the other values of uscita are the object names of
        // the buttons to click.
        const QString u = QString::fromLatin1(c.uscita);
        if (u == QLatin1String("CtrlW"))
            QTest::keyClick(te1, Qt::Key_W, Qt::ControlModifier);
        else if (u == QLatin1String("Esc"))
            QTest::keyClick(te1, Qt::Key_Escape);
        else
            QTest::mouseClick(d.findChild<QPushButton *>(u), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()) << c.uscita;
        EXPECT_EQ(d.cod_scelto(), QString::fromLatin1(c.risposta)) << c.uscita;
        // cod_scelto and Unload must agree, so that a cancelled password cannot get out through
        // either of them.
        EXPECT_EQ(d.Unload().toString(), QString::fromLatin1(c.risposta)) << c.uscita;
        EXPECT_FALSE(bloccotastifunz) << c.uscita;
    }
}

TEST(Password, InvioPremeOK)
{
    // chiedi blocks like mostra, so the typing is queued first. The answer "abc" shows that Return
    // took the OK path, as cancelling would give an empty string.
    QTimer::singleShot(0, [] {
        QWidget *d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        auto *te1 = d->findChild<QLineEdit *>(QStringLiteral("TE1"));
        QTest::keyClicks(te1, QStringLiteral("abc"));
        QTest::keyClick(te1, Qt::Key_Return);
    });
    EXPECT_EQ(CD_PASSW::chiedi(), QStringLiteral("abc"));
}
