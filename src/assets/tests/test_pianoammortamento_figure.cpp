// The depreciation figures of one year from tables of hand-worked cases: the year's rate and the
// quota as the fund takes it (the cap at the base, the undeductible share, rounding to the
// currency).
#include "assets/core/pianoammortamento.h"
#include "library/core/importi.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

TEST(FigurePiano, AliquotaDellAnno)
{
    struct Caso {
        const char *nome;
        double perceff, percprimo;
        bool primo, ridotto;
        double mesi;
        double aliquota;
    } casi[] = {
        {"primo anno intero, metà aliquota", 20, 50, true, false, 12, 10.0},
        // 20 x 50% / 12 x 7 = 5.83333..., to 4 decimals.
        {"primo anno di 7 mesi", 20, 50, true, false, 7, 5.8333},
        // The first year is computed as such even when it is the last one too.
        {"primo anno che è anche l'ultimo", 20, 50, true, true, 7, 5.8333},
        {"primo anno ad aliquota piena, 5 mesi", 12.5, 100, true, false, 5, 5.2083},
        // 20 / 12 x 7 = 11.66666..., rounded up at the fourth decimal.
        {"ultimo anno di 7 mesi", 20, 50, false, true, 7, 11.6667},
        {"ultimo anno di 12 mesi", 20, 50, false, true, 12, 20},
        {"anno intermedio", 20, 50, false, false, 7, 20},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        SchedaCespite s;
        s.perceff = c.perceff;
        s.percprimo = c.percprimo;
        EXPECT_DOUBLE_EQ(aliquotaAnno(s, c.primo, c.ridotto, c.mesi), c.aliquota);
    }
}

TEST(FigurePiano, QuotaPostataAlFondo)
{
    struct Caso {
        const char *nome;
        double quota, base, fondo, percambile;
        int valuta;
        double quotaPostata, nonded;
        bool ridotta;
    } casi[] = {
        {"entro la base", 200, 1000, 600, 0, VALUTA_EURO, 200, 0, false},
        {"esattamente alla base", 400, 1000, 600, 0, VALUTA_EURO, 400, 0, false},
        {"oltre la base", 450, 1000, 600, 0, VALUTA_EURO, 400, 0, true},
        // Past the base by less than half a cent: at the cent it does not pass.
        {"oltre di meno di mezzo centesimo", 400.004, 1000, 600, 0, VALUTA_EURO, 400.004, 0, false},
        {"fondo già alla base", 100, 1000, 1000, 0, VALUTA_EURO, 0, 0, true},
        // 20% of 333.33 is 66.666, 66.67.
        {"quota indeducibile al centesimo", 333.33, 1000, 0, 20, VALUTA_EURO, 333.33, 66.67, false},
        {"tutta indeducibile", 250, 1000, 0, 100, VALUTA_EURO, 250, 250, false},
        // The share is taken of the reduced quota: 50% of 99.90.
        {"ridotta e indeducibile", 300, 1000, 900.10, 50, VALUTA_EURO, 99.90, 49.95, true},
        // 25% of 33333 lire is 8333.25, 8333 lire.
        {"lire", 33333, 1000000, 0, 25, VALUTA_LIRA, 33333, 8333, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QuotaPostata q = postaquota(c.quota, c.base, c.fondo, c.percambile, c.valuta);
        EXPECT_NEAR(q.quota, c.quotaPostata, 1e-9);
        EXPECT_DOUBLE_EQ(q.nonded, c.nonded);
        EXPECT_EQ(q.ridotta, c.ridotta);
    }
}

} // namespace
