// The write-off proposed for a payment: the difference of due and paid and its sign, with the
// due amount of a year kept in lire converted to euro for a payment dated after 2001.
#include "frame/core/arrayfissi.h"
#include "frame/core/errori.h"
#include "journal/core/operazionipagamento.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

TEST(CalcoloAbbuono, DifferenzaESegnoNellaValutaDelPagamento)
{
    const Matrice prima = arrayvaluta;
    arrayvaluta = {{QStringLiteral("Lire"), QStringLiteral("L."), 1.0 / 1936.27, 1},
                   {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    struct Caso {
        const char *nome;
        double pagato, dovuto;
        QDate data;
        int valutaAnno;
        double abbuono;
        int segno;
    };
    const Caso casi[] = {
        {"euro, pagato meno", 1000, 1020, QDate(2012, 4, 2), 2, 20, 1},
        {"euro, pagato di più", 1030.5, 1020, QDate(2012, 4, 2), 2, 10.5, 2},
        {"euro, pari", 1020, 1020, QDate(2012, 4, 2), 2, 0, 1},
        {"lire nel 2001", 99000, 100000, QDate(2001, 12, 31), 1, 1000, 1},
        {"lire, pagamento in euro nel 2002", 50, 100000, QDate(2002, 3, 1), 1, 1.65, 1},
        {"lire, pagamento in euro pari", 51.65, 100000, QDate(2002, 3, 1), 1, 0, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const std::optional<AbbuonoCalcolato> a = calcolaabbuono(c.pagato, c.dovuto, c.data, c.valutaAnno);
        ASSERT_TRUE(a);
        EXPECT_DOUBLE_EQ(a->importo, c.abbuono);
        EXPECT_EQ(a->segno, c.segno);
    }
    // Without the lira's rate nothing is computed: the lire are never taken as euro.
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    azzeraErrore();
    EXPECT_FALSE(calcolaabbuono(50, 100000, QDate(2002, 3, 1), 1));
    EXPECT_EQ(ultimoErrore().messaggio,
              QStringLiteral("La valuta 1 non risulta nella tabella delle valute: abbuono non calcolato."));
    EXPECT_TRUE(calcolaabbuono(1000, 1020, QDate(2012, 4, 2), 2));  // same currency: no rate needed
    azzeraErrore();
    arrayvaluta = prima;
}

} // namespace
