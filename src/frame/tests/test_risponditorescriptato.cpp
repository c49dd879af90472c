/*
 * Checks a scripted responder that takes the place of message boxes in tests. Constructing one
 * makes it the global responder, and its destructor puts the previous one back and fails the test
 * if scripted answers are left over. Answers queued with poi() are used in order by FaMyAlert,
 * SeiSicuro and FaChiediCartella, while visti() keeps what was shown. Failures the responder
 * raises itself are caught with EXPECT_NONFATAL_FAILURE, so they count as the expected result.
 */
#include "frame/core/messaggi.h"
#include "frame/core/transazioniaperte.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::RisponditoreScriptato;

TEST(RisponditoreScriptato, RispondeDalloScriptERegistraIMessaggi)
{
    RisponditoreAvvisi *prima = risponditore();
    {
        RisponditoreScriptato r;
        EXPECT_EQ(risponditore(), &r);
        // The second argument need only occur within the message, as "terzo" does in "Il terzo
        // messaggio"; without it the answer fits whatever text comes.
        r.poi("N", "Sicuro").poi("A").poi("S", "terzo");
        EXPECT_EQ(r.rimasti(), 3);
        EXPECT_EQ(FaMyAlert("Sicuro?", 1, "N"), "N");
        EXPECT_FALSE(SeiSicuro("Secondo"));  // answered "A"
        EXPECT_EQ(FaMyAlert("Il terzo messaggio", 2, "S", true), "S");
        EXPECT_EQ(r.rimasti(), 0);

        // ASSERT rather than EXPECT, since the indexing below would run out of range on a shorter
        // list.
        ASSERT_EQ(r.visti().size(), 3);
        EXPECT_EQ(r.visti()[0].testo, "Sicuro?");
        EXPECT_EQ(r.visti()[0].tipo, 1);
        EXPECT_EQ(r.visti()[0].predefinito, "N");
        EXPECT_FALSE(r.visti()[0].grande);
        EXPECT_EQ(r.visti()[1].tipo, 1);
        EXPECT_EQ(r.visti()[1].predefinito, "S");
        EXPECT_EQ(r.visti()[2].tipo, 2);
        EXPECT_TRUE(r.visti()[2].grande);
    }
    EXPECT_EQ(risponditore(), prima);
}

// A company's folder is asked for through the responder as the other questions are: the script
// answers it ("" cancels); with no responder installed the question is cancelled.
TEST(RisponditoreScriptato, CartellaDalloScript)
{
    {
        RisponditoreScriptato r;
        r.poi("/archivi/studio", "Studio Rossi").poi("");
        EXPECT_EQ(FaChiediCartella("Studio Rossi"), "/archivi/studio");
        EXPECT_EQ(FaChiediCartella("Studio Rossi"), "");
        ASSERT_EQ(r.visti().size(), 2);
        EXPECT_EQ(r.visti()[0].testo, "Studio Rossi");
        EXPECT_EQ(r.visti()[0].tipo, RisponditoreScriptato::TIPO_CARTELLA);
    }
    // The scope above has closed, so this saves the responder that was in place before the script;
    // it must go back because the pointer is global.
    RisponditoreAvvisi *prima = impostaRisponditore(nullptr);
    EXPECT_EQ(FaChiediCartella("Studio Rossi"), "");
    impostaRisponditore(prima);
}

TEST(RisponditoreScriptato, TestoDiversoDaQuelloAttesoFallisce)
{
    RisponditoreScriptato r;
    r.poi("S", "archivio");
    EXPECT_NONFATAL_FAILURE(FaMyAlert("Conto errato"), "archivio");
    // A mismatch still records the message and uses up its answer, or the destructor would report
    // a leftover.
    EXPECT_EQ(r.visti().size(), 1);
}

TEST(RisponditoreScriptato, MessaggioInattesoFallisceERispondeIlPredefinito)
{
    RisponditoreScriptato r;
    QString risposta;
    EXPECT_NONFATAL_FAILURE(risposta = FaMyAlert("Nessuno lo aspetta", 1, "N"), "messaggio inatteso");
    EXPECT_EQ(risposta, "N");

    r.accettaTutto();
    EXPECT_EQ(FaMyAlert("Qualsiasi"), "S");
    EXPECT_EQ(r.visti().size(), 2);
}

TEST(RisponditoreScriptato, RisposteNonUsateFallisconoAllaFine)
{
    // The inner braces make the destructor run inside the macro, where its failure can be caught.
    EXPECT_NONFATAL_FAILURE(
        {
            RisponditoreScriptato r;
            r.poi("S");
        },
        "risposte non usate");
}

// While a write transaction is open a message that asks nothing waits for its end, and a
// question fails the test.
TEST(RisponditoreScriptato, NienteSulloSchermoConUnaTransazioneAperta)
{
    RisponditoreScriptato r;
    r.poi("N", "Riprovare?").poi("S", "primo").poi("S", "secondo");  // the question comes first
    // Only the addresses matter, as two distinct keys for open transactions.
    int primo = 0, secondo = 0;  // two links
    transazioneIniziata(&primo);
    transazioneIniziata(&secondo);
    EXPECT_EQ(FaMyAlert("Il primo"), "S");
    EXPECT_EQ(FaMyAlert("Il secondo", 3, "A"), "A");  // its default at once
    QString risposta;
    EXPECT_NONFATAL_FAILURE(risposta = FaMyAlert("Riprovare?", 1, "S"), "domanda con una transazione aperta");
    // The scripted "N" wins over the default "S", even though the question fails.
    EXPECT_EQ(risposta, "N");
    transazioneTerminata(&primo);
    EXPECT_EQ(r.visti().size(), 1);  // the question only
    // Closing the last transaction shows the two waiting messages in order, using both "S"
    // answers: 1 + 2 = 3 seen.
    transazioneTerminata(&secondo);
    EXPECT_EQ(transazioniAperte(), 0);
    ASSERT_EQ(r.visti().size(), 3);
    EXPECT_EQ(r.visti()[1].testo, "Il primo");
    EXPECT_EQ(r.visti()[2].testo, "Il secondo");
    EXPECT_EQ(r.visti()[2].tipo, 3);
}
