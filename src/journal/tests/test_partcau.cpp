// The entry from a transaction type, its two small dialogs and the VAT settlement transfer,
// driven through their named controls. Set TAVRIN_SCHERMATE to a folder to keep the screenshots.
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/report/reportenv.h"
#include "frame/tests/formfinte.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/archiviocausali.h"
#include "journal/tests/causaliprova.h"
#include "journal/ui/cd_caus.h"
#include "journal/ui/cd_giroiva.h"
#include "journal/ui/extracom.h"
#include "journal/ui/formcausali.h"
#include "journal/ui/formjournal.h"
#include "journal/ui/formpartite.h"
#include "journal/ui/getautom.h"
#include "journal/ui/partcau.h"
#include "library/core/importi.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Builds the path for a picture. Without a configured folder it falls back to the system temporary
// directory, so the screenshot calls run the same way in both cases.
QString schermata(const char *nome)
{
    const QString dir = cartellaSchermate();
    return (dir.isEmpty() ? QDir::tempPath() : dir) + QLatin1Char('/') + QString::fromLatin1(nome);
}

// Looks a control up by object name and by type, so both must match. A failed lookup is logged
// with the name, but the null still goes back to the caller. The macro cannot be an ASSERT because
// those need a void function.
template <class T> T *c(QWidget &f, const char *nome)
{
    auto *w = f.findChild<T *>(QString::fromLatin1(nome));
    EXPECT_TRUE(w) << nome;
    return w;
}
void premi(QWidget &f, const char *nome) { c<QPushButton>(f, nome)->click(); }
// Reads the text through the Qt property system, so one helper serves labels and edit boxes alike.
// A control without a "text" property would give an empty string, so use it only on controls that
// have one.
QString testo(QWidget &f, const char *nome) { return c<QWidget>(f, nome)->property("text").toString(); }

// Each test gets a fresh ledger, five saved transaction types and a fixed currency table. The
// application globals it changes are shared by the whole process, which is why TearDown puts the
// currency table and the real PARTITE form back.
class FormScritturaCausale : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        ASSERT_TRUE(contiStudio(libro));
        bloccotastifunz = false;
        // The entry form starts from this date, so the expected "14-03-2012" in the tests comes
        // from here.
        lastdatareg = QDate(2012, 3, 14);
        valute_ = arrayvaluta;
        // The columns are name, symbol, rate against the euro and currency number. The combo
        // follows the row order, so its index is one less than the number: index 2 selects the
        // Swiss franc, which is passed on as currency 3.
        arrayvaluta = {{QStringLiteral("Lire"), QStringLiteral("L."), 1936.27, 1},
                       {QStringLiteral("Euro"), QStringLiteral("E"), 1.0, 2},
                       {QStringLiteral("Franco svizzero"), QStringLiteral("CHF"), 1.2, 3}};
        registraFormCausali();
        registraFormJournal();
        // A fake takes the place of the PARTITE form and records each opening with its parameters.
        // The tests can then check what is handed over without running the real registration form.
        registraFinte({"PARTITE"});
        // The types of the office, plus a sales note and a movement.
        QList<TipoCausale> t;
        for (const CausaleModello &m : causaliStudio())
            t << tipoDa(m);
        // The sales note differs from the first office type only in description and sector. It
        // shows that rules for sales types must cover NV as well as FV.
        CausaleModello nota = causaliStudio()[0];
        nota.causale = "Nota di credito su parcella";
        nota.settore = "NV";
        t << tipoDa(nota);
        CausaleModello giro = {"Giroconto banca cassa", "M", false, false, 0,
                               {{"101001", "D", "", "I", "", ""}, {"101002", "A", "", "I", "", ""}}};
        t << tipoDa(giro);
        ArchivioCausali a;
        ASSERT_TRUE(a.salva(t)) << a.lasterror.toStdString();
        // The tests take type numbers from this list through numero(), so no number has to be
        // written into an expectation.
        tipi = t;
    }
    void TearDown() override
    {
        chiudiFinte();
        registraFormPartite();
        arrayvaluta = valute_;
    }
    // Init() has to run before show(). Its result is checked with EXPECT because a function
    // returning a value cannot use ASSERT. The caller owns the form, which closes when the pointer
    // goes out of scope.
    std::unique_ptr<PARTCAU> apri()
    {
        auto f = std::make_unique<PARTCAU>();
        EXPECT_TRUE(f->Init());
        f->show();
        return f;
    }
    // The row of the types grid showing that number.
    static int riga(QWidget &f, int numcau)
    {
        QTableWidget *g = c<QTableWidget>(f, "Grid1");
        // The grid is searched by number because a row's position changes with the order and the
        // current search. Look the row up again after either changes; -1 means the type is not
        // listed.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->text().toInt() == numcau)
                return r;
        return -1;
    }
    static void clicca(QTableWidget *g, int r, int col)
    {
        // visualItemRect() works in viewport coordinates, so a row scrolled out of view would give
        // a point outside the viewport and the click would miss. Scrolling first keeps the click
        // on the cell.
        g->scrollToItem(g->item(r, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, col)).center());
    }
    static QList<Apertura> aperturePartite()
    {
        // The recorded openings add up over a test and are not cleared between steps. Expected
        // sizes therefore grow 1, 2, 3, and an unchanged size proves that a step opened nothing.
        QList<Apertura> a;
        for (const Apertura &x : FormFinta::aperture())
            if (x.nome == QLatin1String("PARTITE"))
                a << x;
        return a;
    }
    // Returns the number of the first saved type in that sector. The tests rely on the five types
    // having different sectors; 0 means none was found.
    int numero(const char *settore) const
    {
        for (const TipoCausale &t : tipi)
            if (t.settore == QLatin1String(settore))
                return t.numcau;
        return 0;
    }

    // As a member, the ledger exists before SetUp and outlives TearDown. Its year, 2012, is the
    // one the date checks in these tests are measured against.
    LibroProva libro{2, 2012};
    QList<TipoCausale> tipi;
    Matrice valute_;
};

TEST_F(FormScritturaCausale, AperturaETipoDellaRigaCorrente)
{
    auto f = apri();
    QTableWidget *g = c<QTableWidget>(*f, "Grid1");
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(testo(*f, "Trovate"), QStringLiteral("5"));
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("Fattura telefono IVA indetraibile 50%"));  // by description
    // Two dots stand for "no type loaded yet", and the party code stays disabled until a type that
    // uses it is chosen.
    EXPECT_EQ(testo(*f, "Causale"), QStringLiteral(".."));
    EXPECT_EQ(testo(*f, "datareg"), QStringLiteral("14-03-2012"));
    EXPECT_FALSE(c<QWidget>(*f, "codanag")->isEnabled());
    EXPECT_EQ(c<combo_base>(*f, "valuta")->currentData().toInt(), VALUTA_EURO);

    // A click loads the type; moving with the keyboard loads the new row's type too, so the
    // entry is always built from the lines shown.
    const int fa = numero("FA"), pa = numero("PA");
    clicca(g, riga(*f, fa), 1);
    EXPECT_EQ(testo(*f, "Causale"), QString::number(fa));
    EXPECT_TRUE(c<QWidget>(*f, "codanag")->isEnabled());
    ASSERT_EQ(c<QTableWidget>(*f, "Grid2")->rowCount(), 2);
    EXPECT_EQ(c<QTableWidget>(*f, "Grid2")->item(0, 0)->text(), QStringLiteral("3.01.002"));
    // The current cell is moved without a mouse click, which exercises the path of the arrow keys
    // rather than the click handler.
    g->setFocus();
    g->setCurrentCell(riga(*f, pa), 0);
    EXPECT_EQ(testo(*f, "Causale"), QString::number(pa));
    EXPECT_EQ(c<QTableWidget>(*f, "Grid2")->item(0, 0)->text(), QStringLiteral("2.01.001"));
    // The number on screen and the type held in memory must agree, since the entry is built from
    // the loaded type and not from the displayed text.
    EXPECT_EQ(f->caricata()->testata.numcau, pa);
    EXPECT_TRUE(salvaSchermata(f.get(), schermata("partcau.png"),
                               {QStringLiteral("Grid1"), QStringLiteral("Grid2"), QStringLiteral("Annota")}));
}

TEST_F(FormScritturaCausale, AnnotaApreLaPrimaNotaEPreparaLaSuccessiva)
{
    auto f = apri();
    QTableWidget *g = c<QTableWidget>(*f, "Grid1");
    const int fa = numero("FA");
    clicca(g, riga(*f, fa), 1);
    c<textedit_base>(*f, "importo")->impostaImporto(1220);
    c<textedit_base>(*f, "numdoc")->setText(QStringLiteral("T-88"));
    c<textedit_base>(*f, "datadoc")->setText(QStringLiteral("10-03-2012"));
    c<textedit_base>(*f, "codanag")->setText(QStringLiteral("9"));
    // The responder stays in place for the rest of the test and answers message boxes from a
    // script. Nothing is scripted yet, as a complete invoice should open without questions;
    // rimasti() at the end proves that the later answers were all used.
    RisponditoreScriptato r;
    premi(*f, "Annota");
    const QList<Apertura> a = aperturePartite();
    ASSERT_EQ(a.size(), 1);
    EXPECT_TRUE(a[0].modale);
    const ParametriApertura p = parametriPartita(a[0]);
    EXPECT_EQ(p.tipo, fa);
    // The loaded type travels with the request as well as its number, so both are checked against
    // the same invoice type.
    ASSERT_TRUE(p.causale);
    EXPECT_EQ(p.causale->testata.numcau, fa);
    EXPECT_EQ(p.datareg, QDate(2012, 3, 14));
    EXPECT_DOUBLE_EQ(p.importo, 1220);
    EXPECT_EQ(p.codocum, QStringLiteral("T-88"));
    EXPECT_EQ(p.datadoc, QDate(2012, 3, 10));
    EXPECT_EQ(p.valuta, VALUTA_EURO);
    EXPECT_EQ(p.parte, 9);
    // The next entry keeps the date, the list and the type.
    EXPECT_DOUBLE_EQ(c<textedit_base>(*f, "importo")->importo(), 0);
    // Only the fields belonging to one document are emptied. The registration date and the type
    // stay, so a series of similar entries needs little retyping.
    EXPECT_TRUE(testo(*f, "numdoc").isEmpty());
    EXPECT_TRUE(testo(*f, "datadoc").isEmpty());
    EXPECT_EQ(testo(*f, "datareg"), QStringLiteral("14-03-2012"));
    EXPECT_EQ(testo(*f, "Causale"), QString::number(fa));
    EXPECT_EQ(g->rowCount(), 5);

    // A movement: no rate dialog, even in a third currency.
    clicca(g, riga(*f, numero("M")), 1);
    // Index 2 is the Swiss franc, the case in which an invoice would stop at the rate dialog.
    // Nothing here would answer that dialog, so the click returning with a second opening shows it
    // was skipped.
    c<combo_base>(*f, "valuta")->setCurrentIndex(2);
    c<textedit_base>(*f, "importo")->impostaImporto(300);
    premi(*f, "Annota");
    ASSERT_EQ(aperturePartite().size(), 2);
    // Not settled at registration, no settlement account.
    const ParametriApertura m = parametriPartita(aperturePartite()[1]);
    EXPECT_FALSE(m.saldata);
    EXPECT_TRUE(m.contosaldo.isEmpty());
    // Refusals leave the form as it is.
    struct Caso {
        const char *settore;
        const char *messaggio;
    } casi[] = {{"FV", "Le parcelle possono essere registrate solo dall'anagrafica"},
                {"NV", "Le parcelle possono essere registrate solo dall'anagrafica"}};
    for (const Caso &k : casi) {
        clicca(g, riga(*f, numero(k.settore)), 1);
        c<textedit_base>(*f, "importo")->impostaImporto(100);
        // The answer must be scripted before the click, because the message box appears and is
        // answered while the click is still being handled.
        r.poi(QStringLiteral("S"), QString::fromUtf8(k.messaggio));
        premi(*f, "Annota");
        // The count stays at the two earlier openings and the amount stays at 100: a refusal
        // neither opens the registration nor clears what was typed.
        EXPECT_EQ(aperturePartite().size(), 2) << k.settore;
        EXPECT_DOUBLE_EQ(c<textedit_base>(*f, "importo")->importo(), 100);
    }
    // The payment asks first; "Si" opens it without a document number.
    clicca(g, riga(*f, numero("PA")), 1);
    // Index 1 is the euro, which keeps the rate dialog out of this step. The document number is
    // still empty from the earlier reset, and that is what the question is about.
    c<combo_base>(*f, "valuta")->setCurrentIndex(1);
    r.poi(QStringLiteral("S"), QStringLiteral("La causale presuppone"));
    premi(*f, "Annota");
    ASSERT_EQ(aperturePartite().size(), 3);
    EXPECT_EQ(parametriPartita(aperturePartite()[2]).saldata, true);  // settled at registration
    EXPECT_EQ(r.rimasti(), 0);
}

TEST_F(FormScritturaCausale, OrdineRicercheEDataDocumento)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET optswstr = 'NNT'")));
    // The UPDATE changes only the table. The settings object has to be reloaded, and before the
    // form opens, for the option to take effect.
    odatigen->caricadatigen();
    auto f = apri();
    QTableWidget *g = c<QTableWidget>(*f, "Grid1");
    // "Numerico": by number; the registration date returns to the last one used.
    c<textedit_base>(*f, "datareg")->setText(QStringLiteral("01-01-2012"));
    auto *ordina = c<combo_base>(*f, "Ordina");
    ordina->setCurrentIndex(1);
    // QComboBox does not emit activated() when the index is set from code, so the sort is called
    // explicitly.
    f->ordina();
    EXPECT_EQ(g->item(0, 0)->text().toInt(), tipi[0].numcau);
    EXPECT_EQ(testo(*f, "datareg"), QStringLiteral("14-03-2012"));
    // Searches.
    c<textedit_base>(*f, "TestoCerca")->setText(QStringLiteral("abc"));
    premi(*f, "Num");
    // A text with no leading number is ignored: the five rows stay and no message appears.
    EXPECT_EQ(g->rowCount(), 5);
    // The capitals are deliberate. The stored description is "Pagamento fornitore", so a match
    // shows that the search ignores case.
    c<textedit_base>(*f, "TestoCerca")->setText(QStringLiteral("PAGAMENTO"));
    premi(*f, "Descrizione");
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(testo(*f, "Trovate"), QStringLiteral("1"));
    c<textedit_base>(*f, "TestoCerca")->setText(QString::number(numero("FA")));
    // The list holds only the payment at this point, yet the invoice is found. A search therefore
    // starts again from all the types and does not narrow the rows already shown.
    premi(*f, "Num");
    ASSERT_EQ(g->rowCount(), 1);
    // The document date follows the registration date for an invoice, not for a payment.
    clicca(g, 0, 1);
    EXPECT_EQ(testo(*f, "datadoc"), QStringLiteral("14-03-2012"));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("La ricerca non ha prodotto risultati."));
    c<textedit_base>(*f, "TestoCerca")->setText(QStringLiteral("inesistente"));
    premi(*f, "Descrizione");
    EXPECT_EQ(g->rowCount(), 0);
    c<textedit_base>(*f, "TestoCerca")->setText(QStringLiteral("Pagamento"));
    premi(*f, "Descrizione");
    // The invoice clicked earlier left 14-03-2012 here. Without clearing it, the check that a
    // payment sets no document date would have nothing to prove.
    c<textedit_base>(*f, "datadoc")->clear();
    clicca(g, 0, 1);
    EXPECT_TRUE(testo(*f, "datadoc").isEmpty());
    // Leaving the registration date in another year warns, and the date stays.
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare l'anno indicato"));
    auto *data = c<textedit_base>(*f, "datareg");
    data->setFocus();
    data->setText(QStringLiteral("05-01-2013"));
    // setText() does not emit editingFinished, so the signal is raised by hand to run the check
    // made on leaving the box. The year 2013 falls outside the 2012 ledger and gives a warning,
    // not a refusal.
    emit data->editingFinished();
    EXPECT_EQ(data->text(), QStringLiteral("05-01-2013"));
    EXPECT_EQ(r.rimasti(), 0);
}

// "Num." takes the number the text begins with; one that no type can carry finds nothing and
// says so; a text that does not begin with a number above 0 does nothing.
TEST_F(FormScritturaCausale, NumLeggeIlValoreNumericoDelTesto)
{
    auto f = apri();
    QTableWidget *g = c<QTableWidget>(*f, "Grid1");
    const QString fa = QString::number(numero("FA"));
    struct Caso {
        QString testo;
        // A negative value means the list must stay as it was before the search.
        int righe;       // rows listed afterwards
        bool messaggio;  // "La ricerca non ha prodotto risultati."
    };
    // The leading number is read with its decimals, so a type number followed by ".5" matches no
    // type instead of being cut to the whole number. 99999999999 is beyond a 32-bit int (at most
    // 2147483647) and must end as "not found", not wrap round to some other number.
    const Caso casi[] = {
        {fa + QStringLiteral(" bis"), 1, false}, {QStringLiteral("  ") + fa, 1, false},
        {fa + QStringLiteral(".5"), 0, true},    {QStringLiteral("99999999999"), 0, true},
        {QStringLiteral("abc"), -1, false},      {QStringLiteral("-3"), -1, false},
    };
    for (const Caso &k : casi) {
        // An empty description search removes the previous case's filter, so a case that ends with
        // no rows does not affect the next one.
        c<textedit_base>(*f, "TestoCerca")->clear();
        premi(*f, "Descrizione");
        const int prima = g->rowCount();
        // A new responder for each case makes visti() count only the messages of that case.
        RisponditoreScriptato r;
        if (k.messaggio)
            r.poi(QStringLiteral("S"), QStringLiteral("La ricerca non ha prodotto risultati."));
        c<textedit_base>(*f, "TestoCerca")->setText(k.testo);
        premi(*f, "Num");
        EXPECT_EQ(g->rowCount(), k.righe < 0 ? prima : k.righe) << k.testo.toStdString();
        EXPECT_EQ(r.visti().size(), k.messaggio ? 1 : 0) << k.testo.toStdString();
        if (k.righe == 1) {
            EXPECT_EQ(g->item(0, 0)->text(), fa) << k.testo.toStdString();
        }
    }
}

TEST_F(FormScritturaCausale, CambioInTerzaValuta)
{
    auto f = apri();
    QTableWidget *g = c<QTableWidget>(*f, "Grid1");
    clicca(g, riga(*f, numero("FA")), 1);
    c<combo_base>(*f, "valuta")->setCurrentIndex(2);
    c<textedit_base>(*f, "importo")->impostaImporto(500);
    c<textedit_base>(*f, "numdoc")->setText(QStringLiteral("CH-1"));
    // The dialog shows the table's rate; "Annulla" stops with the form untouched.
    FormFinta::durante() = nullptr;
    bool visto = false;
    // The click on "Annota" does not return while the modal dialog is open. The function is
    // therefore queued first and runs inside the dialog's own event loop. An ASSERT in it leaves
    // only the lambda, so the flag checked after the click reveals a dialog that never appeared.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            auto *d = qobject_cast<EXTRACOM *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            visto = true;
            // The rate comes from the franc's row in the currency table, 1.2, and is shown with a
            // decimal comma.
            EXPECT_EQ(testo(*d, "eurocontro"), QStringLiteral("1,2"));
            EXPECT_TRUE(salvaSchermata(d, schermata("extracom.png"), {QStringLiteral("eurocontro")}));
            premi(*d, "Annulla");
        },
        Qt::QueuedConnection);
    premi(*f, "Annota");
    EXPECT_TRUE(visto);
    EXPECT_TRUE(aperturePartite().isEmpty());
    EXPECT_EQ(testo(*f, "numdoc"), QStringLiteral("CH-1"));
    // A rate typed in is passed on.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            auto *d = qobject_cast<EXTRACOM *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            c<textedit_base>(*d, "eurocontro")->setText(QStringLiteral("1,5"));
            premi(*d, "OK");
        },
        Qt::QueuedConnection);
    premi(*f, "Annota");
    // One opening, not two: the cancelled attempt before it left no trace. The typed 1.5 replaces
    // the table's 1.2 for this entry.
    ASSERT_EQ(aperturePartite().size(), 1);
    EXPECT_EQ(parametriPartita(aperturePartite()[0]).valuta, 3);
    EXPECT_DOUBLE_EQ(parametriPartita(aperturePartite()[0]).cambio, 1.5);
}

TEST_F(FormScritturaCausale, DialogoDelCambio)
{
    EXTRACOM d({.cambio = 1.2, .nome = QStringLiteral("Franco svizzero")});
    ASSERT_TRUE(d.Init());
    d.show();
    // The second box takes the rate the other way round and "Calcola" inverts it: 4 gives 1 / 4 =
    // 0.25 in the first box.
    c<textedit_base>(d, "controeuro")->setText(QStringLiteral("4"));
    premi(d, "Calcola");
    EXPECT_EQ(testo(d, "eurocontro"), QStringLiteral("0,25"));
    // A zero rate is refused in both boxes: no division by zero, no rate of 0.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Il cambio deve essere maggiore di zero."));
    c<textedit_base>(d, "controeuro")->setText(QStringLiteral("0"));
    premi(d, "Calcola");
    // The refused zero leaves the previous result in place.
    EXPECT_EQ(testo(d, "eurocontro"), QStringLiteral("0,25"));
    r.poi(QStringLiteral("S"), QStringLiteral("Il cambio deve essere maggiore di zero."));
    c<textedit_base>(d, "eurocontro")->setText(QStringLiteral("0"));
    premi(d, "OK");
    EXPECT_TRUE(d.isVisible());
    c<textedit_base>(d, "eurocontro")->setText(QStringLiteral("0,8"));
    premi(d, "OK");
    EXPECT_FALSE(d.isVisible());
    // The answer is read after the dialog has closed. This works because the dialog object is
    // still alive on the stack.
    EXPECT_DOUBLE_EQ(d.Unload().toDouble(), 0.8);
    // Ctrl+W answers the first box as typed.
    EXTRACOM chiuso({.cambio = 1.2, .nome = QStringLiteral("Franco svizzero")});
    ASSERT_TRUE(chiuso.Init());
    chiuso.show();
    auto *primo = c<textedit_base>(chiuso, "eurocontro");
    primo->setFocus();
    primo->selectAll();
    // Real key presses leave the text freshly typed, with the focus still in the box, when the
    // shortcut arrives. The result must be 1.4 and not the starting 1.2.
    QTest::keyClicks(primo, QStringLiteral("1,4"));
    QTest::keyClick(primo, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(chiuso.isVisible());
    EXPECT_DOUBLE_EQ(chiuso.Unload().toDouble(), 1.4);
    EXTRACOM annullato({.cambio = 1.2, .nome = QStringLiteral("Franco svizzero")});
    ASSERT_TRUE(annullato.Init());
    annullato.show();
    premi(annullato, "Annulla");
    // Accepted rates are above zero, so -1 cannot be confused with one and tells the caller that
    // the user cancelled.
    EXPECT_DOUBLE_EQ(annullato.Unload().toDouble(), -1);
}

TEST_F(FormScritturaCausale, SceltaDellAutomatismo)
{
    // The answer is the number of the chosen option, or 0 on cancel. The last case selects option
    // 2 and still expects 0, so the selection must not leak through "Annulla".
    struct Caso {
        int opzione;
        const char *bottone;
        int risposta;
    } casi[] = {{1, "OK", 1}, {2, "OK", 2}, {2, "Annulla", 0}};
    for (const Caso &k : casi) {
        GETAUTOM d;
        ASSERT_TRUE(d.Init());
        d.show();
        EXPECT_TRUE(c<QRadioButton>(d, "Opzione1")->isChecked());
        c<QRadioButton>(d, k.opzione == 1 ? "Opzione1" : "Opzione2")->setChecked(true);
        premi(d, k.bottone);
        EXPECT_EQ(d.Unload().toInt(), k.risposta);
        if (k.opzione == 2 && k.risposta == 2) {
            EXPECT_TRUE(salvaSchermata(&d, schermata("getautom.png"), {QStringLiteral("Scelta")}));
        }
    }
}

TEST_F(FormScritturaCausale, StampaDellElenco)
{
    creaReportenv();
    // These two objects answer the report chooser and the print step in place of a user. They must
    // exist before "Stampa" is pressed, and the output path must be set by then too.
    SceltaScriptata scelta;
    PresentatoreScriptato stampante;
    QTemporaryDir cartella;
    stampante.pdf = cartella.filePath(QStringLiteral("prncau.pdf"));
    auto f = apri();
    scelta.riga = 0;  // chooser closed: nothing printed
    premi(*f, "Stampa");
    EXPECT_EQ(stampante.prompt, 0);
    // Rows are counted from 1 here, with 0 kept for a closed chooser, so this picks the first
    // report offered.
    scelta.riga = 1;
    premi(*f, "Stampa");
    ASSERT_EQ(scelta.vista.size(), 1);
    EXPECT_EQ(scelta.vista[0].value(0), QStringLiteral("Elenco delle causali contabili"));
    // The title carries the order of the list, here the alphabetical one the form opens with.
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral(" ELENCO DELLE CAUSALI CONTABILI  -   Per ordine alfabetico."));
    const QStringList pagine = testoPdf(stampante.pdf);
    ASSERT_FALSE(pagine.isEmpty());
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("ELENCO DELLE CAUSALI CONTABILI")));
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Pagamento fornitore")));
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("22%(A+B)")));
    rilasciaReportenv();
    // With no type at all: nothing to print.
    ASSERT_TRUE(libro.esegui(QStringLiteral("DELETE FROM czelnor.causcapo")));
    RisponditoreScriptato r;
    // Two messages are expected in this order: the first while the form opens on an empty list,
    // the second when "Stampa" is pressed.
    r.poi(QStringLiteral("S"), QStringLiteral("La ricerca non ha prodotto risultati."));
    r.poi(QStringLiteral("S"), QStringLiteral("Nulla da stampare."));
    auto vuota = apri();
    premi(*vuota, "Stampa");
}

TEST_F(FormScritturaCausale, SceltaPerUnCliente)
{
    // A customer sees the sales types meant for anyone or for it, the sales note among them.
    CD_CAUS d({.codclifo = 7, .natclifo = 1});
    ASSERT_TRUE(d.Init());
    d.show();
    QTableWidget *g = c<QTableWidget>(d, "Grid1");
    QStringList codici;
    // Column 3 holds the sector. The comparison that follows is by position, so it checks the
    // order of the rows as well as which types are offered.
    for (int r = 0; r < g->rowCount(); ++r)
        codici << g->item(r, 3)->text();
    EXPECT_EQ(codici, (QStringList{"NV", "FV"}));
    // A party code of 0 switches the filter off: all five types are listed even though the party
    // kind is still given. The grid is filled by Init(), so the dialog need not be shown.
    CD_CAUS tutti({.codclifo = 0, .natclifo = 1});
    ASSERT_TRUE(tutti.Init());
    EXPECT_EQ(c<QTableWidget>(tutti, "Grid1")->rowCount(), 5);
}

TEST_F(FormScritturaCausale, RegistratiERaggiungibili)
{
    for (const char *nome : {"PARTCAU", "GETAUTOM", "EXTRACOM", "GIROIVA", "CAUSALI", "CD_CAUS"})
        EXPECT_TRUE(formRegistrato(QString::fromLatin1(nome))) << nome;
    // F2 opens the entry from a type (once: a second F2 while it is open does nothing).
    ASSERT_NE(otavrin, nullptr);
    int aperte = 0;
    // The F2 call further down blocks while the form is open, so this runs inside it. It counts
    // the open forms, presses F2 again and then closes what it finds, which lets the first call
    // return. A second modal form would hold this function up at the nested F2.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            aperte = int(formAperti(QStringLiteral("PARTCAU")).size());
            otavrin->tastifunzione(2, false);
            for (QWidget *w : formAperti(QStringLiteral("PARTCAU")))
                static_cast<finestra_base *>(w)->chiudisubito();
        },
        Qt::QueuedConnection);
    otavrin->tastifunzione(2, false);
    EXPECT_EQ(aperte, 1);
    EXPECT_TRUE(formAperti(QStringLiteral("PARTCAU")).isEmpty());
}

// ---- the VAT settlement transfer ----

class FormGiroIva : public FormScritturaCausale {
protected:
    void SetUp() override
    {
        FormScritturaCausale::SetUp();
        ASSERT_TRUE(libro.conto(QStringLiteral("201007"), QStringLiteral("Erario c/IVA"), QStringLiteral("P")));
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET ivaerario = '201007'")));
        // The account has to exist and be named in the settings before they are reloaded; the
        // dialog works from the reloaded copy.
        odatigen->caricadatigen();
        // An invoice with sales VAT 220 and a purchase with input VAT 22.
        Partita v;
        v.testata = libro.testata(1, QDate(2012, 2, 1), SETTORE_VENDITE, CODSPESA_FATTURA);
        // The sides balance: 1220 = 1000 + 220, the VAT being 22% of 1000. The purchase below does
        // the same with 122 = 100 + 22.
        v.righe = {LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 1220),
                   LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000, QStringLiteral("22")),
                   LibroProva::riga(QStringLiteral("201003"), QStringLiteral("A"), 220, QStringLiteral("22"))};
        ASSERT_TRUE(libro.registra(v, 1));
        Partita a;
        a.testata = libro.testata(2, QDate(2012, 2, 3), SETTORE_ACQUISTI, CODSPESA_FATTURA);
        a.righe = {LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 100, QStringLiteral("22")),
                   LibroProva::riga(QStringLiteral("102003"), QStringLiteral("D"), 22, QStringLiteral("22")),
                   LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 122)};
        ASSERT_TRUE(libro.registra(a, 10));
    }
    static textedit_base *data(QWidget &f) { return c<textedit_base>(f, "data_a"); }
};

TEST_F(FormGiroIva, ApreLaScritturaDiGiroconto)
{
    CD_GIROIVA d;
    ASSERT_TRUE(d.Init());
    d.show();
    EXPECT_EQ(testo(d, "Anno"), QStringLiteral("  2012"));
    EXPECT_TRUE(data(d)->text().isEmpty());
    EXPECT_TRUE(salvaSchermata(&d, schermata("giroiva.png"), {QStringLiteral("data_a"), QStringLiteral("Anno")}));
    RisponditoreScriptato r;
    // An empty date and one of the next year are refused; the dialog stays.
    r.poi(QStringLiteral("S"), QStringLiteral("Data esterna all'esercizio corrente."));
    premi(d, "OK");
    EXPECT_TRUE(d.isVisible());
    // The first day after the financial year, to test the upper limit exactly.
    data(d)->setText(QStringLiteral("01-01-2013"));
    r.poi(QStringLiteral("S"), QStringLiteral("Data esterna all'esercizio corrente."));
    premi(d, "OK");
    EXPECT_TRUE(d.isVisible());
    // Before the invoices: nothing to transfer.
    data(d)->setText(QStringLiteral("31-01-2012"));
    // On 31 January neither February document counts yet, so both VAT balances are zero. The date
    // itself is valid, which separates this refusal from the two before it.
    r.poi(QStringLiteral("S"), QStringLiteral("Saldi IVA a zero. Registrazione non effettuabile."));
    premi(d, "OK");
    EXPECT_TRUE(d.isVisible());
    // The last day of the year is still accepted and takes in both documents.
    data(d)->setText(QStringLiteral("31-12-2012"));
    premi(d, "OK");
    EXPECT_FALSE(d.isVisible());
    const QList<Apertura> a = aperturePartite();
    ASSERT_EQ(a.size(), 1);
    // Unlike the entry from a type, the transfer opens the registration form without blocking,
    // after its own dialog has closed.
    EXPECT_FALSE(a[0].modale);
    const ParametriApertura p = parametriPartita(a[0]);
    EXPECT_FALSE(p.llmodal);
    EXPECT_EQ(p.lnaggiorna, 0);
    EXPECT_EQ(p.lnprov, -1);
    // No transaction type is behind this entry, so the number is 0 and the VAT amounts are passed
    // directly.
    EXPECT_EQ(p.tipo, 0);
    // The two balances are handed over separately, 220 and 22, and not as the net 198.
    EXPECT_DOUBLE_EQ(p.ivaVendite, 220.0);
    EXPECT_DOUBLE_EQ(p.ivaAcquisti, 22.0);
    EXPECT_EQ(p.datareg, QDate(2012, 12, 31));
    EXPECT_EQ(r.rimasti(), 0);
}

TEST_F(FormGiroIva, ModoDataRispondeLaData)
{
    // In this mode the dialog only asks for a date: the year is hidden, the prompt changes and
    // "OK" returns the date without opening a registration.
    CD_GIROIVA d({.modo = 2});
    ASSERT_TRUE(d.Init());
    d.show();
    EXPECT_FALSE(c<QWidget>(d, "Anno")->isVisible());
    EXPECT_EQ(testo(d, "Testo"), QStringLiteral("Indica, da oggi, una data di riferimento per la ricerca."));
    data(d)->setText(QStringLiteral("15-06-2012"));
    premi(d, "OK");
    EXPECT_EQ(d.Unload().toDate(), QDate(2012, 6, 15));
    EXPECT_TRUE(aperturePartite().isEmpty());
    CD_GIROIVA annullato({.modo = 2});
    ASSERT_TRUE(annullato.Init());
    annullato.show();
    data(annullato)->setText(QStringLiteral("15-06-2012"));
    premi(annullato, "Annulla");
    // A valid date was typed before "Annulla", so the invalid result shows that cancelling
    // discards it.
    EXPECT_FALSE(annullato.Unload().toDate().isValid());
    // From the menu's name, in transfer mode.
    bool aperto = false;
    // Queued first because the modal apriForm() call below returns only once the form is closed,
    // which this function does after noting that exactly one is open and visible.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            const QList<QWidget *> w = formAperti(QStringLiteral("GIROIVA"));
            aperto = w.size() == 1 && w.first()->isVisible();
            for (QWidget *x : w)
                static_cast<finestra_base *>(x)->chiudisubito();
        },
        Qt::QueuedConnection);
    apriForm(QStringLiteral("GIROIVA"), {}, true);
    EXPECT_TRUE(aperto);
}

} // namespace
