// The import of customers and suppliers from the family's address book and the lists of the
// party picker, on the engine.
#include "famigliaprova.h"
#include "frame/core/cursorevista.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/base.h"
#include "registry/core/importaanagrafe.h"
#include "registry/core/sceltasoggetto.h"
#include "schema/core/vistaconcursore.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;
using tavrin::test::VocePondra;
using tavrin::test::vocePondra;

namespace {

// Checks the two steps that give a party its type: letteratipo turns the numeric id into a letter,
// then tiposoggetto combines that letter with the tax code and the VAT number. The import tests
// below rely on the same rules for the stored tipoclifo.
TEST(TipoSoggetto, RegoleDelTipoDaiCodiciEDallaLettera)
{
    struct Caso {
        const char *codfisc, *partiva;
        int id_tipo;
        const char *atteso;
    };
    // The letter decides when the codes alone do not. With both codes present, id 10 (letter P)
    // and id 1 (letter F) give P, while id 3 (letter S) and id 11 (blank) give D. An eleven-digit
    // tax code equal to the VAT number gives G even with id 8, whose letter is D, and a trailing
    // space does not change that.
    const Caso casi[] = {
        {"", "", 3, "F"},
        {"RSSMRA80A01H501U", "", 5, "A"},
        {"RSSMRA80A01H501U", "", 7, "A"},
        {"RSSMRA80A01H501U", "", 3, "F"},
        {"", "01114601006", 3, "G"},
        {"01114601006", "01114601006 ", 8, "G"},
        {"RSSMRA80A01H501U", "01114601006", 10, "P"},
        {"RSSMRA80A01H501U", "01114601006", 1, "P"},
        {"RSSMRA80A01H501U", "01114601006", 3, "D"},
        {"RSSMRA80A01H501U", "01114601006", 11, "D"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(tiposoggetto(QString::fromLatin1(c.codfisc), QString::fromLatin1(c.partiva), letteratipo(c.id_tipo)),
                  QString::fromLatin1(c.atteso))
            << c.codfisc << "/" << c.partiva << "/" << c.id_tipo;
    // The position in the array is the id. Ids 0 and 11 lie just outside the range 1 to 10 and
    // give a blank; the loop bound must follow the length of this array.
    const char *lettere[] = {" ", "F", "F", "S", "S", "E", "E", "A", "D", "C", "P", " "};
    for (int k = 0; k <= 11; ++k)
        EXPECT_EQ(letteratipo(k), QString::fromLatin1(lettere[k])) << k;
    EXPECT_EQ(nomesoggetto(QStringLiteral(" ROSSI "), QStringLiteral("MARIO ")), QStringLiteral("ROSSI MARIO"));
    // The separating space stays when the second part is empty, so a company name ends with a
    // space. Comparisons with a stored name have to allow for it.
    EXPECT_EQ(nomesoggetto(QStringLiteral("ACME SRL"), QString()), QStringLiteral("ACME SRL "));
}

// Runs the import against a company database for 2012, through one record cursor shared by the
// whole test. Members are built in order, the environment before the view that works on it, and
// destroyed in reverse. The tests fill the address book, call the import on the cursor, then read
// the table back with SQL instead of trusting the cursor. The responder lives as long as the test,
// so replies can be queued at any point before the call that needs them.
class ImportaRubrica : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        // The year is selected before the cursor reads its first record.
        odatigen->puntaesercizio(2012);
        ASSERT_TRUE(vista.valido());
        ASSERT_TRUE(sc()->leggirecord(0, -1, -1));
    }
    sc_anagcf *sc() { return vista.come<sc_anagcf>(); }
    QVariant leggi(const QString &sql, const QVariantList &v = {}) { return amb.leggi(sql, v); }
    // Counts customers and suppliers together, with no filter on natclifo.
    int quanti() { return leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf")).toInt(); }

    AmbienteAzienda amb{1, 2012};
    tavrin::VistaConCursore vista{QStringLiteral("W_ANAGCF"), QStringLiteral("sc_anagcf")};
    RisponditoreScriptato avvisi;
};

// Four entries give three candidates: 104 is marked 16, supplier only, so a customer import passes
// over it without counting it as saved or failed. Entry 103 is marked 1 and 16 and is taken as a
// customer.
TEST_F(ImportaRubrica, TreSoggettiUnoGiaPresente)
{
    vocePondra({11, 101, "ROSSI", "MARIO", 1, "RSSMRA80A01H501U"});
    vocePondra({12, 102, "ACME SRL", "", 3, "01114601006", "01114601006"});
    vocePondra({13, 103, "VERDI", "ANNA", 10, "VRDNNA70A41H501X", "01114601006", 1 | 16});
    vocePondra({14, 104, "SOLO FORNITORE", "", 3, "", "02222222222", 16});
    // Billing address 1 missing: the correspondence address 2 is taken.
    test::indirizzoPondra(1, 11, 2, QStringLiteral("VIA ROMA 1"), QStringLiteral("ROMA"), QStringLiteral("GERMANIA"));
    test::indirizzoPondra(2, 11, 5, QStringLiteral("VIA ALTRA 9"), QStringLiteral("MILANO"));
    test::indirizzoPondra(3, 13, 7, QStringLiteral("VIA PRIMA 3"), QStringLiteral("TORINO"));
    // Customer 102 is there already: the whole import does not look for codes.
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom) "
                                          "VALUES (500, 1, 102, 'ACME GIA PRESENTE')")));
    // Presence is checked per kind: code 102 exists as a customer (1) but not as a supplier (2).
    // Comparing with a filled optional also makes an empty result fail.
    EXPECT_EQ(soggettopresente(1, 102), std::optional<bool>(true));
    EXPECT_EQ(soggettopresente(2, 102), std::optional<bool>(false));

    avvisi.poi(QStringLiteral("S"));  // the refused save of the second 102, told by the record cursor
    // Code 0 takes every entry of the requested kind; a nonzero code, as in the next test, takes
    // that one entry.
    const RisultatoImportazione esito = importaclienti(*sc(), 0, 1, 1);
    EXPECT_EQ(esito.esito, EsitoImportazione::Eseguita);
    EXPECT_EQ(esito.salvati, 2);
    EXPECT_EQ(esito.falliti, 1);  // the unique pair refuses the second 102; the others stay stored
    // The row inserted beforehand plus the two saved, 101 and 103.
    EXPECT_EQ(quanti(), 3);
    // The refused record must not stay pending in the cursor, or a later save could meet it again.
    EXPECT_FALSE(sc()->datachanged());

    // The column name is put in as text because SQL cannot bind an identifier; the code is bound
    // as a value.
    const QString q = QStringLiteral("SELECT %1 FROM czelnor.anagcf WHERE natclifo = 1 AND codclifo = ?");
    EXPECT_EQ(leggi(q.arg(QStringLiteral("denom")), {101}).toString(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(leggi(q.arg(QStringLiteral("id_pondra")), {101}).toInt(), 11);
    EXPECT_EQ(leggi(q.arg(QStringLiteral("tipoclifo")), {101}).toString(), QStringLiteral("F"));
    EXPECT_EQ(leggi(q.arg(QStringLiteral("indir")), {101}).toString(), QStringLiteral("VIA ROMA 1"));
    // The country is stored cut to six characters: GERMANIA becomes GERMAN.
    EXPECT_EQ(leggi(q.arg(QStringLiteral("naz")), {101}).toString(), QStringLiteral("GERMAN"));
    EXPECT_EQ(leggi(q.arg(QStringLiteral("email")), {101}).toString(), QStringLiteral("posta@prova.it"));
    EXPECT_EQ(leggi(q.arg(QStringLiteral("sostirpef")), {101}).toInt(), 1);
    EXPECT_EQ(leggi(q.arg(QStringLiteral("banca")), {101}).toString(), QStringLiteral("BANCA PROVA"));
    EXPECT_GT(leggi(q.arg(QStringLiteral("anag_id")), {101}).toInt(), 0);
    // The refused save leaves the existing row as it was.
    EXPECT_EQ(leggi(q.arg(QStringLiteral("denom")), {102}).toString(), QStringLiteral("ACME GIA PRESENTE"));
    // No billing nor correspondence address of that number: the first one.
    EXPECT_EQ(leggi(q.arg(QStringLiteral("citta")), {103}).toString(), QStringLiteral("TORINO"));
    // Id 10 gives the letter P, and with both codes present the type stays P.
    EXPECT_EQ(leggi(q.arg(QStringLiteral("tipoclifo")), {103}).toString(), QStringLiteral("P"));
    // Each saved record gets its own key, even when several are stored in one run.
    EXPECT_NE(leggi(q.arg(QStringLiteral("anag_id")), {101}), leggi(q.arg(QStringLiteral("anag_id")), {103}));
}

TEST_F(ImportaRubrica, UnFornitoreSoloSeLaRubricaLoSegnaComeTale)
{
    vocePondra({21, 125, "BIANCHI", "LUCA", 3, "", "", 1});
    vocePondra({22, 126, "FORNITORE", "", 3, "", "03333333333", 16});
    avvisi.poi(QString(), QStringLiteral("Archivio Pondra privo di dati"));
    // Entry 125 exists but is marked 1, customer only. Asking for it by code does not bypass the
    // mark, so as a supplier it yields no data.
    EXPECT_EQ(importaclienti(*sc(), 125, 2, 1).esito, EsitoImportazione::NessunDato);
    EXPECT_EQ(quanti(), 0);
    EXPECT_EQ(importaclienti(*sc(), 126, 2, 1).salvati, 1);
    EXPECT_EQ(leggi(QStringLiteral("SELECT tipoclifo FROM czelnor.anagcf WHERE natclifo = 2 AND codclifo = 126")).toString(),
              QStringLiteral("G"));
    // Without an address: empty address, telephone and e-mail.
    EXPECT_EQ(leggi(QStringLiteral("SELECT tel || email || indir FROM czelnor.anagcf WHERE codclifo = 126")).toString(),
              QString());
    // A stand-alone kind reads nothing.
    EXPECT_EQ(importaclienti(*sc(), 125, 1, 2).esito, EsitoImportazione::NonCollegata);
    EXPECT_EQ(quanti(), 1);
}

// A number that the party code cannot hold would be stored cut (2^40 as 0, "no party"): the entry
// is left out, named in one message after the import, and the others are stored.
TEST_F(ImportaRubrica, UnNumeroOltreIlCodiceDelSoggettoNonSiImporta)
{
    // The shift is done on a 64-bit value. The low 32 bits of 2^40 are all zero, which is why a
    // cut would give 0.
    vocePondra({41, qint64(1) << 40, "ROSSI", "MARIO"});
    vocePondra({42, 2147483648LL, "OLTRE", ""});
    vocePondra({43, 0, "ZERO", ""});
    // The largest 32-bit signed value, 2^31 - 1, is still accepted; the entry above it is one too
    // many.
    vocePondra({44, 2147483647LL, "ULTIMO", ""});
    // The lines follow the entry number, 0 then 2147483648 then 1099511627776, and not the order
    // of insertion.
    avvisi.poi(QString(), QStringLiteral("Voce n. 0 (ZERO) non importata: il codice di un soggetto va da 1 a 2147483647.\n"
                                         "Voce n. 2147483648 (OLTRE) non importata: il codice di un soggetto va da 1 a "
                                         "2147483647.\nVoce n. 1099511627776 (ROSSI MARIO) non importata"));
    const RisultatoImportazione esito = importaclienti(*sc(), 0, 1, 1);
    EXPECT_EQ(esito.esito, EsitoImportazione::Eseguita);
    EXPECT_EQ(esito.salvati, 1);
    // Entries left out for their number count as failed, unlike those left out because they are
    // not of the requested kind.
    EXPECT_EQ(esito.falliti, 3);
    EXPECT_EQ(quanti(), 1);
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE codclifo = 0")).toInt(), 0);
    // Trimmed before comparing, since nomesoggetto leaves a space after a name without a second
    // part.
    EXPECT_EQ(leggi(QStringLiteral("SELECT denom FROM czelnor.anagcf WHERE codclifo = 2147483647")).toString().trimmed(),
              QStringLiteral("ULTIMO"));
    EXPECT_EQ(avvisi.visti().size(), 1);
}

// A record is updated only when both the code and id_pondra match the entry. Customer 201 points
// to entry 31 and is updated; customer 202 points to 99 while the entry with that code is 32, so
// it keeps its name.
TEST_F(ImportaRubrica, AggiornamentoSoloDeiClientiDellaStessaVoce)
{
    vocePondra({31, 201, "NERI", "PAOLO", 1, "NRIPLA80A01H501U"});
    vocePondra({32, 202, "GIALLI", "", 3});
    test::indirizzoPondra(1, 31, 1, QStringLiteral("VIA NUOVA 2"), QStringLiteral("BARI"), QStringLiteral("FRANCIA"));
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, id_pondra, denom, "
                                          "naz, tipoclifo) VALUES (1, 1, 201, 31, 'VECCHIO', 'ITALIA', 'G'), "
                                          "(2, 1, 202, 99, 'ALTRO TITOLARE', '', 'F')")));
    const RisultatoImportazione esito = aggiornaskclienti(sc(), 0, 1);
    EXPECT_EQ(esito.salvati, 1);
    // Name and city are renewed, but country and type keep their values: the address says FRANCIA
    // and the codes would give F, yet ITALIA and G stay.
    EXPECT_EQ(leggi(QStringLiteral("SELECT denom || '|' || citta || '|' || naz || '|' || tipoclifo FROM czelnor.anagcf "
                                   "WHERE codclifo = 201"))
                  .toString(),
              QStringLiteral("NERI PAOLO|BARI|ITALIA|G"));
    EXPECT_EQ(leggi(QStringLiteral("SELECT denom FROM czelnor.anagcf WHERE codclifo = 202")).toString(),
              QStringLiteral("ALTRO TITOLARE"));
}

// Each entry carries a different mark, 1, 16 or 4, so each address book list can hold just one of
// them and a wrong filter shows up at once.
TEST_F(ImportaRubrica, ElenchiDelSelettoreDeiSoggetti)
{
    vocePondra({41, 301, "ROSSI", "MARIO", 1, "", "", 1});
    vocePondra({42, 302, "ROSSETTI 100%", "", 3, "", "", 16});
    vocePondra({43, 303, "BIANCHI", "", 3, "", "", 4});
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom) VALUES "
                                          "(1, 1, 7, 'Zeta srl'), (2, 1, 8, 'Alfa Rossi'), (3, 2, 9, 'Rossi forn.')")));
    auto registro = leggianagtavrin(1, QString());
    ASSERT_TRUE(registro);
    ASSERT_EQ(registro->size(), 2);
    // The list is sorted by name, not by code: Alfa Rossi (8) comes before Zeta srl (7). Supplier
    // 9 is left out.
    EXPECT_EQ(registro->at(0).codice, 8);
    // The filter ignores case and matches inside the name, so "ros" finds Alfa Rossi.
    registro = leggianagtavrin(1, QStringLiteral("ros"));
    ASSERT_EQ(registro->size(), 1);
    EXPECT_EQ(registro->at(0).denominazione, QStringLiteral("Alfa Rossi"));
    EXPECT_EQ(leggianagtavrin(1, QStringLiteral("ro"))->size(), 2);  // two characters do not filter

    auto rubrica = leggianagpondra(1, QString(), 1);
    ASSERT_TRUE(rubrica);
    ASSERT_EQ(rubrica->size(), 1);
    EXPECT_EQ(rubrica->at(0).codice, 301);
    EXPECT_EQ(rubrica->at(0).denominazione, QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(leggianagpondra(2, QString(), 1)->at(0).codice, 302);
    EXPECT_EQ(leggianagpondra(2, QStringLiteral("0%"), 1)->size(), 1);  // matched literally
    // As an SQL wildcard the underscore would match the middle of "100"; no result shows that it
    // is taken as a plain character.
    EXPECT_EQ(leggianagpondra(2, QStringLiteral("1_0"), 1)->size(), 0);
    EXPECT_EQ(leggianagpondra(2, QString(), 9)->at(0).codice, 303);  // kind 9: bit value 4
    EXPECT_TRUE(leggianagpondra(1, QString(), 2)->isEmpty());        // stand-alone: nothing read
}

} // namespace
