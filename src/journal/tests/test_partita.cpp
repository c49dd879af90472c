// The journal entry record: codes by position, document numbers, the tables' round trip.
#include "frame/core/database_link.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "library/core/partita.h"
#include "frame/core/sc_tabelle.h"
#include "schema/core/vistaconcursore.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The code is eight fixed positions: 1, the special pair in 2 and 3, 4, then the rest in 5 to 8. A
// setter replaces its own positions and leaves the others where they are.
TEST(CodicePartita, PosizioniLetteEScritteUnaAllaVolta)
{
    CodicePartita c;
    c.impostaSpeciale(QStringLiteral("FC"));
    c.impostaPosizione4(QStringLiteral("R"));
    // testo() keeps the full width of eight, while memorizzato() drops the trailing blanks only.
    // The leading blank has to stay, or FC would move into positions 1 and 2 and be read as
    // something else.
    EXPECT_EQ(c.testo(), QStringLiteral(" FCR    "));
    EXPECT_EQ(c.memorizzato(), QStringLiteral(" FCR"));
    EXPECT_TRUE(c.fc());
    EXPECT_TRUE(c.riba());
    c.impostaPosizione1(QStringLiteral("9"));
    EXPECT_TRUE(c.pagamentiBloccati());
    // A null string blanks position 4 instead of removing it; being last, the blank is then
    // trimmed from the stored form.
    c.impostaPosizione4(QString());
    EXPECT_EQ(c.memorizzato(), QStringLiteral("9FC"));

    CodicePartita resto(QStringLiteral("   R1234"));
    resto.impostaSpeciale(QStringLiteral("BFX"));  // cut to its two positions
    EXPECT_EQ(resto.testo(), QStringLiteral(" BFR1234"));
    EXPECT_EQ(resto.resto(), QStringLiteral("1234"));
}

TEST(CodicePartita, MarcheDiFineAnno)
{
    // Year-end markers occupy the same eight positions as ordinary codes, so each row also checks
    // that the other three markers stay false. " FC" is an ordinary code and must match none of
    // them.
    struct Caso {
        const char *codice;
        bool apreCom, apreCas, chiuCom, chiuCas, fineAnno;
    } casi[] = {
        {"APRECOM", true, false, false, false, true}, {"APRECAS", false, true, false, false, true},
        {"CHIUCOM3", false, false, true, false, true}, {"CHIUCAS4", false, false, false, true, true},
        {" FC", false, false, false, false, false},
    };
    for (const Caso &c : casi) {
        const CodicePartita k(QString::fromLatin1(c.codice));
        EXPECT_EQ(k.aperturaCompetenza(), c.apreCom) << c.codice;
        EXPECT_EQ(k.aperturaCassa(), c.apreCas) << c.codice;
        EXPECT_EQ(k.chiusuraCompetenza(), c.chiuCom) << c.codice;
        EXPECT_EQ(k.chiusuraCassa(), c.chiuCas) << c.codice;
        EXPECT_EQ(k.fineAnno(), c.fineAnno) << c.codice;
    }
    // The first argument chooses CAS (true) or COM (false), and the second becomes the final
    // digit.
    EXPECT_EQ(marcaChiusura(false, 3), QStringLiteral("CHIUCOM3"));
    EXPECT_EQ(marcaChiusura(true, 1), QStringLiteral("CHIUCAS1"));
    // A marker survives a change of a position that it does not use... and is written back whole.
    CodicePartita chiusura(QStringLiteral("CHIUCOM3"));
    EXPECT_EQ(CodicePartita(chiusura.memorizzato()).memorizzato(), QStringLiteral("CHIUCOM3"));
}

TEST(NumeroDocumento, DivisoSoloDopoLaLinea)
{
    // The split happens only when something follows the underscore, which is then dropped: "125_B"
    // gives "125" and "B". With nothing after it, as in "12_", the text stays whole, underscore
    // included, and the second part is empty.
    struct Caso {
        const char *testo, *codocum, *num2;
    } casi[] = {{"125_B", "125", "B"}, {"125B", "125B", ""}, {"_", "_", ""}, {"", "", ""}, {"12_", "12_", ""}};
    for (const Caso &c : casi) {
        QString codocum, num2;
        dividiNumeroDocumento(QString::fromLatin1(c.testo), codocum, num2);
        EXPECT_EQ(codocum, QString::fromLatin1(c.codocum)) << c.testo;
        EXPECT_EQ(num2, QString::fromLatin1(c.num2)) << c.testo;
    }
    EXPECT_EQ(numeroDocumento(QStringLiteral("125B")), 125);
    // The number is read from the leading digits: blanks before them are skipped, zeros carry no
    // weight and reading stops at the first other character. Text without digits, here a null
    // string, gives 0.
    EXPECT_EQ(numeroDocumento(QStringLiteral(" 0042/x")), 42);
    EXPECT_EQ(numeroDocumento(QString()), 0);
}

TEST(TestataPartita, TipoDocumentoEResiduo)
{
    // The tipo flag changes the result only for codspesa 2, where FA becomes PA and FV becomes PV.
    // A settore of 0 gives the same codes as settore 2.
    struct Caso {
        int settore, codspesa;
        bool tipo;
        const char *codice;
    } casi[] = {{1, 1, false, "M"},  {2, 1, true, "M"},   {1, 2, false, "FA"}, {1, 2, true, "PA"},
                {2, 2, false, "FV"}, {2, 2, true, "PV"},  {1, 3, false, "NA"}, {1, 3, true, "NA"},
                {2, 3, false, "NV"}, {0, 3, true, "NV"}, {0, 2, false, "FV"}};
    for (const Caso &c : casi)
        EXPECT_EQ(FaiCodTipoDoc(c.settore, c.codspesa, c.tipo), QString::fromLatin1(c.codice))
            << c.settore << " " << c.codspesa << " " << c.tipo;

    // An invoice of 1,220.00 with withholding 200.00 settled at registration owes nothing.
    TestataPartita t;
    t.importot = 1220;
    t.ritirpef = 200;
    t.riscosso = t.importot - t.ritirpef - t.ritprevi;
    EXPECT_DOUBLE_EQ(t.riscosso, 1020);
    // The residue has to take off the withholding as well as the amount collected: 1220 - 200 -
    // 1020 = 0. Counting the collected amount alone would leave 200 open.
    EXPECT_DOUBLE_EQ(t.residuo(), 0);
}

TEST(ArchivioPartite, TestataERigheTornanoComeScritte)
{
    LibroProva libro;
    ASSERT_TRUE(libro.valido());
    Partita p;
    p.testata = libro.testata(7, QDate(2012, 3, 5), SETTORE_VENDITE, CODSPESA_FATTURA);
    p.testata.codocum = QStringLiteral("125");
    p.testata.num2 = QStringLiteral("B");
    p.testata.codpartita = QStringLiteral("CHIUCOM3");
    p.testata.importot = 1220.004;  // stored at the cent
    p.testata.causale = QString(80, QLatin1Char('x'));  // cut to 70
    // The lines balance, 1220 in debit against 1000 + 220 in credit. They are built without entry
    // number or date, which the checks below expect to find filled in from the header.
    p.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 1220)
            << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000, QStringLiteral("22"))
            << LibroProva::riga(QStringLiteral("201003"), QStringLiteral("A"), 220, QStringLiteral("22"));
    // 30 is the id of the first line and the following lines count up from it.
    ASSERT_TRUE(libro.registra(p, 30));

    const auto letta = leggiPartita(*odbzelnor, 7);
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->testata.numreg, 7);
    EXPECT_EQ(letta->testata.datareg, QDate(2012, 3, 5));
    EXPECT_EQ(letta->testata.codpartita, QStringLiteral("CHIUCOM3"));
    EXPECT_EQ(letta->testata.num2, QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(letta->testata.importot, 1220.0);
    EXPECT_EQ(letta->testata.causale.size(), 70);
    EXPECT_EQ(letta->testata.tipoDocumento(), QStringLiteral("FV"));
    // A fatal check, because the lines are indexed right after it.
    ASSERT_EQ(letta->righe.size(), 3);
    EXPECT_EQ(letta->righe[0].id_movi, 30);
    EXPECT_EQ(letta->righe[1].contoalfa, QStringLiteral("401001"));
    EXPECT_EQ(letta->righe[2].numreg_id, 7);
    EXPECT_EQ(letta->righe[2].datareg, QDate(2012, 3, 5));
    // Debit lines count as positive and credit lines as negative, so a balanced entry sums to
    // zero.
    EXPECT_DOUBLE_EQ(letta->righe[0].importoConSegno(), 1220);
    EXPECT_DOUBLE_EQ(letta->righe[1].importoConSegno(), -1000);

    // A second save replaces the lines: one removed, one changed.
    Partita modificata = *letta;
    modificata.righe.removeLast();
    // Raising the remaining credit to 1220 makes up for the removed 220 line, so the entry still
    // balances.
    modificata.righe[1].importo = 1220;
    // Only the header's date changes; the lines in memory still carry 5 March. Reading 6 March
    // from a line afterwards shows that the save copies the header's date onto them.
    modificata.testata.datareg = QDate(2012, 3, 6);
    {
        Transazione t(*odbzelnor);
        ASSERT_TRUE(scriviTestataERighe(t, modificata));
        ASSERT_TRUE(t.commit());
    }
    const auto riletta = leggiPartita(*odbzelnor, 7);
    ASSERT_TRUE(riletta);
    ASSERT_EQ(riletta->righe.size(), 2);
    EXPECT_DOUBLE_EQ(riletta->righe[1].importo, 1220);
    EXPECT_EQ(riletta->righe[0].datareg, QDate(2012, 3, 6));

    // An unknown number reads as an entry without header; a number 0 is never written.
    const auto nessuna = leggiPartita(*odbzelnor, 999);
    // The result tests true even though no such entry exists, so a caller must look at numreg, 0
    // here, to tell a missing entry from a found one.
    ASSERT_TRUE(nessuna);
    EXPECT_EQ(nessuna->testata.numreg, 0);
    Partita senzaNumero;
    Transazione t(*odbzelnor);
    EXPECT_FALSE(scriviTestataERighe(t, senzaNumero));
}

TEST(ArchivioPartite, EliminazioneInUnaTransazioneAnnullata)
{
    LibroProva libro;
    ASSERT_TRUE(libro.valido());
    Partita p;
    p.testata = libro.testata(3, QDate(2012, 1, 10));
    p.righe << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 10)
            << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("A"), 10);
    ASSERT_TRUE(libro.registra(p, 1));
    {
        Transazione t(*odbzelnor);
        ASSERT_TRUE(eliminaPartita(t, 3));
    }  // rolled back
    // Both lines are still there because the transaction went out of scope without a commit. The
    // same deletion is then repeated with one.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE numreg_id = 3")).toInt(), 2);
    {
        Transazione t(*odbzelnor);
        ASSERT_TRUE(eliminaPartita(t, 3));
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(), 0);
}

} // namespace

namespace {

TEST(ArchivioPartite, RecordNelleVisteDeiCursori)
{
    LibroProva libro;
    ASSERT_TRUE(libro.valido());
    Partita p;
    p.testata = libro.testata(4, QDate(2012, 2, 2), SETTORE_ACQUISTI, CODSPESA_FATTURA);
    p.testata.codpartita = QStringLiteral("9FC");
    p.testata.protocollo = 3;
    p.righe << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 5)
            << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 5);
    ASSERT_TRUE(libro.registra(p, 40));

    VistaConCursore testa(QStringLiteral("W_PCAPO"), QStringLiteral("sc_partcapo"));
    VistaConCursore righe(QStringLiteral("W_PMOVI"), QStringLiteral("sc_partmovi"));
    ASSERT_TRUE(testa.valido() && righe.valido());
    // Both cursors are loaded with the rows of entry 4, the header in one and its two lines in the
    // other.
    ASSERT_TRUE(testa.come<sc_partcapo>()->leggirecord(0, 4));
    ASSERT_TRUE(righe.come<sc_partmovi>()->leggirecord(0, 4));
    TestataPartita t = testataDaRiga(*testa.cursore(), 0);
    EXPECT_EQ(t.protocollo, 3);
    EXPECT_TRUE(t.codice().pagamentiBloccati());
    ASSERT_EQ(righe.cursore()->righe(), 2);
    // Rows count from 0, so row 1 is the second line, with id 40 + 1.
    RigaPartita r = rigaDaRiga(*righe.cursore(), 1);
    EXPECT_EQ(r.contoalfa, QStringLiteral("201001"));
    EXPECT_EQ(r.id_movi, 41);

    // Written back into the buffer and saved by the record cursors.
    t.causale = QStringLiteral("Cancelleria");
    // The amount was already 5, so writing this line back must not mark its cursor as changed.
    r.importo = 5;
    ASSERT_TRUE(impostaRiga(*testa.cursore(), 0, t));
    ASSERT_TRUE(impostaRiga(*righe.cursore(), 1, r));
    // The cursor holds rows 0 and 1. Writing to row 2 is refused and does not append a row.
    EXPECT_FALSE(impostaRiga(*righe.cursore(), 2, r));
    EXPECT_TRUE(righe.cursore()->qualcosaCambiato() == false);  // the same values change nothing
    ASSERT_TRUE(testa.sc()->salvarecord());
    // Read with a separate query, so the check sees what reached the table and not the cursor's
    // own buffer.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT causale FROM czelnor.partcapo WHERE numreg = 4")).toString(),
              QStringLiteral("Cancelleria"));
}

} // namespace
