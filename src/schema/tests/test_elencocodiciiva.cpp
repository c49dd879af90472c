// The VAT codes the pickers list: the family's table or the company's, every row in stored order
// with its code, description, rate and non-deductible percentage.
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "schema/core/codificheiva.h"
#include "testsupport/azienda/ambienteazienda.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Fills two tables with different codes, the company's through the test archive and the family's
// through the global link odbpondra, then checks that the flag given to elencocodiciiva picks the
// right one. The last part clears that link to show that only the family's list depends on it.
TEST(ElencoCodiciIva, DellaFamigliaODellAzienda)
{
    test::AmbienteAzienda amb(2);
    ASSERT_TRUE(amb.valido());
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr) VALUES "
                                          "(1, '22', 'Ordinaria', 22, 0), (2, '10', 'Ridotta', 10, 40)")));
    ASSERT_TRUE(odbpondra);
    ASSERT_TRUE(odbpondra->eseguicomando(
        QStringLiteral("INSERT INTO zelnor.codiva (codice, descr, perc, indetr) VALUES ('04', 'Minima', 4, 0)")));
    struct Riga {
        const char *codice, *descr;
        double perc, indetr;
    };
    struct Caso {
        bool famiglia;
        QList<Riga> righe;
    };
    // Code 22 is expected before 10, as inserted; a list sorted by code would turn them round and
    // fail.
    const Caso casi[] = {
        {false, {{"22", "Ordinaria", 22, 0}, {"10", "Ridotta", 10, 40}}},
        {true, {{"04", "Minima", 4, 0}}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.famiglia);
        const std::unique_ptr<Risultato> r = elencocodiciiva(c.famiglia);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->numeroColonne(), 4);
        EXPECT_EQ(r->nomeColonna(0), QStringLiteral("codice"));
        EXPECT_EQ(r->nomeColonna(3), QStringLiteral("indetr"));
        // Fatal on purpose: the loop indexes c.righe with the result's row numbers, so the two
        // counts must agree first.
        ASSERT_EQ(r->righe(), c.righe.size());
        for (int i = 0; i < r->righe(); ++i) {
            // Trimmed, so that padding around the stored text does not matter.
            EXPECT_EQ(r->testo(i, 0).trimmed(), QString::fromLatin1(c.righe[i].codice));
            EXPECT_EQ(r->testo(i, 1).trimmed(), QString::fromLatin1(c.righe[i].descr));
            EXPECT_DOUBLE_EQ(r->numero(i, 2), c.righe[i].perc);
            EXPECT_DOUBLE_EQ(r->numero(i, 3), c.righe[i].indetr);
        }
    }
    // Without the family's link there is nothing to list from it.
    database_link *famiglia = odbpondra;
    // The link is a global pointer, so it is set aside here and put back at the end for whatever
    // uses it afterwards.
    odbpondra = nullptr;
    EXPECT_FALSE(elencocodiciiva(true));
    EXPECT_TRUE(elencocodiciiva(false));
    odbpondra = famiglia;
}

} // namespace
