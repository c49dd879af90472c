// The print environment: parameters, layout search and choice, the print protocol, the footer
// text and the print dialogs.
#include "frame/core/stringhe.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/dialogostampa.h"
#include "frame/ui/dialogostampa2.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Gives each test a temporary folder of small layout files and an environment that searches it.
class Ambiente : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The "user" text holds title, key, tag and extra, parted by commas. The files differ in
        // one point at a time: letter case of the name or key, a blank after the key, missing or
        // surplus values, no declaration, an empty one, broken JSON and another extension.
        const struct {
            const char *nome;
            QByteArray testo;
        } file[] = {
            {"pconti1.json", R"({"user": "Piano dei conti,PCONTI,tag1,extra1"})"},
            {"PCONTI2.JSON", R"({"user": "Abc conti,pconti,,x"})"},
            {"Pconti3.json", R"({"user": "Zeta,PCONTI ,t,e"})"},
            {"PCONTI4.json", R"({"user": "Mezzo,PCONTI,tre valori"})"},
            {"PCONTI5.json", R"({"user": "Beta,PCONTI,t5,e5,quinto,sesto,settimo"})"},
            {"PCONTI6.json", R"({"pagina": {}})"},
            {"PCONTI7.json", R"({"user": ""})"},
            {"PCONTI8.json", "non json"},
            {"PCRICL.json", R"({"user": "Ricl,PCRICL"})"},
            {"PCRICLX.json", R"({"user": "RiclX,PCRICL"})"},
            {"PCONTI9.txt", R"({"user": "Testo,PCONTI"})"},
        };
        for (const auto &f : file)
            test::scriviFile(dir.path(), QString::fromLatin1(f.nome), f.testo);
        env = std::make_unique<reportenv>(dir.path());
    }
    QString percorso(const char *nome) const { return dir.filePath(QString::fromLatin1(nome)); }
    // Runs a search and keeps just the titles, in the order found; an empty key accepts any key.
    QStringList titoli(const QString &pattern, const QString &key = QString()) const
    {
        QList<QStringList> lista;
        env->cercareport(lista, pattern, key);
        QStringList t;
        for (const QStringList &r : lista)
            t.append(r.at(0));
        return t;
    }
    // Declared before env, so the folder is removed after the environment that uses it is gone.
    QTemporaryDir dir;
    std::unique_ptr<reportenv> env;
};

TEST_F(Ambiente, ResetBringsEveryParameterBackToItsDefault)
{
    // A sample of the parameters is moved off its default, among them texts, numbers, flags and a
    // date.
    env->param_report = QStringLiteral("x");
    env->param_dove = 2;
    env->param_reportnum = 3;
    env->annullato = true;
    env->totatti = 12.5;
    env->data_da = QDate(2012, 1, 1);
    env->campo13 = QStringLiteral("y");
    env->importo4 = 4;
    env->param_sceglistampante = false;
    env->param_carta_inte = true;
    env->reset();
    // A newly built environment is the reference, so the comparison covers each parameter that
    // parametri() lists. The literal checks below pin the defaults themselves, which the
    // comparison alone would not do.
    const reportenv nuovo(dir.path());
    EXPECT_EQ(env->parametri(), nuovo.parametri());
    EXPECT_EQ(env->param_dove, 1);
    EXPECT_EQ(env->param_reportnum, 0);
    EXPECT_TRUE(env->param_sceglistampante);
    EXPECT_FALSE(env->param_carta_inte);
    EXPECT_FALSE(env->data_da.isValid());
    // The number of listed parameters is fixed here, so adding or removing one means updating it.
    EXPECT_EQ(env->parametri().size(), 52);
    EXPECT_TRUE(env->parametri().contains(QStringLiteral("contoirpef")));
}

TEST_F(Ambiente, SearchMatchesTheKeyExactlyAndSortsByTitle)
{
    QList<QStringList> lista;
    // The pattern ignores letter case but the key does not: PCONTI2, with key "pconti", and
    // Pconti3, with a blank after the key, drop out.
    env->cercareport(lista, QStringLiteral("PCONTI*"), QStringLiteral("PCONTI"));
    ASSERT_EQ(lista.size(), 3);
    // The row has its own order: title, path, extra, key, tag. It differs from the order in the
    // file, where the tag comes before the extra.
    EXPECT_EQ(lista[0], (QStringList{"Beta", percorso("PCONTI5.json"), "e5", "PCONTI", "t5"}));  // seven values: five kept
    EXPECT_EQ(lista[1], (QStringList{"Mezzo", percorso("PCONTI4.json"), "", "PCONTI", "tre valori"}));  // three values
    EXPECT_EQ(lista[2], (QStringList{"Piano dei conti", percorso("pconti1.json"), "extra1", "PCONTI", "tag1"}));
    // Any key; the pattern ignores letter case; no declaration, an empty one or no JSON: left out.
    EXPECT_EQ(titoli(QStringLiteral("pconti*")), (QStringList{"Abc conti", "Beta", "Mezzo", "Piano dei conti", "Zeta"}));
    EXPECT_EQ(titoli(QStringLiteral("PCONTI*"), QStringLiteral("pconti")), QStringList{"Abc conti"});
    EXPECT_EQ(titoli(QStringLiteral("PCONTI*"), QStringLiteral("PCONTI ")), QStringList{"Zeta"});
    // Without a "*" the name must match whole, so PCRICLX is not found.
    EXPECT_EQ(titoli(QStringLiteral("PCRICL")), QStringList{"Ricl"});
    // An FRX extension in the pattern is accepted and finds the .json layout of that name.
    EXPECT_EQ(titoli(QStringLiteral("pcricl.FRX")), QStringList{"Ricl"});
    EXPECT_EQ(titoli(QStringLiteral("PCRICL*.FRX")), (QStringList{"Ricl", "RiclX"}));
    // Five titles from the PCONTI files plus Ricl and RiclX; the .txt file does not count although
    // its content is valid.
    EXPECT_EQ(titoli(QStringLiteral("*")).size(), 7);
    EXPECT_EQ(titoli(QStringLiteral("P?ONTI*")), QStringList{"Nessuna disponibile"});  // only "*" is a wildcard
}

TEST_F(Ambiente, NothingQualifyingGivesTheSingleRow)
{
    for (const auto &[pattern, key] : {std::pair{"NIENTE*", ""}, std::pair{"PCONTI*", "CHIAVE"}}) {
        // The list starts with an old row, to show that the search replaces its contents and does
        // not append.
        QList<QStringList> lista{{"vecchio"}};
        env->cercareport(lista, QString::fromLatin1(pattern), QString::fromLatin1(key));
        EXPECT_EQ(lista, (QList<QStringList>{{"Nessuna disponibile", "", "", "", ""}})) << pattern;
    }
}

TEST_F(Ambiente, ChoiceSetsTheRowAndTheFile)
{
    // Takes the place of the chooser dialog: riga is the row it answers, counted from 1, with 0
    // for no choice, and vista is the list it was shown.
    test::SceltaScriptata scelta;
    QList<QStringList> lista;
    env->reset();
    scelta.riga = 0;  // "Chiudi" or the close box
    env->chiediqualereport(lista, QStringLiteral("PCONTI*"), QStringLiteral("PCONTI"));
    EXPECT_EQ(env->param_reportnum, 0);
    EXPECT_TRUE(env->param_report.isEmpty());
    EXPECT_EQ(scelta.vista, lista);

    // Row 3 in title order is "Piano dei conti", which is the file pconti1.json.
    scelta.riga = 3;
    scelta.dove = 2;
    env->chiediqualereport(lista, QStringLiteral("PCONTI*"), QStringLiteral("PCONTI"));
    EXPECT_EQ(env->param_reportnum, 3);
    EXPECT_EQ(env->param_report, percorso("pconti1.json"));
    EXPECT_EQ(env->param_dove, 2);

    // "Nessuna disponibile" chosen: row 1, no file, and the print prints nothing.
    test::PresentatoreScriptato presentatore;
    env->reset();
    scelta.riga = 1;
    env->chiediqualereport(lista, QStringLiteral("NIENTE"));
    EXPECT_EQ(env->param_reportnum, 1);
    EXPECT_TRUE(env->param_report.isEmpty());
    env->stampapredefinita(test::movimenti(1, 1, 1));
    // Neither a preview nor a printer prompt may have been started.
    EXPECT_EQ(presentatore.anteprime + presentatore.prompt, 0);
}

TEST_F(Ambiente, DestinationOnlyPrint)
{
    // A minimal layout: a single detail field that prints the descr of each row.
    test::scriviFile(dir.path(), QStringLiteral("BILSINTE.json"), R"({"user": "Bilancio,BILSINTE",
        "dettaglio": {"altezza": 5, "elementi": [{"tipo": "campo", "nome": "d", "espressione": "row.descr",
        "x": 0, "y": 0, "larghezza": 50, "altezza": 5}]}})");
    test::SceltaScriptata scelta;
    test::PresentatoreScriptato presentatore;
    const Risultato righe = test::movimenti(1, 1, 2);

    scelta.stampa = false;  // "Chiudi"
    // Closing the dialog marks the print as cancelled, but the report name has already been stored
    // by then.
    env->stampa(QStringLiteral("BILSINTE"), righe);
    EXPECT_TRUE(env->annullato);
    EXPECT_EQ(env->param_report, QStringLiteral("BILSINTE"));
    EXPECT_EQ(presentatore.anteprime, 0);

    scelta.stampa = true;
    scelta.dove = 2;
    // Destination 2 leads to the preview, and the cancelled mark of the previous call must be
    // cleared.
    env->stampa(QStringLiteral("BILSINTE"), righe);
    EXPECT_FALSE(env->annullato);
    ASSERT_EQ(presentatore.anteprime, 1);
    EXPECT_EQ(presentatore.visto.pagine.value(0).testi(), (QStringList{"Movimento 1", "Movimento 2"}));

    env->stampa(QString(), righe);  // no name: no dialog
    // Still the two dialogs from before: the call with an empty name added none.
    EXPECT_EQ(scelta.chiamate, 2);
}

TEST(StampatoIl, ElisionOnThe1st8thAnd11th)
{
    // The folder need not exist, since the footer text reads no layout.
    reportenv env(QStringLiteral("/nonesiste"));
    // The firm's name is supplied by a function; its outer blanks must not reach the footer.
    env.denominazione = [] { return QStringLiteral("  Studio Bianchi  "); };
    for (int giorno = 1; giorno <= 31; ++giorno) {
        const QDate d(2012, 3, giorno);
        // In Italian the article is elided before uno, otto and undici. Days 21 and 31 also end in
        // one, but are spoken ventuno and trentuno, so they keep "il".
        const QString coda = (giorno == 1 || giorno == 8 || giorno == 11 ? QStringLiteral("Stampato l' ")
                                                                         : QStringLiteral("Stampato il ")) +
                             d.toString(QStringLiteral("dd-MM-yyyy"));
        EXPECT_EQ(env.stampatoil(true, d), coda) << giorno;
        // With false the program's name and the firm's name come before the date.
        EXPECT_EQ(env.stampatoil(false, d), msg(QStringLiteral("msg_nomeprog")) + " - Studio Bianchi - " + coda);
    }
    // These two fixed texts check the loop's own expectation, which is built by a rule and could
    // share a mistake with the code.
    EXPECT_EQ(env.stampatoil(true, QDate(2012, 3, 1)), QStringLiteral("Stampato l' 01-03-2012"));
    EXPECT_EQ(env.stampatoil(true, QDate(2012, 3, 2)), QStringLiteral("Stampato il 02-03-2012"));
}

TEST(DialoghiStampa, ChooserListsTitlesAndBindsItsControls)
{
    reportenv env(QStringLiteral("/nonesiste"));
    // Starts from 0, a value neither option stands for, so that the 1 seen below must come from
    // the dialog.
    env.param_dove = 0;
    const QList<QStringList> lista{{"A", "/a", "", "", ""}, {"B", "/b", "", "", ""}, {"C", "/c", "", "", ""}};
    DialogoStampa2 d(env, lista);
    EXPECT_EQ(d.objectName(), QStringLiteral("stampa2"));
    EXPECT_TRUE(d.windowTitle().isEmpty());
    EXPECT_EQ(d.array_reports, lista);
    EXPECT_EQ(env.param_dove, 1);  // the destination box sets "Stampante"
    auto *l = d.findChild<QListWidget *>(QStringLiteral("listareports"));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->count(), 3);
    EXPECT_EQ(l->item(2)->text(), QStringLiteral("C"));
    // The first layout is selected from the start, so printing at once has a row to use.
    EXPECT_EQ(l->currentRow(), 0);

    auto *video = d.findChild<QRadioButton *>(QStringLiteral("Opzione2"));
    auto *stampante = d.findChild<QRadioButton *>(QStringLiteral("Opzione1"));
    auto *ck1 = d.findChild<QCheckBox *>(QStringLiteral("CK1"));
    ASSERT_TRUE(video && stampante && ck1 && d.findChild<QWidget *>(QStringLiteral("OG1")) &&
                d.findChild<QWidget *>(QStringLiteral("dove")));
    // The box is bound to param_sceglistampante, which starts as true, so one click turns it off.
    ck1->click();
    EXPECT_FALSE(env.param_sceglistampante);
    // Choosing the screen disables the choice of printer, which has no meaning there, and going
    // back to the printer enables it again.
    video->click();
    EXPECT_EQ(env.param_dove, 2);
    EXPECT_FALSE(ck1->isEnabled());
    EXPECT_FALSE(ck1->isChecked());  // its value stays
    stampante->click();
    EXPECT_TRUE(ck1->isEnabled());
    d.findChild<QCheckBox *>(QStringLiteral("carta_inte"))->click();
    EXPECT_TRUE(env.param_carta_inte);

    auto *stampa = d.findChild<QPushButton *>(QStringLiteral("Stampa"));
    ASSERT_NE(stampa, nullptr);
    EXPECT_TRUE(stampa->isDefault());
    EXPECT_EQ(stampa->text(), QStringLiteral("&Stampa"));
    // The list counts rows from 0 and scelta() from 1, so row 2 is returned as 3 and 0 is left
    // free to mean no choice.
    l->setCurrentRow(2);
    stampa->click();
    EXPECT_EQ(d.scelta(), 3);
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // A second dialog on the same environment, closed without printing although its first row is
    // selected.
    DialogoStampa2 chiuso(env, lista);
    chiuso.findChild<QPushButton *>(QStringLiteral("Chiudi"))->click();
    EXPECT_EQ(chiuso.scelta(), 0);
}

TEST(DialoghiStampa, DestinationDialogHasNoCloseBox)
{
    reportenv env(QStringLiteral("/nonesiste"));
    env.param_dove = 0;
    DialogoStampa d(env);
    EXPECT_EQ(d.objectName(), QStringLiteral("stampa"));
    // Without a close box the dialog is left through its two buttons, and confermato() tells which
    // one was used.
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(env.param_dove, 1);
    d.findChild<QPushButton *>(QStringLiteral("Stampa"))->click();
    EXPECT_TRUE(d.confermato());
    // A new dialog is used for the refusal, so the confirmation of the first cannot carry over.
    DialogoStampa c(env);
    c.findChild<QPushButton *>(QStringLiteral("Chiudi"))->click();
    EXPECT_FALSE(c.confermato());
}

} // namespace
