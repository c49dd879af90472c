/*
 * Drives the basic controls of the forms with simulated keys and clicks, then checks their text,
 * focus, colours and callbacks. The tests on Caselle share a window of text boxes that is shown
 * and activated before each test, because the boxes format, check and trim their contents as focus
 * moves between them. The other tests build the few widgets they need. Where a message is
 * expected, its answer is queued in a RisponditoreScriptato before the key or click that raises
 * it.
 */
#include "frame/ui/butt_lampo.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/disattivatore.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/semaforo.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/txtedit_grid.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// A window with three boxes in a row: a euro box, a lire box and a plain one.
class Caselle : public ::testing::Test {
protected:
    // The order in which the boxes are added matters: Enter in the euro box is expected to land in
    // the lire box. Once in the layout the boxes belong to finestra, which deletes them, so the
    // fixture keeps plain pointers.
    void SetUp() override
    {
        auto *l = new QVBoxLayout(&finestra);
        euro = new textedit_base;
        euro->setObjectName(QStringLiteral("euro"));
        lire = new textedit_base;
        lire->setObjectName(QStringLiteral("lire"));
        testo = new textedit_base;
        testo->setObjectName(QStringLiteral("testo"));
        l->addWidget(euro);
        l->addWidget(lire);
        l->addWidget(testo);
        // Currency 2 shows two decimals and currency 1 none, which is why the two amounts set
        // below differ in form.
        euro->setvaluta(2);
        lire->setvaluta(1);
        euro->impostaImporto(1234.56);
        lire->impostaImporto(1234567);
        finestra.show();
        // A box gets real focus only in the active window, so this comes before any setFocus.
        // Focus then starts in the plain box, leaving the two amounts in the form they have at
        // rest.
        QApplication::setActiveWindow(&finestra);
        testo->setFocus();
    }
    // The ASSERT ends this helper and not the test that called it: a box that fails to take focus
    // is recorded as a failure, but the caller goes on.
    void entra(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }

    QWidget finestra;
    textedit_base *euro = nullptr;
    textedit_base *lire = nullptr;
    textedit_base *testo = nullptr;
};

} // namespace

TEST_F(Caselle, ImportoMostratoConISeparatori)
{
    EXPECT_EQ(euro->text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(lire->text(), QStringLiteral("1.234.567"));
    EXPECT_TRUE(euro->valuta());
    EXPECT_EQ(euro->id_valuta(), 2);
}

TEST_F(Caselle, ConIlFuocoISeparatoriSpariscono)
{
    entra(euro);
    // Only the thousands dots go when the box is entered; the decimal comma stays, so 1.234,56
    // becomes 1234,56.
    EXPECT_EQ(euro->text(), QStringLiteral("1234,56"));
    EXPECT_EQ(euro->selectedText(), euro->text());  // an amount is selected whole
    entra(lire);
    EXPECT_EQ(lire->text(), QStringLiteral("1234567"));
    // Moving on to the lire box has put the dots back in the euro one.
    EXPECT_EQ(euro->text(), QStringLiteral("1.234,56"));
}

TEST_F(Caselle, InvioPassaOltre)
{
    entra(euro);
    // Entering the box selected the whole amount, so the first key replaces it and no clearing is
    // needed.
    QTest::keyClicks(euro, QStringLiteral("98765.4"));
    EXPECT_EQ(euro->text(), QStringLiteral("98765.4"));  // as typed, read when the box is left
    QTest::keyClick(euro, Qt::Key_Return);
    EXPECT_TRUE(lire->hasFocus());
    // The single dot in 98765.4 has one digit after it, so it is read as the decimal point; on
    // leaving, the amount is padded to two decimals and grouped.
    EXPECT_EQ(euro->text(), QStringLiteral("98.765,40"));
    EXPECT_DOUBLE_EQ(euro->importo(), 98765.4);
}

// What is typed in a money, number or date box and left with Tab: taken as the amount or date
// it means, or refused with a message while the box keeps the focus and the text as typed.
TEST_F(Caselle, TestiDigitatiEsiti)
{
    // A number box without a currency, with at most three decimals. Unlike the money boxes, it is
    // expected to leave accepted text as typed: "22,5" is not padded and "1.083" keeps its dot.
    auto *numero = new textedit_base;
    numero->setObjectName(QStringLiteral("numero"));
    numero->impostaTipo(textedit_base::Tipo::Numero);
    numero->impostaDecimali(3);
    auto *data = new textedit_base;
    data->setObjectName(QStringLiteral("data"));
    data->impostaTipo(textedit_base::Tipo::Data);
    finestra.layout()->addWidget(numero);
    finestra.layout()->addWidget(data);
    struct Caso {
        const char *casella;
        const char *digitato;
        const char *mostrato;  // nullptr: refused
        double valore;
        const char *avviso;
    };
    // A dot counts as a thousands separator when exactly three digits follow it in each group:
    // "1.509" is 1509, while "1509.12" and "1.08" have a decimal point. Dots and a comma together
    // must still form proper groups, so "1.50,12" is refused. Zeros past the limit do no harm, as
    // "12,340" becomes 12,34, but "12,3456" would lose digits and is refused. "15O9,12" holds a
    // letter O and "3l/01/2026" a letter l.
    const Caso casi[] = {
        {"euro", "1.509,12", "1.509,12", 1509.12, nullptr},
        {"euro", "1509,12", "1.509,12", 1509.12, nullptr},
        {"euro", "1509.12", "1.509,12", 1509.12, nullptr},  // the keypad's "." as decimal point
        {"euro", "1.509", "1.509,00", 1509, nullptr},       // a thousands group
        {"euro", "12.345.678", "12.345.678,00", 12345678, nullptr},
        {"euro", "0.5", "0,50", 0.5, nullptr},
        {"euro", "-12,5", "-12,50", -12.5, nullptr},
        {"euro", "12,340", "12,34", 12.34, nullptr},
        {"euro", "", "0,00", 0, nullptr},
        {"euro", "15O9,12", nullptr, 0, "non è un numero valido"},
        {"euro", "12a,5", nullptr, 0, "non è un numero valido"},
        {"euro", "1.50,12", nullptr, 0, "non è un numero valido"},
        {"euro", "1,509,12", nullptr, 0, "non è un numero valido"},
        {"euro", "12,3456", nullptr, 0, "ha più di 2 decimali"},
        {"euro", "12345678901", nullptr, 0, "ha più di 10 cifre intere"},
        {"lire", "1.234.567", "1.234.567", 1234567, nullptr},
        {"lire", "2500.5", nullptr, 0, "non può avere decimali"},
        {"numero", "22,5", "22,5", 22.5, nullptr},
        {"numero", "1.083", "1.083", 1083, nullptr},
        {"numero", "1.08", "1.08", 1.08, nullptr},
        {"numero", "4%", nullptr, 0, "non è un numero valido"},
        {"numero", "0,12345", nullptr, 0, "ha più di 3 decimali"},
        {"data", "28/02/2026", "28/02/2026", 0, nullptr},
        {"data", "", "", 0, nullptr},
        {"data", "31/02/2026", nullptr, 0, "La data \"31/02/2026\" non esiste"},
        {"data", "3l/01/2026", nullptr, 0, "non esiste o non è scritta come gg-mm-aaaa"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.casella) + " " + c.digitato);
        auto *casella = finestra.findChild<textedit_base *>(QString::fromLatin1(c.casella));
        ASSERT_TRUE(casella);
        entra(casella);
        // Emptied explicitly because some rows type nothing: an empty money box must then show
        // 0,00, while an empty date stays empty.
        casella->selectAll();
        QTest::keyClick(casella, Qt::Key_Delete);
        QTest::keyClicks(casella, QString::fromUtf8(c.digitato));
        // Made anew for each row, so an answer left over from one case cannot serve the next.
        // Accepted rows queue none, as they should raise no message.
        test::RisponditoreScriptato r;
        if (c.avviso)
            r.poi(QStringLiteral("OK"), QString::fromUtf8(c.avviso));
        QTest::keyClick(casella, Qt::Key_Tab);
        // Lets events posted by the change of focus run before the focus is checked.
        QApplication::processEvents();
        if (c.mostrato) {
            EXPECT_FALSE(casella->hasFocus());
            EXPECT_EQ(casella->text(), QString::fromUtf8(c.mostrato));
            // Date rows carry 0 in valore just to fill the field, so the amount is compared for
            // the other boxes alone.
            if (casella != data) {
                EXPECT_DOUBLE_EQ(casella->importo(), c.valore);
            }
        } else {
            EXPECT_TRUE(casella->hasFocus());  // brought back to the box
            EXPECT_EQ(casella->text(), QString::fromUtf8(c.digitato));
            EXPECT_EQ(casella->selectedText(), casella->text());
            // Refused text counts as zero, not as the part of it that could be read: "12a,5" does
            // not yield 12.
            EXPECT_DOUBLE_EQ(casella->importo(), 0.0);
            // Enter in the refused box says it again and stays.
            r.poi(QStringLiteral("OK"), QString::fromUtf8(c.avviso));
            QTest::keyClick(casella, Qt::Key_Return);
            EXPECT_TRUE(casella->hasFocus());
            // The next row moves the focus away from this box. Empty text is accepted, so clearing
            // it keeps the refusal from being raised again there.
            casella->clear();
        }
    }
}

// A command clicked while the box being typed holds a refused amount does not run.
TEST_F(Caselle, UnComandoNonAgisceSuUnImportoRifiutato)
{
    // Command labels do not take the focus, so clicking one does not by itself make the user leave
    // the box. The pending text has to be checked as part of the click.
    auto *registra = new label_cmd(QStringLiteral("Registra"), QStringLiteral("Registra"));
    finestra.layout()->addWidget(registra);
    int eseguito = 0;
    registra->impostaClic([&] { ++eseguito; });
    entra(euro);
    euro->selectAll();
    QTest::keyClicks(euro, QStringLiteral("15O9,12"));
    {
        // The block ends the scripted answer's life before the second click, which must go through
        // without a message.
        test::RisponditoreScriptato r;
        r.poi(QStringLiteral("OK"), QStringLiteral("non è un numero valido"));
        QTest::mouseClick(registra, Qt::LeftButton);
    }
    EXPECT_EQ(eseguito, 0);
    EXPECT_TRUE(euro->hasFocus());
    // After a refusal the text is selected whole, so one Backspace empties the box. Were it not
    // selected, "15O9,1" would stay in front of the new digits and the amount would be refused
    // again.
    QTest::keyClick(euro, Qt::Key_Backspace);
    QTest::keyClicks(euro, QStringLiteral("1509,12"));
    QTest::mouseClick(registra, Qt::LeftButton);
    EXPECT_EQ(eseguito, 1);
    EXPECT_DOUBLE_EQ(euro->importo(), 1509.12);
}

// Unlike a money box, a plain one keeps the focus on Enter, and its dot is left alone.
TEST_F(Caselle, InvioInUnaCasellaDiTestoNonSposta)
{
    entra(testo);
    QTest::keyClicks(testo, QStringLiteral("a.b"));
    QTest::keyClick(testo, Qt::Key_Return);
    EXPECT_TRUE(testo->hasFocus());
    EXPECT_EQ(testo->text(), QStringLiteral("a.b"));
}

// At position 0 there is nothing to delete, and the key must not move the focus to another box
// either; from position 3 it deletes as usual.
TEST_F(Caselle, BackspaceAllInizioNonFaNulla)
{
    entra(testo);
    testo->setText(QStringLiteral("abc"));
    testo->setCursorPosition(0);
    QTest::keyClick(testo, Qt::Key_Backspace);
    EXPECT_EQ(testo->text(), QStringLiteral("abc"));
    EXPECT_TRUE(testo->hasFocus());
    testo->setCursorPosition(3);
    QTest::keyClick(testo, Qt::Key_Backspace);
    EXPECT_EQ(testo->text(), QStringLiteral("ab"));
}

TEST_F(Caselle, LarghezzaDelCampoESpaziTolti)
{
    // Of the 40 letters typed below, the first 30 are kept.
    testo->impostaLarghezzaCampo(30);
    entra(testo);
    QTest::keyClicks(testo, QString(40, QLatin1Char('x')));
    EXPECT_EQ(testo->text().size(), 30);
    testo->clear();
    QTest::keyClicks(testo, QStringLiteral("  Rossi  "));
    // Blanks are trimmed when the box is left, so the text is read after the focus has moved on.
    entra(euro);
    EXPECT_EQ(testo->text(), QStringLiteral("Rossi"));
}

TEST_F(Caselle, ClicInUnaDataEDoppioClic)
{
    testo->impostaTipo(textedit_base::Tipo::Data);
    testo->setText(QStringLiteral("01-02-2026"));
    QSignalSpy doppio(testo, &textedit_base::doppioclic);
    // The click lands near the right edge, past the text, where a plain line edit would put the
    // cursor at the end. A date box goes to position 0, ready for the date to be typed from the
    // start.
    QTest::mouseClick(testo, Qt::LeftButton, Qt::NoModifier, QPoint(testo->width() - 5, testo->height() / 2));
    EXPECT_TRUE(testo->hasFocus());
    EXPECT_EQ(testo->cursorPosition(), 0);
    EXPECT_GT(testo->secs(), 0.0);
    EXPECT_EQ(doppio.count(), 0);
    // Repeated at once on the same spot, this click makes doppioclic fire once; the first had
    // merely left its time in secs().
    QTest::mouseClick(testo, Qt::LeftButton, Qt::NoModifier, QPoint(testo->width() - 5, testo->height() / 2));
    EXPECT_EQ(doppio.count(), 1);
}

// Follows a user who opens the list and leaves it without a choice. The row current at the press,
// 1, has to come back at the release although the index has been set to -1 in between.
TEST(Controlli, TendinaSenzaRigaRitornaAllaPrecedente)
{
    combo_base combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo.setCurrentIndex(1);
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(5, 5), combo.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the combo, so the press and the release can be separated by the steps that
    // lose the row.
    QApplication::sendEvent(&combo, &giu);
    combo.hidePopup();
    combo.setCurrentIndex(-1);
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(5, 5), combo.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&combo, &su);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_FALSE(combo.isEditable());
}

TEST(Controlli, EtichettaComandoEIndicatoreDiPagina)
{
    struct Caso {
        const char *nome;
        bool esito;
        bool mostrata;
    };
    // The label's text reaches the indicator when the action returns true and the name is "LC"
    // followed by a number without a leading zero. "LC03" fails on the zero, the second "LC3" on
    // the action's result and "Registra" on the name; the action runs once in all five.
    const Caso casi[] = {{"LC3", true, true}, {"LC12", true, true}, {"LC03", true, false}, {"LC3", false, false},
                         {"Registra", true, false}};
    for (const Caso &c : casi) {
        QWidget finestra;
        auto *l = new QVBoxLayout(&finestra);
        // The label is never handed a pointer to the indicator; being in the same window is enough
        // for it to be updated.
        auto *indicatore = new qualepag;
        auto *cmd = new label_cmd(QString::fromLatin1(c.nome), QStringLiteral("Dati"));
        l->addWidget(indicatore);
        l->addWidget(cmd);
        int eseguita = 0;
        cmd->impostaAzione([&] {
            ++eseguita;
            return c.esito;
        });
        finestra.show();
        EXPECT_EQ(indicatore->stringa(), QStringLiteral("."));
        QTest::mouseClick(cmd, Qt::LeftButton);
        EXPECT_EQ(eseguita, 1) << c.nome;
        EXPECT_EQ(indicatore->stringa(), c.mostrata ? QStringLiteral(" Dati ") : QStringLiteral(".")) << c.nome;
    }
}

TEST(Controlli, EtichettaComandoPremutaEClicProprio)
{
    QWidget finestra;
    auto *cmd = new label_cmd(&finestra);
    EXPECT_EQ(cmd->text(), QStringLiteral(" Comando "));
    EXPECT_EQ(cmd->focusPolicy(), Qt::NoFocus);
    finestra.show();
    // Read before the press, to check that the release brings back the same colour.
    const QColor normale = cmd->palette().color(QPalette::WindowText);
    QTest::mousePress(cmd, Qt::LeftButton);
    EXPECT_TRUE(cmd->premuta());
    EXPECT_EQ(cmd->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(cmd->frameShape(), QFrame::Box);
    int azioni = 0, clic = 0;
    // Set while the button is down, which shows that the callbacks are looked up at the release.
    // With both present, the one given to impostaClic runs and the action does not.
    cmd->impostaAzione([&] { return ++azioni > 0; });
    cmd->impostaClic([&] { ++clic; });
    QTest::mouseRelease(cmd, Qt::LeftButton);
    EXPECT_FALSE(cmd->premuta());
    EXPECT_EQ(cmd->palette().color(QPalette::WindowText), normale);
    EXPECT_EQ(cmd->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(clic, 1);
    EXPECT_EQ(azioni, 0);
}

TEST(Controlli, SemaforoEIndicatore)
{
    semaforo s;
    EXPECT_EQ(s.colore(), QColor(255, 255, 255));
    s.setstato(QStringLiteral("R"));
    EXPECT_EQ(s.colore(), QColor(255, 0, 0));
    // An unknown letter gives white. Coming after red, this proves that the colour is reset and
    // not just left as it was.
    s.setstato(QStringLiteral("X"));
    EXPECT_EQ(s.colore(), QColor(255, 255, 255));
    qualepag q;
    ASSERT_NE(q.findChild<QWidget *>(QStringLiteral("S")), nullptr);
    EXPECT_EQ(q.findChild<QWidget *>(QStringLiteral("S"))->toolTip(),
              QStringLiteral("Indica ciò che viene visualizzato sulla destra"));
    q.setstringa(QStringLiteral(" Pagina "));
    EXPECT_EQ(q.stringa(), QStringLiteral(" Pagina "));
}

TEST(Controlli, GruppoDiOpzioniELenteECasellaDiGriglia)
{
    optgroup_base g;
    // Options are numbered from 1, and the first is chosen at the start.
    EXPECT_EQ(g.valore(), 1);
    ASSERT_NE(g.opzione(2), nullptr);
    g.impostavalore(2);
    EXPECT_EQ(g.valore(), 2);
    butt_lampo lente;
    EXPECT_TRUE(lente.text().isEmpty());
    EXPECT_FALSE(lente.icon().isNull());
    txtedit_grid cella;
    QFont f(QStringLiteral("Courier"), 13);
    f.setBold(true);
    cella.prendifontcolonna(f);
    EXPECT_TRUE(cella.font().bold());
    EXPECT_DOUBLE_EQ(cella.font().pointSizeF(), 13.0);
    txtedit_grid suo;
    // With suofont set before the call, the box keeps its own font and ignores the column's bold
    // one.
    suo.suofont = true;
    suo.prendifontcolonna(f);
    EXPECT_FALSE(suo.font().bold());
}

TEST(Controlli, CasellaDiTestoLungaTogliGliSpazi)
{
    QWidget finestra;
    auto *l = new QVBoxLayout(&finestra);
    auto *eb = new editbox_base;
    auto *altro = new textedit_base;
    l->addWidget(eb);
    l->addWidget(altro);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    eb->setFocus();
    QTest::keyClicks(eb, QStringLiteral("  nota  "));
    // Moving the focus is what trims the note; until then the blanks are still in the box.
    altro->setFocus();
    EXPECT_EQ(eb->toPlainText(), QStringLiteral("nota"));
}

TEST(Controlli, IlDisattivatoreConfermaLaCellaInModifica)
{
    QWidget finestra;
    auto *l = new QVBoxLayout(&finestra);
    auto *griglia = new QTableView;
    auto *altro = new textedit_base;
    QStandardItemModel modello(2, 2);
    griglia->setModel(&modello);
    l->addWidget(griglia);
    l->addWidget(altro);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    const QModelIndex cella = modello.index(0, 1);
    griglia->setCurrentIndex(cella);
    griglia->edit(cella);
    // The view creates this editor when editing starts; the cast also confirms that it is a line
    // edit, which the typing below relies on.
    auto *editor = qobject_cast<QLineEdit *>(griglia->indexWidget(cella));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("123"));
    // What is typed stays in the editor until it is committed, so the model is still empty here.
    EXPECT_EQ(modello.data(cella).toString(), QString());
    // The value must be in the model as soon as this call returns, with no event loop run in
    // between. The last check makes sure that no helper object is left in the window.
    disattivatore::attiva(&finestra, true);
    EXPECT_EQ(modello.data(cella).toString(), QStringLiteral("123"));
    EXPECT_EQ(finestra.findChild<disattivatore *>(), nullptr);
}
