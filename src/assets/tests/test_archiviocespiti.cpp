/*
 * Checks the saving and deleting of an asset card together with its plan rows on a real company
 * database, and the definitions of the three asset tables. The fixture fills the card cursor as a
 * user would and has the engine compute the plan into the plan cursor; the tests then save or
 * delete and compare the stored rows, the ids and the state left in the two cursors. Card and plan
 * are expected to succeed or fail as one, so the failure case looks at the buffers as well as at
 * the tables.
 */
#include "assets/core/archiviocespiti.h"
#include "assets/tests/aziendacespiti.h"
#include "frame/core/datigen.h"
#include "schema/core/schema.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::RisponditoreScriptato;

namespace {

class ArchivioCespiti : public tavrin::test::AziendaCespiti {
protected:
    // A new card typed as the form would: 3,000.00 at 20 % from 2010, computed through 2012.
    void nuovaScheda()
    {
        ASSERT_TRUE(cesp().leggirecord(0, 0));
        ASSERT_TRUE(cesp().nuovorecord());
        const QList<QPair<const char *, QVariant>> campi{
            {"b_descr", QStringLiteral("Computer")}, {"tipoamto", 1},    {"modif", 1},
            {"perceff", 20.0},                       {"percprimo", 100.0}, {"costo", 3000.0},
            {"dataacq", QDate(2010, 1, 1)},          {"mesi", 12.0},     {"contopatri", QStringLiteral("101001")},
            {"contofondo", QStringLiteral("201001")}, {"contocosto", QStringLiteral("301001")}, {"valutabene", 2}};
        for (const auto &campo : campi)
            ASSERT_TRUE(vc->imposta(QString::fromLatin1(campo.first), campo.second)) << campo.first;
        // The plan needs the cost, rates and date set above. Through 2012 it has three rows, 2010
        // to 2012, of 20 % of 3,000.00 = 600 each, which is where the fund of 1,800 checked later
        // comes from.
        ASSERT_TRUE(odatigen->pianoammto(1, cesp(), piano(), 0, false, 2012).completo);
        ASSERT_EQ(vp->righe(), 3);
    }
};

} // namespace

// Compares the field names as ordered lists, so a field that is added, removed or moved fails here
// as well as a renamed one.
TEST(TabelleCespiti, CampiComeLeSchede)
{
    registraSchema();
    struct Caso {
        const char *tabella;
        const char *chiave;
        QStringList campi;
        const char *tag;
    };
    // `tag` names a column that must have an index of its own; null means that no index is checked
    // for that table.
    const Caso casi[] = {
        {"cespiti", "bene_id",
         QStringList{"bene_id", "b_descr", "categoria", "codcateg", "gruppocat", "tipoamto", "modif", "percord", "perceff",
                     "percprimo", "nuovo", "costo", "dataacq", "datafatt", "codocum", "codforn", "percambile", "mesi",
                     "rivalutaz", "datarival", "contopatri", "contocosto", "contofondo", "contoinde", "eserfine", "datavend",
                     "impvend", "minusval", "plusval", "esercstop", "valutabene", "costorival", "cesscritta"},
         nullptr},
        {"benimov", "id_mov",
         QStringList{"id_mov", "id_bene", "eserc", "perc", "quota", "fondo", "residsi", "residno", "rivalutato", "rivaldata",
                     "costoeserc"},
         "id_bene"},
        {"catbeni", "codcat",
         QStringList{"codcat", "gruppo", "descr", "percord", "percindet", "acquisto", "fondo", "costoded", "costoinde"},
         "descr"},
    };
    for (const Caso &caso : casi) {
        const DefTabella *t = RegistroSchema::istanza().tabella(QString::fromLatin1(caso.tabella));
        ASSERT_TRUE(t) << caso.tabella;
        EXPECT_EQ(t->chiavePrimaria, QString::fromLatin1(caso.chiave));
        QStringList nomi;
        for (const DefCampo &f : t->campi)
            nomi << f.nome;
        EXPECT_EQ(nomi, caso.campi) << caso.tabella;
        if (caso.tag) {
            bool trovato = false;
            for (const DefIndice &i : t->tag)
                trovato = trovato || i.campi == QStringList{QString::fromLatin1(caso.tag)};
            EXPECT_TRUE(trovato) << caso.tabella;
        }
    }
    // The quota keeps 4 decimals, as rates do.
    const DefTabella *benimov = RegistroSchema::istanza().tabella(QStringLiteral("benimov"));
    for (const DefCampo &f : benimov->campi) {
        if (f.nome == QLatin1String("quota") || f.nome == QLatin1String("perc")) {
            EXPECT_EQ(f.decimali, 4) << qPrintable(f.nome);
        }
    }
}

TEST_F(ArchivioCespiti, SchedaNuovaEPianoInUnaVolta)
{
    RisponditoreScriptato avvisi;
    nuovaScheda();
    ASSERT_TRUE(registracespite(cesp(), piano()));
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti"), 1);
    const int bene = amb.leggi(QStringLiteral("SELECT bene_id FROM czelnor.cespiti")).toInt();
    EXPECT_GT(bene, 0);
    // The id given by the save is written back into the card's buffer, so that saving again
    // updates this card instead of adding another.
    EXPECT_EQ(vc->valore(QStringLiteral("bene_id")).toInt(), bene);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov WHERE id_bene = ? AND id_mov > 0", {bene}), 3);
    EXPECT_EQ(conta("SELECT count(DISTINCT id_mov) FROM czelnor.benimov"), 3);
    EXPECT_DOUBLE_EQ(amb.leggi(QStringLiteral("SELECT fondo FROM czelnor.benimov WHERE eserc = 2012")).toDouble(), 1800);
    // A clean plan cursor is what lets the second save below add one row and leave the three
    // stored ones alone.
    EXPECT_FALSE(vp->qualcosaCambiato());

    // Saving again a plan with one more year gives only the new row an id.
    ASSERT_TRUE(odatigen->pianoammto(2, cesp(), piano(), 0, false, 2013).completo);
    ASSERT_TRUE(registracespite(cesp(), piano()));
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 4);
    EXPECT_EQ(conta("SELECT count(DISTINCT id_mov) FROM czelnor.benimov"), 4);
}

TEST_F(ArchivioCespiti, SenzaIdNienteSalvatoEBufferComePrima)
{
    RisponditoreScriptato avvisi;
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Tabella IDS non trovata!"));
    // Without its row in `ids` the plan table can get no new ids, so the save fails on the plan
    // while the card has nothing wrong with it.
    ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.ids WHERE tabella = 'benimov'")));
    // Read before the attempt, to compare with the counter after it.
    const int prossimo = conta("SELECT nextid FROM czelnor.ids WHERE tabella = 'cespiti'");
    nuovaScheda();
    EXPECT_FALSE(registracespite(cesp(), piano()));
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 0);
    // The card's id reserved inside the failed save went back with it.
    EXPECT_EQ(conta("SELECT nextid FROM czelnor.ids WHERE tabella = 'cespiti'"), prossimo);
    EXPECT_EQ(vc->valore(QStringLiteral("bene_id")).toInt(), 0);
    // The rows are back to id 0 and still marked as new and modified, so a later save would insert
    // them again with fresh ids.
    for (int i = 0; i < vp->righe(); ++i) {
        EXPECT_EQ(vp->valore(i, QStringLiteral("id_mov")).toInt(), 0);
        EXPECT_EQ(vp->stato(i), StatoRiga::NuovaModificata);
    }
}

TEST_F(ArchivioCespiti, EliminaIlCespiteConIlSuoPiano)
{
    RisponditoreScriptato avvisi;
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.cespiti (bene_id, b_descr) VALUES (1, 'Uno'), (2, 'Due')")));
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc) VALUES "
                                          "(1, 1, 2010), (2, 1, 2011), (3, 2, 2010)")));
    // Loads only the card. The test never fills the plan cursor, yet both plan rows of asset 1
    // have to go, while asset 2 keeps its card and its row.
    ASSERT_TRUE(cesp().leggirecord(0, 1));
    ASSERT_TRUE(eliminacespite(cesp(), piano()));
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti WHERE bene_id = 1"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov WHERE id_bene = 1"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 1);
}
