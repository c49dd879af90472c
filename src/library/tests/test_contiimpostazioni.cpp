// The settings' accounts read once: trimmed, an account left blank empty, and a settings row
// that cannot be read (none, a failed read, a missing account column, no company) reported as
// such rather than as blank accounts.
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "library/core/contiimpostazioni.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Keeps the company behind a pointer so that a test can discard it and open a new one halfway
// through. SetUp checks only the first; a test that replaces it must check valido() again.
class ContiImpostazioniAzienda : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(libro->valido()); }
    std::unique_ptr<LibroProva> libro = std::make_unique<LibroProva>(2, 2012);
};

TEST_F(ContiImpostazioniAzienda, LettiDallaRigaEPuliti)
{
    // One value has a leading blank, one has trailing blanks and one is all blanks, so both ends
    // must be trimmed and a blank account must come out empty.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET ivaven = ' 20100', cnap = '4010  ', "
                                             "optconto4 = '      ', parabbven = ''")));
    // contiImpostazioni reads through odatigen, so the changed row is loaded again first.
    odatigen->caricadatigen();
    const auto conti = contiImpostazioni();
    ASSERT_TRUE(conti);
    EXPECT_EQ(conti->ivaven, QStringLiteral("20100"));
    EXPECT_EQ(conti->cnap, QStringLiteral("4010"));
    EXPECT_EQ(conti->optconto4, QString());
    EXPECT_EQ(conti->parabbven, QString());
    // The accounts the book points at, each in its own field.
    EXPECT_EQ(conti->ivaacq, QStringLiteral("102003"));
    EXPECT_EQ(conti->optconto1, QStringLiteral("201006"));
    EXPECT_EQ(conti->clisosp, QStringLiteral("102004"));
    EXPECT_EQ(conti->fornsosp, QStringLiteral("201005"));
    EXPECT_EQ(conti->antnimp, QStringLiteral("103001"));
    EXPECT_EQ(conti->contocli, QStringLiteral("102001"));
    EXPECT_EQ(conti->contoforn, QStringLiteral("201001"));
}

TEST_F(ContiImpostazioniAzienda, RigaIlleggibileRiferita)
{
    const struct Caso {
        const char *descrizione;
        const char *istruzione;
    } casi[] = {
        {"nessuna riga", "DELETE FROM czelnor.datigen"},
        {"lettura fallita", "DROP TABLE czelnor.datigen"},
    };
    for (const Caso &c : casi) {
        // The old company is destroyed before the new one is built, so the two never exist
        // together. Each case needs its own because the previous one has lost its settings row or
        // table.
        libro.reset();
        libro = std::make_unique<LibroProva>(2, 2012);
        ASSERT_TRUE(libro->valido());
        // Proves that the settings were readable before the damage, so that the later refusal is
        // due to the statement just run.
        ASSERT_TRUE(contiImpostazioni()) << c.descrizione;
        ASSERT_TRUE(libro->esegui(QString::fromLatin1(c.istruzione))) << c.descrizione;
        odatigen->caricadatigen();
        EXPECT_FALSE(contiImpostazioni()) << c.descrizione;
    }
}

TEST(ContiImpostazioni, SenzaAziendaAperta)
{
    // The global pointer is saved and put back for the tests that follow. The check in between is
    // an EXPECT, which does not leave the function, so the restore is reached.
    datigen *aperta = odatigen;
    odatigen = nullptr;
    EXPECT_FALSE(contiImpostazioni());
    odatigen = aperta;
}

TEST(ContiImpostazioni, ColonnaDiContoMancante)
{
    // Every account column but one: the record is not made of the others.
    QList<ColonnaRisultato> colonne;
    QVariantList valori;
    for (const char *c :
         {"bilapert",  "bilchius",  "profiperd", "utile",     "perdita",  "rconrit",   "rsenzarit",  "spimp",
          "antnimp",   "cnap",      "ivaven",    "ritsubita", "ritprevi", "cessioni",  "rimbforf",   "clisosp",
          "abbuoatti", "contocli",  "ivaacq",    "riteffett", "altrerit", "ivaerario", "fornsosp",   "abbuopassi",
          "contoforn", "fornvari",  "specod_a",  "sperisc_a", "specod_b", "sperisc_b", "specod_n",   "sperisc_n",
          "specod_i",  "sperisc_i", "specod_c",  "sperisc_c", "plusvale", "minusvale", "contorival", "parabbven",
          "parabbacq", "optconto1", "optconto2", "optconto3"}) {
        colonne << ColonnaRisultato{QString::fromLatin1(c), TipoColonna::Testo};
        valori << QStringLiteral(" 101001 ");
    }
    // Has 44 of the 45 account columns, with optconto4 missing. The row itself is present and
    // filled, so the refusal comes from the column alone.
    Risultato senza(QStringLiteral("impostazioni"), colonne);
    senza.impostaModificabile(true);
    ASSERT_TRUE(senza.aggiungi(valori));
    EXPECT_FALSE(leggiContiImpostazioni(senza));

    // The same lists gain the missing column, and now the record is made: " 101001 " is read as
    // 101001 and "101002  " as 101002.
    colonne << ColonnaRisultato{QStringLiteral("optconto4"), TipoColonna::Testo};
    valori << QStringLiteral("101002  ");
    Risultato intera(QStringLiteral("impostazioni"), colonne);
    intera.impostaModificabile(true);
    ASSERT_TRUE(intera.aggiungi(valori));
    const auto conti = leggiContiImpostazioni(intera);
    ASSERT_TRUE(conti);
    EXPECT_EQ(conti->bilapert, QStringLiteral("101001"));
    EXPECT_EQ(conti->optconto3, QStringLiteral("101001"));
    EXPECT_EQ(conti->optconto4, QStringLiteral("101002"));
    // With every column present but no row there is still no record, so a caller can tell this
    // from settings that are merely blank.
    EXPECT_FALSE(leggiContiImpostazioni(Risultato(QStringLiteral("vuoto"), colonne)));
}

} // namespace
