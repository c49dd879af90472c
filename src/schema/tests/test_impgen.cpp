/*
 * Drives the general settings form through its own boxes and commands and checks what reaches the
 * form's row, the screen and the stored record. Values enter either through a box that is then
 * left, which runs its check, or straight into the row; a click on Registra then saves them and
 * SQL reads them back. The replies to messages are queued in avvisi before the action that raises
 * them, so queue first and act afterwards. The rules on required accounts and two small
 * conversions are tested as plain functions, without a form.
 */
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/cursorevista.h"
#include "frame/core/datigen.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/textedit_base.h"
#include "schema/core/regoleimpostazioni.h"
#include "schema/ui/impgen.h"
#include "schema/tests/formimpostazioni.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include <utility>

using namespace tavrin;

namespace {

// The settings form on a company of kind 2, its row as stored.
class Impostazioni : public tavrin::test::FormImpostazioni {
protected:
    Impostazioni() : FormImpostazioni(2) {}
    // Types into a box and leaves it.
    void scrivi(int pagina, const char *nome, const QString &testo)
    {
        // setText alone does not count as leaving the box, so a focus-out event is sent by hand.
        // sendEvent delivers it at once: when scrivi returns, the box has already checked its text
        // and updated the row.
        textedit_base *t = controllo(pagina, nome);
        t->setText(testo);
        QFocusEvent uscita(QEvent::FocusOut);
        QApplication::sendEvent(t, &uscita);
    }
    // Reads the table and not the form's row, which is how a test tells a saved value from one
    // merely typed. The column name is pasted into the SQL, since an identifier cannot be bound as
    // a parameter; pass field names only.
    QVariant stored(const char *campo)
    {
        return amb.leggi(QStringLiteral("SELECT %1 FROM czelnor.datigen").arg(QLatin1String(campo)));
    }
    // Fills every account the save asks for, in every kind.
    void tuttiIConti()
    {
        // Values go straight into the row, so the boxes' account checks do not run. The order of
        // the two loops matters: this one puts 101001 everywhere, then the second overwrites four
        // roles with distinct accounts. Swapped, those four would share 101001 and the save would
        // be refused.
        for (const char *c : {"rconrit", "rsenzarit", "antnimp", "spimp", "cnap", "ivaven", "ritsubita", "cessioni",
                              "clisosp", "abbuoatti", "contocli", "ivaacq", "riteffett", "ivaerario", "fornsosp",
                              "abbuopassi", "contoforn", "fornvari", "bilapert", "bilchius", "profiperd", "utile",
                              "perdita", "parabbven", "parabbacq", "optconto1", "optconto2"})
            form->riga()->imposta(QString::fromLatin1(c), QStringLiteral("101001"));
        // The year-end roles that must differ, each on an account of its own.
        for (const auto &[campo, conto] : {std::pair{"bilapert", "501001"}, std::pair{"bilchius", "501002"},
                                           std::pair{"profiperd", "501003"}, std::pair{"parabbacq", "501004"}})
            form->riga()->imposta(QString::fromLatin1(campo), QString::fromLatin1(conto));
    }
    // Clicks the form's own command, so the checks that come before a save run as they do for a
    // user.
    void registra() { form->comando(QStringLiteral("Registra"))->clic(); }
};

// Kind 2 with a small chart of accounts: 100000, 101001, and the disabled 101002. The form is
// already open when a test body starts.
class ImpostazioniCassa : public Impostazioni {
protected:
    // The accounts are added before the form opens. A failed ASSERT here makes the framework skip
    // the test body, so no test goes on with half a chart.
    void SetUp() override
    {
        ASSERT_TRUE(amb.conto(QStringLiteral("100000"), QStringLiteral("ATTIVITA")));
        ASSERT_TRUE(amb.conto(QStringLiteral("101001"), QStringLiteral("Cassa")));
        ASSERT_TRUE(amb.conto(QStringLiteral("101002"), QStringLiteral("Vecchia"), QStringLiteral("A"),
                              QStringLiteral("DISAB")));
        apri();
    }
};

TEST_F(ImpostazioniCassa, ProvaDeiContiETimbroDellaPagina)
{
    struct Caso {
        int pagina;
        const char *campo;
        const char *testo;
        const char *messaggio;  // nullptr: none
        const char *resta;
    };
    // An emptied ivaven is reported as an unknown account with a blank number, while an emptied
    // rimbforf passes silently. 109009 is not in the chart and 101002 is disabled: both are
    // reported and the box is cleared. The last two accounts exist and stay.
    const Caso casi[] = {
        {2, "ivaven", "", "Il conto: , è inesistente", ""},
        {2, "rimbforf", "", nullptr, ""},
        {3, "ivaacq", "109009", "Il conto: 109009, è inesistente", ""},
        {3, "abbuopassi", "101002", "Il conto: 101002, risulta disabilitato dall'utente. Indisponibile.", ""},
        {6, "bilapert", "100000", nullptr, "100000"},
        {4, "specod_a", "101001", nullptr, "101001"},
    };
    // Read in step with the date and user arrays below: index 2, for example, pairs page 6 with
    // bildatamdf and bilutemdf.
    const int pagineStampa[] = {2, 3, 6, 4};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.campo);
        // Queued before the box is left, because the message comes up during that event.
        if (c.messaggio)
            avvisi.poi(QStringLiteral("S"), QString::fromUtf8(c.messaggio));
        scrivi(c.pagina, c.campo, QString::fromLatin1(c.testo));
        EXPECT_EQ(form->riga()->valore(QString::fromLatin1(c.campo)).toString(), QString::fromLatin1(c.resta));
        EXPECT_EQ(controllo(c.pagina, c.campo)->text(), QString::fromLatin1(c.resta));
    }
    // Zero left means each queued message was really shown.
    EXPECT_EQ(avvisi.rimasti(), 0);
    const char *date[] = {"vendatamdf", "acqdatamdf", "bildatamdf", "spedatamdf"};
    const char *utenti[] = {"venutemdf", "acqutemdf", "bilutemdf", "speutemdf"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form->riga()->valore(QString::fromLatin1(date[i])).toDate(), QDate::currentDate());
        EXPECT_EQ(form->riga()->valore(QString::fromLatin1(utenti[i])).toInt(), 1);
        EXPECT_TRUE(controllo<QLabel>(pagineStampa[i], "timbro")->text().endsWith(QStringLiteral("Mario Rossi")));
    }
    // Nothing is stored before Registra.
    EXPECT_FALSE(stored("vendatamdf").toString().size() > 0);
}

// tuttiIConti gives bilchius 501002, so putting 501002 in parabbacq as well makes two year-end
// roles collide. The change has to come after tuttiIConti, which would overwrite it. Other roles
// share 101001 without complaint, as the second save shows.
TEST_F(ImpostazioniCassa, UnContoInDueRuoliDiFineAnnoRifiutato)
{
    tuttiIConti();
    form->riga()->imposta(QStringLiteral("parabbacq"), QStringLiteral("501002"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Nelle impostazioni generali i conti \"Chiusura sospesi\" e \"Bilancio di "
                                                   "chiusura\" devono essere diversi (entrambi 501002): impostazioni non "
                                                   "registrate."));
    registra();
    // Reading a field unrelated to the clash shows that the whole save was stopped, not just the
    // offending account.
    EXPECT_EQ(stored("oktabelle").toInt(), 0);  // nothing stored
    EXPECT_EQ(stored("parabbacq").toString().trimmed(), QString());
    EXPECT_EQ(avvisi.rimasti(), 0);
    // Once the two accounts differ the same row is saved with no message queued, and oktabelle
    // becomes 1.
    form->riga()->imposta(QStringLiteral("parabbacq"), QStringLiteral("501004"));
    registra();
    EXPECT_EQ(stored("parabbacq").toString().trimmed(), QStringLiteral("501004"));
    EXPECT_EQ(stored("oktabelle").toInt(), 1);
}

TEST_F(ImpostazioniCassa, LetteraADellaSerieAggiuntivaRifiutata)
{
    tuttiIConti();
    // Both cases of the letter are refused. The refusal unticks the box and empties the letter, so
    // each pass has to set both again.
    for (const char *lettera : {"A", "a"}) {
        SCOPED_TRACE(lettera);
        controllo<check_base>(2, "ckfattnstd")->setChecked(true);
        // No focus-out is sent here: Registra itself must catch the letter.
        controllo(2, "num2fsntd")->setText(QString::fromLatin1(lettera));
        avvisi.poi(QStringLiteral("S"), QStringLiteral("La numerazione aggiuntiva non può essere qualificata dalla lettera A."));
        registra();
        EXPECT_FALSE(controllo<check_base>(2, "ckfattnstd")->isChecked());
        EXPECT_TRUE(controllo(2, "num2fsntd")->text().isEmpty());
        EXPECT_EQ(stored("oktabelle").toInt(), 0);  // nothing stored
    }
    controllo<check_base>(2, "ckfattnstd")->setChecked(true);
    controllo(2, "num2fsntd")->setText(QStringLiteral("B"));
    form->comando(QStringLiteral("LC2"));
    QFocusEvent uscita(QEvent::FocusOut);
    QApplication::sendEvent(controllo(2, "num2fsntd"), &uscita);
    registra();
    EXPECT_EQ(stored("num2fsntd").toString(), QStringLiteral("B"));
    EXPECT_EQ(stored("ckfattnstd").toInt(), 1);
    EXPECT_EQ(stored("oktabelle").toInt(), 1);
    // Unticking the option is enough to drop the letter: the B saved just before is stored as
    // empty, although nobody cleared its box.
    controllo<check_base>(2, "ckfattnstd")->setChecked(false);
    registra();
    EXPECT_EQ(stored("num2fsntd").toString(), QString());
    // The company data's copy follows every save.
    EXPECT_EQ(odatigen->impostazione(QStringLiteral("ckfattnstd")).toInt(), 0);
}

TEST_F(ImpostazioniCassa, RiportoRegistriELimitiDeiGiorni)
{
    tuttiIConti();
    // This date is refused and the box emptied, while the two boxes below accept theirs. Text is
    // read as day-month-year, so 31-01-2012 becomes 31 January 2012 in the row and 2012-01-31 in
    // the table.
    scrivi(5, "datanewcon", QStringLiteral("01-03-2011"));
    EXPECT_TRUE(controllo(5, "datanewcon")->text().isEmpty());
    scrivi(5, "ripdatafat", QStringLiteral("31-01-2012"));
    EXPECT_EQ(form->riga()->valore(QStringLiteral("ripdatafat")).toDate(), QDate(2012, 1, 31));
    scrivi(5, "ripdatanot", QStringLiteral("01-03-2009"));
    EXPECT_EQ(form->riga()->valore(QStringLiteral("ripdatanot")).toDate(), QDate(2009, 3, 1));
    EXPECT_EQ(form->riga()->valore(QStringLiteral("riputemdf")).toInt(), 1);
    EXPECT_FALSE(controllo(5, "riportnote")->isEnabled());
    // 99 is over the limit and is stored as 45; 30 is within it and is stored unchanged.
    scrivi(8, "scadgprima", QStringLiteral("99"));
    scrivi(8, "scadgdopo", QStringLiteral("30"));
    registra();
    EXPECT_EQ(stored("scadgprima").toInt(), 45);
    EXPECT_EQ(stored("scadgdopo").toInt(), 30);
    EXPECT_EQ(stored("ripdatafat").toString(), QStringLiteral("2012-01-31"));
    EXPECT_EQ(stored("datanewcon").toString(), QString());
}

TEST_F(ImpostazioniCassa, OpzioniEContoDiPagamento)
{
    tuttiIConti();
    // Changed behind the form's back, so the form must be closed and opened again to load it. The
    // accounts set earlier were never saved and go with the old row, hence the second tuttiIConti.
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.datigen SET optswstr = 'FFFTTABCDEFG'")));
    form->chiudisubito();
    apri();
    tuttiIConti();
    controllo<check_base>(8, "optswstr1")->setChecked(true);
    controllo<check_base>(8, "optswstr3")->setChecked(true);
    struct Caso {
        const char *testo;
        int atteso;
    };
    // The number stays as it was (the last stored) when the text is not six digits.
    const Caso casi[] = {{"101001", 101001}, {"999999", 0}, {"000000", 0}, {"101001", 101001},
                         {"10100", 101001},  {"10a001", 101001}, {"      ", 0}, {"-00001", 0}};
    // The order of the cases matters, since each save starts from the number left by the one
    // before. The second 101001 puts back a non-zero value, so that "10100" and "10a001" can be
    // seen to keep it instead of storing 0.
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        controllo(8, "optnum6")->setText(QString::fromLatin1(c.testo));
        registra();
        EXPECT_EQ(stored("optnum6").toInt(), c.atteso);
    }
    // FFFTTABCDEFG becomes TFTFFABCDEFG: the first three letters follow the boxes (1 and 3
    // ticked), the fourth and fifth are set to F whatever they were, and the tail from the sixth
    // on is kept.
    EXPECT_EQ(stored("optswstr").toString(), QStringLiteral("TFTFFABCDEFG"));
}

// Zero and nullopt are different answers: 0 is a number to store, nullopt means the text is no
// valid number and the stored one stays. Length counts blanks, so "  1234" has six characters and
// gives 1234, while "12345" has five and gives nullopt.
TEST(OptNum6, Conversione)
{
    EXPECT_EQ(convertioptnum6(QStringLiteral("101001")), std::optional<int>(101001));
    EXPECT_EQ(convertioptnum6(QStringLiteral("999999")), std::optional<int>(0));
    EXPECT_EQ(convertioptnum6(QStringLiteral("000000")), std::optional<int>(0));
    EXPECT_EQ(convertioptnum6(QStringLiteral("      ")), std::optional<int>(0));
    EXPECT_EQ(convertioptnum6(QStringLiteral("  1234")), std::optional<int>(1234));
    EXPECT_EQ(convertioptnum6(QStringLiteral("12345")), std::nullopt);
    EXPECT_EQ(convertioptnum6(QStringLiteral("1234567")), std::nullopt);
    EXPECT_EQ(convertioptnum6(QStringLiteral("12a456")), std::nullopt);
    EXPECT_EQ(componioptswstr(true, false, true, QStringLiteral("TTTTTABCDEFG")), QStringLiteral("TFTFFABCDEFG"));
}

// The groups of required accounts, by kind.
struct CasoGruppi {
    // The same kind of company that the form fixtures receive, here handed directly to the rule.
    int qualecont;
    // A single "*" stands for all of them.
    QStringList vuoti;  // the only empty accounts
    // In the order they are shown; the lists are compared as they stand, so order counts.
    QStringList messaggi;
    // Not simply "no messages": an expense table that is not correct gives its message and still
    // leaves this true.
    bool oktabelle;
};

// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoGruppi. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasoGruppi &c, std::ostream *os)
{
    *os << "tipo " << c.qualecont << ", vuoti: " << c.vuoti.join(QStringLiteral(", ")).toStdString();
}

class GruppiDiConti : public ::testing::TestWithParam<CasoGruppi> {};

TEST_P(GruppiDiConti, MessaggiEOktabelle)
{
    const CasoGruppi &c = GetParam();
    // Plays the part of the form's row: the rule asks for accounts by field name, so it can be
    // tried without a form or a database.
    auto campo = [&](const QString &nome) {
        if (c.vuoti.contains(QStringLiteral("*")) || c.vuoti.contains(nome))
            return QString();
        return QStringLiteral("101001");
    };
    const GruppiIncompleti g = controllagruppi(campo, c.qualecont);
    EXPECT_EQ(messaggigruppi(g), c.messaggi);
    EXPECT_EQ(g.oktabelle(), c.oktabelle);
}

const QString vendite = QStringLiteral("Tabella vendite incompleta.");
const QString acquisti = QStringLiteral("Tabella acquisti incompleta.");
const QString spese = QStringLiteral("Tabella spese non corretta.");
const QString bilancio = QStringLiteral("Tabella conti bilancio e d'uso gen. incompleta.");

// Cases come in contrasts: an empty cnap matters for kind 0 but not for 2, an empty optconto2 for
// 3 but not for 2. With everything empty the expense table is not reported. The last case leaves
// specod_b filled and its partner sperisc_b empty: half a pair is what brings the expense message,
// without clearing oktabelle.
INSTANTIATE_TEST_SUITE_P(
    Tipi, GruppiDiConti,
    ::testing::Values(
        CasoGruppi{0, {QStringLiteral("*")}, {vendite, acquisti, bilancio}, false},
        CasoGruppi{0, {QStringLiteral("cnap")}, {vendite}, false},
        CasoGruppi{2, {QStringLiteral("cnap")}, {}, true},
        CasoGruppi{3, {QStringLiteral("rconrit"), QStringLiteral("rsenzarit"), QStringLiteral("antnimp"),
                       QStringLiteral("parabbven"), QStringLiteral("parabbacq")},
                   {},
                   true},
        CasoGruppi{3, {QStringLiteral("optconto2")}, {bilancio}, false},
        CasoGruppi{2, {QStringLiteral("optconto2")}, {}, true},
        CasoGruppi{2, {QStringLiteral("sperisc_b"), QStringLiteral("specod_a"), QStringLiteral("sperisc_a"),
                       QStringLiteral("specod_n"), QStringLiteral("sperisc_n"), QStringLiteral("specod_i"),
                       QStringLiteral("sperisc_i"), QStringLiteral("specod_c"), QStringLiteral("sperisc_c")},
                   {spese},
                   true}));

TEST_F(ImpostazioniCassa, LaDomandaDiChiusuraRegistraConIControlli)
{
    // The opening defaults changed the row: closing asks, and its Registra runs the checks.
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.datigen SET oktabelle = 1")));
    form->chiudisubito();
    apri();
    // The stored row had no such value: opening the form put 10 in, which counts as a change when
    // closing.
    EXPECT_EQ(form->riga()->valore(QStringLiteral("scadgprima")).toInt(), 10);
    controllo(8, "scadgprima")->setText(QStringLiteral("99"));
    QFocusEvent uscita(QEvent::FocusOut);
    QApplication::sendEvent(controllo(8, "scadgprima"), &uscita);
    // The replies follow the order of events: the question first, then one message for each
    // incomplete group. The accounts are empty because tuttiIConti is not called here.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Vuoi registrare le modifiche?"))
        .poi(QStringLiteral("S"), vendite)
        .poi(QStringLiteral("S"), acquisti)
        .poi(QStringLiteral("S"), bilancio);
    form->comando(QStringLiteral("Chiudi"))->clic();
    EXPECT_FALSE(form->isVisible());
    // Incomplete groups do not stop the save, unlike two equal year-end accounts: the 99 is stored
    // as 45, and oktabelle drops from 1 to 0.
    EXPECT_EQ(stored("scadgprima").toInt(), 45);
    EXPECT_EQ(stored("oktabelle").toInt(), 0);
    form.reset();
}

TEST_F(ImpostazioniCassa, CtrlWScartaSenzaDomanda)
{
    // Makes a real change to the row first, so that closing has something to discard.
    scrivi(2, "contocli", QStringLiteral("101001"));
    QKeyEvent ctrlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
    // The key goes to the box, where the user's focus would be, so the form has to pick it up from
    // there. No reply is queued, since no question is expected.
    QApplication::sendEvent(controllo(2, "contocli"), &ctrlW);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored("contocli").toString(), QString());
}

TEST_F(ImpostazioniCassa, PagineSecondoIlTipo)
{
    EXPECT_FALSE(form->findChild<label_cmd *>(QStringLiteral("LC4"))->isEnabled());
    EXPECT_TRUE(form->findChild<label_cmd *>(QStringLiteral("LC9"))->isEnabled());
    EXPECT_EQ(controllo<QLabel>(1, "L1")->text(), QStringLiteral("Contabilità ordinaria per cassa"));
    EXPECT_EQ(form->riga()->valore(QStringLiteral("optnum1")).toInt(), 1);
    form->findChild<label_cmd *>(QStringLiteral("LC6"))->clic();
    // Pages are numbered from 1 in the commands and in controllo, but from 0 in the stacked
    // widget: page 6 is index 5.
    EXPECT_EQ(form->Pageframe1->currentIndex(), 5);
    // Agrees with the group rules, which do not require optconto2 for kind 2.
    EXPECT_FALSE(controllo(6, "optconto2")->isEnabled());
}

// Page 4 of a linked company of kind 0: the two frames of expense codes under their headings,
// and the notes telling on which side each account column is posted.
class ImpostazioniSpese : public tavrin::test::FormImpostazioni {
protected:
    // Kind 0, because for kind 2 the command that leads to page 4 is disabled.
    ImpostazioniSpese() : FormImpostazioni(0) {}
};

// This fixture has no SetUp, so the test opens the form itself and adds the one account it needs
// just before using it.
TEST_F(ImpostazioniSpese, CorniciENoteDellaPagina)
{
    apri();
    form->findChild<label_cmd *>(QStringLiteral("LC4"))->clic();
    EXPECT_EQ(form->Pageframe1->currentIndex(), 3);
    QWidget *p = form->pagina(4);
    EXPECT_EQ(controllo<QLabel>(4, "notadare")->text(), QStringLiteral("In Dare"));
    EXPECT_EQ(controllo<QLabel>(4, "notaavere")->text(), QStringLiteral("In Avere"));
    struct Caso {
        const char *cornice;
        const char *titolo;
        const char *codici;
    };
    // Each letter of the last column stands for a pair of boxes: "ic" expects specod_i, sperisc_i,
    // specod_c and sperisc_c inside that frame.
    const Caso casi[] = {{"cornice_anticipazioni", " Anticipazioni non imponibili ", "abn"},
                         {"cornice_imponibili", " Spese imponibili ", "ic"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cornice);
        auto *cornice = p->findChild<QGroupBox *>(QString::fromLatin1(c.cornice));
        // Fatal on purpose: the lines below dereference the pointer.
        ASSERT_NE(cornice, nullptr);
        EXPECT_EQ(cornice->title(), QString::fromLatin1(c.titolo));
        // True only while page 4 is the current one, as a stacked widget hides its other pages;
        // hence the click on LC4 above.
        EXPECT_TRUE(cornice->isVisible());
        QStringList caselle;
        for (auto *t : cornice->findChildren<textedit_base *>())
            caselle.append(t->objectName());
        // Both lists are sorted, so the comparison does not depend on the order in which the boxes
        // were created. A box too many in the frame fails as well as one too few.
        caselle.sort();
        QStringList attese;
        for (const char *k = c.codici; *k; ++k)
            attese << QStringLiteral("specod_") + QLatin1Char(*k) << QStringLiteral("sperisc_") + QLatin1Char(*k);
        attese.sort();
        EXPECT_EQ(caselle, attese);
    }
    // The reference account's note stands over its column, the counter account's over the other.
    const int xDare = controllo<QLabel>(4, "notadare")->mapTo(p, QPoint()).x();
    const int xAvere = controllo<QLabel>(4, "notaavere")->mapTo(p, QPoint()).x();
    EXPECT_NEAR(controllo(4, "specod_a")->mapTo(p, QPoint()).x(), xDare, 12);
    EXPECT_NEAR(controllo(4, "sperisc_c")->mapTo(p, QPoint()).x(), xAvere, 12);
    // A box of a frame is still bound to the row: typed and left, its field takes it.
    ASSERT_TRUE(amb.conto(QStringLiteral("101001"), QStringLiteral("Cassa")));
    textedit_base *t = controllo(4, "sperisc_i");
    t->setText(QStringLiteral("101001"));
    QFocusEvent uscita(QEvent::FocusOut);
    QApplication::sendEvent(t, &uscita);
    EXPECT_EQ(form->riga()->valore(QStringLiteral("sperisc_i")).toString().trimmed(), QStringLiteral("101001"));
    // The picture is saved only when a screenshot folder is set; otherwise the test ends here.
    if (!tavrin::test::cartellaSchermate().isEmpty()) {
        EXPECT_TRUE(tavrin::test::salvaSchermata(form.get(), tavrin::test::cartellaSchermate() +
                                                                 QStringLiteral("/impgen-spese.png")));
    }
}

} // namespace
