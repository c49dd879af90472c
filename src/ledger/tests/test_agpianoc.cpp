/*
 * Drives the chart entry editor through its widgets, the way a user would, and then reads the
 * pconti and conteser tables to see what was written. A test scripts the answer to the message it
 * expects, opens an editor, fills the fields and clicks Registra: an editor that has hidden itself
 * has saved, one still visible has refused. The fixture supplies the company, the accounts and the
 * scripted answers that its tests share. The tests outside the fixture call the number parsers and
 * the class check directly, with no company open.
 */
#include "frame/core/stringhe.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/core/controllivocepiano.h"
#include "ledger/ui/agpianoc.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;

namespace {

// The chart entry editor on a company of kind 2 with three fiscal years.
class EditorePiano : public ::testing::Test {
protected:
    // The two years added here join the one the company already has, which is why a new voice is
    // expected to get three totals rows.
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        ASSERT_TRUE(amb.esercizio(2010));
        ASSERT_TRUE(amb.esercizio(2011));
        ASSERT_TRUE(amb.conto(QStringLiteral("300000"), QStringLiteral("COSTI"), QStringLiteral("C")));
        // Stored with class A under a group of class C on purpose:
        // UnContoPrendeLaClasseDelSuoGruppo needs this mismatch to see the editor correct it.
        ASSERT_TRUE(amb.conto(QStringLiteral("301000"), QStringLiteral("Spese"), QStringLiteral("A")));
        ASSERT_TRUE(amb.conto(QStringLiteral("301001"), QStringLiteral("Cancelleria"), QStringLiteral("C")));
        // This account is the disabled one: NumeriControllati tries to reuse its number and
        // UnContoDisabilitatoNonPrendeUnAltroCodice tries to rename it.
        ASSERT_TRUE(amb.conto(QStringLiteral("301002"), QStringLiteral("Vecchie spese"), QStringLiteral("C"),
                              QStringLiteral("DISAB")));
    }
    // With an empty id the editor starts a new voice, otherwise it loads that account. The
    // explicit show matters because the tests read success from isVisible, and the returned
    // pointer keeps the editor alive until the test lets it go.
    std::unique_ptr<AGPIANOC> apri(const QString &id = QString())
    {
        auto e = std::make_unique<AGPIANOC>(ParametriRigaPiano{.id = id});
        EXPECT_TRUE(e->apri());
        e->show();
        return e;
    }
    // Looks a widget up by its object name, so renaming a widget breaks these tests at run time
    // and not at compile time. EXPECT is used because a function that returns a value cannot hold
    // an ASSERT; a wrong name is recorded and the test goes on.
    template <class T = textedit_base> T *c(AGPIANOC &e, const char *nome)
    {
        auto *w = e.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // A new voice of the level with its numbers, saved with Registra.
    void nuova(AGPIANOC &e, int livello, const char *g, const char *co, const char *s, const char *descr)
    {
        c<optgroup_base>(e, "livello")->opzione(livello)->click();
        // The three numbers go through lascia so that the editor sees the focus leave each field,
        // while the description is just set.
        lascia(c(e, "gruppo"), QString::fromLatin1(g));
        lascia(c(e, "conto"), QString::fromLatin1(co));
        lascia(c(e, "sotto"), QString::fromLatin1(s));
        c(e, "descr")->setText(QString::fromLatin1(descr));
        c<QPushButton>(e, "Registra")->click();
    }
    int conta(const QString &sql) { return amb.leggi(sql).toInt(); }
    // Setting the text does not by itself tell a field that the user has left it, so a focus-out
    // event is delivered by hand. sendEvent runs the handlers before it returns and does not take
    // the event over, which is why it can live on the stack.
    static void lascia(textedit_base *t, const QString &testo)
    {
        t->setText(testo);
        QFocusEvent uscita(QEvent::FocusOut);
        QApplication::sendEvent(t, &uscita);
    }

    // The editors are locals of the tests, so they are destroyed before the company and the
    // scripted answers they work with.
    AmbienteAzienda amb{2};
    RisponditoreScriptato avvisi;
};

// The numbers 3, 1 and 3 become the id 301003: one digit of group, two of account, three of
// sub-account. No class is chosen in the test, so the C found in the table can only come from the
// editor.
TEST_F(EditorePiano, UnaVoceNuovaHaIlSaldoInOgniEsercizio)
{
    auto e = apri();
    nuova(*e, 3, "3", "1", "3", "Telefono");
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '301003'")), 1);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT classe FROM czelnor.pconti WHERE id = '301003'")).toString(),
              QStringLiteral("C"));  // the class of its group
    // DISTINCT counts the years covered, so two rows in one year could not make up for a year left
    // without any.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(DISTINCT id_anno) FROM czelnor.conteser WHERE vocepianoc = '301003'")),
              3);
}

TEST_F(EditorePiano, NessunSaldoQuandoLaVoceNonVieneRegistrata)
{
    // A totals row of the new voice already exists in one year: the write fails and nothing stays.
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) "
                                          "VALUES (900, 2011, '301004')")));
    // The wording of the failed write is not under test, so whatever message appears is accepted.
    avvisi.accettaTutto();
    auto e = apri();
    nuova(*e, 3, "3", "1", "4", "Luce");
    EXPECT_TRUE(e->isVisible());  // the editor stays open on what was typed
    EXPECT_EQ(c(*e, "descr")->text(), QStringLiteral("Luce"));
    EXPECT_FALSE(avvisi.visti().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '301004'")), 0);
    // The one row left is the obstacle with id_rec 900. A count of 2 or 3 would mean that rows
    // written for the other years had survived the failure.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.conteser WHERE vocepianoc = '301004'")), 1);
    // Once the obstacle is gone the same editor stores the voice with a row in every year.
    ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.conteser WHERE id_rec = 900")));
    c<QPushButton>(*e, "Registra")->click();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.conteser WHERE vocepianoc = '301004'")), 3);
    e->close();
}

// Each case gets an editor of its own, so nothing typed in one carries over to the next. The last
// two counts check the table itself, beyond what the editor shows.
TEST_F(EditorePiano, NumeriControllati)
{
    // Group 9 exists, so its sub-accounts take its class.
    ASSERT_TRUE(amb.conto(QStringLiteral("900000"), QStringLiteral("CONTI D'ORDINE"), QStringLiteral("T")));
    struct Caso {
        int livello;
        const char *g, *co, *s;
        const char *messaggio;  // nullptr: stored
    };
    // The first two cases stand on both sides of a limit: 999990 is refused and 999989 is stored.
    // The others cover missing numbers, an id already in the chart, letters in each of the three
    // numbers, and the id of a disabled account.
    const Caso casi[] = {
        {3, "9", "99", "990", "Conto inaccettabile: riservato al sistema."},
        {3, "9", "99", "989", nullptr},
        {3, "3", "0", "5", "msg_mancanodatinec"},
        {2, "4", "0", "0", "msg_mancanodatinec"},
        {3, "3", "1", "1", "Il codice 301001 è già nel piano dei conti (\"Cancelleria\")"},
        {3, "x", "1", "5", "Gruppo errato."},
        {3, "3", "1", "a1", "Sottoconto errato."},
        {3, "3", "x", "5", "Conto errato."},
        {3, "3", "1", "2", "Il conto: 301002, risulta disabilitato dall'utente. Indisponibile."},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(QStringLiteral("%1%2%3").arg(k.g, k.co, k.s).toStdString());
        // A text starting with "msg_" is a key that msg() turns into the real wording; the others
        // are the wording itself, read as UTF-8 because they hold accented letters. The answer has
        // to be scripted before the click that raises the message.
        if (k.messaggio && *k.messaggio)
            avvisi.poi(QStringLiteral("S"), QString::fromLatin1(k.messaggio).startsWith(QLatin1String("msg_"))
                                                ? msg(QString::fromLatin1(k.messaggio))
                                                : QString::fromUtf8(k.messaggio));
        auto e = apri();
        nuova(*e, k.livello, k.g, k.co, k.s, "Voce");
        EXPECT_EQ(e->isVisible(), k.messaggio != nullptr);
        e->close();
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '999989'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '999990'")), 0);
}

// The deductible percentage of a cost sub-account is a number from 0 to 100: text that does not
// parse is refused, never stored as 0.
TEST_F(EditorePiano, PercentualeDiDeducibilitaControllata)
{
    // A comma is accepted as the decimal sign, so "50,5" is stored as 50.5. Text with digits at
    // either end, such as "abc150" or "15x", must not be read as the number inside it.
    struct Caso {
        const char *testo;
        const char *messaggio;  // nullptr: stored
        double salvata;
    } casi[] = {{"abc150", "non è un numero", 0}, {"150", "compresa fra 0 e 100", 0}, {"-1", "compresa fra 0 e 100", 0},
                {"15x", "non è un numero", 0},    {"50,5", nullptr, 50.5}};
    int sotto = 10;
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.testo);
        auto e = apri();
        c<optgroup_base>(*e, "livello")->opzione(3)->click();
        lascia(c(*e, "gruppo"), QStringLiteral("3"));
        lascia(c(*e, "conto"), QStringLiteral("1"));
        // The counter rises before use, so the cases take sub-accounts 11 to 15 and none can fail
        // because its number is already taken.
        lascia(c(*e, "sotto"), QString::number(++sotto));
        c(*e, "descr")->setText(QStringLiteral("Costo"));
        // The field has to be on view once the numbers describe a cost sub-account. isVisibleTo
        // asks about the field within the editor, whatever the state of the window itself.
        ASSERT_TRUE(c(*e, "deducirpef")->isVisibleTo(e.get()));
        c(*e, "deducirpef")->setText(QString::fromLatin1(k.testo));
        if (k.messaggio)
            avvisi.poi(QStringLiteral("S"), QString::fromUtf8(k.messaggio));
        c<QPushButton>(*e, "Registra")->click();
        EXPECT_EQ(e->isVisible(), k.messaggio != nullptr);
        // Pads the sub-account to three digits: 11 gives "011" and the id 301011.
        const QString id = QStringLiteral("301%1").arg(sotto, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '%1'").arg(id)), k.messaggio ? 0 : 1);
        if (!k.messaggio) {
            EXPECT_DOUBLE_EQ(amb.leggi(QStringLiteral("SELECT deducirpef FROM czelnor.pconti WHERE id = '%1'").arg(id)).toDouble(),
                             k.salvata);
        }
        e->close();
    }
}

// The options that appear with a cost sub-account do not move the buttons.
TEST_F(EditorePiano, IPulsantiNonSiSpostanoMentreSiScrive)
{
    auto e = apri();
    auto *registra = c<QPushButton>(*e, "Registra");
    c<optgroup_base>(*e, "livello")->opzione(3)->click();
    // Lets pending layout work finish before the position is taken; otherwise a late layout pass
    // could look like a movement of the button.
    QApplication::processEvents();
    // Measured in the editor's own coordinates, so a move of the window on the screen does not
    // count.
    const QPoint prima = registra->mapTo(e.get(), QPoint(0, 0));
    lascia(c(*e, "gruppo"), QStringLiteral("3"));
    lascia(c(*e, "conto"), QStringLiteral("1"));
    lascia(c(*e, "sotto"), QStringLiteral("9"));
    QApplication::processEvents();
    // Without this check the test would pass even if the options had never appeared.
    ASSERT_TRUE(c(*e, "deducirpef")->isVisibleTo(e.get()));
    EXPECT_EQ(registra->mapTo(e.get(), QPoint(0, 0)), prima);
    e->close();
}

// An empty text is the number 0, while unreadable text is no number at all, and callers can tell
// the two apart. Blanks around the number are dropped but one inside it is refused, comma and
// point both work, and exponents are not taken. The whole-number parser also refuses a minus sign.
TEST(ControlliVocePiano, NumeriLetti)
{
    struct Caso {
        const char *testo;
        std::optional<double> numero;
    } casi[] = {{"", 0.0}, {" 12 ", 12.0}, {"12,5", 12.5}, {"12.5", 12.5}, {",5", 0.5}, {"abc150", std::nullopt},
                {"150abc", std::nullopt}, {"1 5", std::nullopt}, {"1e2", std::nullopt}};
    for (const Caso &k : casi)
        EXPECT_EQ(leggiDecimale(QString::fromLatin1(k.testo)), k.numero) << k.testo;
    EXPECT_EQ(leggiIntero(QStringLiteral(" 7 ")), 7);
    EXPECT_EQ(leggiIntero(QString()), 0);
    EXPECT_EQ(leggiIntero(QStringLiteral("7a")), std::nullopt);
    EXPECT_EQ(leggiIntero(QStringLiteral("-7")), std::nullopt);
}

// The description box takes no more than its column holds, and what it shows is what is stored.
TEST_F(EditorePiano, DescrizioneLungaQuantoLaColonna)
{
    auto e = apri(QStringLiteral("301001"));
    auto *descr = c(*e, "descr");
    descr->clear();
    const QString lunga = QStringLiteral("Spese di cancelleria, stampati, valori bollati e materiale d'ufficio");
    // If the text were no longer than 50 characters, the comparisons with left(50) would hold
    // without anything being cut.
    ASSERT_GT(lunga.size(), 50);
    QTest::keyClicks(descr, lunga);
    EXPECT_EQ(descr->text(), lunga.left(50));
    c<QPushButton>(*e, "Registra")->click();
    EXPECT_FALSE(e->isVisible());
    // The first fifty characters end with "e m", so trimming the padding of the column cannot
    // remove a typed character.
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT descr FROM czelnor.pconti WHERE id = '301001'")).toString().trimmed(),
              lunga.left(50));
}

TEST_F(EditorePiano, UnContoDisabilitatoNonPrendeUnAltroCodice)
{
    auto e = apri(QStringLiteral("301002"));
    // The code that marks the account as disabled is locked here, and saving a change to another
    // field is refused as well.
    EXPECT_FALSE(c(*e, "codbilcee")->isEnabled());
    c(*e, "descr")->setText(QStringLiteral("Rinominata"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Questo codice di riclassificazione non può essere assegnato."));
    c<QPushButton>(*e, "Registra")->click();
    EXPECT_TRUE(e->isVisible());
    e->close();
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT descr FROM czelnor.pconti WHERE id = '301002'")).toString(),
              QStringLiteral("Vecchie spese"));
    // Typed in small letters, "disab" is refused too.
    auto f = apri(QStringLiteral("301001"));
    c(*f, "codbilcee")->setText(QStringLiteral("disab"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Questo codice di riclassificazione non può essere assegnato."));
    c<QPushButton>(*f, "Registra")->click();
    EXPECT_TRUE(f->isVisible());
    // After a refusal the same editor accepts a valid code and saves, so the refused attempt
    // leaves nothing behind that blocks it.
    c(*f, "codbilcee")->setText(QStringLiteral("B12"));
    c<QPushButton>(*f, "Registra")->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT codbilcee FROM czelnor.pconti WHERE id = '301001'")).toString(),
              QStringLiteral("B12"));
}

// The editor shows the class of group 300000, not the A stored for 301000, and saving writes that
// class back. A new voice with no group typed yet starts on T.
TEST_F(EditorePiano, UnContoPrendeLaClasseDelSuoGruppo)
{
    auto e = apri(QStringLiteral("301000"));
    EXPECT_EQ(c<QComboBox>(*e, "classe")->currentData().toString(), QStringLiteral("C"));
    c<QPushButton>(*e, "Registra")->click();
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT classe FROM czelnor.pconti WHERE id = '301000'")).toString(),
              QStringLiteral("C"));
    auto g = apri();
    EXPECT_EQ(c<QComboBox>(*g, "classe")->currentData().toString(), QStringLiteral("T"));
    g->close();
}

} // namespace

namespace {

TEST_F(EditorePiano, UnContoSenzaGruppoNonPrendeUnaClasseVuota)
{
    // Group 7 has no row: the account would be stored without a class and be closed twice.
    avvisi.poi(QStringLiteral("OK"), QStringLiteral("Classe del conto non indicata"));
    auto e = apri();
    nuova(*e, 3, "7", "1", "1", "Senza gruppo");
    EXPECT_TRUE(e->isVisible());
    // Neither the voice nor a totals row may remain, since the class is missing and the whole save
    // is refused.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '701001'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.conteser WHERE vocepianoc = '701001'")), 0);
    e->close();
}

// An empty string means that the class is accepted, any other string is the message to show. A
// blank counts as missing, and a valid letter followed by something else is refused.
TEST(ControlliVocePiano, ClasseRichiesta)
{
    for (const char *classe : {"A", "P", "C", "R", "T"})
        EXPECT_EQ(controllaclassevoce(QString::fromLatin1(classe)), QString()) << classe;
    for (const char *classe : {"", " ", "X", "A1"})
        EXPECT_FALSE(controllaclassevoce(QString::fromLatin1(classe)).isEmpty()) << classe;
}

} // namespace
