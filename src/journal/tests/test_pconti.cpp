/*
 * Drives the chart-of-accounts list and the account picker through their widgets, against a test
 * book rebuilt for each test. The base fixture seeds accounts and balances, then registers fake
 * ledger cards, so opening a card leaves its arguments in a shared list that the tests read back.
 * Messages are queued before the action that raises them. Searches and clicks change the list or
 * the choice, and the tests check the resulting ids in row order. The global lnskcontopercassa and
 * the list of opened cards outlive a single action, so they are cleared between steps where a
 * stale value would count.
 */
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/tests/formfinte.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/base.h"
#include "ledger/ui/cd_conti.h"
#include "ledger/ui/formledger.h"
#include "ledger/ui/grigliacursore.h"
#include "ledger/ui/pconti.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"
#include "testsupport/core/stampaqt.h"
#include "testsupport/core/testopdf.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::FormFinta;

namespace {

// Where a screenshot goes: the screenshots' folder when set, else the temporary folder.
QString schermata(const char *nome)
{
    const QString dir = tavrin::test::cartellaSchermate();
    return (dir.isEmpty() ? QDir::tempPath() : dir) + QLatin1Char('/') + QString::fromLatin1(nome);
}

// The chart of the test book (kind 2, year 2012), with a few rows added for the searches.
class ElencoPiano : public ::testing::Test {
protected:
    // The order matters: the first three accounts are added before the totals rows for 2012 are
    // made, and 301009 after, which is what keeps it out of the list. A failed ASSERT here makes
    // googletest skip the test body, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        ASSERT_TRUE(libro.conto(QStringLiteral("301003"), QStringLiteral("Sconto 50%"), QStringLiteral("C")));
        ASSERT_TRUE(libro.conto(QStringLiteral("301004"), QStringLiteral("Sconto 500"), QStringLiteral("C")));
        ASSERT_TRUE(libro.conto(QStringLiteral("301005"), QStringLiteral("Vecchio"), QStringLiteral("C"),
                                QStringLiteral("DISAB")));
        ASSERT_TRUE(libro.righeTotali(2012));
        // A row added to the chart without totals for the year is not listed.
        ASSERT_TRUE(libro.conto(QStringLiteral("301009"), QStringLiteral("Senza saldi"), QStringLiteral("C")));
        // Sets the two balances checked later for 101001: -1234.5 shows in column 2 as "1.234,50
        // A", and 99 in column 3 as "99,00 D". The sign becomes the letter, and the amount is
        // shown without it.
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.conteser SET totcassa = -1234.5, totcompe = 99 "
                                                "WHERE vocepianoc = '101001'")));
        // Fake cards left by an earlier test are closed before SKCONTO is registered, so each test
        // starts with its own list of openings.
        tavrin::test::chiudiFinte();
        tavrin::test::registraFinte({QStringLiteral("SKCONTO")});
        lnskcontopercassa = 0;
    }
    void TearDown() override { tavrin::test::chiudiFinte(); }

    // The form is loaded but not shown; tests that send keys call show() themselves. A failed load
    // is recorded without stopping, and the form is still returned.
    std::unique_ptr<PCONTI> apri()
    {
        auto f = std::make_unique<PCONTI>(ParametriPianoConti{});
        EXPECT_TRUE(f->apri());
        return f;
    }
    // Finds a child widget by object name and type, with textedit_base as the default. A missing
    // child fails the test with its name and gives back null.
    template <class T = textedit_base> static T *c(QWidget &f, const char *nome)
    {
        auto *w = f.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // Ids in list order, so the index of an id here is also its grid row; the tests rely on this
    // to turn "101001" into a row number.
    static QStringList ids(const PCONTI &f)
    {
        QStringList out;
        for (int i = 0; i < f.elenco()->righe(); ++i)
            out << f.elenco()->valore(i, QStringLiteral("id")).toString();
        return out;
    }
    // Writes all four boxes each time, emptying those left out, so no value from an earlier search
    // narrows the next one.
    static void cerca(PCONTI &f, const QString &descr, const QString &g = {}, const QString &co = {}, const QString &s = {})
    {
        c(f, "descr")->setText(descr);
        c(f, "gruppo")->setText(g);
        c(f, "conto")->setText(co);
        c(f, "sotto")->setText(s);
        f.comando(QStringLiteral("Cerca"))->clic();
    }
    // Accounts of the cards opened since the list was last cleared, in order of opening. It
    // accumulates, so a test that opens cards twice clears aperture() in between.
    static QStringList schede()
    {
        QStringList out;
        for (const auto &a : FormFinta::aperture())
            out << parametriForm<ParametriSchedaConto>(a.argomenti).conto;
        return out;
    }

    tavrin::test::LibroProva libro{2, 2012};
    tavrin::test::RisponditoreScriptato avvisi;
};

TEST_F(ElencoPiano, IlPianoConISaldiDellEsercizio)
{
    auto f = apri();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Piano dei Conti"));
    EXPECT_TRUE(ids(*f).contains(QStringLiteral("301005")));   // disabled rows too
    EXPECT_FALSE(ids(*f).contains(QStringLiteral("301009")));  // no totals row
    EXPECT_EQ(ids(*f).first(), QStringLiteral("100000"));
    const int riga = int(ids(*f).indexOf(QStringLiteral("101001")));
    EXPECT_EQ(f->griglia()->testo(riga, 2), QStringLiteral("1.234,50 A"));
    EXPECT_EQ(f->griglia()->testo(riga, 3), QStringLiteral("99,00 D"));
    EXPECT_EQ(c<QLabel>(*f, "valuta")->text(), QStringLiteral("Valuta: Euro"));
    // Group rows carry the class tag in the full list, sub-accounts do not.
    EXPECT_TRUE(f->griglia()->testo(0, 1).startsWith(QStringLiteral("(")));
    EXPECT_FALSE(f->griglia()->testo(riga, 1).startsWith(QStringLiteral("(")));
    EXPECT_TRUE(tavrin::test::salvaSchermata(f.get(), schermata("pconti.png")));
}

// One search: the label for the failure message, the four box values, and the ids expected in
// exact list order.
struct CasoRicerca {
    const char *nome;
    const char *descr, *g, *c, *s;
    QStringList attesi;
};

TEST_F(ElencoPiano, Ricerche)
{
    // The three numbers combine into an id as one, two and three digits: 1, 1, 2 gives 101002. A
    // sub-account of 0 means the whole account, and a group alone lists its whole range. In the
    // last case "Sconto 500" would also match if the percent sign acted as a wildcard.
    const CasoRicerca casi[] = {
        {"conto con i sottoconti, il testo ignorato", "zzz", "1", "1", "0", {"101000", "101001", "101002"}},
        {"un sottoconto", "", "1", "1", "2", {"101002"}},
        {"un gruppo", "", "2", "", "", {"200000", "201000", "201001", "201003", "201005", "201006"}},
        {"descrizione senza riguardo alle maiuscole", "cassa", "", "", "", {"101000", "101001"}},
        {"il percento preso alla lettera", "o 50%", "", "", "", {"301003"}},
    };
    // One form serves the whole table, so the order counts: the last case leaves 301003 alone in
    // the list, and the check on too short a text expects to find it still there.
    auto f = apri();
    for (const CasoRicerca &k : casi) {
        cerca(*f, QString::fromUtf8(k.descr), QString::fromLatin1(k.g), QString::fromLatin1(k.c), QString::fromLatin1(k.s));
        EXPECT_EQ(ids(*f), k.attesi) << k.nome;
    }
    // After a search every row carries the class tag.
    EXPECT_TRUE(f->griglia()->testo(0, 1).startsWith(QStringLiteral("(")));
    // Too short a text leaves the list as it was.
    avvisi.poi(QString(), QStringLiteral("Dati insufficienti o errati."));
    cerca(*f, QStringLiteral("ab"));
    EXPECT_EQ(ids(*f), QStringList{QStringLiteral("301003")});
    // The numbers of a disabled sub-account: its message, then the description decides.
    avvisi.poi(QString(), QStringLiteral("disabilitato")).poi(QString(), QStringLiteral("Dati insufficienti"));
    // 3, 1, 5 points to 301005, which SetUp created as DISAB. With no description to fall back on,
    // a second message follows the first; with "Sconto" below, the search goes on by text and
    // finds two rows.
    cerca(*f, QString(), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("5"));
    avvisi.poi(QString(), QStringLiteral("disabilitato"));
    cerca(*f, QStringLiteral("Sconto"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("5"));
    EXPECT_EQ(ids(*f), (QStringList{QStringLiteral("301003"), QStringLiteral("301004")}));
    f->comando(QStringLiteral("Tutto"))->clic();
    EXPECT_GT(ids(*f).size(), 20);
}

TEST_F(ElencoPiano, DoppioClicEMastrino)
{
    auto f = apri();
    const int riga = int(ids(*f).indexOf(QStringLiteral("101001")));
    // Pairs a clicked column with the value expected in lnskcontopercassa: column 2, the totcassa
    // balance, gives 2; column 3, the totcompe balance, gives 1; the others leave 0.
    struct {
        int colonna;
        int percassa;
    } casi[] = {{0, 0}, {2, 2}, {3, 1}, {4, 0}};
    int visto = -1;
    // The global is not among the card's arguments, so it is sampled while the card is open.
    // Neighbouring cases expect different values, starting from -1, so a hook that did not run
    // would leave a stale number and fail the check.
    FormFinta::durante() = [&visto](FormFinta *) { visto = lnskcontopercassa; };
    for (const auto &k : casi) {
        FormFinta::aperture().clear();
        f->doppioclic(riga, k.colonna);
        ASSERT_EQ(FormFinta::aperture().size(), 1);
        EXPECT_EQ(visto, k.percassa);
        EXPECT_EQ(FormFinta::aperture()[0].argomenti,
                  (QVariantList{QVariant::fromValue(ParametriSchedaConto{
                      .llmodal = true, .conto = QStringLiteral("101001"), .titolo = QStringLiteral("Cassa"), .valuta = 2})}));
        // Back to 0, so that the next case does not inherit the value set by this one.
        lnskcontopercassa = 0;
    }
    // A heading row: a double click does nothing, "Mastrino" says why.
    FormFinta::aperture().clear();
    f->doppioclic(0, 0);
    // The double click takes its row as an argument, while the "Apri" command works on the current
    // row, so the cursor has to be moved first.
    f->griglia()->vai(0);
    avvisi.poi(QString(), QStringLiteral("Non risulta selezionato un sottoconto."));
    f->comando(QStringLiteral("Apri"))->clic();
    EXPECT_TRUE(FormFinta::aperture().isEmpty());
    f->griglia()->vai(riga);
    f->comando(QStringLiteral("Apri"))->clic();
    EXPECT_EQ(schede(), QStringList{QStringLiteral("101001")});
}

TEST_F(ElencoPiano, PiuEMenoTraISottoconti)
{
    auto f = apri();
    f->show();
    const QStringList tutti = ids(*f);
    f->griglia()->setFocus();
    f->griglia()->vai(int(tutti.indexOf(QStringLiteral("101001"))));
    // Going up from 101001 there are only headings, so no card opens, yet the cursor ends on row
    // 0. That is why the row is set again before the next key.
    QTest::keyClick(f->griglia(), Qt::Key_Minus);
    EXPECT_TRUE(schede().isEmpty());  // the first sub-account: nothing before it
    EXPECT_EQ(f->griglia()->corrente(), 0);
    f->griglia()->vai(int(tutti.indexOf(QStringLiteral("101001"))));
    QTest::keyClick(f->griglia(), Qt::Key_Plus);
    EXPECT_EQ(schede(), QStringList{QStringLiteral("101002")});
    // The last row of the list: "-" opens the previous sub-account, "+" nothing.
    FormFinta::aperture().clear();
    f->griglia()->vai(int(tutti.size()) - 1);
    QTest::keyClick(f->griglia(), Qt::Key_Plus);
    EXPECT_TRUE(schede().isEmpty());
    f->griglia()->vai(int(tutti.size()) - 1);
    QTest::keyClick(f->griglia(), Qt::Key_Minus);
    EXPECT_EQ(schede(), QStringList{QStringLiteral("301005")});  // past the headings of group 4
    // In a text box the signs are text.
    FormFinta::aperture().clear();
    // The same keys go to a text box this time: they must arrive as characters and open no card.
    c(*f, "descr")->setFocus();
    QTest::keyClicks(c(*f, "descr"), QStringLiteral("a-b+"));
    EXPECT_EQ(c(*f, "descr")->text(), QStringLiteral("a-b+"));
    EXPECT_TRUE(schede().isEmpty());
}

TEST_F(ElencoPiano, LaSchedaChiedeIlSottocontoSuccessivo)
{
    auto f = apri();
    const QStringList tutti = ids(*f);
    // The first card asks for the next sub-account as it closes; the next one does not.
    int volte = 0;
    // The card answers through odatigen->skcontoprecsuc, which mastrino() reads after it closes.
    // The first card leaves "+", so 101002 is opened; the second leaves an empty string, which
    // ends the run there.
    FormFinta::durante() = [&volte](FormFinta *) {
        odatigen->skcontoprecsuc = volte++ == 0 ? QStringLiteral("+") : QString();
    };
    f->griglia()->vai(int(tutti.indexOf(QStringLiteral("101001"))));
    f->mastrino();
    EXPECT_EQ(schede(), (QStringList{QStringLiteral("101001"), QStringLiteral("101002")}));
}

TEST_F(ElencoPiano, ApertoDalTastoF9UnaVolta)
{
    registraFormLedger();
    // The function key and the direct call both ask for the same form, and the second request must
    // not create another one.
    otavrin->tastifunzione(9, false);
    otavrin->pianoconti();
    const auto aperti = formAperti(QStringLiteral("PCONTI"));
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_TRUE(aperti.first()->isVisible());
    static_cast<PCONTI *>(aperti.first())->chiudisubito();
    // Qt carries out deferred deletions from the event loop, which is not running here, so they
    // are delivered by hand before counting the open forms again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(formAperti(QStringLiteral("PCONTI")).isEmpty());
}

TEST_F(ElencoPiano, StampaDelleRigheTrovate)
{
    // The report environment has to exist before printing, and it is released at the end, after
    // valutacur has been read from it.
    creaReportenv();
    tavrin::test::SceltaScriptata scelta;
    tavrin::test::PresentatoreScriptato stampante;
    QTemporaryDir cartella;
    stampante.pdf = cartella.filePath(QStringLiteral("pconti.pdf"));
    auto f = apri();
    // Narrows the list to the two "Sconto" rows, so the single page printed below shows that the
    // print follows the rows found and not the full chart.
    cerca(*f, QStringLiteral("sconto"));
    scelta.riga = 0;  // the chooser closed: nothing printed
    f->comando(QStringLiteral("Stampa"))->clic();
    EXPECT_EQ(stampante.prompt, 0);
    scelta.riga = 1;
    f->comando(QStringLiteral("Stampa"))->clic();
    ASSERT_FALSE(scelta.vista.isEmpty());
    EXPECT_EQ(scelta.vista[0].value(3), QStringLiteral("PCONTI"));
    EXPECT_EQ(oreportenv->valutacur, 2);
    const QStringList pagine = tavrin::test::testoPdf(stampante.pdf);
    ASSERT_EQ(pagine.size(), 1);
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Sconto 50%")));
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Sconto 500")));
    EXPECT_FALSE(pagine[0].contains(QStringLiteral("Cancelleria")));
    rilasciaReportenv();
}

// The picker.
class SceltaConto : public ElencoPiano {
protected:
    // Builds the picker on the same seeded book. It is shown without a modal loop, so the test
    // keeps control and can click, then read id_scelto or Unload().
    std::unique_ptr<CD_CONTI> picker(bool solo = false, const QString &classe = {}, bool mastrino = false,
                                     const QString &testo = {})
    {
        auto d = std::make_unique<CD_CONTI>(
            ParametriCdConti{.solosotto = solo, .classe = classe, .mastrino = mastrino, .testo = testo});
        EXPECT_TRUE(d->Init());
        d->show();
        return d;
    }
    static GrigliaCursore *griglia(CD_CONTI &d) { return c<GrigliaCursore>(d, "Grid1"); }
    // Ids in grid row order, or an empty list when the model has no result set.
    static QStringList righe(CD_CONTI &d)
    {
        QStringList out;
        const Risultato *r = griglia(d)->modello()->risultato();
        for (int i = 0; r && i < r->righe(); ++i)
            out << r->valore(i, QStringLiteral("id")).toString();
        return out;
    }
    // Mouse events go to the viewport because visualRect gives coordinates inside it. The double
    // click follows a single one on the same point. A missing id ends this helper, but not the
    // test that called it.
    static void clic(CD_CONTI &d, const QString &id, bool doppio = false)
    {
        const int riga = int(righe(d).indexOf(id));
        ASSERT_GE(riga, 0) << qPrintable(id);
        griglia(d)->vai(riga);
        const QPoint p = griglia(d)->visualRect(griglia(d)->modello()->index(riga, 0)).center();
        QTest::mouseClick(griglia(d)->viewport(), Qt::LeftButton, {}, p);
        if (doppio)
            QTest::mouseDClick(griglia(d)->viewport(), Qt::LeftButton, {}, p);
    }
};

TEST_F(SceltaConto, ClasseERicercaPerDescrizione)
{
    auto d = picker(false, QStringLiteral("C"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Lista dei Conti"));
    EXPECT_TRUE(righe(*d).contains(QStringLiteral("301001")));
    EXPECT_FALSE(righe(*d).contains(QStringLiteral("101001")));
    // The class filter applies to the opening list and not to the search: 101000 and 101002 turn
    // up although the picker was opened for class C.
    c(*d, "trova")->setText(QStringLiteral("banc"));
    QTest::keyClick(c(*d, "trova"), Qt::Key_Return);
    EXPECT_EQ(righe(*d), (QStringList{QStringLiteral("101000"), QStringLiteral("101002")}));  // of any class
    // Enter on the grid searches too, and never chooses.
    griglia(*d)->setFocus();
    c(*d, "trova")->setText(QStringLiteral("x"));
    avvisi.poi(QString(), QStringLiteral("Dati insufficienti o errati."));
    QTest::keyClick(griglia(*d), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->id_scelto, QString());
}

TEST_F(SceltaConto, SoloSottoconti)
{
    auto d = picker(true);
    clic(*d, QStringLiteral("101001"));
    EXPECT_EQ(d->id_scelto, QStringLiteral("101001"));
    avvisi.poi(QString(), QStringLiteral("Si possono scegliere solo i sottoconti."));
    // Clicking a heading is refused with a message and also clears the earlier choice of 101001,
    // so OK then returns an empty string.
    clic(*d, QStringLiteral("101000"));
    EXPECT_EQ(d->id_scelto, QString());
    c<butt_base>(*d, "OK")->click();
    EXPECT_EQ(d->Unload().toString(), QString());
    // A disabled sub-account can be returned, with a double click that closes.
    auto e = picker(true);
    clic(*e, QStringLiteral("301005"), true);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->Unload().toString(), QStringLiteral("301005"));
    EXPECT_EQ(c<butt_base>(*e, "OK")->text(), QStringLiteral("Prendi"));
}

TEST_F(SceltaConto, ModoMastrinoETestoIniziale)
{
    // In this mode a heading such as 100000 can be chosen, because solosotto is false. The second
    // button is captioned "Tutto" and returns an empty string even when a row has been clicked.
    auto d = picker(false, {}, true);
    EXPECT_EQ(c<butt_base>(*d, "OK")->text(), QStringLiteral("Scelta"));
    EXPECT_EQ(c<butt_base>(*d, "Annulla")->text(), QStringLiteral("Tutto"));
    clic(*d, QStringLiteral("100000"));
    c<butt_base>(*d, "OK")->click();
    EXPECT_EQ(d->Unload().toString(), QStringLiteral("100000"));
    auto e = picker(false, {}, true);
    clic(*e, QStringLiteral("100000"));
    c<butt_base>(*e, "Annulla")->click();
    EXPECT_EQ(e->Unload().toString(), QString());
    // Opened with a starting text the list is searched at once.
    auto f = picker(true, {}, false, QStringLiteral("onor"));
    EXPECT_EQ(righe(*f), QStringList{QStringLiteral("401001")});
    EXPECT_EQ(c(*f, "trova")->text(), QStringLiteral("onor"));
    auto g = picker(false, QStringLiteral("A"));
    EXPECT_TRUE(tavrin::test::salvaSchermata(g.get(), schermata("cd_conti.png")));
}

} // namespace
