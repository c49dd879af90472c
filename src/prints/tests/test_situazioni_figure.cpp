// The figures of the customer and supplier statements from tables of hand-worked cases: the
// document's mark, a line on the control account and a party's close in each mode.
#include "library/core/importi.h"
#include "prints/core/situazioniclifo.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

TEST(FigureSituazioni, SiglaDelDocumento)
{
    struct Caso {
        bool pagamento;
        int codspesa;
        const char *sigla;
    } casi[] = {
        {true, 2, "Pg"}, {true, 1, "Pg"}, {false, 1, "M"}, {false, 2, "F"}, {false, 3, "N"}, {false, 0, "N"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(siglaDocumento(c.pagamento, c.codspesa), QString::fromLatin1(c.sigla))
            << c.pagamento << " " << c.codspesa;
}

TEST(FigureSituazioni, LineaSulConto)
{
    struct Caso {
        const char *nome;
        bool sulConto, dare;
        double importo;
        int valuta;
        double dareAtteso, avereAtteso, variazione, saldo;
    } casi[] = {
        {"dare", true, true, 100.10, VALUTA_EURO, 100.10, 0, 100.10, 100.10},
        {"avere", true, false, 50.05, VALUTA_EURO, 0, 50.05, -50.05, -50.05},
        // A negative credit (a reversal) moves the balance up.
        {"avere negativo", true, false, -20.00, VALUTA_EURO, 0, -20.00, 20.00, 20.00},
        // A line of the invoice on another account shows no figure of the account.
        {"altro conto", false, true, 30.00, VALUTA_EURO, 0, 0, 0, 0},
        {"lire", true, false, 1000, VALUTA_LIRA, 0, 1000, -1000, -1000},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const MovimentoConto m = movimentoConto(c.sulConto, c.dare, c.importo, c.valuta);
        EXPECT_EQ(m.sulConto, c.sulConto);
        EXPECT_DOUBLE_EQ(m.dare, c.dareAtteso);
        EXPECT_DOUBLE_EQ(m.avere, c.avereAtteso);
        EXPECT_DOUBLE_EQ(m.variazione, c.variazione);
        EXPECT_DOUBLE_EQ(m.saldo, c.saldo);
    }
}

TEST(FigureSituazioni, ChiusuraDelSoggetto)
{
    struct Caso {
        const char *nome;
        int modo;
        double apertura, periodo;
        bool nelPeriodo;
        double chiusura;
        bool stampata;
        double riporto, saldo;
    } casi[] = {
        // Open positions: a party closed at zero is left out, but its balance counts.
        {"aperte, chiusa a zero", 1, 100.10, -100.10, true, 0, false, 100.10, 0},
        {"aperte, ancora aperta", 1, 100.00, -40.55, true, 59.45, true, 100.00, 59.45},
        {"aperte, solo apertura", 1, -12.30, 0, false, -12.30, true, -12.30, -12.30},
        // The general statement shows every party, closed or not.
        {"generale, chiusa a zero", 2, 100.10, -100.10, true, 0, true, 100.10, 0},
        // Movements in the period: no opening on the total row, the period's balance.
        {"movimenti", 3, 100.00, 25.50, true, 125.50, true, 0, 25.50},
        {"movimenti, nessuna riga nel periodo", 3, 100.00, 0, false, 100.00, false, 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const ChiusuraSoggetto x = chiusuraSoggetto(c.modo, c.apertura, c.periodo, c.nelPeriodo, VALUTA_EURO);
        EXPECT_DOUBLE_EQ(x.chiusura, c.chiusura);
        EXPECT_EQ(x.stampata, c.stampata);
        EXPECT_DOUBLE_EQ(x.riporto, c.riporto);
        EXPECT_DOUBLE_EQ(x.saldo, c.saldo);
    }
}

} // namespace
