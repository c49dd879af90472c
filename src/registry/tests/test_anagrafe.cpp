// The registry engine on both engines: searches, the packed field, save and deletion.
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/sc_tabelle.h"
#include "registry/core/anagrafe.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "schema/core/vistaconcursore.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Runs each test on a fresh company in SQLite or PostgreSQL with the same eight parties. Only one
// of `server` and `azienda` is created, according to the parameter. `link` is declared after them,
// so even without TearDown it would be closed before the database it uses.
class MotoreAnagrafe : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        registraSchema();
        registraViste();
        if (GetParam() == Motore::PostgreSQL) {
            server = std::make_unique<DatabasePostgresProva>();
            ASSERT_TRUE(server->valido()) << qPrintable(server->errore());
            link = server->apriConAzienda();
        } else {
            azienda = std::make_unique<AziendaTemporanea>(2, 2012);
            ASSERT_TRUE(azienda->valida());
            link = apriAziendaSQLite(azienda->fileAzienda());
        }
        ASSERT_TRUE(link && link->aperto());
        // The global is a plain pointer and `link` keeps the ownership. It has to be set before
        // the cursor is created on it and cleared before the link is closed.
        odbzelnor = link.get();
        ASSERT_TRUE(creaOcursorid(odbzelnor));
        // The names tell literal text from wildcards: "%" must separate party 3 from 4, and "_"
        // party 6 from 7. The ids are nature * 100 + code, so supplier 2 gets 202, the id used by
        // the duplicate checks below.
        const struct {
            int natura, codice;
            const char *denom, *codfisc, *partiva;
        } soggetti[] = {{2, 1, "ROSSI MARIO", "RSSMRA80A01H501U", "12345678903"},
                        {2, 2, "Studio Rossi", "01114601006", "01114601006"},
                        {2, 3, "100% Sicuro", "", ""},
                        {2, 4, "1000 Sicuro", "", ""},
                        {2, 5, "Dell'Orto", "", ""},
                        {2, 6, "A_B", "", ""},
                        {2, 7, "AXB", "", ""},
                        {1, 8, "Rossi cliente", "", ""}};
        for (const auto &s : soggetti)
            ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, "
                                                           "denom, codfisc, partiva) VALUES (?, ?, ?, ?, ?, ?)"),
                                            {s.natura * 100 + s.codice, s.natura, s.codice, QString::fromUtf8(s.denom),
                                             QString::fromLatin1(s.codfisc), QString::fromLatin1(s.partiva)}));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the cursor goes while the global still points to an open link,
        // and the link goes last.
        rilasciaOcursorid();
        odbzelnor = nullptr;
        link.reset();
    }
    QVariant leggi(const QString &sql, const QVariantList &v = {}) { return leggiValore(link->connessioneSql(), sql, v); }
    // Takes the code first and then the nature, the reverse of `partitesoggetto`. Codes of -1
    // match no party and give an empty view, ready for `nuovorecord`.
    std::unique_ptr<VistaConCursore> scheda(int codice, int natura)
    {
        auto v = std::make_unique<VistaConCursore>(QStringLiteral("W_ANAGCF"), QStringLiteral("sc_anagcf"));
        EXPECT_TRUE(v->valido());
        v->come<sc_anagcf>()->leggirecord(0, codice, natura);
        return v;
    }

    std::unique_ptr<DatabasePostgresProva> server;
    std::unique_ptr<AziendaTemporanea> azienda;
    std::unique_ptr<database_link> link;
    RisponditoreScriptato avvisi;
};

// Checks which parties each search finds and, for searches by name or code and full lists, in what
// order. Both engines must give the same result.
TEST_P(MotoreAnagrafe, RicercheConTestoLetterale)
{
    struct Caso {
        RicercaAnagrafe ricerca;
        QList<int> codici;
    };
    auto per = [](const char *denom, const char *partiva = "", const char *codfisc = "", int codice = 0) {
        RicercaAnagrafe r;
        r.denom = QString::fromUtf8(denom);
        r.partiva = QString::fromLatin1(partiva);
        r.codfisc = QString::fromLatin1(codfisc);
        r.codice = codice;
        return r;
    };
    RicercaAnagrafe tutti;
    tutti.tutto = true;
    // A copy of `tutti`, so the two differ only in the order: by code here, by name there.
    RicercaAnagrafe numerico = tutti;
    numerico.alfabetico = false;
    RicercaAnagrafe clienti = per("ross");
    clienti.natura = 1;
    // A VAT number or fiscal code is matched whole, after trimming blanks: " 12345678903 " finds
    // party 1 and "1234567890" nobody. In the full list "100%" precedes "1000" because "%" sorts
    // before "0".
    const Caso casi[] = {
        {per("ross"), {1, 2}},          {per("100%"), {3}},       {per("l'o"), {5}},
        {per("a_b"), {6}},              {per("%"), {3}},          {per("", "1234567890"), {}},
        {per("", "12345678903"), {1}},  {per("", " 12345678903 "), {1}},
        {per("", "", "01114601006"), {2}}, {per("", "", "RSSMRA80"), {}},
        {per("", "", "", 4), {4}},      {per("zz", "12345678903"), {1}},  // the VAT number decides first
        {clienti, {8}},                 {numerico, {1, 2, 3, 4, 5, 6, 7}},
        {tutti, {3, 4, 7, 6, 5, 1, 2}},  // by name as stored: digits, capitals ("X" before "_"), lower case
    };
    for (const Caso &k : casi) {
        auto r = cercaanagrafe(k.ricerca);
        ASSERT_TRUE(r);
        QList<int> codici;
        for (int i = 0; i < r->righe(); ++i)
            codici << int(r->intero(i, r->indiceColonna(QStringLiteral("codclifo"))));
        // Order is compared only when neither the VAT number nor the fiscal code is given;
        // otherwise the codes are compared as sets, and the order of the rows is left open.
        if (k.ricerca.partiva.trimmed().isEmpty() && k.ricerca.codfisc.trimmed().isEmpty())
            EXPECT_EQ(codici, k.codici) << qPrintable(k.ricerca.denom);
        else
            EXPECT_EQ(QSet<int>(codici.begin(), codici.end()), QSet<int>(k.codici.begin(), k.codici.end()));
    }
}

// The view starts without id or code, and `salvasoggetto` fills both from the counter with the
// same number. The nature comes from the argument of `nuovorecord`.
TEST_P(MotoreAnagrafe, UnNuovoSoggettoPrendeIdECodiceDalContatore)
{
    auto v = scheda(-1, -1);
    auto *sc = v->come<sc_anagcf>();
    ASSERT_TRUE(sc->nuovorecord({1}));
    v->cursore()->imposta(QStringLiteral("denom"), QStringLiteral("Nuovo"));
    ASSERT_TRUE(salvasoggetto(*sc));
    const int codice = leggi(QStringLiteral("SELECT codclifo FROM czelnor.anagcf WHERE denom = 'Nuovo'")).toInt();
    EXPECT_GT(codice, 0);
    EXPECT_EQ(leggi(QStringLiteral("SELECT anag_id FROM czelnor.anagcf WHERE denom = 'Nuovo'")).toInt(), codice);
    EXPECT_EQ(leggi(QStringLiteral("SELECT natclifo FROM czelnor.anagcf WHERE denom = 'Nuovo'")).toInt(), 1);
}

// A customer or supplier without a name is refused and nothing is stored, blanks and control
// characters (NUL among them) being no name; a surname alone is a name.
TEST_P(MotoreAnagrafe, UnSoggettoSenzaNomeNonSiRegistra)
{
    // The starting count is the reference for the whole test: unchanged after each refusal, one
    // more after the single valid save.
    const int prima = leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf")).toInt();
    struct Caso {
        int natura;
        QString denom, cognome;
    };
    // The strings of NUL characters are not empty to `isEmpty`, and 0x85 is a control character
    // outside ASCII, so neither a length test nor an ASCII-only one would refuse every row here.
    const Caso casi[] = {
        {1, QStringLiteral("   "), QString()},
        {2, QStringLiteral("   "), QString()},
        {1, QString(3, QChar(0)), QString()},
        {2, QStringLiteral("\x01\x1f\x7f\t"), QString(1, QChar(0))},
        {1, QString(1, QChar(0x85)) + QLatin1Char('\n'), QStringLiteral("\r")},
    };
    for (const Caso &k : casi) {
        auto v = scheda(-1, -1);
        auto *sc = v->come<sc_anagcf>();
        ASSERT_TRUE(sc->nuovorecord({k.natura}));
        v->cursore()->imposta(QStringLiteral("denom"), k.denom);
        v->cursore()->imposta(QStringLiteral("cognome"), k.cognome);
        v->cursore()->imposta(QStringLiteral("citta"), QStringLiteral("Roma"));
        avvisi.poi(QStringLiteral("S"), k.natura == 1 ? QStringLiteral("Indicare la denominazione del cliente")
                                                      : QStringLiteral("Indicare la denominazione del fornitore"));
        // The name is printed in hexadecimal because blanks and control characters would not show
        // in the failure message.
        EXPECT_FALSE(salvasoggetto(*sc)) << qPrintable(k.denom.toUtf8().toHex());
        EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf")).toInt(), prima);
        EXPECT_EQ(v->cursore()->valore(QStringLiteral("citta")).toString(), QStringLiteral("Roma"));  // kept
    }
    auto v = scheda(-1, -1);
    auto *sc = v->come<sc_anagcf>();
    ASSERT_TRUE(sc->nuovorecord({1}));
    v->cursore()->imposta(QStringLiteral("cognome"), QStringLiteral("Bianchi"));
    EXPECT_TRUE(salvasoggetto(*sc));
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf")).toInt(), prima + 1);
}

// Id and code are set by hand, and `salvasoggetto` must keep them: with numbers from the counter
// the save would succeed. Id 900 is free, so the pair of supplier and code 5 is the only
// collision.
TEST_P(MotoreAnagrafe, LaCoppiaNaturaCodiceEUnica)
{
    auto v = scheda(-1, -1);
    auto *sc = v->come<sc_anagcf>();
    ASSERT_TRUE(sc->nuovorecord({2}));
    v->cursore()->imposta(QStringLiteral("anag_id"), 900);
    v->cursore()->imposta(QStringLiteral("codclifo"), 5);  // supplier 5 exists
    v->cursore()->imposta(QStringLiteral("denom"), QStringLiteral("Doppione"));
    avvisi.accettaTutto();
    EXPECT_FALSE(salvasoggetto(*sc));
    avvisi.accettaTutto(false);
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE codclifo = 5")).toInt(), 1);
    EXPECT_EQ(v->cursore()->valore(QStringLiteral("denom")).toString(), QStringLiteral("Doppione"));  // kept
    // The same code for the other nature is another party.
    v->cursore()->imposta(QStringLiteral("natclifo"), 1);
    // The refused view is still usable: with just the nature changed, the same record is stored as
    // customer 5.
    EXPECT_TRUE(salvasoggetto(*sc));
}

// The entries record the side in `settore`, where 1 goes with nature 2 and 2 with nature 1.
// Supplier 3 has two entries and stays; supplier 4 can go, because the one entry with code 4 is on
// the customer's side.
TEST_P(MotoreAnagrafe, LEliminazioneAttendeCheNessunaPartitaNominiIlSoggetto)
{
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(link->eseguicomando(
            QStringLiteral("INSERT INTO czelnor.partcapo (numreg, settore, codcliforn) VALUES (?, 1, 3)"), {n}));
    ASSERT_TRUE(link->eseguicomando(
        QStringLiteral("INSERT INTO czelnor.partcapo (numreg, settore, codcliforn) VALUES (3, 2, 4)")));  // a customer 4
    EXPECT_EQ(partitesoggetto(2, 3), 2);
    EXPECT_EQ(partitesoggetto(1, 3), 0);
    auto v = scheda(3, 2);
    int partite = 0;
    // The refusal also returns the count through `partite`, for use in the message to the user.
    EXPECT_EQ(eliminasoggetto(*v->sc(), partite), EsitoEliminazione::HaPartite);
    EXPECT_EQ(partite, 2);
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE natclifo = 2 AND codclifo = 3")).toInt(), 1);
    auto w = scheda(4, 2);  // supplier 4: the entry is of the customer side
    EXPECT_EQ(eliminasoggetto(*w->sc(), partite), EsitoEliminazione::Eliminato);
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE natclifo = 2 AND codclifo = 4")).toInt(), 0);
}

// With the table gone the count cannot be made. It must come back as `nullopt` and not as 0, since
// 0 would mean that no entry names the party and would let the deletion go ahead.
TEST_P(MotoreAnagrafe, UnConteggioFallitoNonElimina)
{
    ASSERT_TRUE(link->eseguicomando(QStringLiteral("DROP TABLE czelnor.partcapo")));
    auto v = scheda(1, 2);
    int partite = 0;
    avvisi.accettaTutto();  // the failed query is shown
    EXPECT_EQ(partitesoggetto(2, 1), std::nullopt);
    EXPECT_EQ(eliminasoggetto(*v->sc(), partite), EsitoEliminazione::Errore);
    avvisi.accettaTutto(false);
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE natclifo = 2 AND codclifo = 1")).toInt(), 1);
}

// The new supplier 50 has both codes of supplier 2. The first argument is the id of the card being
// checked, which is left out of the count: two rows hold the VAT number, yet the message says 1.
TEST_P(MotoreAnagrafe, CodiciDuplicati)
{
    ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, codfisc, "
                                                   "partiva) VALUES (150, 2, 50, '01114601006', '01114601006')")));
    avvisi.poi(QString(), QStringLiteral("Altre Schede con la stessa Partita IVA: N. 1. Cerca sull'elenco."))
        .poi(QString(), QStringLiteral("Altre schede con lo stesso Codice Fiscale: N. 1\n. Cerca sull'elenco."))
        .poi(QString(), QStringLiteral("Non risultano codici duplicati in altre schede."))
        .poi(QString(), QStringLiteral("I codici sono vuoti"));
    // Both codes are duplicated here, but one message is scripted: a match on the VAT number ends
    // the check before the fiscal code.
    CntlCodiciFisc(202, QStringLiteral("01114601006"), QStringLiteral("01114601006"), 2);
    CntlCodiciFisc(202, QStringLiteral("RSSMRA80A01H501U"), QString(), 2);
    // The same codes checked among customers, nature 1, find no duplicate, as their holders are
    // suppliers.
    CntlCodiciFisc(202, QStringLiteral("01114601006"), QStringLiteral("01114601006"), 1);
    // A VAT number made of blanks counts as empty.
    CntlCodiciFisc(202, QString(), QStringLiteral("  "), 2);
}

// Each call matches supplier 51 on one code and nobody on the other, so a check that required both
// to agree would miss the two duplicates.
TEST_P(MotoreAnagrafe, CodiciDuplicatiSuUnoSoloDeiDueCodici)
{
    ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, codfisc, "
                                                   "partiva) VALUES (151, 2, 51, 'BNCLCU70B02F205X', '02223334445')")));
    // The same VAT number with another fiscal code, and the same fiscal code with another VAT
    // number, are both duplicates.
    avvisi.poi(QString(), QStringLiteral("Altre Schede con la stessa Partita IVA: N. 1. Cerca sull'elenco."))
        .poi(QString(), QStringLiteral("Altre schede con lo stesso Codice Fiscale: N. 1\n. Cerca sull'elenco."));
    CntlCodiciFisc(202, QStringLiteral("VRDGPP60C03L219Y"), QStringLiteral("02223334445"), 2);
    CntlCodiciFisc(202, QStringLiteral("BNCLCU70B02F205X"), QStringLiteral("09998887776"), 2);
}

// Each test runs once per engine, and the lambda puts the engine's name in the test's name in
// place of an index.
INSTANTIATE_TEST_SUITE_P(Motori, MotoreAnagrafe, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &i) { return i.param == Motore::SQLite ? "SQLite" : "PostgreSQL"; });

// Needs no database. The packed text is ten characters wide: two for the province, three for the
// state, one for the tick and four for the last value, padded with blanks on the right. The state
// "IT" therefore becomes "IT " and leaves the tick in the sixth place.
TEST(DatiImpaccati, FillerAndataERitorno)
{
    struct Caso {
        DatiFiller dati;
        const char *filler;
    };
    const Caso casi[] = {{{"RM", "ITA", true, "123"}, "RMITAX123 "},
                         {{"RM", "ITA", false, "123"}, "RMITA 123 "},
                         {{"R", "IT", false, ""}, "  IT      "},  // a one-letter province is not kept
                         {{"", "", true, ""}, "     X    "},
                         {{}, "          "}};
    for (const Caso &k : casi) {
        EXPECT_EQ(impaccafiller(k.dati), QString::fromLatin1(k.filler));
        // The expected result differs from the input where the province does not have two letters:
        // "R" is packed as two blanks and comes back empty.
        DatiFiller atteso = k.dati;
        if (atteso.provnasc.size() != 2)
            atteso.provnasc.clear();
        // Trailing blanks are removed before unpacking, so shorter texts have to work too: "
        // X" has six characters, and the text of the empty case has none left.
        EXPECT_TRUE(spacchettafiller(QString::fromLatin1(k.filler).remove(QRegularExpression(QStringLiteral("\\s+$")))) == atteso) << k.filler;
    }
}

} // namespace
