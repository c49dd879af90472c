// The VAT breakdown of one line and of a whole entry, per code, with non-deductible shares, in
// euro and in lire.
#include "frame/core/datigen.h"
#include "library/core/iva.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Takes row and column counted from 1, as IvaControPartita returns rows and the IVAP_ constants
// count columns, so both drop by one here. The table is shared and holds only what the latest call
// left in it.
double colonna(int riga, int c) { return arr_codiva_partita.at(riga - 1).at(c - 1).toDouble(); }

TEST(Iva, CinqueFormule)
{
    EXPECT_DOUBLE_EQ(CalcImponib(1220, 22), 1000);
    EXPECT_DOUBLE_EQ(CalcIva(1000, 22), 220);
    EXPECT_DOUBLE_EQ(CalcIvaDetr(100, 20, 50), 10);
    // A quarter of the tax: 20% of 100 is 20, and 25% of that is 5. The third argument is
    // therefore the non-deductible share. The next formula starts from the tax itself instead of
    // the base.
    EXPECT_DOUBLE_EQ(CalcIvaInDetr(100, 20, 25), 5);
    EXPECT_DOUBLE_EQ(CalcIvaInDetr2(20, 100), 20);
    // Rounding belongs to the line breakdown, not to the formulas, so 100 / 1.22 keeps its
    // decimals here.
    EXPECT_NEAR(CalcImponib(100, 22), 81.967213, 1e-6);  // not rounded
}

struct CasoRiga {
    const char *descrizione;
    int valuta;
    int settore;
    const char *conto, *lato;
    // Positive in the cases below; the sign of the result comes from side and sector together. A
    // debit counts as positive in sector 1 and a credit in sector 2, so the reversal of 100 gives
    // a base of -100 and a tax of -22.
    double importo;
    const char *codiva;
    int riga;  // expected row, 0 none
    // Expected amounts of the matching row. A cost amount already contains the non-deductible tax:
    // with code "50", 1000 is base plus 10%, so the base is 1000 / 1.1 = 909.09, the tax 181.82
    // and each half 90.91. Lire round to whole units: 909, 182, 91.
    double registrata, detraibile, imponibile, calcolata, indetraibile;
};

// Rows of the fixture's codes: 1 "22" (22%), 2 "10", 3 "50" (20%, half non-deductible),
// 4 "99" (20%, all non-deductible).
const CasoRiga CASI[] = {
    {"costo con IVA detraibile a metà", 2, 1, "301001", "D", 110, "50", 3, 0, 10, 100, 20, 10},
    {"riga IVA acquisti", 2, 1, "102003", "D", 10, "50", 3, 10, 0, 0, 0, 0},
    {"ricavo", 2, 2, "401001", "A", 1000, "22", 1, 0, 220, 1000, 220, 0},
    {"ricavo in dare (storno)", 2, 2, "401001", "D", 100, "22", 1, 0, -22, -100, -22, 0},
    {"IVA vendite", 2, 2, "201003", "A", 220, "22", 1, 220, 0, 0, 0, 0},
    {"tutta indetraibile", 2, 1, "301001", "D", 120, "99", 4, 0, 0, 100, 20, 20},
    {"nota di credito di acquisto", 2, 1, "301001", "A", 110, "50", 3, 0, -10, -100, -20, -10},
    {"euro, scorporo con resto", 2, 1, "301002", "D", 1000, "50", 3, 0, 90.91, 909.09, 181.82, 90.91},
    {"lire, scorporo con resto", 1, 1, "301002", "D", 1000, "50", 3, 0, 91, 909, 182, 91},
    {"lire, senza quota indetraibile", 1, 2, "401001", "A", 1001, "10", 2, 0, 100, 1001, 100, 0},
    {"senza codice", 2, 1, "301001", "D", 50, "", 0, 0, 0, 0, 0, 0},
    {"codice sconosciuto", 2, 1, "301001", "D", 50, "77", 0, 0, 0, 0, 0, 0},
};

TEST(Iva, ScomposizioneDiUnaRiga)
{
    LibroProva libro(2);
    ASSERT_TRUE(libro.valido());
    for (const CasoRiga &c : CASI) {
        // The currency goes into the table first and the year is selected again afterwards, so
        // that odatigen works with the currency of this case. It decides whether amounts round to
        // cents or to whole lire.
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET valutaeser = ?"), {c.valuta}));
        odatigen->puntaesercizio(2012);
        const RigaPartita r = LibroProva::riga(QString::fromLatin1(c.conto), QString::fromLatin1(c.lato), c.importo,
                                               QString::fromLatin1(c.codiva));
        const int n = IvaControPartita(r, c.settore);
        // Fatal on purpose: the loop below uses n to tell which row should hold the amounts.
        ASSERT_EQ(n, c.riga) << c.descrizione;
        // Visits the whole table, not just the matching row, so amounts left over from the case
        // before would show up. When n is 0 no row matches and everything must be zero.
        for (int riga = 1; riga <= arr_codiva_partita.size(); ++riga) {
            const bool questa = riga == n;
            EXPECT_DOUBLE_EQ(colonna(riga, IVAP_REGISTRATA), questa ? c.registrata : 0) << c.descrizione;
            EXPECT_DOUBLE_EQ(colonna(riga, IVAP_DETRAIBILE), questa ? c.detraibile : 0) << c.descrizione;
            EXPECT_DOUBLE_EQ(colonna(riga, IVAP_IMPONIBILE), questa ? c.imponibile : 0) << c.descrizione;
            EXPECT_DOUBLE_EQ(colonna(riga, IVAP_CALCOLATA), questa ? c.calcolata : 0) << c.descrizione;
            EXPECT_DOUBLE_EQ(colonna(riga, IVAP_INDETRAIBILE), questa ? c.indetraibile : 0) << c.descrizione;
        }
    }
}

TEST(Iva, NaturaESecondaChiamata)
{
    LibroProva libro(2);
    ASSERT_TRUE(libro.valido());
    // A line with a nature code keeps it; a deferred-VAT line keeps its blank one.
    EXPECT_EQ(IvaControPartita(LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 100, QStringLiteral("22"),
                                                QStringLiteral("VP1")),
                               1),
              1);
    EXPECT_EQ(arr_codiva_partita[0][IVAP_NATURA - 1].toString(), QStringLiteral("VP1"));
    // Lands in the same row as the call before, so the check on the nature also proves that VP1
    // does not survive from one line to the next.
    EXPECT_EQ(IvaControPartita(LibroProva::riga(QStringLiteral("201006"), QStringLiteral("A"), 22, QStringLiteral("22")), 2),
              1);
    EXPECT_EQ(arr_codiva_partita[0][IVAP_NATURA - 1].toString(), QString());
    EXPECT_DOUBLE_EQ(colonna(1, IVAP_REGISTRATA), 22);
    // Two calls in a row: only the second line's values remain.
    IvaControPartita(LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 100, QStringLiteral("22")), 1);
    // Code "10" fills row 2, so the 100 written in row 1 by the first call would still be there if
    // the table were not cleared on entry.
    IvaControPartita(LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 10, QStringLiteral("10")), 1);
    EXPECT_DOUBLE_EQ(colonna(1, IVAP_IMPONIBILE), 0);
    EXPECT_DOUBLE_EQ(colonna(2, IVAP_IMPONIBILE), 10);
}

// IvaPartita receives only an entry number and works on the stored entry, so each one is
// registered before it is checked. Zero means that booked and computed VAT agree code by code.
TEST(Iva, PartitaCoerenteOppureNo)
{
    LibroProva libro(2);
    ASSERT_TRUE(libro.valido());
    // Purchase invoice: cost 110 with half-deductible VAT, VAT line 10, supplier 120.
    Partita p;
    p.testata = libro.testata(1, QDate(2012, 2, 1), SETTORE_ACQUISTI, CODSPESA_FATTURA);
    // The cost of 110 splits into a base of 100 and 10 of non-deductible tax; the other 10 is
    // deductible and must equal the VAT line.
    p.righe << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 110, QStringLiteral("50"))
            << LibroProva::riga(QStringLiteral("102003"), QStringLiteral("D"), 10, QStringLiteral("50"))
            << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 120);
    ASSERT_TRUE(libro.registra(p, 1));
    EXPECT_EQ(IvaPartita(1), 0);
    EXPECT_DOUBLE_EQ(colonna(3, IVAP_REGISTRATA), 10);
    EXPECT_DOUBLE_EQ(colonna(3, IVAP_DETRAIBILE), 10);

    // The same with a VAT line one cent off.
    p.testata.numreg = 2;
    // The supplier line moves by the same cent, 110 + 10.01 = 120.01, so the entry still balances
    // and only the VAT comparison, 10.01 booked against 10 computed, can fail.
    p.righe[1].importo = 10.01;
    p.righe[2].importo = 120.01;
    ASSERT_TRUE(libro.registra(p, 10));
    EXPECT_EQ(IvaPartita(2), 2);
    // Two VAT lines of one code add up.
    Partita due;
    due.testata = libro.testata(3, QDate(2012, 2, 1), SETTORE_VENDITE, CODSPESA_FATTURA);
    // Both sides are summed before they are compared: two revenues of 100 give a base of 200 and a
    // tax of 44, matched by two VAT lines of 22.
    due.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 244)
              << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 100, QStringLiteral("22"))
              << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 100, QStringLiteral("22"))
              << LibroProva::riga(QStringLiteral("201003"), QStringLiteral("A"), 22, QStringLiteral("22"))
              << LibroProva::riga(QStringLiteral("201003"), QStringLiteral("A"), 22, QStringLiteral("22"));
    ASSERT_TRUE(libro.registra(due, 20));
    EXPECT_EQ(IvaPartita(3), 0);
    EXPECT_DOUBLE_EQ(colonna(1, IVAP_IMPONIBILE), 200);
    EXPECT_DOUBLE_EQ(colonna(1, IVAP_REGISTRATA), 44);
    // An entry without lines is consistent; nothing is booked against nothing computed.
    EXPECT_EQ(IvaPartita(999), 0);
}

} // namespace
