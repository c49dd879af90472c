// The budgets against the books: the comparison figures and their pro-rata, the budget control
// on the accrual results of the year (rebuilt first), the budget by customer on the parties'
// revenue of a period; on both engines.
#include "frame/core/arrayfissi.h"
#include "frame/core/risultato.h"
#include "frame/core/servizi.h"
#include "ledger/tests/libromotore.h"
#include "ledger/core/budget.h"
#include "library/core/importi.h"
#include "testsupport/core/risponditorescriptato.h"

#include <cmath>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// --- The figures of one row -----------------------------------------------------------------

struct CasoFigure {
    const char *descrizione;
    double budget, risultato;
    // Days gone by since the start of the period, counting the first day as 1, in the way
    // giorniDalInizio counts them.
    int giorni;
    double perc, delta, budaoggi, oggiperc, oggidelta;  // to the cent
};

// Gives the test framework a readable text for a failing case in place of the raw bytes of the
// struct. It is found through the namespace of its argument, so it has to stay next to CasoFigure.
void PrintTo(const CasoFigure &c, std::ostream *os) { *os << c.descrizione; }

// In the first row 2000 * 182 / 365 gives 997.26, the result of 1000 is 2.74 above it, and 2.74 is
// 0.27% of 997.26. The divisor is 365 in a leap year too, so day 366 of 3650 gives 3660, and days
// past the end keep adding. A zero or negative budget leaves just the difference, as in 100 -
// (-500) = 600. With zero or negative days the pro-rata figures are 0, but perc and delta stay.
const CasoFigure CASI_FIGURE[] = {
    {"meta anno comune", 2000, 1000, 182, 50, -1000, 997.26, 0.27, 2.74},
    {"ultimo giorno bisestile", 3650, 3650, 366, 100, 0, 3660, -0.27, -10},
    {"dopo la fine non limitato", 365, 0, 400, 0, -365, 400, -100, -400},
    {"budget zero", 0, 120, 182, 0, 120, 0, 0, 0},
    {"budget negativo", -500, 100, 182, 0, 600, 0, 0, 0},
    {"data prima dell'anno", 2000, 1000, 0, 50, -1000, 0, 0, 0},
    {"giorni negativi", 2000, 1000, -30, 50, -1000, 0, 0, 0},
};

class FigureDelBudget : public ::testing::TestWithParam<CasoFigure> {};

TEST_P(FigureDelBudget, PerCentesimi)
{
    const CasoFigure &c = GetParam();
    const FigureBudget f = figureBudget(c.budget, c.risultato, c.giorni);
    // The exact quotients have endless decimals, so both sides are rounded to whole cents before
    // they are compared: 997.2602... and 997.26 both give 99726.
    const auto cent = [](double x) { return qRound64(x * 100); };
    EXPECT_EQ(cent(f.perc), cent(c.perc));
    EXPECT_EQ(cent(f.delta), cent(c.delta));
    EXPECT_EQ(cent(f.budaoggi), cent(c.budaoggi));
    EXPECT_EQ(cent(f.oggiperc), cent(c.oggiperc));
    EXPECT_EQ(cent(f.oggidelta), cent(c.oggidelta));
    // A division by a zero budget or a zero pro-rata would give infinity or NaN, which a
    // comparison of rounded integers may not show clearly.
    for (double v : {f.perc, f.delta, f.budaoggi, f.oggiperc, f.oggidelta})
        EXPECT_TRUE(std::isfinite(v));
}

INSTANTIATE_TEST_SUITE_P(Casi, FigureDelBudget, ::testing::ValuesIn(CASI_FIGURE),
                         [](const ::testing::TestParamInfo<CasoFigure> &i) {
                             // Test names may hold just letters, digits and underscores, so "prima
                             // dell'anno" ends as "prima_dell_anno". Two descriptions that differ
                             // only in punctuation would give the same name and clash.
                             std::string n(i.param.descrizione);
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Both ends count, so the first day is 1 and 1 July 2013 is 181 + 1 = 182. A date before the start
// or an invalid one gives 0, which the figures above turn into no pro-rata.
TEST(GiorniBudget, DalPrimoGiornoDelPeriodo)
{
    EXPECT_EQ(giorniDalInizio(QDate(2013, 1, 1), QDate(2013, 1, 1)), 1);
    EXPECT_EQ(giorniDalInizio(QDate(2013, 1, 1), QDate(2013, 7, 1)), 182);
    EXPECT_EQ(giorniDalInizio(QDate(2012, 1, 1), QDate(2012, 12, 31)), 366);
    EXPECT_EQ(giorniDalInizio(QDate(2013, 1, 1), QDate(2012, 12, 31)), 0);
    EXPECT_EQ(giorniDalInizio(QDate(2013, 1, 1), QDate()), 0);
}

// --- The books ------------------------------------------------------------------------------

// A company of accrual kind 3 in 2013 with the chart of LibroMotore, a disabled cost account
// 301003, and the budgets of the year.
class BudgetLibro : public ::testing::TestWithParam<Motore> {
protected:
    // The disabled account is added with its totals row by hand, since its budget is set by an
    // UPDATE that needs a row to work on.
    void SetUp() override
    {
        ASSERT_TRUE(libro.apri(GetParam(), 3, 2013)) << qPrintable(libro.errore());
        ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr, "
                                                "codbilcee) VALUES ('301003', 'C', 3, 1, 3, 'Vecchie spese', 'DISAB')")));
        ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) "
                                                "VALUES (9001, 2013, '301003')")));
        // The sums of the upper levels are written by hand too, because these statements bypass
        // the budget entry. The 100 of the disabled 301003 is left out of the 500 of its account
        // and group, so a report that included it would stand out.
        for (const auto &b : {std::pair{"401001", 2000.0}, {"401000", 2000.0}, {"400000", 2000.0}, {"301001", 500.0},
                              {"301000", 500.0}, {"300000", 500.0}, {"301003", 100.0}})
            ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.conteser SET budganno = ? WHERE id_anno = 2013 "
                                                    "AND vocepianoc = ?"),
                                     {b.second, QString::fromLatin1(b.first)}));
    }
    // Books one amount on two accounts, debit first and credit second, so that the entry balances.
    // The lines take the date of the header, because riga does not receive one.
    void movimento(int n, const QDate &data, const char *dare, const char *avere, double importo)
    {
        Partita p = libro.partita(n, data, CODSPESA_MOVIMENTO);
        p.righe << LibroProva::riga(QString::fromLatin1(dare), QStringLiteral("D"), importo)
                << LibroProva::riga(QString::fromLatin1(avere), QStringLiteral("A"), importo);
        for (RigaPartita &r : p.righe)
            r.datareg = data;
        ASSERT_TRUE(libro.registra(p, false));
    }
    // A sales document of a party: its kind, settled at registration or a collection, markers
    // and lines (account, side, amount).
    void documento(int n, const QDate &data, int codspesa, int codcli, bool pagcontest, bool tipo,
                   const QList<RigaPartita> &righe, const QString &codpartita = QString())
    {
        // The two flags change places here: documento takes pagcontest before tipo, while
        // libro.partita wants tipo first. Both are bool, so a swap would compile without a word.
        Partita p = libro.partita(n, data, codspesa, tipo, pagcontest);
        p.testata.codcliforn = codcli;
        p.testata.codpartita = codpartita;
        p.righe = righe;
        for (RigaPartita &r : p.righe)
            r.datareg = data;
        ASSERT_TRUE(libro.registra(p, false));
    }
    static RigaPartita riga(const char *conto, const char *lato, double importo)
    {
        return LibroProva::riga(QString::fromLatin1(conto), QString::fromLatin1(lato), importo);
    }
    // Searches from the row after "dopo", so passing the last hit finds the next one. Values are
    // trimmed before the comparison because a column may pad them, and -1 means no match.
    static int trova(const Risultato &r, const char *campo, const QString &valore, int dopo = -1)
    {
        const int c = r.indiceColonna(QString::fromLatin1(campo));
        for (int i = dopo + 1; i < r.righe(); ++i)
            if (r.testo(i, c).trimmed() == valore)
                return i;
        return -1;
    }
    // Takes the -1 of trova as it comes: a missing row turns into -999999, which no expected
    // figure equals, so the check fails without a read outside the rows. Amounts are in cents to
    // compare whole numbers.
    static qint64 cent(const Risultato &r, int riga, const char *campo)
    {
        return riga < 0 ? -999999 : qRound64(r.numero(riga, r.indiceColonna(QString::fromLatin1(campo))) * 100);
    }

    LibroMotore libro;
    RisponditoreScriptato avvisi;
};

// The budget entry's save on either engine: the rows typed, stored in one transaction, groups
// and accounts summed from their sub-accounts.
class InserimentoBudgetMotori : public BudgetLibro {};

// Amounts are typed on two sub-accounts and 0 on every other row, their account and group
// included. The 150.25 read back on 301000 and 300000 is 120.25 + 30 and can therefore come only
// from the sums made by registraBudget.
TEST_P(InserimentoBudgetMotori, SommeRegistrateERilette)
{
    auto righe = righeInserimentoBudget(2013);
    ASSERT_TRUE(righe);
    const int cId = righe->indiceColonna(QStringLiteral("id"));
    const int cBudget = righe->indiceColonna(QStringLiteral("budganno"));
    ASSERT_GE(cBudget, 0);
    for (int i = 0; i < righe->righe(); ++i) {
        const QString id = righe->testo(i, cId).trimmed();
        const double importo = id == QLatin1String("301001") ? 120.25 : id == QLatin1String("301002") ? 30 : 0;
        ASSERT_TRUE(righe->sostituisci(i, cBudget, importo));
    }
    ASSERT_TRUE(registraBudget(2013, *righe, false));
    EXPECT_EQ(libro.cent(QStringLiteral("301001"), "budganno"), 12025);
    EXPECT_EQ(libro.cent(QStringLiteral("301000"), "budganno"), 15025);
    EXPECT_EQ(libro.cent(QStringLiteral("300000"), "budganno"), 15025);
    // The fixture had set 100 here, so a 0 shows that the disabled account is among the rows the
    // entry saves.
    EXPECT_EQ(libro.cent(QStringLiteral("301003"), "budganno"), 0);  // typed 0 on the disabled one
    EXPECT_EQ(libro.cent(QStringLiteral("400000"), "budganno"), 0);
    // Read back as the entry shows it.
    const auto rilette = righeInserimentoBudget(2013);
    ASSERT_TRUE(rilette);
    const int conto = trova(*rilette, "id", QStringLiteral("301000"));
    ASSERT_GE(conto, 0);
    // The stored sum has to come back through the entry's own query as well, not just through a
    // direct read of the table.
    EXPECT_EQ(cent(*rilette, conto, "budganno"), 15025);
}

// Runs the same checks on both engines, as SQL that one of them accepts may fail or round
// differently on the other.
INSTANTIATE_TEST_SUITE_P(Motori, InserimentoBudgetMotori, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         nomeMotore);

class ControlloBudget : public BudgetLibro {
protected:
    // The base set-up comes first because it opens the books that these entries go into. The
    // amounts differ from one another, so a figure on the wrong account can be recognised.
    void SetUp() override
    {
        BudgetLibro::SetUp();
        movimento(1, QDate(2013, 3, 1), "101001", "401001", 1000);  // revenue: a credit balance
        movimento(2, QDate(2013, 3, 2), "101001", "301002", 40);    // a cost account with a credit balance
        movimento(3, QDate(2013, 3, 3), "301001", "101001", 250);
        movimento(4, QDate(2013, 3, 4), "301003", "101001", 70);    // the disabled account
    }
};

TEST_P(ControlloBudget, ProRataAMetaAnno)
{
    int trovati = 0;
    const auto r = caricabudget(QDate(2013, 7, 1), false, trovati);
    ASSERT_TRUE(r);
    const QStringList campi{"id",       "descr", "classe", "codbilcee", "budganno", "totcompe",
                            "perc",     "delta", "budaoggi", "oggiperc", "oggidelta"};
    // Checks the number of columns before their names, so that the loop cannot ask for a column
    // that is not there. The order counts too, as the rows are read below by position.
    ASSERT_EQ(r->numeroColonne(), campi.size());
    for (int i = 0; i < campi.size(); ++i)
        EXPECT_EQ(r->nomeColonna(i), campi[i]);
    // The cost and revenue rows of the year but the disabled one, by class and id.
    QStringList ids;
    for (int i = 0; i < r->righe(); ++i)
        ids << r->testo(i, 0).trimmed();
    // Cash account 101001 has movements but is neither cost nor revenue, so it is absent; 301003
    // is absent although it has both a budget and a movement. Accounts with no movement at all are
    // still listed.
    EXPECT_EQ(ids, (QStringList{"300000", "301000", "301001", "301002", "301009", "400000", "401000", "401001",
                                "401002", "401009"}));
    EXPECT_EQ(trovati, 10);

    // Budget 2000 and result 1000 give 50% and a difference of -1000. At day 182 the share is
    // 997.26, so the result is 2.74 ahead, or 0.27%.
    const int ricavi = trova(*r, "id", QStringLiteral("401001"));
    EXPECT_EQ(cent(*r, ricavi, "totcompe"), 100000);
    EXPECT_EQ(cent(*r, ricavi, "delta"), -100000);
    EXPECT_EQ(cent(*r, ricavi, "perc"), 5000);
    EXPECT_EQ(cent(*r, ricavi, "budaoggi"), 99726);
    EXPECT_EQ(cent(*r, ricavi, "oggidelta"), 274);
    EXPECT_EQ(cent(*r, ricavi, "oggiperc"), 27);
    // The group carries its rolled-up totals.
    EXPECT_EQ(cent(*r, trova(*r, "id", QStringLiteral("400000")), "totcompe"), 100000);
    // A cost account with a credit balance shows it as a positive result; without a budget only
    // the difference is given.
    const int telefono = trova(*r, "id", QStringLiteral("301002"));
    EXPECT_EQ(cent(*r, telefono, "totcompe"), 4000);
    EXPECT_EQ(cent(*r, telefono, "delta"), 4000);
    for (const char *f : {"perc", "budaoggi", "oggiperc", "oggidelta"})
        EXPECT_EQ(cent(*r, telefono, f), 0) << f;
    // A debit balance of 250 also shows as a positive result: the share is 500 * 182 / 365 =
    // 249.32 and the result exceeds it by 0.68.
    const int spese = trova(*r, "id", QStringLiteral("301001"));
    EXPECT_EQ(cent(*r, spese, "budaoggi"), 24932);
    EXPECT_EQ(cent(*r, spese, "oggidelta"), 68);
    // The rebuilt totals stay stored.
    EXPECT_EQ(libro.cent(QStringLiteral("401001"), "totcompe"), -100000);
}

struct CasoData {
    const char *descrizione;
    QDate data;
    qint64 budaoggi, oggidelta;  // of 401001, in cents
};

// Each day is worth 2000 / 365 = 5.48, so day 1 leaves 994.52 of the 1000 ahead. Day 375, in
// January of the next year, gives 2054.79, more than the whole budget. The percentage on the full
// year does not depend on the date. Since the totals are rebuilt on every call over the same
// books, a steady 50% also shows that they do not pile up.
TEST_P(ControlloBudget, DateDiAdeguamento)
{
    const CasoData casi[] = {
        {"primo giorno", QDate(2013, 1, 1), 548, 99452},
        {"fine anno", QDate(2013, 12, 31), 200000, -100000},
        {"dopo la fine", QDate(2014, 1, 10), 205479, -105479},
        {"prima dell'anno", QDate(2012, 12, 31), 0, 0},
    };
    for (const CasoData &c : casi) {
        int trovati = 0;
        const auto r = caricabudget(c.data, false, trovati);
        ASSERT_TRUE(r) << c.descrizione;
        const int i = trova(*r, "id", QStringLiteral("401001"));
        EXPECT_EQ(cent(*r, i, "budaoggi"), c.budaoggi) << c.descrizione;
        EXPECT_EQ(cent(*r, i, "oggidelta"), c.oggidelta) << c.descrizione;
        EXPECT_EQ(cent(*r, i, "perc"), 5000) << c.descrizione;
    }
}

TEST_P(ControlloBudget, ConLeQuoteDeiCespiti)
{
    QList<int> chiamate;
    // The services are shared by the whole program, so the current set is copied here to be put
    // back after the call.
    const ServiziContabili prima = servizi();
    // Stands in for the asset service: it notes the arguments it gets and adds 100 to account
    // 301001, working on the rows handed to it. That lets the test tell whether the change reaches
    // the figures.
    servizi().cespitiperbilan = [&](Risultato &f, int valuta, int modo, const QDate &) {
        chiamate << valuta << modo;
        const int c = f.indiceColonna(QStringLiteral("totcompe"));
        for (int i = 0; i < f.righe(); ++i)
            if (f.testo(i, 0).trimmed() == QLatin1String("301001"))
                f.sostituisci(i, c, f.numero(i, c) + 100);
        return true;
    };
    int trovati = 0;
    const auto r = caricabudget(QDate(2013, 7, 1), true, trovati);
    // Restored before the first ASSERT, which would leave the function at once on failure. The
    // replacement refers to the local list "chiamate" and must not outlive this test.
    servizi() = prima;
    ASSERT_TRUE(r);
    // Two values mean a single call; a second one would have made the list longer.
    EXPECT_EQ(chiamate, (QList<int>{2, 3}));
    const int spese = trova(*r, "id", QStringLiteral("301001"));
    // The books give 250 and the service adds 100, so the result is 350, which is 70% of the
    // budget of 500. The percentage proves that the service runs before the figures are worked
    // out.
    EXPECT_EQ(cent(*r, spese, "totcompe"), 35000);
    EXPECT_EQ(cent(*r, spese, "perc"), 7000);
}

TEST_P(ControlloBudget, NessunContoEconomicoNellAnno)
{
    // No cost or revenue account in the chart (the rebuild gives every chart row its totals row).
    for (const char *sql : {"DELETE FROM czelnor.partmovi", "DELETE FROM czelnor.partcapo",
                            "DELETE FROM czelnor.pconti WHERE classe IN ('C', 'R')",
                            "DELETE FROM czelnor.conteser WHERE vocepianoc LIKE '3%' OR vocepianoc LIKE '4%'"})
        ASSERT_TRUE(libro.esegui(QString::fromLatin1(sql)));
    avvisi.poi(QString(), QStringLiteral("Ricerca senza esito."));
    // Starts from 5 so that the 0 expected below shows the counter was really reset, not left as
    // it was.
    int trovati = 5;
    EXPECT_FALSE(caricabudget(QDate(2013, 7, 1), false, trovati));
    EXPECT_EQ(trovati, 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, ControlloBudget, ::testing::Values(Motore::SQLite, Motore::PostgreSQL), nomeMotore);

// The parties of the registry with their categories and budgets, and their documents.
class BudgetClienti : public BudgetLibro {
protected:
    void SetUp() override
    {
        BudgetLibro::SetUp();
        // Each party stands for one case: two share category "01" to give a real total, one has a
        // negative budget, one is a supplier, and one has no revenue in 2013. The party with no
        // category and the one with a zero budget must not appear in the report.
        const struct {
            int id, natclifo, codclifo;
            const char *denom, *categoria;
            double importo;
        } parti[] = {
            {1, 1, 7, "Rossi Mario", "01", 1000},  {2, 1, 8, "Bianchi Anna", "01", 3000},
            {3, 1, 9, "Verdi Luca", "02", -500},   {4, 2, 3, "Cartoleria", "02", 200},
            {5, 1, 10, "Senza categoria", "", 100}, {6, 1, 11, "Senza budget", "03", 0},
            {7, 1, 12, "Neri Paola", "04", 365},
        };
        for (const auto &p : parti)
            ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, "
                                                    "codservice, importo) VALUES (?, ?, ?, ?, ?, ?)"),
                                     {p.id, p.natclifo, p.codclifo, QString::fromLatin1(p.denom),
                                      QString::fromLatin1(p.categoria), p.importo}));
        // For customer 7 the invoice of 1000 and the credit note of 200 leave 800 in 2013. The
        // 5000 marked "X" and the plain movement of 70 are amounts that would change that figure
        // visibly if they were counted.
        const QDate d(2013, 2, 1);
        // Customer 7: an invoice settled at registration, a credit note settled, an earlier
        // invoice of 2012, one marked "X", a plain movement naming the customer.
        documento(10, d, CODSPESA_FATTURA, 7, true, false,
                  {riga("102001", "D", 1220), riga("401001", "A", 1000), riga("201003", "A", 220)});
        // The credit note debits the revenue account, and this side is what makes its 200 count as
        // a reduction.
        documento(11, d.addDays(10), CODSPESA_NOTA, 7, true, false,
                  {riga("401001", "D", 200), riga("201003", "D", 44), riga("102001", "A", 244)});
        documento(12, QDate(2012, 6, 1), CODSPESA_FATTURA, 7, true, false,
                  {riga("102001", "D", 300), riga("401001", "A", 300)});
        documento(13, d, CODSPESA_FATTURA, 7, true, false, {riga("102001", "D", 5000), riga("401001", "A", 5000)},
                  QStringLiteral("X"));
        documento(14, d, CODSPESA_MOVIMENTO, 7, true, false, {riga("101001", "D", 70), riga("401001", "A", 70)});
        // Customer 8: an invoice neither settled nor collected, and the collection of an
        // earlier one with a revenue line of its own.
        documento(15, d, CODSPESA_FATTURA, 8, false, false, {riga("102001", "D", 500), riga("401001", "A", 500)});
        // The 610 closes the customer's account and is no revenue; the 10 on 401002 is. The
        // unsettled invoice of 500 before it must add nothing.
        documento(16, d, CODSPESA_FATTURA, 8, false, true,
                  {riga("101001", "D", 620), riga("102001", "A", 610), riga("401002", "A", 10)});
        // Supplier 3 on the sales side; a purchase of customer 7 is no revenue.
        documento(17, d, CODSPESA_FATTURA, 3, true, false, {riga("102001", "D", 50), riga("401001", "A", 50)});
        // Built by hand because documento offers no way to set the sector. It uses the same
        // revenue account and customer as the sales above, so the sector is the one thing that
        // keeps its 900 out.
        Partita acquisto = libro.partita(18, d, CODSPESA_FATTURA, false, true);
        acquisto.testata.settore = SETTORE_ACQUISTI;
        acquisto.testata.codcliforn = 7;
        acquisto.righe = {riga("401001", "A", 900), riga("201001", "D", 900)};
        for (RigaPartita &r : acquisto.righe)
            r.datareg = d;
        ASSERT_TRUE(libro.registra(acquisto, false));
    }
};

TEST_P(BudgetClienti, UnEsercizio)
{
    // Asks for the revenue of one customer on its own first, so a wrong figure here can be told
    // apart from a fault in the report built on it.
    EXPECT_EQ(clipartite(QStringLiteral("7"), QDate(2013, 1, 1), QDate(2013, 7, 1)), 800.0);
    int trovati = 0;
    const auto r = caricabudgetclienti(QDate(2013, 1, 1), QDate(2013, 7, 1), 1, trovati);
    ASSERT_TRUE(r);
    // Counts the parties listed and not the total rows: the report has 8 rows, 5 parties and 3
    // totals.
    EXPECT_EQ(trovati, 5);
    const QStringList campi{"codcateg", "denomcli", "codcli",   "budgbase", "risultato",
                            "perc",     "delta",    "budaoggi", "oggiperc", "oggidelta"};
    ASSERT_EQ(r->numeroColonne(), campi.size());
    for (int i = 0; i < campi.size(); ++i)
        EXPECT_EQ(r->nomeColonna(i), campi[i]);
    QStringList righe;
    for (int i = 0; i < r->righe(); ++i)
        righe << r->testo(i, 0) + QLatin1Char(' ') + r->testo(i, 1) + QLatin1Char(' ') + r->testo(i, 2);
    // Rows go by category and then by name, not by code, so Bianchi comes before Rossi. A total
    // row closes each category and has no customer code, which leaves the blank at the end of its
    // text.
    EXPECT_EQ(righe, (QStringList{"01 Bianchi Anna 8", "01 Rossi Mario 7", "01 TOTALE CATEGORIA ",
                                  "02 Cartoleria 3", "02 Verdi Luca 9", "02 TOTALE CATEGORIA ", "04 Neri Paola 12",
                                  "04 TOTALE CATEGORIA "}));
    // Rossi: the credit note takes its amount off the revenue.
    EXPECT_EQ(cent(*r, 1, "risultato"), 80000);
    // 800 of 1000 is 80%. The share at day 182 is 498.63, the result is 301.37 above it, and
    // 301.37 / 498.63 is 60.44%.
    EXPECT_EQ(cent(*r, 1, "perc"), 8000);
    EXPECT_EQ(cent(*r, 1, "delta"), -20000);
    EXPECT_EQ(cent(*r, 1, "budaoggi"), 49863);
    EXPECT_EQ(cent(*r, 1, "oggidelta"), 30137);
    EXPECT_EQ(cent(*r, 1, "oggiperc"), 6044);
    // Bianchi: only the revenue line of the collection.
    EXPECT_EQ(cent(*r, 0, "risultato"), 1000);
    // The category's total.
    EXPECT_EQ(cent(*r, 2, "budgbase"), 400000);
    // The total adds 10 and 800, and its share comes from the summed budget: 4000 * 182 / 365 =
    // 1994.52.
    EXPECT_EQ(cent(*r, 2, "risultato"), 81000);
    EXPECT_EQ(cent(*r, 2, "budaoggi"), 199452);
    // The supplier's sales; a negative budget gives no percentages or pro-rata.
    EXPECT_EQ(cent(*r, 3, "risultato"), 5000);
    for (const char *f : {"perc", "budaoggi", "oggiperc", "oggidelta"}) {
        EXPECT_EQ(cent(*r, 4, f), 0) << f;
        // Category "02" sums 200 and -500 to -300, so its total follows the rule for negative
        // budgets even though one of its parties has a positive one.
        EXPECT_EQ(cent(*r, 5, f), 0) << f;  // the category's total is negative too
    }
    // With no revenue the difference is 0 - (-500) = 500.
    EXPECT_EQ(cent(*r, 4, "delta"), 50000);
    // No revenue at all.
    EXPECT_EQ(cent(*r, 6, "risultato"), 0);
    // A positive budget with no revenue is still worked out in full: the share is 365 * 182 / 365
    // = 182, and the result falls short of it by 100%.
    EXPECT_EQ(cent(*r, 6, "perc"), 0);
    EXPECT_EQ(cent(*r, 6, "delta"), -36500);
    EXPECT_EQ(cent(*r, 6, "budaoggi"), 18200);
    EXPECT_EQ(cent(*r, 6, "oggiperc"), -10000);
}

TEST_P(BudgetClienti, PiuEserciziSiMoltiplicanoEIlProRataCopreIlPeriodo)
{
    int trovati = 0;
    // The 2 is the number of years, and it multiplies the budget: Rossi's 1000 becomes 2000 and
    // the category's 4000 becomes 8000.
    const auto r = caricabudgetclienti(QDate(2012, 1, 1), QDate(2013, 7, 1), 2, trovati);
    ASSERT_TRUE(r);
    EXPECT_EQ(cent(*r, 0, "budgbase"), 600000);
    EXPECT_EQ(cent(*r, 1, "budgbase"), 200000);
    EXPECT_EQ(cent(*r, 2, "budgbase"), 800000);
    // The 800 of 2013 plus the 300 of the invoice of 2012.
    EXPECT_EQ(cent(*r, 1, "risultato"), 110000);  // the invoice of 2012 is in the period
    // The yearly budget over the 548 days of the period.
    EXPECT_EQ(cent(*r, 1, "budaoggi"), 150137);
    EXPECT_EQ(cent(*r, 2, "budaoggi"), 600548);
    // A period that ends before it begins pro-rates nothing.
    const auto vuoto = caricabudgetclienti(QDate(2013, 7, 1), QDate(2013, 1, 1), 1, trovati);
    ASSERT_TRUE(vuoto);
    for (int i = 0; i < vuoto->righe(); ++i) {
        EXPECT_EQ(cent(*vuoto, i, "budaoggi"), 0);
        EXPECT_EQ(cent(*vuoto, i, "oggiperc"), 0);
    }
}

// Revenue of entries kept in lire counts in euro, as the budgets are.
TEST_P(BudgetClienti, RicaviInLireContanoInEuro)
{
    // The rates are global, so they are set just for this test. An amount is multiplied by its
    // rate: 3872540 lire at 1 / 1936.27 make 2000 euro.
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                          {QStringLiteral("Lira"), QStringLiteral("L."), 1.0 / 1936.27, 1}};
    Partita p = libro.partita(30, QDate(2001, 6, 1), CODSPESA_FATTURA, false, true);
    // Customer 12 has no other documents, so the total depends on the two entries made here.
    p.testata.codcliforn = 12;
    p.testata.valuta = VALUTA_LIRA;
    p.testata.valutaorig = VALUTA_LIRA;
    p.righe = {riga("102001", "D", 3872540), riga("401001", "A", 3872540)};
    for (RigaPartita &r : p.righe)
        r.datareg = p.testata.datareg;
    ASSERT_TRUE(libro.registra(p, false));
    documento(31, QDate(2002, 3, 1), CODSPESA_FATTURA, 12, true, false,
              {riga("102001", "D", 150), riga("401001", "A", 150)});
    const auto r = clipartite(QStringLiteral("12"), QDate(2001, 1, 1), QDate(2002, 12, 31));
    // Cleared before the first ASSERT that follows, so a failure there cannot leave the rates
    // behind for later tests.
    arrayvaluta = Matrice();
    ASSERT_TRUE(r);
    // 2000 from the entry in lire plus 150 in euro. Adding the raw amounts would give 3872690.
    EXPECT_EQ(qRound64(*r * 100), 215000);
}

TEST_P(BudgetClienti, NessunSoggettoConCategoriaEBudget)
{
    // Taking away every budget leaves the categories in place, so it is the zero budget alone that
    // empties the report.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.anagcf SET importo = 0")));
    int trovati = 3;
    EXPECT_FALSE(caricabudgetclienti(QDate(2013, 1, 1), QDate(2013, 7, 1), 1, trovati));
    // The counter came in as 3, so a 0 shows that the failed search resets it.
    EXPECT_EQ(trovati, 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, BudgetClienti, ::testing::Values(Motore::SQLite, Motore::PostgreSQL), nomeMotore);

} // namespace
