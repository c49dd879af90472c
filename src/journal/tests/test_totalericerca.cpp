// The totals of an invoice search and the overdue amounts of the open-items print.
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "journal/core/ricercapartite.h"
#include "journal/core/totalericerca.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Invoices of both sides with the accounts of the totals configured: fees 401001 (with
// withholding) and 401002 (other revenue), taxable expenses 103002 (also the flat-rate refund
// account), surcharge on the non-taxable advances 103001, withholding by customers 102005,
// withholding from suppliers 201007.
class TotaliRicercaTest : public ::testing::Test {
protected:
    // The steps depend on each other: the accounts are created, the settings are pointed at them
    // and reloaded, and then the five entries are registered. Numbers 1 to 3 are sales and 4 and 5
    // purchases, all in February 2012.
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        for (const auto &c : {std::pair{"401002", "R"}, {"103002", "A"}, {"102005", "A"}, {"201007", "P"}})
            ASSERT_TRUE(libro.conto(QString::fromLatin1(c.first), QStringLiteral("Conto"), QString::fromLatin1(c.second)));
        const char *const impostazioni[][2] = {{"rconrit", "401001"}, {"cessioni", "401002"}, {"spimp", "103002"},
                                               {"rimbforf", "103002"}, {"cnap", "103001"}, {"ritsubita", "102005"},
                                               {"riteffett", "201007"}};
        // A bound parameter cannot stand for a column name, so the name is put into the text with
        // arg and only the account is bound.
        for (const auto &i : impostazioni)
            ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET %1 = ?").arg(QString::fromLatin1(i[0])),
                                     {QString::fromLatin1(i[1])}));
        // The settings were changed directly in the database, so the shared object has to read
        // them again before a total is calculated.
        odatigen->caricadatigen();
        const auto R = [](const char *conto, const char *lato, double importo, const char *iva = "") {
            return LibroProva::riga(QString::fromLatin1(conto), QString::fromLatin1(lato), importo, QString::fromLatin1(iva));
        };
        int riga = 1;
        // The registration number is also the day of February. The running line number grows by
        // the lines of each entry, so that the next entry starts after them.
        const auto registra = [&](int numreg, int settore, int codspesa, double importot, double riscosso,
                                  QList<RigaPartita> righe) {
            Partita p;
            p.testata = libro.testata(numreg, QDate(2012, 2, numreg), settore, codspesa);
            p.testata.importot = importot;
            p.testata.riscosso = riscosso;
            p.righe = righe;
            ASSERT_TRUE(libro.registra(p, riga));
            riga += int(righe.size());
        };
        // The lines balance at 976: 700 + 100 + 176 of VAT against 140 + 836. The header total of
        // 1,000 is deliberately different, which shows whether a figure comes from the header or
        // from the lines.
        registra(1, SETTORE_VENDITE, CODSPESA_FATTURA, 1000, 400,
                 {R("401001", "A", 700, "22"), R("401002", "A", 100, "22"), R("201003", "A", 176, "22"),
                  R("102005", "D", 140), R("102001", "D", 836)});
        registra(2, SETTORE_VENDITE, CODSPESA_FATTURA, 500, 0,
                 {R("401001", "A", 500, "22"), R("201003", "A", 110, "22"), R("103002", "A", 50), R("103001", "A", 30),
                  R("102001", "D", 690)});
        // A credit note has the sides of an invoice reversed, with fees and VAT in debit and the
        // customer in credit, so its amounts are subtracted from the totals.
        registra(3, SETTORE_VENDITE, CODSPESA_NOTA, 200, 100,
                 {R("401001", "D", 200, "22"), R("201003", "D", 44, "22"), R("102001", "A", 244)});
        registra(4, SETTORE_ACQUISTI, CODSPESA_FATTURA, 1000, 0,
                 {R("301001", "D", 1000, "22"), R("102003", "D", 220, "22"), R("201007", "A", 200),
                  R("201001", "A", 1020)});
        registra(5, SETTORE_ACQUISTI, CODSPESA_FATTURA, 244, 0,
                 {R("301002", "D", 200, "50"), R("102003", "D", 20, "50"), R("201001", "A", 224)});
    }

    // Searches the whole of 2012 for invoices and notes and returns only the result set, moved out
    // of the search outcome. A search that gives nothing returns null, which the tests assert on
    // before using it.
    std::unique_ptr<Risultato> cerca(int tipo)
    {
        CriteriRicerca k;
        k.data_da = QDate(2012, 1, 1);
        k.data_a = QDate(2012, 12, 31);
        // Both sides get the same document type, so one set of criteria serves the issued and the
        // purchase searches alike.
        k.vendite.tipodocumento = k.acquisti.tipodocumento = TIPODOC_FATTURENOTE;
        auto e = cercapartite(tipo, k);
        return e ? std::move(e->risultato) : nullptr;
    }

    LibroProva libro;
};

TEST_F(TotaliRicercaTest, FattureEmesse)
{
    const auto r = cerca(RICERCA_EMESSE);
    ASSERT_TRUE(r);
    TotaliRicerca t;
    ASSERT_TRUE(calcolatotali(RICERCA_EMESSE, TIPODOC_FATTURENOTE, *r, t));
    // The VAT of 242 is 176 + 110 − 44. The 1,100 of fees is 700 + 100 + 500 − 200, and adding the
    // 50 of taxable expenses gives the withholding base of 1,150. Totals that do not apply are
    // expected as empty text, not as zero.
    const struct {
        int imp;
        const char *testo;
    } attesi[] = {
        {1, "1.300,00"},  // 1,000 + 500 − the credit note's 200
        {11, "1.100,00"}, // fees and revenue at 22%, less the note
        {2, "242,00"},    {3, "140,00"},
        {4, "300,00"},    // 400 collected less the note's 100
        {5, "50,00"},     // the taxable expenses, also configured as flat-rate refunds: counted once
        {6, ""},
        {7, "30,00"},     // the advances' account, also configured as the surcharge: the advances
        {8, ""},          {9, ""},
        {10, "1.100,00"}, // fees on both fee accounts
        {12, "1.150,00"}, // withholding base: fees + flat-rate refunds + taxable expenses
    };
    for (const auto &a : attesi)
        EXPECT_EQ(t.imp(a.imp), QString::fromLatin1(a.testo)) << "imp" << a.imp;
    // This total follows the customers' account 102001: two debits less the credit of the note,
    // 1,282 in all.
    EXPECT_DOUBLE_EQ(t.imp13, 836 + 690 - 244);
}

TEST_F(TotaliRicercaTest, FattureDiAcquistoDopoLeEmesseNonNeTengonoNulla)
{
    // One object is used for both calculations on purpose: the second must replace or blank
    // whatever the first one left in it.
    TotaliRicerca t;
    const auto emesse = cerca(RICERCA_EMESSE);
    ASSERT_TRUE(emesse && calcolatotali(RICERCA_EMESSE, TIPODOC_FATTURENOTE, *emesse, t));
    const auto acquisti = cerca(RICERCA_ACQUISTI);
    ASSERT_TRUE(acquisti && calcolatotali(RICERCA_ACQUISTI, TIPODOC_FATTURENOTE, *acquisti, t));
    // The header totals of the two purchases, 1,000 + 244.
    EXPECT_EQ(t.imp(1), QStringLiteral("1.244,00"));
    // 1,000 at 22% and, at code "50" (20%, half non-deductible), the 200 cost line split into
    // its taxable 181.82 and VAT 36.36; the VAT line of that code counts nothing.
    EXPECT_EQ(t.imp(11), QStringLiteral("1.181,82"));
    // 220 of VAT on the first purchase plus the 36.36 split out of the second one's cost line.
    EXPECT_EQ(t.imp(2), QStringLiteral("256,36"));
    EXPECT_EQ(t.imp(3), QStringLiteral("200,00"));
    EXPECT_EQ(t.imp(12), QStringLiteral("1.000,00"));  // the withholding at 20%
    // Nothing was paid on either purchase, yet this total is written as zero, while the ones in
    // the loop below must be blank.
    EXPECT_EQ(t.imp(4), QStringLiteral("0,00"));
    for (const int n : {5, 6, 7, 8, 9, 10})
        EXPECT_EQ(t.imp(n), QString()) << "imp" << n << " left from the issued invoices";
    // The credits on the suppliers' account 201001.
    EXPECT_DOUBLE_EQ(t.imp13, 1020 + 224);
}

TEST_F(TotaliRicercaTest, NessunTotalePerIPagamentiNeLaRicercaGenerale)
{
    const auto r = cerca(RICERCA_EMESSE);
    ASSERT_TRUE(r);
    // The totals are filled first, so that the refused calculations below can be seen to clear
    // them.
    TotaliRicerca t;
    ASSERT_TRUE(calcolatotali(RICERCA_EMESSE, TIPODOC_FATTURENOTE, *r, t));
    {
        // The responder answers the question that the payments case raises. Its scope ends before
        // the general search, which is called without a scripted answer.
        RisponditoreScriptato risponditore;
        risponditore.poi(QStringLiteral("S"), QStringLiteral("dati omogenei"));
        EXPECT_FALSE(calcolatotali(RICERCA_EMESSE, TIPODOC_PAGAMENTI, *r, t));
    }
    EXPECT_FALSE(t.calcolati);
    EXPECT_EQ(t.imp(1), QString());
    EXPECT_FALSE(calcolatotali(RICERCA_GENERALE, 0, *r, t));
    EXPECT_EQ(t.imp(1), QString());
}

TEST_F(TotaliRicercaTest, InLireSenzaDecimali)
{
    // The currency of the year is changed in the database, so the year must be selected again
    // before the search for the new format to be seen.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET valutaeser = 1 WHERE id_anno = 2012")));
    odatigen->puntaesercizio(2012);
    const auto r = cerca(RICERCA_EMESSE);
    ASSERT_TRUE(r);
    TotaliRicerca t;
    ASSERT_TRUE(calcolatotali(RICERCA_EMESSE, TIPODOC_FATTURENOTE, *r, t));
    EXPECT_EQ(t.imp(1), QStringLiteral("1.300"));
    EXPECT_EQ(t.imp(2), QStringLiteral("242"));
}

// The taxable amount and VAT of one invoice alone in its month: signs by side, the split of a
// cost line with a non-deductible share (code "50": 20%, half non-deductible) rounded to the cent.
TEST_F(TotaliRicercaTest, ImponibileEIvaDiOgniRiga)
{
    const auto R = [](const char *conto, const char *lato, double importo, const char *iva) {
        return LibroProva::riga(QString::fromLatin1(conto), QString::fromLatin1(lato), importo, QString::fromLatin1(iva));
    };
    // At code "50" a cost line holds the taxable amount plus half of its 20% VAT, so it is 110% of
    // the taxable amount: 99.99 / 1.10 = 90.90, with VAT of 18.18. In the same way 50 gives 45.45
    // and 9.09, and 110 gives 100 and 20.
    const struct Caso {
        const char *descrizione;
        int tipo;
        int codspesa;
        QList<RigaPartita> righe;
        const char *imponibile, *iva;
    } casi[] = {
        {"acquisto: costo al 50 scorporato, la sua riga IVA non conta", RICERCA_ACQUISTI, CODSPESA_FATTURA,
         {R("301002", "D", 99.99, "50"), R("102003", "D", 9.09, "50"), R("201001", "A", 109.08, "")}, "90,90", "18,18"},
        {"acquisto: costo in avere al 50, col segno", RICERCA_ACQUISTI, CODSPESA_FATTURA,
         {R("301002", "A", 50, "50"), R("201001", "D", 50, "")}, "-45,45", "-9,09"},
        {"acquisto: costo negativo al 22", RICERCA_ACQUISTI, CODSPESA_FATTURA,
         {R("301001", "D", -100, "22"), R("201001", "A", -100, "")}, "-100,00", "0,00"},
        {"emessa: compenso e IVA al 22 ai centesimi", RICERCA_EMESSE, CODSPESA_FATTURA,
         {R("401001", "A", 333.33, "22"), R("201003", "A", 73.33, "22"), R("102001", "D", 406.66, "")}, "333,33", "73,33"},
        {"emessa: ricavo al 50 scorporato", RICERCA_EMESSE, CODSPESA_FATTURA,
         {R("401002", "A", 110, "50"), R("102001", "D", 110, "")}, "100,00", "20,00"},
        {"nota di credito emessa al 22", RICERCA_EMESSE, CODSPESA_NOTA,
         {R("401001", "D", 10, "22"), R("201003", "D", 2.2, "22"), R("102001", "A", 12.2, "")}, "-10,00", "-2,20"},
        {"emessa senza codici IVA", RICERCA_EMESSE, CODSPESA_FATTURA,
         {R("401001", "A", 10, ""), R("102001", "D", 10, "")}, "0,00", "0,00"},
    };
    // The numbers start beyond those used by SetUp, and the months start in March because its
    // entries are all in February.
    int numreg = 20, riga = 100, mese = 3;
    for (const Caso &c : casi) {
        Partita p;
        p.testata = libro.testata(numreg++, QDate(2012, mese, 10), c.tipo == RICERCA_EMESSE ? SETTORE_VENDITE : SETTORE_ACQUISTI,
                                  c.codspesa);
        p.righe = c.righe;
        ASSERT_TRUE(libro.registra(p, riga)) << c.descrizione;
        riga += int(c.righe.size());
        CriteriRicerca k;
        k.data_da = QDate(2012, mese, 1);
        // Each entry is dated the 10th, so stopping at the 28th works for any month and leaves the
        // other cases out.
        k.data_a = QDate(2012, mese, 28);
        ++mese;
        k.vendite.tipodocumento = k.acquisti.tipodocumento = TIPODOC_FATTURENOTE;
        const auto e = cercapartite(c.tipo, k);
        ASSERT_TRUE(e) << c.descrizione;
        // With exactly one entry found, the two totals below can only come from the lines of this
        // case.
        ASSERT_EQ(e->rectrovati, 1) << c.descrizione;
        TotaliRicerca t;
        ASSERT_TRUE(calcolatotali(c.tipo, TIPODOC_FATTURENOTE, *e->risultato, t)) << c.descrizione;
        EXPECT_EQ(t.imp(11), QString::fromLatin1(c.imponibile)) << c.descrizione;
        EXPECT_EQ(t.imp(2), QString::fromLatin1(c.iva)) << c.descrizione;
    }
}

// The amounts are judged on 15 March 2012. The residue is the total less what was collected and
// the withholding, as in 1000 − 100 − 50 = 850. When only the first of two due dates has passed,
// the overdue part is the first instalment less the payments, 400 − 100 = 300, never below zero
// nor above the residue: 500 − 300 caps 400 at 200. A date counts only once it is past, and a
// credit note comes out negative.
TEST(ScadutoPartita, ParteScadutaDellaRata)
{
    struct Caso {
        const char *descrizione;
        int codspesa;
        double importot, riscosso, ritirpef, impscad1;
        QDate scad1, scad2;
        double atteso;
    } casi[] = {
        {"prima rata scaduta, 100 pagati: ne restano 300", 2, 1000, 100, 0, 400, {2012, 1, 31}, {2012, 4, 30}, 300},
        {"senza scadenze: tutto il residuo", 2, 1000, 100, 0, 0, {}, {}, 900},
        {"ultima scadenza passata", 2, 1000, 100, 0, 400, {2012, 1, 31}, {2012, 3, 1}, 900},
        {"una sola scadenza passata", 2, 1000, 100, 50, 0, {2012, 1, 31}, {}, 850},
        {"una sola scadenza futura", 2, 1000, 100, 0, 0, {2012, 4, 30}, {}, 0},
        {"prima rata già pagata", 2, 1000, 500, 0, 400, {2012, 1, 31}, {2012, 4, 30}, 0},
        {"mai più del residuo", 2, 500, 0, 300, 400, {2012, 1, 31}, {2012, 4, 30}, 200},
        {"nota di credito scaduta", 3, 200, 0, 0, 0, {2012, 1, 31}, {}, -200},
        {"scadenza di oggi non ancora scaduta", 2, 1000, 0, 0, 0, {2012, 3, 15}, {}, 0},
    };
    for (const Caso &c : casi) {
        TestataPartita t;
        t.codspesa = c.codspesa;
        t.importot = c.importot;
        t.riscosso = c.riscosso;
        t.ritirpef = c.ritirpef;
        t.impscad1 = c.impscad1;
        t.datascadf1 = c.scad1;
        t.datascadf2 = c.scad2;
        EXPECT_DOUBLE_EQ(scadutoPartita(t, QDate(2012, 3, 15)), c.atteso) << c.descrizione;
    }
}

} // namespace
