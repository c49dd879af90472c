// The asset archive form driven through its named controls. Set TAVRIN_SCHERMATE to a folder to
// keep the screenshots of its pages.
#include "assets/tests/aziendacespiti.h"
#include "assets/ui/cespiti.h"
#include "assets/ui/formcespiti.h"
#include "frame/core/datigen.h"
#include "frame/core/intestazioneazienda.h"
#include "frame/core/risultato.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/registroform.h"
#include "journal/ui/formpartite.h"
#include "journal/ui/partite.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/textedit_base.h"
#include "assets/core/registrocespiti.h"
#include "frame/report/reportenv.h"
#include "frame/tests/report_comune.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/foglioxlsx.h"
#include "testsupport/ui/schermata.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::RisponditoreScriptato;

namespace {

// Drives the form over the company of the base fixture. Cards are either inserted by SQL or typed
// through the controls, the dialogs are replaced by prepared answers, and the results are read
// both from the controls and from the tables.
class FormCespiti : public tavrin::test::AziendaCespiti {
protected:
    // The base comes first because it sets up the company that `odatigen` describes. The current
    // year is fixed at 2012, on which the default list, the stored plan rows and the sale figures
    // of these tests depend.
    void SetUp() override
    {
        AziendaCespiti::SetUp();
        registraFormCespiti();
        odatigen->puntaesercizio(2012);
    }
    // Writes the card straight into the table, so a form opened earlier does not know of it. The
    // cost is fixed at 1,000 euro, the base of the revaluation test; an empty `dataacq` makes an
    // asset without a start date.
    void inserisci(int id, const char *descr, const char *dataacq, int eserfine = 0, const char *categoria = "")
    {
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.cespiti (bene_id, b_descr, dataacq, eserfine, codcateg, "
                                              "costo, valutabene) VALUES (?, ?, ?, ?, ?, 1000, 2)"),
                               {id, QString::fromUtf8(descr), QString::fromLatin1(dataacq), eserfine,
                                QString::fromLatin1(categoria)}));
    }
    std::unique_ptr<CESPITI> apri()
    {
        auto f = std::make_unique<CESPITI>();
        // The answer is looked up when a dialog is asked for, not when the form opens, so a test
        // may fill `picker` afterwards. A name not in it gives an invalid value, which the form
        // takes as a cancelled dialog.
        f->apripicker = [this](const QString &nome, const QVariant &) { return picker.value(nome); };
        EXPECT_TRUE(f->apri());
        return f;
    }
    // Finds a control by object name inside one page, counted from 1. Without a template argument
    // it looks for a text field.
    template <class T = textedit_base> static T *c(CESPITI &f, int pagina, const char *nome)
    {
        auto *w = f.pagina(pagina)->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // Runs a command label. It must be enabled first: a click on a disabled one could do nothing,
    // and the test would then fail later for a reason hard to trace.
    static void cmd(CESPITI &f, const char *nome)
    {
        auto *l = f.findChild<label_cmd *>(QString::fromLatin1(nome));
        ASSERT_TRUE(l) << nome;
        ASSERT_TRUE(l->isEnabled()) << nome;
        l->clic();
    }
    // Replaces the content of a field of the card page with real key presses, so that its input
    // handling takes part. `editingFinished` is emitted by hand because the focus does not leave
    // the field here, and the form takes up the value on that signal.
    static void scrivi(CESPITI &f, const char *nome, const QString &testo)
    {
        textedit_base *t = c(f, 2, nome);
        t->setFocus();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, testo);
        emit t->editingFinished();
    }
    // Reads the list as shown, in its current order: column 0 of the grid holds the description.
    static QStringList descrizioni(CESPITI &f)
    {
        QStringList d;
        auto *m = c<QTableView>(f, 1, "Grid1")->model();
        for (int i = 0; i < m->rowCount(); ++i)
            d << m->index(i, 0).data().toString();
        return d;
    }
    // `criterio` counts from 1 while the combo's index counts from 0. The sort order is not
    // touched, so a test that cares about it sets it beforehand.
    static void cerca(CESPITI &f, int criterio, const QString &testo)
    {
        c<combo_base>(f, 1, "CB_cerca")->setCurrentIndex(criterio - 1);
        c(f, 1, "TE_confronto")->setText(testo);
        c<butt_base>(f, 1, "BT_cerca")->click();
    }
    // The picture goes to the configured folder, or to the temporary one when none is set, so the
    // named controls are checked even when no screenshot is wanted.
    void schermata(CESPITI &f, const QString &nome, const QStringList &visibili)
    {
        const QString cartella = tavrin::test::cartellaSchermate();
        EXPECT_TRUE(tavrin::test::salvaSchermata(&f, (cartella.isEmpty() ? tmp.path() : cartella) + QLatin1Char('/') + nome,
                                                 visibili));
    }
    // A card typed as the user types it: an indirect euro asset of 2009 at 20 % a year.
    void scriviScheda(CESPITI &f)
    {
        // These figures give a quota of 3,000 * 20 % = 600 a year from 2009, so the fund is 1,800
        // after 2011 and 2,400 after 2012. Several tests below rest on those two numbers.
        scrivi(f, "b_descr", QStringLiteral("Computer studio"));
        scrivi(f, "dataacq", QStringLiteral("01-01-2009"));
        scrivi(f, "costo", QStringLiteral("3000"));
        scrivi(f, "percord", QStringLiteral("20"));
        scrivi(f, "perceff", QStringLiteral("20"));
        scrivi(f, "percprimo", QStringLiteral("100"));
        scrivi(f, "contopatri", QStringLiteral("101001"));
        scrivi(f, "contofondo", QStringLiteral("201001"));
        scrivi(f, "contocosto", QStringLiteral("301001"));
    }
    // A new card typed, its plan computed on the plan page and the card saved.
    void nuovaSchedaConPiano(CESPITI &f)
    {
        cmd(f, "LC2");
        scriviScheda(f);
        // The plan page is reached from the card, and its button computes the plan from the values
        // typed there, so the card has to be filled in first.
        c<butt_base>(f, 2, "BT_mostrapiano")->click();
        c<butt_base>(f, 3, "BT_calcola")->click();
        cmd(f, "Registra");
    }

    // The answers of the dialogs by name, as they would return them when confirmed.
    QHash<QString, QVariant> picker;
    QTemporaryDir tmp;
};

// The visible page counted from 1, to match the numbering of `CESPITI::pagina`.
int pagina(CESPITI &f) { return f.Pageframe1->currentIndex() + 1; }

} // namespace

TEST_F(FormCespiti, ElencoPredefinitoERicerche)
{
    RisponditoreScriptato avvisi;
    // Each asset covers one case: an ended plan and a percent sign with an accented capital (2), a
    // start after the current year (3), an underscore and no date (4), and a second name beginning
    // like that one (5).
    inserisci(1, "Scrivania noce", "2010-05-01", 0, "MOB");
    inserisci(2, "Élite stampante 100% laser", "2011-02-01", 2011, "UFF");
    inserisci(3, "Auto aziendale", "2013-01-10");
    inserisci(4, "Sedia_ergonomica", "");
    inserisci(5, "Sedie attesa", "2012-03-01");
    auto f = apri();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Gestione archivio cespiti ammortizzabili"));
    EXPECT_EQ(f->Qualepag->stringa().trimmed(), QStringLiteral("Elenco Cespiti"));
    // Started by the end of 2012, newest first, the asset without a start date last.
    EXPECT_EQ(descrizioni(*f), (QStringList{"Sedie attesa", "Élite stampante 100% laser", "Scrivania noce", "Sedia_ergonomica"}));
    EXPECT_EQ(f->primoeserc, 0);
    EXPECT_EQ(f->findChild<label_base *>(QStringLiteral("LB_trovati"))->text(), QStringLiteral("Trovati n. :  4"));
    // The ended plan is painted light yellow.
    auto *m = c<QTableView>(*f, 1, "Grid1")->model();
    // Row 1 is the asset whose `eserfine` is 2011; row 0 has no end year and keeps another colour.
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(243, 255, 148));
    EXPECT_NE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(243, 255, 148));
    schermata(*f, QStringLiteral("cespiti_elenco.png"), {"Grid1", "CB_cerca", "TE_confronto", "BT_cerca", "legenda1"});

    // Percent and underscore are searched as plain characters. As a wildcard "a_e" would also find
    // the "ase" of "laser", and "%" would find everything. Case is ignored for accented letters
    // too. Criterion 2 looks at the category, 6 lists the ended plans whatever the text, and 9
    // lists all assets, the one of 2013 included.
    const struct {
        int criterio;
        const char *testo;
        QStringList trovati;
    } casi[] = {
        {1, "100%", {"Élite stampante 100% laser"}},
        {1, "%", {"Élite stampante 100% laser"}},
        {1, "élite", {"Élite stampante 100% laser"}},
        {1, "ÉLITE", {"Élite stampante 100% laser"}},
        {1, "a_e", {"Sedia_ergonomica"}},
        {1, "sedi", {"Sedia_ergonomica", "Sedie attesa"}},
        {2, "mo", {"Scrivania noce"}},
        {6, "ignorato", {"Élite stampante 100% laser"}},
        {9, "", {"Auto aziendale", "Sedie attesa", "Élite stampante 100% laser", "Scrivania noce", "Sedia_ergonomica"}},
    };
    for (const auto &caso : casi) {
        // The third sort order puts the newest first and the undated asset last, which is the
        // order expected of the full list.
        c<combo_base>(*f, 1, "CB_ordina")->setCurrentIndex(caso.criterio == 9 ? 2 : 0);
        cerca(*f, caso.criterio, QString::fromUtf8(caso.testo));
        EXPECT_EQ(descrizioni(*f), caso.trovati) << caso.testo;
    }
    EXPECT_TRUE(c<butt_base>(*f, 1, "BT_torna")->isEnabled());
    // A text of blanks counts as no text: the search is refused with a message and does not empty
    // the list.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Manca il dato di confronto."));
    cerca(*f, 1, QStringLiteral("  "));
    EXPECT_EQ(descrizioni(*f).size(), 5);  // the list stays as it was
    // A search that finds nothing also shows a message, whose wording is not checked, but this
    // time the list does become empty. `BT_torna` then goes back to the starting list of four,
    // without the asset of 2013.
    avvisi.poi(QStringLiteral("S"));
    cerca(*f, 1, QStringLiteral("nessuno"));
    EXPECT_TRUE(descrizioni(*f).isEmpty());
    c<butt_base>(*f, 1, "BT_torna")->click();
    EXPECT_EQ(descrizioni(*f).size(), 4);
}

// Follows a new card from the empty page to the stored rows: the state of the commands, the
// defaults, the plan and the return to the list.
TEST_F(FormCespiti, SchedaNuovaConPianoRegistrataInUnaVolta)
{
    RisponditoreScriptato avvisi;
    auto f = apri();
    cmd(*f, "LC2");  // Nuova scheda
    EXPECT_EQ(pagina(*f), 2);
    // `cosafare` is 1 while a card is open and 0 on the list. A card not yet saved cannot be
    // deleted, so `Elimina` is hidden, and a second new card cannot be started over it.
    EXPECT_EQ(f->cosafare, 1);
    EXPECT_FALSE(f->findChild<label_cmd *>(QStringLiteral("LC2"))->isEnabled());
    EXPECT_FALSE(f->findChild<label_cmd *>(QStringLiteral("Elimina"))->isVisible());
    EXPECT_TRUE(f->findChild<label_cmd *>(QStringLiteral("Registra"))->isVisible());
    EXPECT_EQ(f->Qualepag->stringa(), QStringLiteral(" Nuova scheda "));
    // The defaults of a new card.
    CursoreVista *s = f->schedaCespite();
    EXPECT_EQ(s->valore(QStringLiteral("mesi")).toInt(), 12);
    EXPECT_EQ(s->valore(QStringLiteral("tipoamto")).toInt(), 1);
    EXPECT_EQ(s->valore(QStringLiteral("modif")).toInt(), 1);
    EXPECT_EQ(s->valore(QStringLiteral("nuovo")).toInt(), 1);
    // A cash-basis company: the whole rate in the first year.
    EXPECT_DOUBLE_EQ(s->valore(QStringLiteral("percprimo")).toDouble(), 100);
    scriviScheda(*f);
    // Reads the cursor rather than the field, to show that the typed text has been converted and
    // stored: the date typed as day-month-year is a real date here.
    EXPECT_DOUBLE_EQ(s->valore(QStringLiteral("costo")).toDouble(), 3000);
    EXPECT_EQ(s->valore(QStringLiteral("dataacq")).toDate(), QDate(2009, 1, 1));
    schermata(*f, QStringLiteral("cespiti_scheda.png"), {"b_descr", "costo", "contoinde", "GR_cessione", "BT_mostrapiano"});

    // The plan computed through the newest year; only the rows up to the current year are kept.
    c<butt_base>(*f, 2, "BT_mostrapiano")->click();
    EXPECT_EQ(pagina(*f), 3);
    c<butt_base>(*f, 3, "BT_calcola")->click();
    auto *piano = c<QTableView>(*f, 3, "Grid_piano")->model();
    // The number of rows is only bounded from below, because the plan shown may run past the
    // current year. Row 3 is 2012, with a fund of 4 * 600 = 2,400 in the Italian number format.
    ASSERT_GE(piano->rowCount(), 4);
    EXPECT_EQ(piano->index(0, 0).data().toString(), QStringLiteral("2009"));
    EXPECT_EQ(piano->index(3, 3).data().toString(), QStringLiteral("2.400,00"));
    schermata(*f, QStringLiteral("cespiti_piano.png"), {"Grid_piano", "BT_calcola", "LB_registrati"});

    cmd(*f, "Registra");
    EXPECT_EQ(f->cosafare, 0);
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti"), 1);
    const int bene = conta("SELECT bene_id FROM czelnor.cespiti");
    EXPECT_GT(bene, 0);
    // Of the computed plan the rows 2009 to 2012 are stored, four in all, each with an id.
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov WHERE id_bene = ? AND id_mov > 0", {bene}), 4);
    EXPECT_EQ(conta("SELECT max(eserc) FROM czelnor.benimov"), 2012);
    // The list shows the card saved at once, as its current row.
    EXPECT_EQ(descrizioni(*f), QStringList{"Computer studio"});
    EXPECT_EQ(c<QTableView>(*f, 1, "Grid1")->currentIndex().row(), 0);
    // The list is read again with the criterion that takes everything: the one card must appear
    // once, so the row shown right after the save was no extra one.
    cerca(*f, 9, QString());
    EXPECT_EQ(descrizioni(*f), QStringList{"Computer studio"});
}

// Makes the save fail halfway through the plan. Of the rows 2009 to 2012 the third is refused, so
// whatever was written before it has to be undone.
TEST_F(FormCespiti, UnGuastoNelPianoNonLasciaNeSchedaNeRighe)
{
    RisponditoreScriptato avvisi;
    // Lets whatever messages the failure brings be answered without listing them; the last check
    // only requires that the user was told something.
    avvisi.accettaTutto();
    ASSERT_TRUE(amb.esegui(QStringLiteral("CREATE TRIGGER czelnor.guasto BEFORE INSERT ON benimov WHEN NEW.eserc = 2011 "
                                          "BEGIN SELECT RAISE(ABORT, 'guasto'); END")));
    auto f = apri();
    nuovaSchedaConPiano(*f);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 0);
    // The user stays on the card with what was typed.
    EXPECT_EQ(f->cosafare, 1);
    EXPECT_EQ(f->schedaCespite()->valore(QStringLiteral("b_descr")).toString().trimmed(), QStringLiteral("Computer studio"));
    // The id is 0 again, as before the attempt, so the card still counts as a new one when the
    // user tries again.
    EXPECT_EQ(f->schedaCespite()->valore(QStringLiteral("bene_id")).toInt(), 0);
    EXPECT_FALSE(avvisi.visti().isEmpty());
}

// Checks what each button asks for, by dialog name and argument, without opening the dialogs.
TEST_F(FormCespiti, IPickerRicevonoISuoiArgomenti)
{
    RisponditoreScriptato avvisi;
    inserisci(1, "Scrivania noce", "2010-01-01");
    auto f = apri();
    QList<std::pair<QString, QVariant>> aperti;
    // Takes the place of the fixture's prepared answers: it records the request and returns an
    // invalid value, so each dialog counts as cancelled and the card stays as it is for the next
    // button.
    f->apripicker = [&aperti](const QString &nome, const QVariant &parametri) {
        aperti.append({nome, parametri});
        return QVariant();
    };
    // The report choice starts at the register, from the first year of the assets.
    cmd(*f, "Stampa");
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(aperti[0].first, QStringLiteral("PRNTCESP"));
    EXPECT_EQ(aperti[0].second.value<AperturaStampaCespiti>(), (AperturaStampaCespiti{1, f->primoeserc}));
    cmd(*f, "LC2");
    struct Caso {
        const char *bottone;
        const char *picker;
        QVariant parametri;
    };
    // The account dialogs differ by class: A for the asset's own account, P for its fund, C for
    // both cost accounts. Each asks for sub-accounts only. The category dialog takes no argument,
    // so an invalid value is expected there.
    const Caso casi[] = {{"BT_codcateg", "CATBENI", {}},
                         {"BT_codforn", "CD_CLIFO", QVariant::fromValue(ParametriCdClifo{.natclifo = 2, .qualearch = 1})},
                         {"BT_contopatri", "CD_CONTI", QVariant::fromValue(ParametriCdConti{.solosotto = true, .classe = QStringLiteral("A")})},
                         {"BT_contofondo", "CD_CONTI", QVariant::fromValue(ParametriCdConti{.solosotto = true, .classe = QStringLiteral("P")})},
                         {"BT_contocosto", "CD_CONTI", QVariant::fromValue(ParametriCdConti{.solosotto = true, .classe = QStringLiteral("C")})},
                         {"BT_contoinde", "CD_CONTI", QVariant::fromValue(ParametriCdConti{.solosotto = true, .classe = QStringLiteral("C")})}};
    for (const Caso &k : casi) {
        aperti.clear();
        c<butt_base>(*f, 2, k.bottone)->click();
        ASSERT_EQ(aperti.size(), 1) << k.bottone;
        EXPECT_EQ(aperti[0].first, QString::fromLatin1(k.picker)) << k.bottone;
        // The types are compared before the values because two `QVariant` of different types may
        // be converted when compared, and a wrong argument type could then pass as equal.
        EXPECT_EQ(aperti[0].second.metaType(), k.parametri.metaType()) << k.bottone;
        EXPECT_EQ(aperti[0].second, k.parametri) << k.bottone;
    }
}

// A category fills in several fields of the card at once. The test covers the cancelled choice,
// the blanks that pad stored texts, and the account that does not apply to a direct asset.
TEST_F(FormCespiti, CategoriaSceltaEAnnullata)
{
    RisponditoreScriptato avvisi;
    auto f = apri();
    cmd(*f, "LC2");
    scrivi(*f, "b_descr", QStringLiteral("Libreria"));
    // Cancelled (or no category): nothing changes.
    c<butt_base>(*f, 2, "BT_codcateg")->click();
    EXPECT_EQ(f->schedaCespite()->valore(QStringLiteral("codcateg")).toString().trimmed(), QString());
    // Code and description end in blanks on purpose: the card must hold them trimmed, which is why
    // the two checks below compare the values as they are.
    picker.insert(QStringLiteral("CATBENI"), QVariantMap{{QStringLiteral("codcat"), QStringLiteral("MOB  ")},
                                                         {QStringLiteral("descr"), QStringLiteral("Mobili e arredi ")},
                                                         {QStringLiteral("gruppo"), 3},
                                                         {QStringLiteral("percord"), 12.0},
                                                         {QStringLiteral("percindet"), 0.0},
                                                         {QStringLiteral("acquisto"), QStringLiteral("101002")},
                                                         {QStringLiteral("fondo"), QStringLiteral("201002")},
                                                         {QStringLiteral("costoded"), QStringLiteral("301003")},
                                                         {QStringLiteral("costoinde"), QString()}});
    // A direct asset does not take the fund account.
    c<optgroup_base>(*f, 2, "tipoamto")->opzione(2)->click();
    c<butt_base>(*f, 2, "BT_codcateg")->click();
    CursoreVista *s = f->schedaCespite();
    EXPECT_EQ(s->valore(QStringLiteral("codcateg")).toString(), QStringLiteral("MOB"));
    EXPECT_EQ(s->valore(QStringLiteral("categoria")).toString(), QStringLiteral("Mobili e arredi"));
    // The category's ordinary rate of 12 also becomes the effective rate of the card.
    EXPECT_DOUBLE_EQ(s->valore(QStringLiteral("perceff")).toDouble(), 12);
    EXPECT_EQ(s->valore(QStringLiteral("contopatri")).toString().trimmed(), QStringLiteral("101002"));
    EXPECT_EQ(s->valore(QStringLiteral("contofondo")).toString().trimmed(), QString());
    EXPECT_FALSE(c(*f, 2, "contofondo")->isEnabled());
}

// Runs the real category dialog, unlike the tests that prepare its answer, and compares the ways
// of closing it.
TEST_F(FormCespiti, PickerDelleCategorieRispondeLaRigaCorrente)
{
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.catbeni (codcat, descr, percord) VALUES "
                                          "('MOB', 'Mobili e arredi', 12), ('ELA', 'Macchine elettroniche', 20)")));
    struct Caso {
        const char *come;
        const char *codice;  // the answer's category, "" for none
    };
    // Ctrl+W confirms just as the OK button does. After a cancel the answer holds no `codcat`,
    // which reads as an empty text.
    const Caso casi[] = {{"OK", "ELA"}, {"Ctrl+W", "ELA"}, {"Annulla", ""}};
    for (const Caso &caso : casi) {
        // A new dialog for each case, so that no selection or answer is carried over from the one
        // before.
        CATBENI sceltaCategoria;
        ASSERT_TRUE(sceltaCategoria.Init());
        sceltaCategoria.show();
        auto *griglia = sceltaCategoria.findChild<QTableView *>(QStringLiteral("Grid1"));
        ASSERT_TRUE(griglia);
        griglia->setFocus();
        QTest::keyClick(griglia, Qt::Key_Down);  // the second row becomes the current one
        const QString come = QString::fromLatin1(caso.come);
        if (come == QLatin1String("Ctrl+W"))
            QTest::keyClick(griglia, Qt::Key_W, Qt::ControlModifier);
        else
            sceltaCategoria.findChild<QPushButton *>(come == QLatin1String("OK") ? QStringLiteral("BT_ok") : QStringLiteral("BT_annulla"))
                ->click();
        EXPECT_FALSE(sceltaCategoria.isVisible()) << caso.come;
        // The answer is read after the dialog has closed, so it has to be kept beyond its visible
        // life.
        EXPECT_EQ(sceltaCategoria.Unload().toMap().value(QStringLiteral("codcat")).toString().trimmed(),
                  QString::fromLatin1(caso.codice))
            << caso.come;
    }
}

// An asset under 516.46 euro can be depreciated whole at once, and the form proposes this when the
// cost is entered. The test covers the limit itself and the case where the user has decided
// otherwise.
TEST_F(FormCespiti, PropostaBassoValoreSoloAlCambioDelCosto)
{
    RisponditoreScriptato avvisi;
    auto f = apri();
    cmd(*f, "LC2");
    scriviScheda(*f);  // 3,000.00: no proposal
    // 516.45 is one cent under the limit. Accepting the proposal makes the asset direct (kind 2)
    // and sets the effective rate to 100.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Consistenza < di 516,46 euro"));
    scrivi(*f, "costo", QStringLiteral("516,45"));
    CursoreVista *s = f->schedaCespite();
    EXPECT_EQ(s->valore(QStringLiteral("tipoamto")).toInt(), 2);
    EXPECT_DOUBLE_EQ(s->valore(QStringLiteral("perceff")).toDouble(), 100);
    // The user goes back to ordinary depreciation; leaving the unchanged cost proposes nothing.
    scrivi(*f, "perceff", QStringLiteral("20"));
    // The same cost typed again is no change, so no question is scripted and the rate of 20 chosen
    // by the user must survive.
    scrivi(*f, "costo", QStringLiteral("516,45"));
    EXPECT_DOUBLE_EQ(s->valore(QStringLiteral("perceff")).toDouble(), 20);
    // The limit itself is not below the limit: the cost does change here, yet nothing is proposed.
    scrivi(*f, "costo", QStringLiteral("516,46"));
    EXPECT_DOUBLE_EQ(s->valore(QStringLiteral("perceff")).toDouble(), 20);
}

// Sells an asset that already has a stored row for the year of the sale. The sale ends the
// depreciation with the year before, so that row has to disappear, but not until the card is
// saved.
TEST_F(FormCespiti, VenditaNelQuartoAnno)
{
    RisponditoreScriptato avvisi;
    auto f = apri();
    nuovaSchedaConPiano(*f);
    const int bene = conta("SELECT bene_id FROM czelnor.cespiti");
    ASSERT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 4);

    // Sold on 15 March 2012, its fourth year: depreciated through 2011.
    ASSERT_TRUE(f->apricespite(bene));
    EXPECT_TRUE(f->findChild<label_cmd *>(QStringLiteral("Elimina"))->isVisible());
    // The computation needs both the date and the price of the sale, so the button is still
    // disabled on a card without them.
    EXPECT_FALSE(c<butt_base>(*f, 2, "BT_calcolavend")->isEnabled());
    scrivi(*f, "datavend", QStringLiteral("15-03-2012"));
    scrivi(*f, "impvend", QStringLiteral("500"));
    ASSERT_TRUE(c<butt_base>(*f, 2, "BT_calcolavend")->isEnabled());
    c<butt_base>(*f, 2, "BT_calcolavend")->click();
    // Three quotas of 600 for 2009 to 2011 make 1,800, leaving 3,000 - 1,800 = 1,200. Sold at 500,
    // the asset gives a loss of 1,200 - 500 = 700 and no gain.
    EXPECT_DOUBLE_EQ(f->lnfondoammto, 1800);
    EXPECT_DOUBLE_EQ(f->residuovendita, 1200);
    CursoreVista *s = f->schedaCespite();
    EXPECT_DOUBLE_EQ(s->valore(QStringLiteral("minusval")).toDouble(), 700);
    EXPECT_DOUBLE_EQ(s->valore(QStringLiteral("plusval")).toDouble(), 0);
    // A cash-basis company computes the gain or loss but posts nothing.
    EXPECT_FALSE(c<butt_base>(*f, 2, "BT_contabilizza")->isVisible());
    // Nothing was written yet: the row of 2012 goes with the card's save.
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 4);

    cmd(*f, "Registra");
    // The row of 2012 has been deleted from the table, not just dropped from the screen; 2009 to
    // 2011 remain.
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov WHERE id_bene = ?", {bene}), 3);
    EXPECT_EQ(conta("SELECT max(eserc) FROM czelnor.benimov"), 2011);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT minusval FROM czelnor.cespiti")).toDouble(), 700);
}

// Covers deletion without an open card, refused by the user, and confirmed.
TEST_F(FormCespiti, EliminaIlCespiteEIlSuoPiano)
{
    RisponditoreScriptato avvisi;
    inserisci(1, "Scrivania", "2010-05-01");
    inserisci(2, "Sedia", "2010-06-01");
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc) VALUES (1, 1, 2010), (2, 1, 2011)")));
    auto f = apri();
    // The function is called directly because the command is not on offer while the list is shown;
    // it has to check for itself that a card is open.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Non risulta aperto alcun cespite"));
    f->eliminacespite();
    ASSERT_TRUE(f->apricespite(1));
    // Answering no leaves both cards stored, and the card stays open, so the command can be given
    // again right after.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Confermi di voler eleminare questo cespite?"));
    cmd(*f, "Elimina");
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti"), 2);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Confermi di voler eleminare questo cespite?"));
    cmd(*f, "Elimina");
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti WHERE bene_id = 1"), 0);
    // Both stored plan rows belonged to asset 1. The deletion also brings the form back to the
    // list, already without that asset.
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 0);
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(descrizioni(*f), QStringList{"Sedia"});
}

namespace {

// An accrual company with the chart of the book fixture, an asset, its fund, its cost and the
// settings accounts of a sale.
class LibroCespiti : public ::testing::Test {
protected:
    // The settings are changed in the table first and then reloaded, because `odatigen` keeps
    // values read earlier and would go on with the old accounts. The year is set after the reload.
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        for (const auto &[id, descr, classe] : {std::tuple{"104001", "Macchine d'ufficio", "A"},
                                                std::tuple{"202001", "Fondo amm.to macchine", "P"},
                                                std::tuple{"302001", "Ammortamenti", "C"},
                                                std::tuple{"302002", "Minusvalenze", "C"}})
            ASSERT_TRUE(libro.conto(QString::fromLatin1(id), QString::fromUtf8(descr), QString::fromLatin1(classe)));
        ASSERT_TRUE(libro.righeTotali(2012));
        // The first account is the one for sales of assets, the second the one for losses; the
        // sale in the journal test makes a loss and needs both.
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET cessioni = '102001', minusvale = '302002'")));
        odatigen->caricadatigen();
        odatigen->puntaesercizio(2012);
        registraServiziCespiti();
        registraFormCespiti();
        registraFormPartite();
        // The currency table is global: the previous one is kept and put back in `TearDown`, so
        // that other suites find it unchanged.
        valute_ = arrayvaluta;
        arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                              {QStringLiteral("Lira"), QStringLiteral("L."), arrotondaDecimali(1.0 / 1936.27, 15), 1}};
    }
    void TearDown() override
    {
        arrayvaluta = valute_;
        // The services are global pointers as well, and are cleared so that a later suite does not
        // find the asset engine registered by this one.
        servizi().pianoammto = nullptr;
        servizi().controllocespiti = nullptr;
        servizi().cespitiperbilan = nullptr;
        servizi().quotechiusura = nullptr;
    }
    int conta(const char *sql) { return libro.leggi(QString::fromLatin1(sql)).toInt(); }

    // An accrual company, where `AziendaCespiti` builds a cash-basis one: here the button that
    // posts a sale is visible, there it is hidden.
    tavrin::test::LibroProva libro{1, 2012};
    QTemporaryDir tmp;

private:
    Matrice valute_;
};

} // namespace

// The same sale as in the fourth-year test, but posted through the journal form. The mark on the
// card must follow the actual save of the entry, and reaches the table only with the card's own
// save.
TEST_F(LibroCespiti, VenditaContabilizzataDalGiornale)
{
    RisponditoreScriptato avvisi;
    // The card is complete but has no plan rows: the ones needed for the sale must be computed by
    // the form. The sale date and price are left empty and typed below.
    ASSERT_TRUE(libro.esegui(QStringLiteral(
        "INSERT INTO czelnor.cespiti (bene_id, b_descr, tipoamto, modif, percord, perceff, percprimo, costo, dataacq, mesi, "
        "contopatri, contofondo, contocosto, valutabene, datavend, impvend) VALUES (7, 'Fotocopiatrice', 1, 1, 20, 20, 100, "
        "3000, '2009-01-01', 12, '104001', '202001', '302001', 2, '', 0)")));
    CESPITI f;
    ASSERT_TRUE(f.apri());
    ASSERT_TRUE(f.apricespite(7));
    auto *vend = f.pagina(2)->findChild<textedit_base *>(QStringLiteral("datavend"));
    auto *imp = f.pagina(2)->findChild<textedit_base *>(QStringLiteral("impvend"));
    // The same typing as `scrivi` of the other fixture, which is not available here: clear, type,
    // then signal the end of the edit for each field.
    for (auto [t, testo] : {std::pair{vend, "15-03-2012"}, std::pair{imp, "500"}}) {
        t->setFocus();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, QString::fromLatin1(testo));
        emit t->editingFinished();
    }
    f.pagina(2)->findChild<butt_base *>(QStringLiteral("BT_calcolavend"))->click();
    auto *contabilizza = f.pagina(2)->findChild<butt_base *>(QStringLiteral("BT_contabilizza"));
    ASSERT_TRUE(contabilizza->isVisible());
    ASSERT_TRUE(contabilizza->isEnabled());
    CursoreVista *s = f.schedaCespite();
    // As before, 3,000 less three quotas of 600 leaves 1,200, and 1,200 - 500 = 700. The figure is
    // needed now because the entry is prepared from it.
    EXPECT_DOUBLE_EQ(s->valore(QStringLiteral("minusval")).toDouble(), 700);
    const QString cartella = tavrin::test::cartellaSchermate();
    EXPECT_TRUE(tavrin::test::salvaSchermata(&f, (cartella.isEmpty() ? tmp.path() : cartella) +
                                                     QStringLiteral("/cespiti_vendita.png"),
                                             {"GR_cessione", "minusval", "BT_contabilizza", "cesscritta"}));

    avvisi.poi(QStringLiteral("S"), QStringLiteral("Se la contabile è stata registrata"));
    contabilizza->click();
    // The entry opens in a window of its own, so it is found among the open forms by name; exactly
    // one must be there.
    const QList<QWidget *> aperte = formAperti(QStringLiteral("PARTITA"));
    ASSERT_EQ(aperte.size(), 1);
    auto *voce = qobject_cast<PARTITE *>(aperte.first());
    ASSERT_TRUE(voce);
    // Prepared and unsaved: the card is not marked yet.
    EXPECT_FALSE(s->valore(QStringLiteral("cesscritta")).toBool());
    EXPECT_EQ(voce->stato().testata.datareg, QDate(2012, 3, 15));
    EXPECT_EQ(voce->stato().testata.causale, QStringLiteral("Vendita cespite: Fotocopiatrice"));
    ASSERT_EQ(voce->stato().righe.size(), 5);
    // A second posting is refused while the entry is open.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Chiudere la registrazione aperta"));
    // Enabled by hand, whatever state the first click left it in, so that the second click reaches
    // the refusal inside the posting itself.
    contabilizza->setEnabled(true);
    contabilizza->click();
    voce->comandoRegistra();
    // The journal form may or may not have closed itself after saving. The pointer is only
    // compared with the open forms, never followed, so a form already gone does no harm.
    if (formAperti(QStringLiteral("PARTITA")).contains(voce))
        voce->chiudisubito();
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.partcapo WHERE datareg = '2012-03-15'"), 1);
    // The card's buffer is marked by the save of the entry; the table still needs the `Registra`
    // that follows, as the next check reads from there.
    EXPECT_TRUE(s->valore(QStringLiteral("cesscritta")).toBool());
    f.findChild<label_cmd *>(QStringLiteral("Registra"))->clic();
    EXPECT_TRUE(libro.leggi(QStringLiteral("SELECT cesscritta FROM czelnor.cespiti")).toBool());
    EXPECT_DOUBLE_EQ(libro.leggi(QStringLiteral("SELECT minusval FROM czelnor.cespiti")).toDouble(), 700);
    // The plan stored with the card stops at 2011, the year before the sale.
    EXPECT_EQ(conta("SELECT max(eserc) FROM czelnor.benimov"), 2011);
}

// Posts the year's quotas for three like assets, one of which is made to fail, to show that a
// failure costs only that asset. On the way it checks that the general functions have to be run in
// their order.
TEST_F(LibroCespiti, ProcediUnaTransazionePerCespite)
{
    RisponditoreScriptato avvisi;
    int id = 0;
    // Each asset costs 1,000 at 20 %, so its quota is 200. The ids follow the list: `++id` makes
    // "Sedia" number 2, the one that will fail.
    for (const char *descr : {"Computer", "Sedia", "Scrivania"})
        ASSERT_TRUE(libro.esegui(
            QStringLiteral("INSERT INTO czelnor.cespiti (bene_id, b_descr, tipoamto, modif, percord, perceff, percprimo, costo, "
                           "dataacq, mesi, contopatri, contofondo, contocosto, valutabene) VALUES (?, ?, 1, 1, 20, 20, 100, "
                           "1000, '2010-01-01', 12, '104001', '202001', '302001', 2)"),
            {++id, QString::fromLatin1(descr)}));
    // The entry of the second asset cannot be written.
    ASSERT_TRUE(libro.esegui(QStringLiteral("CREATE TRIGGER czelnor.guasto BEFORE INSERT ON partcapo WHEN NEW.causale LIKE "
                                            "'%Sedia%' BEGIN SELECT RAISE(ABORT, 'guasto'); END")));
    CESPITI f;
    ASSERT_TRUE(f.apri());
    f.findChild<label_cmd *>(QStringLiteral("LC4"))->clic();  // Funzioni generali
    EXPECT_EQ(f.Pageframe1->currentIndex(), 4);
    auto *adegua = f.pagina(5)->findChild<butt_base *>(QStringLiteral("BT_adegua"));
    auto *procedi = f.pagina(5)->findChild<butt_base *>(QStringLiteral("BT_procedi"));
    // Updating the plans stays blocked until the cards have been checked and none is defective.
    EXPECT_FALSE(adegua->isEnabled());
    f.pagina(5)->findChild<butt_base *>(QStringLiteral("BT_controlla"))->click();
    EXPECT_EQ(f.findChild<label_base *>(QStringLiteral("LB_difettosi"))->text(), QStringLiteral("0"));
    ASSERT_TRUE(adegua->isEnabled());
    adegua->click();
    // One row of the current year for each asset: the update has computed and stored the plans
    // that the inserted cards lacked.
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov WHERE eserc = 2012"), 3);
    ASSERT_TRUE(procedi->isEnabled());
    const QString cartella = tavrin::test::cartellaSchermate();
    EXPECT_TRUE(tavrin::test::salvaSchermata(&f, (cartella.isEmpty() ? tmp.path() : cartella) +
                                                     QStringLiteral("/cespiti_funzioni.png"),
                                             {"GR_controllo", "BT_adegua", "BT_procedi", "LB_annoprocedi"}));
    // The two confirmations are scripted with their texts; other messages of the run, such as the
    // final report, are simply accepted.
    avvisi.accettaTutto();
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Operazione sostanzialmente definitiva"))
        .poi(QStringLiteral("S"), QStringLiteral("Vuoi effettuare la contabilizzazione"));
    procedi->click();
    QStringList visti;
    for (const auto &v : avvisi.visti())
        visti << v.testo;
    // The report names the failed asset by its description, so that the user knows which one to
    // try again.
    EXPECT_TRUE(visti.join(QLatin1Char('|')).contains(QStringLiteral("Non contabilizzati, da riprovare: Sedia")))
        << visti.join(QLatin1Char('|')).toStdString();
    // The two others posted with their cards; the failed one as it was.
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.partcapo"), 2);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti WHERE esercstop = 2012"), 2);
    // Card and entry share one transaction: since the entry was refused, the year written on the
    // card is gone too and the asset can be selected again.
    EXPECT_EQ(conta("SELECT esercstop FROM czelnor.cespiti WHERE bene_id = 2"), 0);
    // The totals are those a rebuild gives: the sums of the stored lines.
    const QString somma =
        QStringLiteral("SELECT COALESCE(SUM(importo), 0) FROM czelnor.partmovi WHERE contoalfa = ? AND dareavere = ?");
    // The running totals of both accounts are compared with their stored lines, debit and credit
    // apart. An amount left in the totals by the asset rolled back would show up as a difference.
    for (const char *conto : {"202001", "302001"}) {
        const QString c = QString::fromLatin1(conto);
        EXPECT_NEAR(libro.totale(c, QStringLiteral("darecompe")), libro.leggi(somma, {c, QStringLiteral("D")}).toDouble(), 0.005);
        EXPECT_NEAR(libro.totale(c, QStringLiteral("averecompe")), libro.leggi(somma, {c, QStringLiteral("A")}).toDouble(), 0.005);
    }
    // Two posted quotas of 200 make 400; with the failed one it would be 600.
    EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("302001"), QStringLiteral("darecompe")), 400);
}

// Goes through the checks made before the categories are saved: a blank row, a code used twice,
// and then a valid pair.
TEST_F(LibroCespiti, CategorieControllateSulleRigheDellaGriglia)
{
    RisponditoreScriptato avvisi;
    CESPITI f;
    ASSERT_TRUE(f.apri());
    f.findChild<label_cmd *>(QStringLiteral("LC3"))->clic();  // Gestione Categorie
    EXPECT_EQ(f.cosafare, 2);
    auto *aggiungi = f.pagina(4)->findChild<butt_base *>(QStringLiteral("BT_aggiungicat"));
    aggiungi->click();
    // The blank row breaks three rules at once, and they come in one message; a second one then
    // names the row. The save stops there and the table stays empty.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Codice errato. Descrizione insufficiente. Quota ordinaria inaccettabile. "))
        .poi(QStringLiteral("S"), QStringLiteral("Errore nella riga n.          1"));
    f.findChild<label_cmd *>(QStringLiteral("Registra"))->clic();
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.catbeni"), 0);
    CursoreVista *k = f.categorie();
    auto *griglia = f.pagina(4)->findChild<QTableView *>(QStringLiteral("Grid_categorie"));
    // Fills one row of the grid through its cursor. The values go to the row passed in, not to the
    // current one.
    const auto riga = [&](int r, const char *codice, const char *descr, double ord, double inde) {
        // The new row's description cell is being edited: moving on closes its editor.
        griglia->setCurrentIndex(griglia->model()->index(r, 1));
        k->imposta(r, QStringLiteral("codcat"), QString::fromLatin1(codice));
        k->imposta(r, QStringLiteral("descr"), QString::fromLatin1(descr));
        k->imposta(r, QStringLiteral("percord"), ord);
        k->imposta(r, QStringLiteral("percindet"), inde);
    };
    // The rates used in the two rows include 0 and 100, so both ends of the range must be
    // accepted.
    riga(0, "MOB", "Mobili", 100, 0);
    aggiungi->click();
    riga(1, "MOB", "Arredi", 12, 100);
    // Two new rows with one code: refused before the table's key would, the edits kept.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Codice già istituito. ")).poi(QStringLiteral("S"), QStringLiteral("riga n."));
    f.findChild<label_cmd *>(QStringLiteral("Registra"))->clic();
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.catbeni"), 0);
    // A refused save leaves the grid as typed, so the user has only the code to correct.
    EXPECT_EQ(k->valore(1, QStringLiteral("descr")).toString().trimmed(), QStringLiteral("Arredi"));
    const QString cartella = tavrin::test::cartellaSchermate();
    EXPECT_TRUE(tavrin::test::salvaSchermata(&f, (cartella.isEmpty() ? tmp.path() : cartella) +
                                                     QStringLiteral("/cespiti_categorie.png"),
                                             {"Grid_categorie", "BT_aggiungicat", "nota_categorie"}));
    // Changing the code is enough: both rows are stored by the same command, and the form returns
    // to the list.
    k->imposta(1, QStringLiteral("codcat"), QStringLiteral("ARR"));
    f.findChild<label_cmd *>(QStringLiteral("Registra"))->clic();
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.catbeni"), 2);
    EXPECT_EQ(f.cosafare, 0);
    EXPECT_EQ(f.Pageframe1->currentIndex(), 0);
}

// Takes the register along its whole way: the computed rows, the PDF printed through the form, and
// the spreadsheet. The same small set of figures is followed through all three.
TEST_F(FormCespiti, RegistroInPdfETotali)
{
    RisponditoreScriptato avvisi;
    // Two categories over two years, and an asset sold in 2011 whose stale 2011 row is never printed.
    inserisci(1, "Scrivania noce", "2010-01-01", 0, "MOB");
    inserisci(2, "Computer portatile", "2010-01-01", 0, "UFF");
    inserisci(3, "Stampante ceduta", "2010-01-01", 0, "UFF");
    // Half of this asset's quota is not deductible, so 200 gives a `quotaded` of 100. It is what
    // makes the two totals differ.
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.cespiti SET percambile = 50 WHERE bene_id = 2")));
    // Sold in 2011, so its last year is 2010 and its row of 2011 is to be left out everywhere.
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.cespiti SET datavend = '2011-03-15' WHERE bene_id = 3")));
    int id = 0;
    for (int bene : {1, 2, 3})
        for (int anno : {2010, 2011})
            ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc, perc, quota, fondo, "
                                                  "residsi, residno) VALUES (?, ?, ?, 20, 200, ?, ?, 0)"),
                                   {++id, bene, anno, anno == 2010 ? 200 : 400, anno == 2010 ? 800 : 600}));
    // The current year, 2012, lies outside the span, so no row is scaled, whatever the months.
    const auto r = registrocespiti({2010, 2011, 12, 2012});
    ASSERT_TRUE(r);
    QStringList righe;
    for (int i = 0; i < r->righe(); ++i)
        righe << QStringLiteral("%1|%2|%3|%4")
                     .arg(r->valore(i, QStringLiteral("eserc")).toInt())
                     .arg(r->valore(i, QStringLiteral("b_descr")).toString())
                     .arg(r->valore(i, QStringLiteral("quota")).toDouble())
                     .arg(r->valore(i, QStringLiteral("quotaded")).toDouble());
    // In 2010 the second category adds 200 + 200 = 400, of which 300 deductible, and the year 600
    // and 500. In 2011 the sold asset is missing, so the year falls to 400 and 300. A category
    // total carries year 0, except the very last one, which carries its year.
    EXPECT_EQ(righe, (QStringList{"2010|Scrivania noce|200|200", "0|----Totale Categoria|200|200",
                                  "2010|Computer portatile|200|100", "2010|Stampante ceduta|200|200",
                                  "0|----Totale Categoria|400|300", "0|----------------|0|0",
                                  "2010|    TOTALE ESERCIZIO|600|500", "0||0|0", "2011|Scrivania noce|200|200",
                                  "0|----Totale Categoria|200|200", "2011|Computer portatile|200|100",
                                  "2011|----Totale Categoria|200|100", "0|----------------|0|0",
                                  "2011|    TOTALE ESERCIZIO|400|300", "0||0|0"}));
    // Six months of the current year halve its rows.
    const auto mezzo = registrocespiti({2011, 2011, 6, 2011});
    ASSERT_TRUE(mezzo);
    EXPECT_DOUBLE_EQ(mezzo->valore(0, QStringLiteral("quota")).toDouble(), 100);
    // The accumulated fund is scaled like the quota: 400 / 12 * 6 = 200.
    EXPECT_DOUBLE_EQ(mezzo->valore(0, QStringLiteral("fondo")).toDouble(), 200);

    // Through the form: "Stampe", the dialog's choice, the layout and the PDF, headed with the
    // firm as the books are.
    odatigen->denom = QStringLiteral("Studio Rossi");
    odatigen->via = QStringLiteral("Via Roma 1");
    odatigen->cap = QStringLiteral("00100");
    odatigen->citta = QStringLiteral("Roma");
    odatigen->prov = QStringLiteral("RM");
    odatigen->partiva = QStringLiteral("01234567890");
    odatigen->codfisc = QStringLiteral("RSSMRA80A01H501U");
    // The heading is checked here on its own, because the same line is looked for on each page of
    // the PDF further down.
    EXPECT_EQ(intestazioneAzienda(*odatigen, FormatoIntestazione::Riga),
              QStringLiteral("Studio Rossi - Via Roma 1 - 00100 Roma RM - P.IVA: 01234567890 - C.F: RSSMRA80A01H501U"));
    creaReportenv();
    // These two objects stand in for the choice of the layout and for the printer. They are passed
    // to nobody, so they act simply by existing and must outlive the commands that print.
    tavrin::test::SceltaScriptata scelta;
    tavrin::test::PresentatoreScriptato stampante;
    stampante.pdf = tmp.filePath(QStringLiteral("registro.pdf"));
    scelta.riga = 1;
    auto f = apri();
    // What the report dialog would answer: option 1 is the register, for the two years with rows.
    SceltaStampaCespiti s;
    s.opzione = 1;
    s.primo = 2010;
    s.ultimo = 2011;
    picker.insert(QStringLiteral("PRNTCESP"), QVariant::fromValue(s));
    cmd(*f, "Stampa");
    ASSERT_EQ(scelta.vista.size(), 1);
    EXPECT_EQ(scelta.vista[0].value(0), QStringLiteral("Registro dei cespiti ammortizzabili"));
    // One text for each page. Reading the finished file shows what was printed, not merely what
    // was handed to the report.
    const QStringList pagine = tavrin::test::testoPdf(stampante.pdf);
    ASSERT_FALSE(pagine.isEmpty());
    if (const QString cartella = tavrin::test::cartellaSchermate(); !cartella.isEmpty()) {
        // `QFile::copy` does not overwrite, so a copy kept by an earlier run has to be removed
        // first.
        QFile::remove(cartella + QStringLiteral("/cespiti_registro.pdf"));
        QFile::copy(stampante.pdf, cartella + QStringLiteral("/cespiti_registro.pdf"));
    }
    const QString testo = pagine.join(QLatin1Char('\n'));
    for (const char *atteso : {"esercizi 2010 al 2011", "Scrivania noce", "TOTALE ESERCIZIO", "----Totale Categoria", "600,00"})
        EXPECT_TRUE(testo.contains(QString::fromLatin1(atteso))) << atteso;
    // Once, for 2010: a second occurrence would mean that the row after the sale had been printed.
    EXPECT_EQ(testo.count(QStringLiteral("Stampante ceduta")), 1);
    for (const QString &pagina : pagine)
        EXPECT_TRUE(
            pagina.contains(QStringLiteral("Studio Rossi - Via Roma 1 - 00100 Roma RM - P.IVA: 01234567890 - C.F: "
                                           "RSSMRA80A01H501U")))
            << qPrintable(pagina);

    // The export: the assets' rows, whose quotas add up to the totals, then the totals' sheet.
    tavrin::test::CartelleDitta cartelle;
    // The export proposes a file below this path, so it is moved into the temporary folder; the
    // proposed name is checked further down.
    pathbase = tmp.filePath(QStringLiteral("ditte/AZIENDA")) + QLatin1Char('/');
    tavrin::test::SceltaFileScriptata file;
    file.risposta = tmp.filePath(QStringLiteral("registro.xlsx"));
    // The same choice as before with the export asked for: the command writes a spreadsheet
    // instead of printing.
    s.esporta = true;
    picker.insert(QStringLiteral("PRNTCESP"), QVariant::fromValue(s));
    cmd(*f, "Stampa");
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/TmpRegCespiti"))) << qPrintable(file.proposto);
    const auto beni = tavrin::test::celle(tavrin::test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    const auto totali = tavrin::test::celle(tavrin::test::leggiZip(file.risposta, "xl/worksheets/sheet2.xml"));
    QStringList righeBeni, righeTotali;
    // Reads from row 2, under the headings, until column A is empty. B is the description and G
    // the quota, by the order of `colonneregistro`.
    for (int n = 2; beni.contains(QStringLiteral("A%1").arg(n)); ++n)
        righeBeni << beni.value(QStringLiteral("B%1").arg(n)).valore + u'|' +
                         beni.value(QStringLiteral("G%1").arg(n)).valore;
    for (int n = 2; totali.contains(QStringLiteral("A%1").arg(n)); ++n)
        righeTotali << totali.value(QStringLiteral("B%1").arg(n)).valore + u'|' +
                           totali.value(QStringLiteral("G%1").arg(n)).valore;
    // The five quotas of 200 make 1,000, the same as the two year totals of 600 and 400 on the
    // other sheet. Separators and blank rows must be on neither.
    EXPECT_EQ(righeBeni, (QStringList{"Scrivania noce|200", "Computer portatile|200", "Stampante ceduta|200",
                                      "Scrivania noce|200", "Computer portatile|200"}));
    EXPECT_EQ(righeTotali,
              (QStringList{"----Totale Categoria|200", "----Totale Categoria|400", "    TOTALE ESERCIZIO|600",
                           "----Totale Categoria|200", "----Totale Categoria|200", "    TOTALE ESERCIZIO|400"}));
    rilasciaReportenv();
}

// Checks that the exported list holds real numbers and dates that a spreadsheet can compute with,
// not their printed text.
TEST_F(FormCespiti, ElencoEsportatoConNumeriEDate)
{
    RisponditoreScriptato avvisi;
    tavrin::test::CartelleDitta cartelle;
    pathbase = tmp.filePath(QStringLiteral("ditte/AZIENDA")) + QLatin1Char('/');
    tavrin::test::SceltaFileScriptata file;
    file.risposta = tmp.filePath(QStringLiteral("elenco.xlsx"));
    inserisci(1, "Scrivania noce", "2010-05-01", 0, "MOB");
    auto f = apri();
    SceltaStampaCespiti s;
    // Option 2 is the list of the assets, which needs no years.
    s.opzione = 2;
    s.esporta = true;
    picker.insert(QStringLiteral("PRNTCESP"), QVariant::fromValue(s));
    cmd(*f, "Stampa");
    EXPECT_EQ(file.titolo, QStringLiteral("Nome File"));
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/TmpElencoCespiti"))) << qPrintable(file.proposto);
    const QMap<QString, tavrin::test::Cella> c = tavrin::test::celle(tavrin::test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    const QStringList intestazione{"b_descr", "codcateg", "categoria", "dataacq", "gruppocat", "tipoamto", "modif", "costo", "datavend"};
    for (int i = 0; i < intestazione.size(); ++i)
        EXPECT_EQ(c.value(QChar('A' + i) + QStringLiteral("1")).valore, intestazione.at(i));
    EXPECT_EQ(c.value(QStringLiteral("A2")).valore, QStringLiteral("Scrivania noce"));
    // A spreadsheet stores a date as the number of days from 30 December 1899: 1 May 2010 is
    // 40299. The style checked next is what makes it show as a date.
    EXPECT_EQ(c.value(QStringLiteral("D2")).valore, QString::number(QDate(1899, 12, 30).daysTo(QDate(2010, 5, 1))));
    EXPECT_TRUE(c.value(QStringLiteral("D2")).stile);
    EXPECT_EQ(c.value(QStringLiteral("H2")).valore, QStringLiteral("1000"));
    // A cell without a type is a number; a text would carry one.
    EXPECT_TRUE(c.value(QStringLiteral("H2")).tipo.isEmpty());
    EXPECT_FALSE(c.contains(QStringLiteral("I2")));  // no sale date: an empty cell
}

// Leaving a changed card asks what to do with the edits. The three answers are tried in turn on
// the same card, the failing save in the middle, so each step starts from the state the one before
// must have kept.
TEST_F(FormCespiti, LaGuardiaDelleModifiche)
{
    RisponditoreScriptato avvisi;
    inserisci(1, "Scrivania", "2010-05-01");
    auto f = apri();
    ASSERT_TRUE(f->apricespite(1));
    scrivi(*f, "b_descr", QStringLiteral("Scrivania in noce"));
    // Annulla: the card, its edits and the commands stay.
    avvisi.poi(QStringLiteral("A"), QStringLiteral("Vuoi registrare le modifiche?"));
    cmd(*f, "LC1");
    EXPECT_EQ(pagina(*f), 2);
    EXPECT_EQ(f->cosafare, 1);
    EXPECT_TRUE(f->findChild<label_cmd *>(QStringLiteral("Elimina"))->isVisible());
    // Registra with a save that fails: still on the card with the edit.
    ASSERT_TRUE(amb.esegui(QStringLiteral("CREATE TRIGGER czelnor.guasto BEFORE UPDATE ON cespiti BEGIN "
                                          "SELECT RAISE(ABORT, 'guasto'); END")));
    // The failed save brings messages of its own, accepted without naming them. This is switched
    // off again afterwards, so that the last step is once more held to its script.
    avvisi.accettaTutto();
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Vuoi registrare le modifiche?"));
    cmd(*f, "LC1");
    EXPECT_EQ(pagina(*f), 2);
    EXPECT_EQ(f->schedaCespite()->valore(QStringLiteral("b_descr")).toString().trimmed(), QStringLiteral("Scrivania in noce"));
    avvisi.accettaTutto(false);
    // Non Registrare: reverted, the list.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Vuoi registrare le modifiche?"));
    cmd(*f, "LC1");
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(f->cosafare, 0);
    EXPECT_FALSE(f->findChild<label_cmd *>(QStringLiteral("Registra"))->isVisible());
    // The table still has the first description: neither the failed save nor the discarded edit
    // reached it.
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT b_descr FROM czelnor.cespiti")).toString().trimmed(), QStringLiteral("Scrivania"));
}

// Runs the posting on a sold asset whose stored plan disagrees with its sale.
TEST_F(LibroCespiti, UnaRigaDopoLaCessioneNonVieneContabilizzata)
{
    RisponditoreScriptato avvisi;
    // Sold in March 2012: depreciated through 2011; a stale row of 2012 is still stored.
    ASSERT_TRUE(libro.esegui(QStringLiteral(
        "INSERT INTO czelnor.cespiti (bene_id, b_descr, tipoamto, modif, percord, perceff, percprimo, costo, dataacq, mesi, "
        "contopatri, contofondo, contocosto, valutabene, datavend, esercstop) VALUES (1, 'Auto', 1, 1, 25, 25, 100, 20000, "
        "'2009-01-01', 12, '104001', '202001', '302001', 2, '2012-03-15', 2011)")));
    // This row would put 5,000 in the accounts if it were trusted. The card alone does not rule
    // the asset out, having no end year and a last year, 2011, before the current one; it is the
    // sale that must.
    ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc, perc, quota, fondo, residsi, "
                                            "residno) VALUES (1, 1, 2012, 25, 5000, 20000, 0, 0)")));
    CESPITI f;
    ASSERT_TRUE(f.apri());
    // Two questions are accepted in order, whatever their wording, so the run does go ahead and
    // posts nothing because of the asset, not because of a refusal.
    avvisi.poi(QStringLiteral("S")).poi(QStringLiteral("S"));
    f.procedi();
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.partcapo"), 0);
    EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("302001"), QStringLiteral("darecompe")), 0);
}

// The deletion fails on the plan rows. The card must survive as well: a card deleted alone would
// leave plan rows belonging to no asset.
TEST_F(FormCespiti, EliminazioneNonRiuscitaLasciaLaScheda)
{
    RisponditoreScriptato avvisi;
    inserisci(1, "Scrivania", "2010-05-01");
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc) VALUES (1, 1, 2010)")));
    ASSERT_TRUE(amb.esegui(QStringLiteral("CREATE TRIGGER czelnor.guasto BEFORE DELETE ON benimov BEGIN "
                                          "SELECT RAISE(ABORT, 'guasto'); END")));
    auto f = apri();
    ASSERT_TRUE(f->apricespite(1));
    // Accepts the database's own messages; the confirmation is scripted by text, and the final
    // notice is looked for among those seen.
    avvisi.accettaTutto();
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Confermi di voler eleminare questo cespite?"));
    cmd(*f, "Elimina");
    QStringList visti;
    for (const auto &v : avvisi.visti())
        visti << v.testo;
    EXPECT_TRUE(visti.contains(QStringLiteral("Il cespite non è stato eliminato."))) << visti.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 1);
    // The form stays on the card page with the card open, since the asset still exists.
    EXPECT_EQ(pagina(*f), 2);
    EXPECT_EQ(f->cosafare, 1);
}

// Carries a revaluation from the card to its plan, first without its data, then twice in a row,
// then for a year the plan does not have.
TEST_F(FormCespiti, RivalutazioneRiportataSulPiano)
{
    RisponditoreScriptato avvisi;
    inserisci(1, "Scrivania", "2010-05-01");
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc) VALUES (1, 1, 2010), (2, 1, 2011)")));
    auto f = apri();
    ASSERT_TRUE(f->apricespite(1));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Mancano"));
    c<butt_base>(*f, 2, "BT_riporta")->click();
    scrivi(*f, "rivalutaz", QStringLiteral("200"));
    scrivi(*f, "datarival", QStringLiteral("30-06-2011"));
    // Twice: the carry starts again from the cost.
    for (int volta = 0; volta < 2; ++volta) {
        // The cost is 1,000, so both rounds must give 1,000 + 200 = 1,200. Adding to the revalued
        // cost would give 1,400 the second time.
        c<butt_base>(*f, 2, "BT_riporta")->click();
        EXPECT_DOUBLE_EQ(f->schedaCespite()->valore(QStringLiteral("costorival")).toDouble(), 1200);
    }
    CursoreVista *p = f->pianoCespite();
    ASSERT_EQ(p->righe(), 2);
    // Row 1 is 2011, the year of the revaluation date, and it receives the amount, the date and
    // the new cost.
    EXPECT_DOUBLE_EQ(p->valore(1, QStringLiteral("rivalutato")).toDouble(), 200);
    EXPECT_EQ(p->valore(1, QStringLiteral("rivaldata")).toDate(), QDate(2011, 6, 30));
    EXPECT_DOUBLE_EQ(p->valore(1, QStringLiteral("costoeserc")).toDouble(), 1200);
    // The plan begins in 2010, so 2009 has no row to receive the revaluation, and the user is
    // told.
    scrivi(*f, "datarival", QStringLiteral("30-06-2009"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("L'esercizio non risulta registrato sul piano."));
    c<butt_base>(*f, 2, "BT_riporta")->click();
}

// Tests the real report dialog: the range of years it accepts and what it answers when confirmed.
TEST_F(FormCespiti, SceltaDelReportControllaGliEsercizi)
{
    RisponditoreScriptato avvisi;
    PRNTCESP d;
    ASSERT_TRUE(d.Init());
    auto *da = d.findChild<textedit_base *>(QStringLiteral("TE_da"));
    auto *a = d.findChild<textedit_base *>(QStringLiteral("TE_a"));
    EXPECT_EQ(da->text(), QStringLiteral("2012"));
    const struct {
        const char *da, *a, *messaggio;
    } casi[] = {{"1899", "2012", "Esercizio DA errato"}, {"2013", "2013", "Esercizio DA errato"},
                {"2011", "2010", "Esercizio A errato"}, {"2011", "2013", "Esercizio A errato"}};
    // With 2012 as the newest year, the cases are a first year too early, a first year too late, a
    // last year before the first, and a last year too late. Where both years are too late, the
    // first is the one reported.
    for (const auto &caso : casi) {
        da->setText(QString::fromLatin1(caso.da));
        a->setText(QString::fromLatin1(caso.a));
        avvisi.poi(QStringLiteral("S"), QString::fromLatin1(caso.messaggio));
        d.conferma(false);
        // Option 0 means that nothing was chosen, so a refused confirmation cannot start a report.
        EXPECT_EQ(d.Unload().value<SceltaStampaCespiti>().opzione, 0) << caso.da;
    }
    // A span of more than nine years keeps the last year typed; an empty one is the newest.
    da->setText(QStringLiteral("2000"));
    a->clear();
    // The argument tells the export from the print: true here, and `esporta` is set in the answer.
    d.conferma(true);
    const SceltaStampaCespiti s = d.Unload().value<SceltaStampaCespiti>();
    EXPECT_EQ(s.opzione, 1);
    EXPECT_TRUE(s.esporta);
    EXPECT_EQ(s.primo, 2000);
    EXPECT_EQ(s.ultimo, 2012);
    // The months were not touched and stay at 12, a full year, for which the register scales
    // nothing.
    EXPECT_EQ(s.mesi, 12);
}
