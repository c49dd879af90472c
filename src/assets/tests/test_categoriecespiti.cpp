// The saved asset categories as the category picker and the categories print read them.
#include "assets/core/elencocespiti.h"
#include "assets/tests/aziendacespiti.h"
#include "frame/core/risultato.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CategorieCespiti : public tavrin::test::AziendaCespiti {};

TEST_F(CategorieCespiti, OgniCategoriaConTuttiISuoiCampi)
{
    // The last category is the one with a non-deductible share (80) and an account for it; the
    // other two leave that account empty.
    ASSERT_TRUE(amb.esegui(QStringLiteral(
        "INSERT INTO czelnor.catbeni (codcat, gruppo, descr, percord, percindet, acquisto, fondo, costoded, costoinde) "
        "VALUES ('MOB', 17, 'Mobili e arredi', 12, 0, '101001', '201001', '301001', ''), "
        "('ELA', 17, 'Macchine elettroniche', 20, 0, '101002', '201002', '301002', ''), "
        "('AUT', 22, 'Autovetture', 25, 80, '101003', '201003', '301003', '301004')")));
    // The fund and deductible cost accounts are not among the expected values: for those two the
    // test checks only that the columns are there.
    struct Caso {
        const char *codice;
        int gruppo;
        const char *descr;
        double percord;
        double percindet;
        const char *acquisto;
        const char *costoinde;
    };
    const Caso casi[] = {{"MOB", 17, "Mobili e arredi", 12, 0, "101001", ""},
                         {"ELA", 17, "Macchine elettroniche", 20, 0, "101002", ""},
                         {"AUT", 22, "Autovetture", 25, 80, "101003", "301004"}};
    const auto r = categoriecespiti();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe(), 3);
    // Every field of the table, so that the picker answers the whole category.
    QStringList colonne;
    // Lowered because the case of a column name may depend on the database.
    for (int c = 0; c < r->numeroColonne(); ++c)
        colonne << r->nomeColonna(c).toLower();
    for (const char *campo : {"codcat", "gruppo", "descr", "percord", "percindet", "acquisto", "fondo", "costoded",
                              "costoinde"})
        EXPECT_TRUE(colonne.contains(QString::fromLatin1(campo))) << campo;
    for (const Caso &k : casi) {
        // The row is looked up by its code, so the test does not depend on the order of the
        // answer. -1 means not found and stops the test before it is used as an index.
        int riga = -1;
        for (int i = 0; i < r->righe(); ++i)
            if (r->valore(i, QStringLiteral("codcat")).toString().trimmed() == QLatin1String(k.codice))
                riga = i;
        ASSERT_GE(riga, 0) << k.codice;
        EXPECT_EQ(r->valore(riga, QStringLiteral("gruppo")).toInt(), k.gruppo) << k.codice;
        EXPECT_EQ(r->valore(riga, QStringLiteral("descr")).toString().trimmed(), QString::fromLatin1(k.descr)) << k.codice;
        EXPECT_DOUBLE_EQ(r->valore(riga, QStringLiteral("percord")).toDouble(), k.percord) << k.codice;
        EXPECT_DOUBLE_EQ(r->valore(riga, QStringLiteral("percindet")).toDouble(), k.percindet) << k.codice;
        EXPECT_EQ(r->valore(riga, QStringLiteral("acquisto")).toString().trimmed(), QString::fromLatin1(k.acquisto))
            << k.codice;
        EXPECT_EQ(r->valore(riga, QStringLiteral("costoinde")).toString().trimmed(), QString::fromLatin1(k.costoinde))
            << k.codice;
    }
}

// An empty table still answers a result, with no rows; null is kept for the case where nothing
// could be read, as in the next test.
TEST_F(CategorieCespiti, NessunaCategoriaNonENessunaRisposta)
{
    const auto r = categoriecespiti();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->righe(), 0);
}

TEST_F(CategorieCespiti, SenzaAziendaNessunaRisposta)
{
    // The link is a global that the fixture still uses, so it is put back before the test ends.
    // The check between is an EXPECT, which goes on after a failure and so cannot skip the
    // restoring line.
    database_link *aperto = odbzelnor;
    odbzelnor = nullptr;
    EXPECT_FALSE(categoriecespiti());
    odbzelnor = aperto;
}

} // namespace
