// The transaction types' editor and picker driven through their named controls. Set
// TAVRIN_SCHERMATE to a folder to keep the screenshots.
#include "frame/core/globali.h"
#include "frame/core/sc_ids.h"
#include "journal/core/statopartita.h"
#include "journal/tests/causaliprova.h"
#include "journal/ui/causali.h"
#include "journal/ui/cd_caus.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The path for one screenshot. With no folder configured it falls back to the system's temporary
// folder, so the saving itself is exercised in a plain run too.
QString schermata(const char *nome)
{
    const QString dir = cartellaSchermate();
    return (dir.isEmpty() ? QDir::tempPath() : dir) + QLatin1Char('/') + QString::fromLatin1(nome);
}

// Columns of the editor's grids, as shown.
enum { T_NUM, T_DESCR, T_PG, T_OP, T_ANAG, T_FLA };
// These are positions in the grid, so their order must match the columns CAUSALI gives Grid2. The
// picker's Grid2 is laid out differently: there the account stands in column 0.
enum { R_ELIM, R_CONTO, R_DESCR, R_IVA, R_DA, R_FORMULA, R_NAT, R_MOSTRA };

// Each test gets a new fixture with its own LibroProva and counts on no type being stored at the
// start: the expected counts are absolute, such as 0 after a refused save and 1 after the
// corrected one.
class EditorCausali : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // book that did not open or that lacks the accounts its lines name.
        ASSERT_TRUE(libro.valido());
        ASSERT_TRUE(contiStudio(libro));
        // The flag is global, so a test that stopped with its form open could leave it raised. It
        // must be down here for the first test to see the form raise it on opening and lower it on
        // closing.
        bloccotastifunz = false;
    }
    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
    // The caller owns the form, which as a local of the test is destroyed before the fixture's
    // book.
    std::unique_ptr<CAUSALI> apri()
    {
        auto f = std::make_unique<CAUSALI>();
        EXPECT_TRUE(f->apri());
        return f;
    }
    // findChild matches the class and the object name together, so a control with the right name
    // but another class also gives null, and the failure prints the name looked for.
    template <class T> static T *c(QWidget &f, const char *nome)
    {
        auto *w = f.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    static QTableWidget *tipi(QWidget &f) { return c<QTableWidget>(f, "Grid1"); }
    static QTableWidget *righe(QWidget &f) { return c<QTableWidget>(f, "Grid2"); }
    static void premi(QWidget &f, const char *nome) { c<QPushButton>(f, nome)->click(); }
    static void scrivi(QTableWidget *g, int r, int col, const QString &testo) { g->item(r, col)->setText(testo); }
    // A real mouse click at the centre of the cell. The scroll comes first because visualItemRect
    // works in viewport coordinates: for a cell out of view the point would fall outside the area
    // that receives clicks.
    static void clicca(QTableWidget *g, int r, int col)
    {
        g->scrollToItem(g->item(r, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, col)).center());
    }
    // A type typed in as a user would: "Nuova Causale", the header cells, the lines.
    static void digita(CAUSALI &f, const CausaleModello &m)
    {
        premi(f, "NuovaCausale");
        QTableWidget *t = tipi(f);
        // The new row is appended, so the count must be read after the button is pressed: with two
        // stored types the new one is row 2. It shows "(nuova)" until a save gives it a number.
        const int r = t->rowCount() - 1;
        EXPECT_EQ(t->item(r, T_NUM)->text(), QStringLiteral("(nuova)"));
        scrivi(t, r, T_DESCR, QString::fromUtf8(m.causale));
        // Typed in lower case, as are the side and the formula of the lines, so comparing the
        // stored rows with the model also checks that the form turns them to capitals.
        scrivi(t, r, T_OP, QString::fromLatin1(m.settore).toLower());
        scrivi(t, r, T_ANAG, QString::number(m.codclifo));
        t->item(r, T_PG)->setCheckState(m.tipomov ? Qt::Checked : Qt::Unchecked);
        t->item(r, T_FLA)->setCheckState(m.generica ? Qt::Checked : Qt::Unchecked);
        QTableWidget *g = righe(f);
        for (int j = 0; j < m.righe.size(); ++j) {
            // "Nuova Causale" already brings one empty line, so a model of five lines needs only
            // four presses.
            if (j > 0)
                premi(f, "AggiungiRiga");
            const RigaModello &l = m.righe[j];
            // R_DESCR is skipped on purpose: the form fills it from the account when the cell is
            // left.
            scrivi(g, j, R_CONTO, QString::fromLatin1(l.subconto));
            scrivi(g, j, R_IVA, QString::fromLatin1(l.codice));
            scrivi(g, j, R_DA, QString::fromLatin1(l.dareavere).toLower());
            scrivi(g, j, R_FORMULA, QString::fromLatin1(l.formula).toLower());
            scrivi(g, j, R_NAT, QString::fromLatin1(l.cnatura));
            scrivi(g, j, R_MOSTRA, QString::fromLatin1(l.mostracont));
        }
    }
    // The types of the firm's model at those positions, stored.
    static QList<TipoCausale> salvate(std::initializer_list<int> quali)
    {
        QList<TipoCausale> t;
        for (int i : quali)
            t << tipoDa(causaliStudio()[i]);
        // Stored through the archive and not through the form. The list is returned after the call
        // because the tests take the types' numbers from it.
        EXPECT_TRUE(ArchivioCausali().salva(t));
        return t;
    }
    // "Elimina" on the first type, confirmed.
    static void eliminaPrima(CAUSALI &f, RisponditoreScriptato &r, int numcau)
    {
        // The click makes the row current, which enables "Elimina". The answer has to be queued
        // before the button is pressed, since the question comes up while the press is being
        // handled.
        clicca(tipi(f), 0, T_NUM);
        r.poi(QStringLiteral("S"), QStringLiteral("Sei sicuro di voler eliminare la causale n. %1 ?").arg(numcau));
        premi(f, "Elimina");
    }
    int conta(const char *tabella)
    {
        // Counts on the table itself, so what was written is checked independently of what the
        // form shows. A table name cannot be bound as a parameter, hence the substitution in the
        // text.
        return libro.leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.%1").arg(QLatin1String(tabella))).toInt();
    }
    LibroProva libro{2, 2012};
};

TEST_F(EditorCausali, TipiDelloStudioCreatiERegistrati)
{
    auto f = apri();
    EXPECT_TRUE(bloccotastifunz);
    EXPECT_FALSE(c<QPushButton>(*f, "Registra")->isEnabled());
    EXPECT_FALSE(c<QPushButton>(*f, "Elimina")->isEnabled());
    // This only peeks at the next number without taking it. The types saved below get consecutive
    // numbers from it: 7 here would give 7, 8 and 9.
    const int prossimo = ocursorid->leggirecord(QStringLiteral("causcapo"));
    for (const CausaleModello &m : causaliStudio()) {
        digita(*f, m);
        // One new type at a time: the button stays off until the save succeeds, and then
        // "Registra" goes off in its turn.
        EXPECT_FALSE(c<QPushButton>(*f, "NuovaCausale")->isEnabled());
        premi(*f, "Registra");
        EXPECT_FALSE(c<QPushButton>(*f, "Registra")->isEnabled()) << m.causale;
        EXPECT_TRUE(c<QPushButton>(*f, "NuovaCausale")->isEnabled());
    }
    // Fatal, because the loop below reads the items of rows 0 to 2.
    ASSERT_EQ(tipi(*f)->rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CausaleModello &m = causaliStudio()[i];
        EXPECT_EQ(tipi(*f)->item(i, T_NUM)->text(), QString::number(prossimo + i));
        const std::optional<Causale> letta = leggiCausale(prossimo + i);
        ASSERT_TRUE(letta);
        EXPECT_EQ(letta->testata.causale, QString::fromUtf8(m.causale));
        EXPECT_EQ(letta->testata.settore, QString::fromLatin1(m.settore));
        EXPECT_EQ(letta->testata.generica, m.generica);
        EXPECT_EQ(letta->testata.tipomov, m.tipomov);
        // The sizes are compared first, since the inner loop indexes the stored lines by the
        // model's count.
        ASSERT_EQ(letta->righe.size(), m.righe.size());
        for (int j = 0; j < m.righe.size(); ++j) {
            EXPECT_EQ(letta->righe[j].subconto, QString::fromLatin1(m.righe[j].subconto));
            EXPECT_EQ(letta->righe[j].dareavere, QString::fromLatin1(m.righe[j].dareavere));
            EXPECT_EQ(letta->righe[j].codice, QString::fromLatin1(m.righe[j].codice));
            EXPECT_EQ(letta->righe[j].formula, QString::fromLatin1(m.righe[j].formula));
            EXPECT_EQ(letta->righe[j].mostracont, QString::fromLatin1(m.righe[j].mostracont));
        }
    }
    // The lines of the row made current, with their accounts' descriptions.
    tipi(*f)->setCurrentCell(0, T_DESCR);
    ASSERT_EQ(righe(*f)->rowCount(), 5);
    EXPECT_EQ(righe(*f)->item(0, R_DESCR)->text(), QStringLiteral("Onorari"));
    // It was typed as "22%(a+b)".
    EXPECT_EQ(righe(*f)->item(2, R_FORMULA)->text(), QStringLiteral("22%(A+B)"));
    EXPECT_TRUE(salvaSchermata(f.get(), schermata("causali.png"), {"Grid1", "Grid2", "Registra", "NuovaCausale"}));
    // Everything has been saved, so the form closes at once and gives the function keys back.
    f->close();
    EXPECT_FALSE(bloccotastifunz);
}

TEST_F(EditorCausali, FormulaRifiutataNonRegistrata)
{
    auto f = apri();
    CausaleModello m = causaliStudio()[1];
    // Index 1 is the second line. The message counts from 1 and says "riga 2", and names the type
    // "(nuova)" because it has no number yet.
    m.righe[1].formula = "I*X";
    digita(*f, m);
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Formula errata alla riga 2 della causale (nuova): I*X"));
    premi(*f, "Registra");
    // The header itself is acceptable, as the second attempt shows, yet it is not stored either: a
    // wrong line stops the whole type.
    EXPECT_EQ(conta("causcapo"), 0);
    EXPECT_EQ(conta("causmovi"), 0);
    // The form keeps what was typed, on the line refused.
    EXPECT_EQ(righe(*f)->currentRow(), 1);
    EXPECT_TRUE(c<QPushButton>(*f, "Registra")->isEnabled());
    // Only the refused cell is typed again. The rest is still in the grids and is saved with it:
    // one header and two lines.
    scrivi(righe(*f), 1, R_FORMULA, QStringLiteral("i"));
    premi(*f, "Registra");
    EXPECT_EQ(conta("causcapo"), 1);
    EXPECT_EQ(conta("causmovi"), 2);
}

TEST_F(EditorCausali, CodiceOperazioneRifiutato)
{
    auto f = apri();
    digita(*f, causaliStudio()[2]);
    // The cell turns the text to capitals at once, but the code is judged only when "Registra" is
    // pressed.
    scrivi(tipi(*f), 0, T_OP, QStringLiteral("aa"));
    EXPECT_EQ(tipi(*f)->item(0, T_OP)->text(), QStringLiteral("AA"));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Codice operazione errato."));
    premi(*f, "Registra");
    EXPECT_EQ(conta("causcapo"), 0);
}

TEST_F(EditorCausali, EliminaLaCausaleConLeSueRighe)
{
    // The first type has five lines and the other two, so the two left in causmovi show that only
    // the deleted type's lines went with it.
    QList<TipoCausale> t = {tipoDa(causaliStudio()[0]), tipoDa(causaliStudio()[2])};
    ASSERT_TRUE(ArchivioCausali().salva(t));
    auto f = apri();
    clicca(tipi(*f), 0, T_NUM);
    ASSERT_TRUE(c<QPushButton>(*f, "Elimina")->isEnabled());
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Sei sicuro di voler eliminare la causale n. %1 ?").arg(t[0].numcau));
    premi(*f, "Elimina");
    EXPECT_EQ(conta("causcapo"), 1);
    EXPECT_EQ(conta("causmovi"), 2);
    EXPECT_EQ(tipi(*f)->rowCount(), 1);
    EXPECT_EQ(tipi(*f)->item(0, T_NUM)->text(), QString::number(t[1].numcau));
}

TEST_F(EditorCausali, ModificheDelleRigheNonPerseSenzaDomanda)
{
    QList<TipoCausale> t = {tipoDa(causaliStudio()[1]), tipoDa(causaliStudio()[2])};
    ASSERT_TRUE(ArchivioCausali().salva(t));
    auto f = apri();
    tipi(*f)->setCurrentCell(0, T_DESCR);
    scrivi(righe(*f), 0, R_FORMULA, QStringLiteral("i-10"));
    RisponditoreScriptato r;
    // Queued before the move, because the question is asked inside setCurrentCell. "N" refuses to
    // lose the edit: the current row goes back to 0 and the formula stays as typed, in capitals.
    r.poi(QStringLiteral("N"), QStringLiteral("Le modifiche non registrate andranno perse"));
    tipi(*f)->setCurrentCell(1, T_DESCR);
    EXPECT_EQ(tipi(*f)->currentRow(), 0);
    EXPECT_EQ(righe(*f)->item(0, R_FORMULA)->text(), QStringLiteral("I-10"));
    premi(*f, "Registra");
    EXPECT_EQ(leggiCausale(t[0].numcau)->righe[0].formula, QStringLiteral("I-10"));
    // Without pending edits the lines follow the types grid.
    tipi(*f)->setCurrentCell(1, T_DESCR);
    EXPECT_EQ(righe(*f)->item(0, R_CONTO)->text(), QStringLiteral("201001"));
    EXPECT_EQ(righe(*f)->item(1, R_CONTO)->text(), QStringLiteral("101002"));
}

TEST_F(EditorCausali, RigaAggiuntaAUnaCausaleEsistente)
{
    QList<TipoCausale> t = {tipoDa(causaliStudio()[1]), tipoDa(causaliStudio()[2])};
    ASSERT_TRUE(ArchivioCausali().salva(t));
    auto f = apri();
    tipi(*f)->setCurrentCell(1, T_DESCR);
    // Choosing a stored type that has lines enables "Registra" before anything is edited.
    ASSERT_TRUE(c<QPushButton>(*f, "Registra")->isEnabled());
    premi(*f, "AggiungiRiga");
    ASSERT_EQ(righe(*f)->rowCount(), 3);
    scrivi(righe(*f), 2, R_CONTO, QStringLiteral("301001"));
    // The description follows the account when the cell is left.
    EXPECT_EQ(righe(*f)->item(2, R_DESCR)->text(), QString());
    righe(*f)->setCurrentCell(2, R_DA);
    EXPECT_EQ(righe(*f)->item(2, R_DESCR)->text(), QStringLiteral("Cancelleria"));
    scrivi(righe(*f), 2, R_DA, QStringLiteral("d"));
    scrivi(righe(*f), 2, R_FORMULA, QStringLiteral("1,5"));
    // While a type is extended the lines do not follow the types grid.
    tipi(*f)->setCurrentCell(0, T_DESCR);
    // The lines are still those of t[1], although the types grid now stands on row 0. The save
    // must therefore go to the type being extended, not to the current row.
    EXPECT_EQ(righe(*f)->rowCount(), 3);
    // Ctrl+R is the keyboard equivalent of "Registra".
    QTest::keyClick(f.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(c<QPushButton>(*f, "Registra")->isEnabled());
    const std::optional<Causale> letta = leggiCausale(t[1].numcau);
    ASSERT_EQ(letta->righe.size(), 3);
    EXPECT_EQ(letta->righe[2].subconto, QStringLiteral("301001"));
    EXPECT_EQ(letta->righe[2].dareavere, QStringLiteral("D"));
    EXPECT_EQ(letta->righe[2].formula, QStringLiteral("1,5"));
    // The type that was current at the moment of the save keeps its own two lines.
    EXPECT_EQ(leggiCausale(t[0].numcau)->righe.size(), 2);
}

TEST_F(EditorCausali, SceltaDellaCausale)
{
    QList<TipoCausale> t = {tipoDa(causaliStudio()[0]), tipoDa(causaliStudio()[1]), tipoDa(causaliStudio()[2])};
    ASSERT_TRUE(ArchivioCausali().salva(t));
    // A supplier: the purchase and the payment, in description order.
    CD_CAUS d({.codclifo = 7, .natclifo = 2});
    ASSERT_TRUE(d.Init());
    d.show();
    QTableWidget *g = tipi(d);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 1)->text(), QString::fromUtf8(causaliStudio()[1].causale));
    // The text is read as a property, so the test does not depend on the label's class.
    EXPECT_EQ(c<QWidget>(d, "Ltrovate")->property("text").toString(), QStringLiteral("2"));
    RisponditoreScriptato r;
    // Without a choice "OK" only warns, and the dialog stays open.
    r.poi(QStringLiteral("S"), QStringLiteral("Non risulta scelta una causale."));
    premi(d, "OK");
    EXPECT_TRUE(d.isVisible());
    g->setCurrentCell(1, 1);
    ASSERT_EQ(righe(d)->rowCount(), 2);
    // The picker shows the account with dots, while the editor shows the same one as 201001.
    EXPECT_EQ(righe(d)->item(0, 0)->text(), QStringLiteral("2.01.001"));
    premi(d, "OK");
    EXPECT_FALSE(d.isVisible());
    // "OK" hides the dialog but the object lives on, so the chosen number and the screenshot can
    // still be taken from it.
    EXPECT_EQ(d.Unload().toInt(), t[2].numcau);
    EXPECT_TRUE(salvaSchermata(&d, schermata("cd_caus.png")));
}

TEST_F(EditorCausali, EliminaScriveLeAltreModificheInSospeso)
{
    const QList<TipoCausale> t = salvate({0, 2});
    auto f = apri();
    tipi(*f)->setCurrentCell(1, T_DESCR);
    scrivi(tipi(*f), 1, T_DESCR, QStringLiteral("Pagamento cambiato"));
    // A new type typed in beside, which moving in the types grid does not drop.
    premi(*f, "NuovaCausale");
    const int nuova = tipi(*f)->rowCount() - 1;
    EXPECT_EQ(tipi(*f)->item(nuova, T_OP)->text(), QString());
    scrivi(tipi(*f), nuova, T_DESCR, QStringLiteral("Spese varie"));
    scrivi(tipi(*f), nuova, T_OP, QStringLiteral("m"));
    // Grid2 now belongs to the new type and holds its one empty line.
    scrivi(righe(*f), 0, R_CONTO, QStringLiteral("301001"));
    scrivi(righe(*f), 0, R_DA, QStringLiteral("d"));
    scrivi(righe(*f), 0, R_FORMULA, QStringLiteral("i"));
    RisponditoreScriptato r;
    eliminaPrima(*f, r, t[0].numcau);
    // The confirmation is the only question seen: going to row 0 with changes pending on two other
    // rows raised none.
    EXPECT_EQ(r.visti().size(), 1);
    // A number that is no longer stored still reads back as a value, with numcau at zero.
    EXPECT_FALSE(leggiCausale(t[0].numcau)->testata.numcau);
    EXPECT_EQ(leggiCausale(t[1].numcau)->testata.causale, QStringLiteral("Pagamento cambiato"));
    const auto tutti = leggiTipiCausale();
    ASSERT_TRUE(tutti);
    // Two stored types, less the deleted one, plus the new one.
    ASSERT_EQ(tutti->size(), 2);
    EXPECT_EQ(tutti->at(1).causale, QStringLiteral("Spese varie"));
    EXPECT_EQ(leggiCausale(tutti->at(1).numcau)->righe.size(), 1);
    // Only a successful "Registra" gives "Nuova Causale" back.
    EXPECT_FALSE(c<QPushButton>(*f, "NuovaCausale")->isEnabled());
    tipi(*f)->setCurrentCell(0, T_DESCR);
    premi(*f, "Registra");
    EXPECT_TRUE(c<QPushButton>(*f, "NuovaCausale")->isEnabled());
}

TEST_F(EditorCausali, EliminaRifiutataNonTogliendoNulla)
{
    const QList<TipoCausale> t = salvate({0, 2});
    auto f = apri();
    tipi(*f)->setCurrentCell(1, T_DESCR);
    scrivi(tipi(*f), 1, T_OP, QStringLiteral("aa"));
    RisponditoreScriptato r;
    clicca(tipi(*f), 0, T_NUM);
    r.poi(QStringLiteral("S"), QStringLiteral("Sei sicuro di voler eliminare la causale n. %1 ?").arg(t[0].numcau));
    // Replies are queued in the order the messages appear: first the confirmation, then the
    // refusal of the change pending on the other row. That refusal stops the deletion too, so both
    // types remain.
    r.poi(QStringLiteral("S"), QStringLiteral("Codice operazione errato."));
    premi(*f, "Elimina");
    EXPECT_EQ(r.visti().size(), 2);
    EXPECT_EQ(conta("causcapo"), 2);
    // The form moves to the row that was refused, with its text kept for correction.
    EXPECT_EQ(tipi(*f)->currentRow(), 1);
    EXPECT_EQ(tipi(*f)->item(1, T_OP)->text(), QStringLiteral("AA"));
}

TEST_F(EditorCausali, RigheSegnateDaEliminareContanoComeRighe)
{
    const QList<TipoCausale> t = salvate({2});
    auto f = apri();
    tipi(*f)->setCurrentCell(0, T_DESCR);
    ASSERT_EQ(righe(*f)->rowCount(), 2);
    // Lines ticked for deletion still count when the save checks that the type has lines. They are
    // then removed, so the header is stored and causmovi ends up empty.
    for (int i = 0; i < 2; ++i)
        righe(*f)->item(i, R_ELIM)->setCheckState(Qt::Checked);
    scrivi(tipi(*f), 0, T_DESCR, QStringLiteral("Solo testata"));
    RisponditoreScriptato r;
    premi(*f, "Registra");
    EXPECT_TRUE(r.visti().isEmpty());
    EXPECT_EQ(conta("causmovi"), 0);
    EXPECT_EQ(leggiCausale(t[0].numcau)->testata.causale, QStringLiteral("Solo testata"));
    // With no line left at all the header cannot be changed.
    tipi(*f)->setCurrentCell(0, T_OP);
    // With nothing left in Grid2, the same kind of header edit that passed above is refused.
    ASSERT_EQ(righe(*f)->rowCount(), 0);
    scrivi(tipi(*f), 0, T_DESCR, QStringLiteral("Altra"));
    r.poi(QStringLiteral("S"), QStringLiteral("Conti insufficienti"));
    premi(*f, "Registra");
    EXPECT_EQ(leggiCausale(t[0].numcau)->testata.causale, QStringLiteral("Solo testata"));
}

TEST_F(EditorCausali, DescrizioneDelContoAlLasciareLaCella)
{
    const QList<TipoCausale> t = salvate({2});
    auto f = apri();
    tipi(*f)->setCurrentCell(0, T_DESCR);
    QTableWidget *g = righe(*f);
    const QString giusta = g->item(0, R_DESCR)->text();
    ASSERT_FALSE(giusta.isEmpty());
    // A stale text is planted so that the refresh can be seen.
    g->item(0, R_DESCR)->setText(QStringLiteral("vecchia"));
    // Left unchanged, the cell still refreshes its description; a blank cell says nothing.
    g->setCurrentCell(0, R_CONTO);
    g->setCurrentCell(0, R_IVA);
    EXPECT_EQ(g->item(0, R_DESCR)->text(), giusta);
    premi(*f, "AggiungiRiga");
    RisponditoreScriptato r;
    // The added line has index 2 and its account is still blank.
    g->setCurrentCell(2, R_IVA);
    EXPECT_TRUE(r.visti().isEmpty());
    // A wrong account: the routine's message, and a blank description.
    g->setCurrentCell(2, R_CONTO);
    scrivi(g, 2, R_CONTO, QStringLiteral("999999"));
    // Another planted text: without it a description that was simply never filled would pass for
    // one that was blanked.
    g->item(2, R_DESCR)->setText(QStringLiteral("x"));
    r.poi(QStringLiteral("S"), QString());
    g->setCurrentCell(2, R_DA);
    EXPECT_EQ(r.visti().size(), 1);
    EXPECT_EQ(g->item(2, R_DESCR)->text(), QString());
}

} // namespace
