// The archive of the transaction types: operation codes, formula checks, saves and deletions.
#include "frame/core/sc_ids.h"
#include "journal/core/archiviocausali.h"
#include "journal/core/statopartita.h"
#include "journal/tests/causaliprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The match is on exact case: "fa" is refused here, yet a save takes "nv" and "mx", because saving
// upper-cases the code. "M" is the one single letter in the table that passes; "F" alone does not.
TEST(ArchivioCausali, CodiciOperazione)
{
    struct Caso {
        const char *codice;
        bool ammesso;
    } casi[] = {{"M", true},   {"MX", true},  {"MA", true},  {"FA", true}, {"NA", true},  {"PA", true},
                {"FV", true},  {"NV", true},  {"PV", true},  {"AV", true}, {"AA", false}, {"F", false},
                {"", false},   {"NX", false}, {"XM", false}, {"fa", false}};
    for (const Caso &c : casi)
        EXPECT_EQ(settoreAmmesso(QString::fromLatin1(c.codice)), c.ammesso) << c.codice;
}

// An empty formula is valid, letters may be lower case and the decimal sign is a comma, as in
// "1,5*I". A division is refused for a literal zero and also for a divisor that comes to zero
// whatever the values, as A-A does in "I/(A-A)".
TEST(ArchivioCausali, FormuleControllateDalParser)
{
    struct Caso {
        const char *formula;
        bool valida;
    } casi[] = {{"", true},          {"I", true},         {"20%I", true},     {"i-a", true},
                {"(I*-1)", true},    {"1,5*I", true},     {"22%(A+B)", true}, {"A+B+C-D+E+F+G+H", true},
                {"I*X", false},      {"I/0", false},      {"(I", false},      {"I/(A-A)", false},
                {"I+", false},       {"2^I", false},      {"J", false},       {"I;DELETE", false}};
    for (const Caso &c : casi)
        EXPECT_EQ(controllaFormula(QString::fromLatin1(c.formula)).valida(), c.valida) << c.formula;
}

// GoogleTest builds a new fixture for each test, so every test here works on its own LibroProva
// and the counts of causcapo and causmovi begin at zero.
class Archivio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        ASSERT_TRUE(contiStudio(libro));
    }
    // The table name is put into the text with arg() because SQL cannot bind an identifier; numcau
    // is bound. The table named must have a numcau column, as causcapo and causmovi do.
    int conta(const char *tabella, int numcau)
    {
        return libro.leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.%1 WHERE numcau = ?").arg(QLatin1String(tabella)),
                           {numcau})
            .toInt();
    }
    int contaTutte(const char *tabella)
    {
        return libro.leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.%1").arg(QLatin1String(tabella))).toInt();
    }
    LibroProva libro{2, 2012};
};

TEST_F(Archivio, TipiDelloStudioRegistratiConNumeroRiservato)
{
    QList<TipoCausale> tipi;
    for (const CausaleModello &m : causaliStudio())
        tipi << tipoDa(m);
    // Reading the counter does not advance it, so the value can be read before the save and
    // compared after it. With 5 here, the three types get 5, 6 and 7 and the counter then reads 8.
    const int prossimo = ocursorid->leggirecord(QStringLiteral("causcapo"));
    ArchivioCausali a;
    ASSERT_TRUE(a.salva(tipi)) << a.lasterror.toStdString();
    for (int i = 0; i < tipi.size(); ++i) {
        // Consecutive numbers reserved at the save; number and id equal, written to the lines.
        EXPECT_EQ(tipi[i].numcau, prossimo + i);
        EXPECT_EQ(tipi[i].id_causc, tipi[i].numcau);
        EXPECT_EQ(conta("causmovi", tipi[i].numcau), causaliStudio()[i].righe.size());
        const std::optional<Causale> c = leggiCausale(tipi[i].numcau);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->testata.settore, QString::fromLatin1(causaliStudio()[i].settore));
        EXPECT_EQ(c->testata.generica, causaliStudio()[i].generica);
        // This check is fatal because the loop below indexes the model's lines by the count read
        // back; a longer list would run past the model's end.
        ASSERT_EQ(c->righe.size(), causaliStudio()[i].righe.size());
        for (int j = 0; j < c->righe.size(); ++j) {
            EXPECT_EQ(c->righe[j].subconto, QString::fromLatin1(causaliStudio()[i].righe[j].subconto));  // line order
            EXPECT_EQ(c->righe[j].formula, QString::fromLatin1(causaliStudio()[i].righe[j].formula));
            EXPECT_FALSE(c->righe[j].descr.isEmpty());
        }
    }
    EXPECT_EQ(ocursorid->leggirecord(QStringLiteral("causcapo")), prossimo + 3);
    // Codes and formulas are stored upper-cased; an existing type is updated, not duplicated.
    tipi[2].settore = QStringLiteral("pa");
    (*tipi[2].righe)[0].formula = QStringLiteral("i-0,5");
    // The types now carry the numbers that the first save wrote into them, so this save updates:
    // causcapo stays at 3 rows instead of going to 6, and the changed type keeps 2 lines instead
    // of 4.
    ASSERT_TRUE(a.salva(tipi));
    EXPECT_EQ(contaTutte("causcapo"), 3);
    EXPECT_EQ(leggiCausale(tipi[2].numcau)->testata.settore, QStringLiteral("PA"));
    EXPECT_EQ(leggiCausale(tipi[2].numcau)->righe[0].formula, QStringLiteral("I-0,5"));
    EXPECT_EQ(conta("causmovi", tipi[2].numcau), 2);
}

TEST_F(Archivio, FormulaRifiutataNonRegistraNulla)
{
    // The sound type comes first and the faulty one second, so a save that wrote type by type
    // would leave the first behind. Positions are reported from 1: tipi[1] gives tipoerrato 2, and
    // line index 2 gives rigaerrata 3.
    QList<TipoCausale> tipi = {tipoDa(causaliStudio()[1]), tipoDa(causaliStudio()[0])};
    (*tipi[1].righe)[2].formula = QStringLiteral("22%(A+B");
    const int prossimo = ocursorid->leggirecord(QStringLiteral("causcapo"));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("riga 3"));
    ArchivioCausali a;
    EXPECT_FALSE(a.salva(tipi));
    EXPECT_EQ(a.tipoerrato, 2);
    EXPECT_EQ(a.rigaerrata, 3);
    EXPECT_TRUE(a.lasterror.contains(QStringLiteral("22%(A+B"))) << a.lasterror.toStdString();
    EXPECT_EQ(contaTutte("causcapo"), 0);
    EXPECT_EQ(contaTutte("causmovi"), 0);
    EXPECT_EQ(tipi[0].numcau, 0);  // the caller's types unchanged
    EXPECT_EQ(ocursorid->leggirecord(QStringLiteral("causcapo")), prossimo);
}

TEST_F(Archivio, OgniTestataControllata)
{
    struct Caso {
        const char *codice;
        bool registrato;
    } casi[] = {{"AA", false}, {"F", false}, {"", false}, {"nv", true}, {"mx", true}};
    for (const Caso &c : casi) {
        // The second header, without lines of its own, is checked as much as the first.
        QList<TipoCausale> tipi = {tipoDa(causaliStudio()[2]), tipoDa(causaliStudio()[2])};
        // No list at all differs from an empty one. Without a list the header can be saved alone,
        // as "nv" and "mx" show; an empty list is refused with "Conti insufficienti" in the next
        // test.
        tipi[1].righe.reset();
        tipi[1].settore = QString::fromLatin1(c.codice);
        RisponditoreScriptato r;
        if (!c.registrato)
            r.poi(QStringLiteral("S"), QStringLiteral("Codice operazione errato."));
        ArchivioCausali a;
        // Accepted cases add up in the same book, so the count is taken afresh for each: it stays
        // 0 through the three refusals, then goes to 2 with "nv" and 4 with "mx". A refusal adds
        // nothing, even though the first type is valid.
        const int prima = contaTutte("causcapo");
        EXPECT_EQ(a.salva(tipi), c.registrato) << c.codice;
        EXPECT_EQ(contaTutte("causcapo"), prima + (c.registrato ? 2 : 0)) << c.codice;
        if (!c.registrato) {
            EXPECT_EQ(a.tipoerrato, 2) << c.codice;
        }
    }
}

TEST_F(Archivio, SenzaRigheERigheSuContiErrati)
{
    TipoCausale vuoto = tipoDa(causaliStudio()[2]);
    vuoto.righe = QList<RigaTipoCausale>();
    QList<TipoCausale> tipi = {vuoto};
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Conti insufficienti"));
        EXPECT_FALSE(ArchivioCausali().salva(tipi));
    }
    // A line with a blank account is left out with its message; the header is still written.
    tipi = {tipoDa(causaliStudio()[2])};
    (*tipi[0].righe)[1].subconto.clear();
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Codice sottoconto errato."));
    ASSERT_TRUE(ArchivioCausali().salva(tipi));
    EXPECT_EQ(conta("causcapo", tipi[0].numcau), 1);
    EXPECT_EQ(conta("causmovi", tipi[0].numcau), 1);
}

TEST_F(Archivio, EliminaConTutteLeRighe)
{
    QList<TipoCausale> tipi = {tipoDa(causaliStudio()[0]), tipoDa(causaliStudio()[1])};
    ASSERT_TRUE(ArchivioCausali().salva(tipi));
    const int n = tipi[0].numcau;
    // A line whose account has left the chart is not shown, but it goes with its type.
    ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.causmovi (id_causm, numcau, subconto) VALUES (900, ?, '309999')"),
                             {n}));
    // The table holds six lines of the type at this point, but the read gives five, since 309999
    // is not in the chart. The deletion must go by numcau, not by the lines read, to reach the
    // sixth.
    EXPECT_EQ(leggiRigheCausale(n)->size(), 5);
    ASSERT_TRUE(ArchivioCausali().elimina(n));
    EXPECT_EQ(conta("causcapo", n), 0);
    EXPECT_EQ(conta("causmovi", n), 0);
    EXPECT_EQ(conta("causmovi", tipi[1].numcau), 2);  // the other type untouched
    EXPECT_FALSE(ArchivioCausali().elimina(0));
}

TEST_F(Archivio, CausaliAdatteAllaParte)
{
    struct Tipo {
        const char *descr, *settore;
        // 0 leaves the type open to any party, a positive code ties it to that party, and -1 keeps
        // it off party 7's list. For party 7, "b FA" is listed and "h FA altro", tied to 8, is
        // not.
        int codclifo;
    } archivio[] = {{"a M", "M", 0},   {"b FA", "FA", 7}, {"c NA", "NA", 0}, {"d PA", "PA", 0},
                    {"e FV", "FV", 0}, {"f PV", "PV", 7}, {"g AV", "AV", 0}, {"h FA altro", "FA", 8},
                    {"i vari", "FA", -1}, {"l NV 100%", "NV", 0}};
    QList<TipoCausale> tipi;
    for (const Tipo &t : archivio) {
        TipoCausale c = tipoDa(causaliStudio()[2]);
        c.causale = QString::fromUtf8(t.descr);
        c.settore = QString::fromLatin1(t.settore);
        c.codclifo = t.codclifo;
        tipi << c;
    }
    ASSERT_TRUE(ArchivioCausali().salva(tipi));
    auto descrizioni = [](const std::optional<QList<TipoCausale>> &l) {
        QStringList d;
        for (const TipoCausale &t : *l)
            d << t.causale;
        return d;
    };
    EXPECT_EQ(descrizioni(causaliDelSoggetto(7, 2)), QStringList({"a M", "b FA", "c NA", "d PA"}));
    EXPECT_EQ(descrizioni(causaliDelSoggetto(7, 1)), QStringList({"e FV", "f PV", "g AV", "l NV 100%"}));
    EXPECT_EQ(causaliDelSoggetto(0, 2)->size(), 10);
    // The description search, literal and in any case, whatever the party.
    EXPECT_EQ(descrizioni(cercaCausaliPerDescrizione(QStringLiteral("fa"))), QStringList({"b FA", "h FA altro"}));
    EXPECT_EQ(descrizioni(cercaCausaliPerDescrizione(QStringLiteral("0%"))), QStringList({"l NV 100%"}));
    // Read as an SQL wildcard, the underscore would match the "b" of "b FA" and the "h" of "h FA
    // altro"; taken literally, it is in no description.
    EXPECT_TRUE(cercaCausaliPerDescrizione(QStringLiteral("_ FA"))->isEmpty());
}

} // namespace
