// The everyday road of a law office walked with the keyboard alone, through the whole program:
// F3 opens the journal entry form, a fee invoice is typed with its customer picked from the
// keyboard, saved with Ctrl+R and closed with Ctrl+W; F11 lists the issued invoices, the
// invoice is reached with the arrow keys and opened with Enter; F2 builds a purchase invoice
// from a transaction type. Every key goes to the widget that has the focus, as a user's would:
// a control that Tab cannot reach, a picker that needs the mouse or a focus lost after a dialog
// stops the road.
#include "prints/tests/programmaprova.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "frame/ui/finestra_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "journal/core/archiviocausali.h"
#include "journal/ui/modellopartite.h"
#include "registry/core/sceltasoggetto.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using tavrin::test::RisponditoreScriptato;

namespace {

// The entry form's first page, where its header and lines are: the other pages repeat some of
// the control names.
QWidget *pagina1(QWidget *partita)
{
    auto *p = partita->findChild<QWidget *>(QStringLiteral("Page1"));
    return p ? p : partita;
}

QWidget *finestra(const QString &nome)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == nome)
            return w;
    return nullptr;
}

// The widget with the focus; every key of the road goes there.
QWidget *focale() { return QApplication::focusWidget(); }

// The window of that name is shown and has the keyboard.
bool attiva(const QString &nome)
{
    QWidget *w = finestra(nome);
    return w && focale() && focale()->window() == w;
}

// The name of the control that has the focus: the focused widget's, or that of the nearest
// named parent (an option of a group, the editor of a grid cell).
QString nomeFocale()
{
    for (QWidget *w = focale(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
        if (w->isWindow())
            break;
    }
    return QString();
}

bool tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget *w = focale();
    if (!w) {
        ADD_FAILURE() << "nessun controllo ha il fuoco";
        return false;
    }
    QTest::keyClick(w, k, m);
    return true;
}

void scrivi(const QString &testo)
{
    QWidget *w = focale();
    if (!w) {
        ADD_FAILURE() << "nessun controllo ha il fuoco per " << testo.toStdString();
        return;
    }
    QTest::keyClicks(w, testo);
}

// Whether the focus is on the control of that name or inside it (an option of a group, the
// editor of a grid cell).
bool fuocoSu(const QString &nome)
{
    for (QWidget *w = focale(); w; w = w->parentWidget()) {
        if (w->objectName() == nome)
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// Tab (or Shift+Tab) until the control of that name has the focus.
bool tabFino(const QString &nome, bool indietro = false)
{
    for (int i = 0; i < 80; ++i) {
        if (fuocoSu(nome))
            return true;
        if (!tasto(Qt::Key_Tab, indietro ? Qt::ShiftModifier : Qt::NoModifier))
            return false;
    }
    ADD_FAILURE() << nome.toStdString() << " non si raggiunge con Tab (fuoco su " << nomeFocale().toStdString() << ")";
    return false;
}

// Runs `azione` as soon as `pronto` holds, from the event loop: a modal window opened by a key
// runs its own loop, and the road goes on inside it.
void quando(std::function<bool()> pronto, std::function<void()> azione, int tentativi = 1000)
{
    QTimer::singleShot(5, [pronto = std::move(pronto), azione = std::move(azione), tentativi]() mutable {
        if (pronto()) {
            azione();
            return;
        }
        if (tentativi <= 0) {
            ADD_FAILURE() << "la finestra attesa non si e' aperta";
            return;
        }
        quando(std::move(pronto), std::move(azione), tentativi - 1);
    });
}

// Tab to a box, select what it holds, type over it and Tab on.
void compila(const char *nome, const QString &testo)
{
    if (!tabFino(QString::fromLatin1(nome)))
        return;
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi(testo);
    tasto(Qt::Key_Tab);
}

// The text of a grid cell of the entry form.
QString cella(QTableWidget *g, int riga, int colonna)
{
    const QTableWidgetItem *i = g->item(riga, colonna);
    return i ? i->text() : QString();
}

// One line typed into the lines grid from its group cell: account, VAT code, side, amount;
// Tab from the nature cell goes on to the next line.
struct Riga {
    const char *gruppo, *conto, *sotto, *codiva, *lato, *importo;
};

void scriviRiga(const Riga &r)
{
    const auto campo = [](const char *testo) {
        if (*testo)
            scrivi(QString::fromLatin1(testo));
        tasto(Qt::Key_Tab);
    };
    campo(r.gruppo);
    campo(r.conto);
    campo(r.sotto);
    tasto(Qt::Key_Tab);  // the account's description, not typed
    campo(r.codiva);
    campo(r.lato);
    campo(r.importo);
    tasto(Qt::Key_Tab);  // the nature, left blank: a new line
}

// The findings of an entry check, should one come up: recorded and closed with Enter.
class Rilievi {
public:
    Rilievi()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *d = finestra(QStringLiteral("SHOWERR"));
            if (!d || d == ultimo_)
                return;
            ultimo_ = d;
            if (auto *t = d->findChild<QPlainTextEdit *>(QStringLiteral("EB1")))
                testi << t->toPlainText();
            QTest::keyClick(d, Qt::Key_Return);
        });
        timer_.start(10);
    }
    QStringList testi;

private:
    QTimer timer_;
    QPointer<QWidget> ultimo_;
};

class StradaTastiera : public tavrin::test::ProgrammaProva {
protected:
    // The home screen with the focus, where the road starts.
    bool dallaSchermataIniziale()
    {
        QWidget *fondo = finestra(QStringLiteral("FONDO"));
        if (!fondo)
            return false;
        fondo->activateWindow();
        return QTest::qWaitFor([] { return focale() != nullptr; }, 2000);
    }
};

// The fee invoice: fees 1,000.00 and expense refunds 150.00, the welfare-fund surcharge of 4 %
// on both (46.00), VAT 22 % on 1,196.00 (263.12), the customer's withholding of 20 % on
// 1,150.00 (230.00): the customer owes 1,229.12 of a total of 1,459.12.
const Riga PARCELLA[] = {
    {"1", "2", "1", "", "D", "1229,12"},   // customers
    {"1", "2", "2", "", "D", "230,00"},    // withholding suffered
    {"4", "1", "1", "", "A", "1000,00"},   // fees
    {"4", "1", "3", "", "A", "150,00"},    // expense refunds
    {"4", "1", "2", "", "A", "46,00"},     // welfare-fund surcharge
    {"2", "1", "3", "22", "A", "263,12"},  // sales VAT
};

TEST_F(StradaTastiera, ParcellaScrittaRitrovataERiapertaConLaSolaTastiera)
{
    RisponditoreScriptato r;  // any message fails the road
    Rilievi rilievi;
    ASSERT_TRUE(entra());
    ASSERT_TRUE(dallaSchermataIniziale());

    // F3: a new entry, the focus on the registration date.
    ASSERT_TRUE(tasto(Qt::Key_F3));
    ASSERT_TRUE(QTest::qWaitFor([] { return finestra(QStringLiteral("PARTITA")) != nullptr; }, 3000));
    QWidget *partita = finestra(QStringLiteral("PARTITA"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focale() && focale()->window() == partita; }, 2000));
    EXPECT_EQ(nomeFocale(), QStringLiteral("TE2"));

    // Kind and sector from their option groups, with the arrow keys.
    ASSERT_TRUE(tabFino(QStringLiteral("OG2"), true));
    tasto(Qt::Key_Down);  // "Fattura"
    ASSERT_TRUE(tabFino(QStringLiteral("OG1"), true));
    tasto(Qt::Key_Down);  // "Vendite"
    auto *og1 = pagina1(partita)->findChild<optgroup_base *>(QStringLiteral("OG1"));
    auto *og2 = pagina1(partita)->findChild<optgroup_base *>(QStringLiteral("OG2"));
    ASSERT_NE(og1, nullptr);
    ASSERT_NE(og2, nullptr);
    EXPECT_EQ(og1->valore(), 2);
    EXPECT_EQ(og2->valore(), 2);

    // The header, field by field: the next number of the sales invoices (their collections
    // aside), dated on the day of the last one.
    const auto ultima = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT MAX(datareg) AS giorno, COUNT(*) AS quante FROM partcapo WHERE settore = ? AND codspesa = ? "
                       "AND tipo = ?"),
        {2, 2, false});
    ASSERT_TRUE(ultima && ultima->righe() == 1);
    const QString data = ultima->valore(0, QStringLiteral("giorno")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString numero = QString::number(ultima->valore(0, QStringLiteral("quante")).toInt() + 1);
    compila("TE2", data);
    compila("TE4", data);
    compila("TE5", numero);
    compila("TE3", QStringLiteral("1459,12"));
    compila("TE1", QStringLiteral("Onorari per parere legale"));

    // The customer from the party picker, opened with the space bar on "Codici Cli/Forn.":
    // a part of the name and Enter search, the arrow keys choose, Enter confirms.
    ASSERT_TRUE(tabFino(QStringLiteral("C6")));
    bool sceltaFatta = false;
    quando([] { return attiva(QStringLiteral("CD_CLIFO")); },
           [&] {
               QWidget *picker = finestra(QStringLiteral("CD_CLIFO"));
               EXPECT_EQ(nomeFocale(), QStringLiteral("TE1"));
               scrivi(QStringLiteral("Lombarda"));
               tasto(Qt::Key_Return);
               if (!tabFino(QStringLiteral("Grid1"))) {
                   static_cast<finestra_base *>(picker)->chiudisubito();
                   return;
               }
               tasto(Qt::Key_Home);
               tasto(Qt::Key_Return);
               sceltaFatta = true;
               if (picker->isVisible()) {
                   ADD_FAILURE() << "Invio non conferma la scelta del soggetto";
                   static_cast<finestra_base *>(picker)->chiudisubito();
               }
           });
    tasto(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sceltaFatta && !finestra(QStringLiteral("CD_CLIFO")); }, 5000));
    auto *te14 = pagina1(partita)->findChild<QLineEdit *>(QStringLiteral("TE14"));
    ASSERT_NE(te14, nullptr);
    EXPECT_GT(te14->text().toInt(), 0);
    EXPECT_EQ(pagina1(partita)->findChild<QLabel *>(QStringLiteral("L5"))->text().trimmed(), QStringLiteral("Immobiliare Lombarda S.r.l."));
    // The focus comes back to the form, where it was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focale() && focale()->window() == partita; }, 2000));
    EXPECT_EQ(nomeFocale(), QStringLiteral("C6"));

    // The lines, from the group cell of the first one.
    ASSERT_TRUE(tabFino(QStringLiteral("Griglia")));
    auto *griglia = pagina1(partita)->findChild<QTableWidget *>(QStringLiteral("Griglia"));
    ASSERT_NE(griglia, nullptr);
    ASSERT_GE(griglia->rowCount(), 1);
    EXPECT_EQ(griglia->currentRow(), 0);
    EXPECT_EQ(griglia->currentColumn(), 0);
    // Shift+Tab from the first cell goes back to the header, and Tab comes in again.
    tasto(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_FALSE(fuocoSu(QStringLiteral("Griglia")));
    ASSERT_TRUE(tabFino(QStringLiteral("Griglia")));
    EXPECT_EQ(griglia->currentColumn(), 0);
    for (const Riga &riga : PARCELLA)
        scriviRiga(riga);
    EXPECT_EQ(griglia->rowCount(), int(std::size(PARCELLA)) + 1);  // and a blank one for the next
    EXPECT_EQ(cella(griglia, 5, 4), QStringLiteral("22"));
    EXPECT_EQ(pagina1(partita)->findChild<QLabel *>(QStringLiteral("Sbilancio"))->text().trimmed(), QStringLiteral("0,00"));

    // Ctrl+R saves; the saved entry shows its number; Ctrl+W closes.
    ASSERT_TRUE(tasto(Qt::Key_R, Qt::ControlModifier));
    ASSERT_TRUE(r.visti().isEmpty()) << r.visti().first().testo.toStdString();
    ASSERT_TRUE(rilievi.testi.isEmpty()) << rilievi.testi.join(QLatin1Char('\n')).toStdString();
    const int numreg = pagina1(partita)->findChild<QLineEdit *>(QStringLiteral("TE8"))->text().toInt();
    ASSERT_GT(numreg, 0);
    ASSERT_TRUE(tasto(Qt::Key_W, Qt::ControlModifier));
    ASSERT_TRUE(QTest::qWaitFor([] { return finestra(QStringLiteral("PARTITA")) == nullptr; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([] { return focale() != nullptr; }, 2000)) << "il fuoco non torna alla schermata";

    // F11: the issued invoices are listed at once; the arrow keys reach the invoice and Enter
    // opens it, with its amounts to the cent; Ctrl+W closes the entry and then the search.
    bool ritrovata = false;
    quando([] { return attiva(QStringLiteral("RICERCHE")); },
           [&] {
               auto *ricerche = static_cast<finestra_base *>(finestra(QStringLiteral("RICERCHE")));
               auto *lista = ricerche->findChild<QTableView *>(QStringLiteral("Grid1"));
               auto *modello = lista ? qobject_cast<ModelloPartite *>(lista->model()) : nullptr;
               if (!modello || !modello->risultato() || !tabFino(QStringLiteral("Grid1"))) {
                   ADD_FAILURE() << "l'elenco delle fatture emesse non si raggiunge";
                   ricerche->chiudisubito();
                   return;
               }
               tasto(Qt::Key_Home);
               for (int i = 0; i < modello->rowCount() && lista->currentIndex().row() >= 0; ++i) {
                   if (modello->risultato()->valore(lista->currentIndex().row(), QStringLiteral("numreg")).toInt() == numreg)
                       break;
                   tasto(Qt::Key_Down);
               }
               ASSERT_EQ(modello->risultato()->valore(lista->currentIndex().row(), QStringLiteral("numreg")).toInt(), numreg);
               quando([] { return attiva(QStringLiteral("PARTITA")); },
                      [&] {
                          QWidget *riaperta = finestra(QStringLiteral("PARTITA"));
                          ritrovata = true;
                          EXPECT_EQ(pagina1(riaperta)->findChild<QLineEdit *>(QStringLiteral("TE8"))->text().toInt(), numreg);
                          EXPECT_EQ(pagina1(riaperta)->findChild<QLineEdit *>(QStringLiteral("TE5"))->text().trimmed(), numero);
                          EXPECT_EQ(pagina1(riaperta)->findChild<QLineEdit *>(QStringLiteral("TE3"))->text().trimmed(), QStringLiteral("1.459,12"));
                          auto *g = pagina1(riaperta)->findChild<QTableWidget *>(QStringLiteral("Griglia"));
                          QStringList importi;
                          for (int i = 0; i < g->rowCount(); ++i)
                              if (!cella(g, i, 6).trimmed().isEmpty())
                                  importi << cella(g, i, 5) + cella(g, i, 6).trimmed();
                          EXPECT_EQ(importi.join(QLatin1Char(' ')).toStdString(),
                                    "D1.229,12 D230,00 A1.000,00 A150,00 A46,00 A263,12");
                          EXPECT_EQ(pagina1(riaperta)->findChild<QLabel *>(QStringLiteral("TotaleDare"))->text().trimmed(), QStringLiteral("1.459,12"));
                          EXPECT_EQ(pagina1(riaperta)->findChild<QLabel *>(QStringLiteral("L5"))->text().trimmed(),
                                    QStringLiteral("Immobiliare Lombarda S.r.l."));
                          if (!tasto(Qt::Key_W, Qt::ControlModifier))
                              static_cast<finestra_base *>(riaperta)->chiudisubito();
                      });
               tasto(Qt::Key_Return);
               if (!ritrovata)
                   ADD_FAILURE() << "Invio non apre la scrittura della riga";
               if (!QTest::qWaitFor([&] { return finestra(QStringLiteral("PARTITA")) == nullptr && focale(); }, 2000))
                   ADD_FAILURE() << "il fuoco non torna alla ricerca";
               if (!focale() || focale()->window() != ricerche || !tasto(Qt::Key_W, Qt::ControlModifier))
                   ricerche->chiudisubito();
           });
    ASSERT_TRUE(tasto(Qt::Key_F11));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ritrovata && !finestra(QStringLiteral("RICERCHE")); }, 10000));
    EXPECT_TRUE(r.visti().isEmpty());
}

// F2: the rent from a purchase-invoice transaction type. The type is chosen in the list with
// the arrow keys; date, amount, document and supplier are typed; "Annota la scrittura" builds
// the entry, which Ctrl+R saves from the entry form.
TEST_F(StradaTastiera, ScritturaDaCausaleConLaSolaTastiera)
{
    RisponditoreScriptato r;
    Rilievi rilievi;
    ASSERT_TRUE(entra());
    TipoCausale affitto;
    affitto.causale = QStringLiteral("Canone di locazione");
    affitto.settore = QStringLiteral("FA");
    affitto.righe = QList<RigaTipoCausale>{
        {0, QStringLiteral("301003"), QString(), QStringLiteral("22"), QStringLiteral("D"), QStringLiteral("I"), QString(), QString()}};
    QList<TipoCausale> tipi{affitto};
    ASSERT_TRUE(ArchivioCausali().salva(tipi));
    const auto fornitori = leggianagtavrin(2, QStringLiteral("Duomo"));
    ASSERT_TRUE(fornitori && fornitori->size() == 1);
    const int fornitore = fornitori->first().codice;
    ASSERT_TRUE(dallaSchermataIniziale());

    // Dated on the day of the last purchase, so that the purchase protocol stays in sequence.
    const auto ultimo = odbzelnor->eseguiquery2(QStringLiteral("SELECT MAX(datareg) AS giorno FROM partcapo WHERE settore = ?"), {1});
    ASSERT_TRUE(ultimo && ultimo->righe() == 1);
    const QString data = ultimo->valore(0, QStringLiteral("giorno")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    bool annotata = false, salvata = false;
    quando([] { return attiva(QStringLiteral("PARTCAU")); },
           [&] {
               auto *partcau = static_cast<finestra_base *>(finestra(QStringLiteral("PARTCAU")));
               EXPECT_EQ(nomeFocale(), QStringLiteral("datareg"));
               auto *grid1 = partcau->findChild<QTableWidget *>(QStringLiteral("Grid1"));
               if (!tabFino(QStringLiteral("Grid1"))) {
                   partcau->chiudisubito();
                   return;
               }
               tasto(Qt::Key_Home);
               for (int i = 0; i < grid1->rowCount(); ++i) {
                   if (cella(grid1, grid1->currentRow(), 1).trimmed() == affitto.causale)
                       break;
                   tasto(Qt::Key_Down);
               }
               EXPECT_EQ(cella(grid1, grid1->currentRow(), 1).trimmed(), affitto.causale);
               compila("datareg", data);
               compila("importo", QStringLiteral("1500,00"));
               compila("numdoc", QStringLiteral("A-77"));
               compila("datadoc", data);
               compila("codanag", QString::number(fornitore));
               if (!tabFino(QStringLiteral("Annota"))) {
                   partcau->chiudisubito();
                   return;
               }
               quando([] { return attiva(QStringLiteral("PARTITA")); },
                      [&] {
                          QWidget *partita = finestra(QStringLiteral("PARTITA"));
                          annotata = true;
                          if (!QTest::qWaitFor([&] { return focale() && focale()->window() == partita; }, 2000))
                              ADD_FAILURE() << "la scrittura si apre senza fuoco";
                          EXPECT_EQ(nomeFocale(), QStringLiteral("TE1"));  // the description, to review
                          auto *g = pagina1(partita)->findChild<QTableWidget *>(QStringLiteral("Griglia"));
                          QStringList righe;
                          for (int i = 0; i < g->rowCount(); ++i)
                              if (!cella(g, i, 6).trimmed().isEmpty())
                                  righe << cella(g, i, 0) + cella(g, i, 1) + cella(g, i, 2) + cella(g, i, 5) +
                                               cella(g, i, 6).trimmed();
                          righe.sort();
                          EXPECT_EQ(righe.join(QLatin1Char(' ')).toStdString(), "123D270,49 211A1.500,00 313D1.229,51");
                          tasto(Qt::Key_R, Qt::ControlModifier);
                          EXPECT_TRUE(r.visti().isEmpty());
                          EXPECT_TRUE(rilievi.testi.isEmpty()) << rilievi.testi.join(QLatin1Char('\n')).toStdString();
                          salvata = pagina1(partita)->findChild<QLineEdit *>(QStringLiteral("TE8"))->text().toInt() > 0 ||
                                    !partita->isVisible();
                          if (partita->isVisible() && !tasto(Qt::Key_W, Qt::ControlModifier))
                              static_cast<finestra_base *>(partita)->chiudisubito();
                      });
               tasto(Qt::Key_Space);
               EXPECT_TRUE(annotata);
               // Back in the list of types, with the document fields cleared for the next one.
               if (!QTest::qWaitFor([&] { return !finestra(QStringLiteral("PARTITA")) && focale(); }, 2000))
                   ADD_FAILURE() << "il fuoco non torna alle causali";
               EXPECT_EQ(nomeFocale(), QStringLiteral("Grid1"));
               EXPECT_TRUE(partcau->findChild<QLineEdit *>(QStringLiteral("numdoc"))->text().isEmpty());
               if (!focale() || focale()->window() != partcau || !tasto(Qt::Key_W, Qt::ControlModifier))
                   partcau->chiudisubito();
           });
    ASSERT_TRUE(tasto(Qt::Key_F2));
    ASSERT_TRUE(QTest::qWaitFor([] { return finestra(QStringLiteral("PARTCAU")) == nullptr; }, 10000));
    EXPECT_TRUE(annotata);
    EXPECT_TRUE(salvata);
    EXPECT_TRUE(r.visti().isEmpty());
}

} // namespace
