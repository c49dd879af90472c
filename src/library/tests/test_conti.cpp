/*
 * Checks the chart-of-accounts helpers: building and splitting six-digit codes, page labels and
 * colours, account lookups, class decoding and the accounts named in the settings. The IdConto
 * tests need no company; the others share a fixture that seeds a small chart, and they queue the
 * message a call must show before making that call. After a change to the settings row they reload
 * odatigen and call contiImpostazioni again, because the helpers work on the record passed to
 * them. The last test breaks the tables on purpose and expects every lookup in its list to refuse.
 */
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "library/core/configurati.h"
#include "library/core/conti.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;

namespace {

// Seeds a small chart for each test: the headings 100000 and 101000, two sub-accounts under
// 101000, and the revenue heading 400000. The DISAB argument is what sets 101002 apart as the
// disabled account. The ASSERT calls stop a test whose chart is incomplete, since its lookups
// would then fail for the wrong reason.
class Conti : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        ASSERT_TRUE(amb.conto(QStringLiteral("100000"), QStringLiteral("ATTIVITA"), QStringLiteral("A")));
        ASSERT_TRUE(amb.conto(QStringLiteral("101000"), QStringLiteral("Cassa e banche"), QStringLiteral("A")));
        ASSERT_TRUE(amb.conto(QStringLiteral("101001"), QStringLiteral("Cassa contanti"), QStringLiteral("A")));
        ASSERT_TRUE(amb.conto(QStringLiteral("101002"), QStringLiteral("Banca vecchia"), QStringLiteral("A"),
                              QStringLiteral("DISAB")));
        ASSERT_TRUE(amb.conto(QStringLiteral("400000"), QStringLiteral("RICAVI"), QStringLiteral("R")));
    }
    AmbienteAzienda amb{2};
    RisponditoreScriptato avvisi;
};

TEST(IdConto, CreaTraduceESpazia)
{
    // The three numbers take one, two and three digits, padded with zeros: 1, 1, 1 becomes 1 + 01
    // + 001 = 101001.
    EXPECT_EQ(CreaIDConto(1, 1, 1), QStringLiteral("101001"));
    EXPECT_EQ(CreaIDConto(0, 0, 0), QStringLiteral("000000"));
    // Starting from -1 proves that the call writes all three outputs.
    int g = -1, c = -1, s = -1;
    TraduciIDConto(QStringLiteral("101001"), g, c, s);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(SetGapsIDconto(QStringLiteral("101001")), QStringLiteral("1.01.001"));
}

TEST(IdConto, EtichetteDellePagine)
{
    caricaarrays();
    // The label and its blank are both seven characters wide, so text placed after them keeps its
    // column. Of these cases only class C with a percentage above 0 shows one.
    EXPECT_EQ(PercDedPerPiano(50, QStringLiteral("C")), QStringLiteral("( 50%) "));
    EXPECT_EQ(PercDedPerPiano(50, QStringLiteral("R")), QString(7, u' '));
    EXPECT_EQ(PercDedPerPiano(0, QStringLiteral("C")), QString(7, u' '));
    // The class label goes with the group heading: 401000 has the same class but gets an empty
    // string, without padding.
    EXPECT_EQ(DecodClasseSoloGr(QStringLiteral("R"), QStringLiteral("400000")), QStringLiteral("(Ricavi) "));
    EXPECT_EQ(DecodClasseSoloGr(QStringLiteral("R"), QStringLiteral("401000")), QString());
    EXPECT_EQ(DecodClasseConto(QStringLiteral(" ")), QString(5, u' '));
}

TEST(IdConto, ColoriDelPiano)
{
    EXPECT_EQ(GetColorePiano(QStringLiteral("100000")), (ColoreRGB{0, 128, 128}));
    EXPECT_EQ(GetColorePiano(QStringLiteral("101000")), (ColoreRGB{192, 192, 192}));
    EXPECT_EQ(GetColorePiano(QStringLiteral("101001")), (ColoreRGB{255, 255, 255}));
    struct Caso {
        const char *id;
        const char *codice;
        int qualecont;
        std::optional<ColoreRGB> colore;
    };
    // No colour is nullopt, which is distinct from the white of a plain sub-account. With 9 as
    // last argument, codes A to D colour 201001 and X colours 101001, while E on 201001 or A on
    // 301001 gives none. The same 201001 with A loses its colour when that argument is 2.
    const Caso casi[] = {
        {"201001", "A", 9, ColoreRGB{243, 78, 148}}, {"201001", "B", 9, ColoreRGB{198, 78, 82}},
        {"201001", "C", 9, ColoreRGB{243, 255, 148}}, {"201001", "D", 9, ColoreRGB{0, 255, 0}},
        {"201001", "E", 9, std::nullopt},            {"101001", "X", 9, ColoreRGB{40, 87, 150}},
        {"301001", "A", 9, std::nullopt},            {"201001", "A", 2, std::nullopt},
        {"101001", "A", 1, std::nullopt},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetColorePiano(QString::fromLatin1(c.id), QString::fromLatin1(c.codice), c.qualecont), c.colore);
    }
}

TEST_F(Conti, ControllaContoDisabilitatoParlaSempre)
{
    // The second argument silences only the missing account: the disabled one is announced even
    // with false.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Il conto: 101002, risulta disabilitato dall'utente. Indisponibile."));
    EXPECT_FALSE(ControllaConto(QStringLiteral("101002"), false));
    EXPECT_FALSE(ControllaConto(QStringLiteral("109009"), false));  // missing: silent
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Il conto: 109009, è inesistente"));
    EXPECT_FALSE(ControllaConto(QStringLiteral("109009"), true));
    EXPECT_TRUE(ControllaConto(QStringLiteral("100000"), true));  // a heading exists
    EXPECT_TRUE(ControllaConto(QStringLiteral("101001"), true));
}

TEST_F(Conti, RicercheSuRigheAbilitate)
{
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Codice sottoconto errato."));
    // The last argument picks what comes back: 1 gives the description, 2 the code. A heading such
    // as 101000 is refused with an empty result. With true as second argument the disabled
    // account's message is returned as the result, so a non-empty string does not by itself mean a
    // usable account.
    EXPECT_EQ(CntrlSottoconto(QStringLiteral("101000"), false, 1), QString());
    EXPECT_EQ(CntrlSottoconto(QStringLiteral("101001"), false, 1), QStringLiteral("Cassa contanti"));
    EXPECT_EQ(CntrlSottoconto(QStringLiteral("101001"), false, 2), QStringLiteral("101001"));
    EXPECT_EQ(CntrlSottoconto(QStringLiteral("101002"), true, 1),
              QStringLiteral("Il conto risulta disabilitato dall'utente. Indisponibile."));
    EXPECT_EQ(GetSoloDescrconto(QStringLiteral("101002")), QString());
    EXPECT_EQ(GetSoloDescrconto(QStringLiteral("101001")), QStringLiteral("Cassa contanti"));
    // The fixture has no row for 401001; its only group 4 row is the heading 400000, of class R.
    // An unknown group gives one blank, not an empty string.
    EXPECT_EQ(GetCodClasseCto(QStringLiteral("401001")), QStringLiteral("R"));
    EXPECT_EQ(GetCodClasseCto(QStringLiteral("901001")), QStringLiteral(" "));
    // "Cassa" begins two descriptions and yields nothing, while "Cassa co" begins only that of
    // 101001. A disabled account is not found by its description either.
    EXPECT_EQ(GetIdConto(QStringLiteral("Cassa")), QString());
    EXPECT_EQ(GetIdConto(QStringLiteral("Cassa co")), QStringLiteral("101001"));
    EXPECT_EQ(GetIdConto(QStringLiteral("Banca ve")), QString());
}

TEST_F(Conti, ClasseDiCompetenzaECategorieDeiCespiti)
{
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.pconti SET gestcassa = 1 WHERE id = '101001'")));
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.catbeni (codcat, acquisto) VALUES ('C1', '101001')")));
    std::optional<ContiImpostazioni> conti = contiImpostazioni();
    ASSERT_TRUE(conti);
    // The flag starts opposite to the expected value, so the call must write it. It comes back
    // false although gestcassa is 1 on this account: what turns it true further down is ritsubita
    // naming 101001.
    bool cassa = true;
    EXPECT_EQ(GetCodClasseCompe(QStringLiteral("101001"), *conti, cassa), QStringLiteral("A1"));
    EXPECT_FALSE(cassa);  // none of the six settings accounts
    EXPECT_EQ(ControllaCatbeni(QStringLiteral("C1")), 1);
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.catbeni (codcat, acquisto) VALUES ('C2', '101001')")));
    EXPECT_EQ(GetCodClasseCompe(QStringLiteral("101001")), QStringLiteral("A"));
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.datigen SET ritsubita = '101001'")));
    odatigen->caricadatigen();
    conti = contiImpostazioni();
    ASSERT_TRUE(conti);
    cassa = false;
    GetCodClasseCompe(QStringLiteral("101001"), *conti, cassa);
    EXPECT_TRUE(cassa);
    EXPECT_EQ(GetCodClasseCompe(QStringLiteral("101002"), *conti, cassa), QStringLiteral(" "));
}

TEST_F(Conti, ContiDelleImpostazioni)
{
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.datigen SET cnap = '201001', ivaven = '203001', "
                                          "ivaacq = '203002', optconto1 = '203003', ritsubita = '204001', "
                                          "riteffett = '204002', ritprevi = '204003'")));
    odatigen->caricadatigen();
    const std::optional<ContiImpostazioni> letti = contiImpostazioni();
    ASSERT_TRUE(letti);
    const ContiImpostazioni &conti = *letti;
    EXPECT_DOUBLE_EQ(VediSeCnap(conti, QStringLiteral("201001"), 12.5), 12.5);
    EXPECT_DOUBLE_EQ(VediSeCnap(conti, QStringLiteral("201002"), 12.5), 0.0);
    EXPECT_DOUBLE_EQ(VediSeSpimp(conti, QStringLiteral(""), 12.5), 0.0);  // blank setting
    // The numeric form does not count optconto1: 2, 3, 3 is 203003, which only the check by code
    // accepts as a VAT account. 203001 passes as ivaven.
    EXPECT_FALSE(ContoIva(conti, 2, 3, 3));
    EXPECT_TRUE(ContoIvaPerID(conti, QStringLiteral("203003")));
    EXPECT_TRUE(ContoIva(conti, 2, 3, 1));
    EXPECT_TRUE(ContoIrpef(conti, 2, 4, 1));
    EXPECT_TRUE(ContoIrpef(conti, 2, 4, 2));
    EXPECT_TRUE(ContoPrevi(conti, 2, 4, 3));
    EXPECT_FALSE(ContoPrevi(conti, 2, 4, 1));
}

} // namespace

namespace {

// A lookup whose query fails (a renamed column) never reads as "free" or "found": the account
// is unusable, the category count unknown, the export table not free; each failure is shown
// with the engine's message naming the table.
TEST_F(Conti, UnaRicercaFallitaNonDaViaLibera)
{
    ASSERT_TRUE(amb.esegui(QStringLiteral("ALTER TABLE czelnor.pconti RENAME COLUMN codbilcee TO rinominata")));
    ASSERT_TRUE(amb.esegui(QStringLiteral("ALTER TABLE czelnor.catbeni RENAME COLUMN codcat TO rinominata")));
    ASSERT_TRUE(amb.esegui(QStringLiteral("ALTER TABLE czelnor.contiexp RENAME COLUMN contons TO rinominata")));
    struct Caso {
        const char *nome;
        const char *tabella;
        std::function<bool()> rifiutato;
    };
    // 101001 exists and is enabled, so a refusal here can come only from the failed query.
    const Caso casi[] = {
        {"ControllaConto", "czelnor.pconti", [] { return !ControllaConto(QStringLiteral("101001"), true); }},
        {"CntrlSottoconto", "czelnor.pconti", [] { return CntrlSottoconto(QStringLiteral("101001"), true, 1).isEmpty(); }},
        {"GetSoloDescrconto", "czelnor.pconti", [] { return GetSoloDescrconto(QStringLiteral("101001")).isEmpty(); }},
        {"ControllaCatbeni", "czelnor.catbeni", [] { return !ControllaCatbeni(QStringLiteral("C1")).has_value(); }},
        {"ControllaContoExp", "czelnor.contiexp", [] { return !ControllaContoExp(QStringLiteral("101001")); }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        avvisi.poi(QStringLiteral("S"), QString::fromLatin1(c.tabella));
        EXPECT_TRUE(c.rifiutato());
        // An empty or false result alone would look like "not found"; the consumed message shows
        // that the failure was reported.
        EXPECT_EQ(avvisi.rimasti(), 0);
    }
}

} // namespace
