// The imports only insert the rows of the entries they book: with the counter of the entries'
// numbers or of the lines' ids set behind the stored rows, the invoice import and the expense
// import fail with the engine's message about the key, write nothing, and leave the imported
// entry that holds the key exactly as it was; with the counter put back the same run books.
// On the linked demo's family archive; the booking of an imported entry on either engine.
#include "demopondra.h"
#include "frame/core/transazione.h"
#include "ledger/tests/libromotore.h"
#include "registry/core/importafatture.h"
#include "registry/core/importaspese.h"
#include "registry/core/registrazioneimport.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Every row an import writes, in the company and in the family archive.
QStringList istantanea()
{
    QStringList tutte;
    for (const char *t : {"partcapo ORDER BY numreg", "partmovi ORDER BY id_movi", "conteser ORDER BY id_rec",
                          "eserc ORDER BY id_anno", "anagcf ORDER BY anag_id", "spesepondra ORDER BY id_prestaz"})
        tutte << righeLette(*odbzelnor, QStringLiteral("SELECT * FROM czelnor.") + QString::fromLatin1(t));
    tutte << righeLette(*odbpondra, QStringLiteral("SELECT id_prestaz, tavrin FROM zelnor.prestaz ORDER BY id_prestaz"));
    return tutte;
}

int numero(const QString &sql, const QVariantList &v = {}) { return DemoPondra::leggi(odbzelnor, sql, v).toInt(); }

CriteriFatture fatture(const char *da, const char *a)
{
    CriteriFatture c;
    c.da = QString::fromLatin1(da);
    c.a = QString::fromLatin1(a);
    c.codnimp = QStringLiteral("F1");
    return c;
}

// One import that books new entries: true when it booked them all.
struct Importazione {
    const char *nome;
    std::function<bool()> esegui;
};

const Importazione IMPORTAZIONI[] = {
    {"fatture",
     [] {
         const EsitoImportFatture e = importafatture(fatture("2", "2"));
         return e.importati == 1 && e.errore == 0;
     }},
    {"spese",
     [] {
         CriteriSpese k;
         k.da = QDate(2012, 1, 1);
         k.a = QDate(2012, 12, 31);
         k.opzione = 3;
         k.soloStampa = false;
         k.codnimp = QStringLiteral("F1");
         const EsitoImportSpese e = importaspese(k);
         return e.registrate > 0 && !e.errore;
     }},
};

const char *const CONTATORI[] = {"partcapo", "partmovi"};

class ImportContatori : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.valido()) << qPrintable(ultimoErrore().messaggio);
        ASSERT_TRUE(DemoPondra::speseAnticipate());
    }

    DemoPondra demo;
};

TEST_P(ImportContatori, ConIlContatoreIndietroNonSovrascrivonoUnaPartitaENonScrivonoNulla)
{
    const Importazione &imp = IMPORTAZIONI[std::get<0>(GetParam())];
    const QString contatore = QString::fromLatin1(CONTATORI[std::get<1>(GetParam())]);
    // The entry of the first invoice, then the counter set back to its number or its first line.
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        ASSERT_EQ(importafatture(fatture("1", "1")).importati, 1);
    }
    ContatoreIndietro c;
    ASSERT_TRUE(contatoreIndietro(*odbzelnor, contatore, c));
    const QStringList vittimaPrima = righeDellaPartita(*odbzelnor, c.vittima);
    ASSERT_GT(vittimaPrima.size(), 1);
    const QStringList prima = istantanea();
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        EXPECT_FALSE(imp.esegui()) << imp.nome;
        EXPECT_TRUE(r.haVisto(QStringLiteral("Esiste già un dato con la stessa chiave"))) << imp.nome;
    }
    EXPECT_EQ(righeDellaPartita(*odbzelnor, c.vittima), vittimaPrima);
    EXPECT_EQ(istantanea(), prima);

    // With the counter where it was the same run books after the stored entries.
    ASSERT_TRUE(impostaContatore(*odbzelnor, contatore, c.successivo));
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        EXPECT_TRUE(imp.esegui()) << imp.nome;
    }
    EXPECT_EQ(righeDellaPartita(*odbzelnor, c.vittima), vittimaPrima);
    EXPECT_GT(numero(QStringLiteral("SELECT max(numreg) FROM czelnor.partcapo")), c.vittima);
}

std::string nomeCaso(const ::testing::TestParamInfo<std::tuple<int, int>> &i)
{
    return std::string(IMPORTAZIONI[std::get<0>(i.param)].nome) + "_" + CONTATORI[std::get<1>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Importazioni, ImportContatori,
                         ::testing::Combine(::testing::Range(0, int(std::size(IMPORTAZIONI))),
                                            ::testing::Range(0, int(std::size(CONTATORI)))),
                         nomeCaso);

// On either engine the booking of an imported entry, with the counter of the entries' numbers
// or of the lines' ids set to an entry's own: refused, that entry and the totals as they were.
class ImportSuMotore : public ::testing::TestWithParam<std::tuple<Motore, int>> {};

TEST_P(ImportSuMotore, ConIlContatoreIndietroLaScritturaERifiutata)
{
    LibroMotore libro;
    ASSERT_TRUE(libro.apri(std::get<0>(GetParam()), 2)) << qPrintable(libro.errore());
    const QString contatore = QString::fromLatin1(CONTATORI[std::get<1>(GetParam())]);
    const QDate data(2012, 3, 1);
    Partita stored = libro.partita(900, data, CODSPESA_MOVIMENTO);
    stored.righe << rigaImport(QStringLiteral("301001"), QStringLiteral("D"), 120.5, data)
                 << rigaImport(QStringLiteral("101001"), QStringLiteral("A"), 120.5, data);
    ASSERT_TRUE(libro.registra(stored, true));
    const int chiave = contatore == QLatin1String("partcapo") ? 900 : stored.righe.first().id_movi;
    ASSERT_TRUE(impostaContatore(libro.link(), contatore, chiave));
    const auto leggi = [&](const QString &sql) { return righeLette(libro.link(), sql); };
    const QString tutto = QStringLiteral("SELECT * FROM czelnor.partcapo ORDER BY numreg");
    const QString righeTutte = QStringLiteral("SELECT * FROM czelnor.partmovi ORDER BY id_movi");
    const QStringList testatePrima = leggi(tutto), righePrima = leggi(righeTutte);
    const auto totaliPrima = libro.totali();

    Partita importata = libro.partita(0, QDate(2012, 4, 2), CODSPESA_MOVIMENTO);
    importata.righe << rigaImport(QStringLiteral("301002"), QStringLiteral("D"), 7, importata.testata.datareg)
                    << rigaImport(QStringLiteral("101002"), QStringLiteral("A"), 7, importata.testata.datareg);
    {
        const std::optional<ContiImpostazioni> conti = contiImpostazioni();
        ASSERT_TRUE(conti);
        Transazione t(libro.link());
        ASSERT_TRUE(t.aperta());
        EXPECT_FALSE(scriviImport(t, *conti, importata));
        t.rollback();
    }
    EXPECT_EQ(leggi(tutto), testatePrima);
    EXPECT_EQ(leggi(righeTutte), righePrima);
    EXPECT_EQ(libro.totali(), totaliPrima);
}

std::string nomeMotoreContatore(const ::testing::TestParamInfo<std::tuple<Motore, int>> &i)
{
    return std::string(std::get<0>(i.param) == Motore::SQLite ? "SQLite_" : "PostgreSQL_") + CONTATORI[std::get<1>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Motori, ImportSuMotore,
                         ::testing::Combine(::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                                            ::testing::Range(0, int(std::size(CONTATORI)))),
                         nomeMotoreContatore);

} // namespace
