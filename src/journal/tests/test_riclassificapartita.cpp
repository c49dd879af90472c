// The reclassification of an entry's lines onto the reclassified scheme, on both engines: the
// checks of the line, the target and the percentage, the shares of one source account that add
// up to at most 100 percent, the row as stored, the deletion of a row, an entry deleted meanwhile.
#include "frame/core/risultato.h"
#include "journal/core/riclassificapartita.h"
#include "ledger/tests/libromotore.h"
#include "testsupport/core/risponditorescriptato.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Drives reclassification and its deletion against a ledger that SetUp opens on SQLite or
// PostgreSQL. SetUp stores entry 5 and fills riga with the first of its lines on 401001; the tests
// pass riga, or a changed copy, to riclassifica and then read the table partricl back, through
// riclassificazioniPartita or the counting helpers. Where a message is expected, its text and the
// answer are queued on a RisponditoreScriptato, so poi has to come before the call. Within a test
// the steps build on rows left by earlier ones, and reordering them changes the outcomes. The
// account predicates at the end need no ledger.
class Riclassifica : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no case runs on a
        // ledger that did not open or on a missing entry 5.
        ASSERT_TRUE(libro.apri(GetParam(), 2)) << qPrintable(libro.errore());
        // An invoice of fees (two lines on 401001, one on 401002) stored as entry 5.
        Partita p;
        p.testata.numreg = 5;
        p.testata.datareg = QDate(2012, 3, 14);
        p.testata.settore = SETTORE_VENDITE;
        p.testata.codspesa = CODSPESA_FATTURA;
        p.testata.valuta = 2;
        p.testata.causale = QStringLiteral("Onorari pratica Bianchi per l'assistenza nella vertenza di lavoro");
        p.righe = {LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 1500),
                   LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000),
                   LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 300),
                   LibroProva::riga(QStringLiteral("401002"), QStringLiteral("A"), 200)};
        int id = 1;
        for (RigaPartita &r : p.righe)
            r.id_movi = id++;
        // The && chain stops at the first failure: nothing is written without an open transaction,
        // and the commit is reached only when header and lines were both written.
        Transazione t(libro.link());
        ASSERT_TRUE(t.aperta() && scriviTestataERighe(t, p) && t.commit());
        riga.numreg = 5;
        riga.datareg = p.testata.datareg;
        riga.causale = p.testata.causale;
        riga.dareavere = QStringLiteral("A");
        riga.importo = 1000;
        riga.contoalfa = QStringLiteral("401001");
    }
    // Counts the whole table, not just entry 5, so a row stored under a wrong entry number shows
    // up too.
    int righe() { return libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.partricl")).toInt(); }
    // Sums the shares by source account over the whole table. SUM over no rows gives NULL, which
    // COALESCE turns into 0.
    double percentuale(const QString &origine)
    {
        return libro.leggi(QStringLiteral("SELECT COALESCE(SUM(perc), 0) FROM czelnor.partricl WHERE contoorig = ?"), {origine})
            .toDouble();
    }

    LibroMotore libro;
    RigaDaRiclassificare riga;
};

TEST_P(Riclassifica, LaRigaRegistrata)
{
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("L'operazione è stata registrata."));
    // The target is passed with a space on both sides: riclassifica has to accept it as 201002
    // rather than refuse it as not numeric.
    ASSERT_EQ(riclassifica(riga, QStringLiteral(" 201002 "), 60), EsitoRiclassifica::Registrata);
    const auto rr = riclassificazioniPartita(5);
    ASSERT_TRUE(rr);
    ASSERT_EQ(rr->righe(), 1);
    EXPECT_GT(rr->valore(0, QStringLiteral("id_part")).toInt(), 0);
    // indmadre holds the number of the entry the row belongs to, which is how
    // riclassificazioniPartita(5) and (6) tell their rows apart.
    EXPECT_EQ(rr->valore(0, QStringLiteral("indmadre")).toInt(), 5);
    EXPECT_EQ(rr->testo(0, rr->indiceColonna(QStringLiteral("contoricl"))).trimmed(), QStringLiteral("201002"));
    EXPECT_EQ(rr->valore(0, QStringLiteral("datareg")).toDate(), QDate(2012, 3, 14));
    EXPECT_EQ(rr->testo(0, rr->indiceColonna(QStringLiteral("dareavere"))), QStringLiteral("A"));
    // The line's whole amount and the share.
    EXPECT_DOUBLE_EQ(rr->valore(0, QStringLiteral("importo")).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(rr->valore(0, QStringLiteral("perc")).toDouble(), 60);
    EXPECT_EQ(rr->testo(0, rr->indiceColonna(QStringLiteral("contoorig"))).trimmed(), QStringLiteral("401001"));
    // The note keeps the first 50 characters of the description. The one in SetUp has 65, so the
    // cut falls inside "vertenza" and leaves "ver" at the end.
    EXPECT_EQ(rr->testo(0, rr->indiceColonna(QStringLiteral("note"))).trimmed(), riga.causale.left(50).trimmed());
    // The next one takes the allocator's next id.
    r.poi(QStringLiteral("S"), QStringLiteral("registrata"));
    ASSERT_EQ(riclassifica(riga, QStringLiteral("201001"), 10), EsitoRiclassifica::Registrata);
    const auto dopo = riclassificazioniPartita(5);
    ASSERT_TRUE(dopo && dopo->righe() == 2);
    // This needs riclassificazioniPartita to return the earlier row first; with the opposite order
    // the difference would be -1.
    EXPECT_EQ(dopo->valore(1, QStringLiteral("id_part")).toInt(), dopo->valore(0, QStringLiteral("id_part")).toInt() + 1);
    // No other entry has rows.
    const auto altra = riclassificazioniPartita(6);
    ASSERT_TRUE(altra);
    EXPECT_EQ(altra->righe(), 0);
}

TEST_P(Riclassifica, RifiutiPrimaDiScrivere)
{
    // NonRegistrata covers three situations that only the message tells apart: number 0 for an
    // entry not stored yet, a source account that cannot be reclassified, and number 77, which
    // looks stored but is not in the ledger. The last row has a positive percentage, 0.004, that
    // becomes 0.00 at two decimals and is refused like zero.
    struct Caso {
        const char *nome;
        int numreg;
        const char *conto, *destinazione;
        double perc;
        EsitoRiclassifica esito;
        const char *messaggio;
    } casi[] = {
        {"scrittura non registrata", 0, "401001", "301002", 50, EsitoRiclassifica::NonRegistrata, "non è ancora registrata"},
        {"riga senza sottoconto", 5, "000000", "301002", 50, EsitoRiclassifica::NonRegistrata, "Non risulta selezionata una contropartita."},
        {"riga di un conto", 5, "100999", "301002", 50, EsitoRiclassifica::NonRegistrata, "Non risulta selezionata una contropartita."},
        {"scrittura eliminata nel frattempo", 77, "401001", "301002", 50, EsitoRiclassifica::NonRegistrata, "La partita n. 77 non risulta più registrata."},
        {"destinazione prima di 101001", 5, "401001", "100999", 50, EsitoRiclassifica::SottocontoErrato, "Sottoconto errato."},
        {"destinazione oltre 299999", 5, "401001", "301002", 50, EsitoRiclassifica::SottocontoErrato, "Sottoconto errato."},
        {"destinazione su un conto", 5, "401001", "201000", 50, EsitoRiclassifica::SottocontoErrato, "Sottoconto errato."},
        {"destinazione non numerica", 5, "401001", "2A1001", 50, EsitoRiclassifica::SottocontoErrato, "Sottoconto errato."},
        {"percentuale zero", 5, "401001", "201001", 0, EsitoRiclassifica::PercentualeNulla, "La percentuale deve essere significativa."},
        {"percentuale negativa", 5, "401001", "201001", -5, EsitoRiclassifica::PercentualeNulla, "La percentuale deve essere significativa."},
        {"meno di mezzo centesimo", 5, "401001", "201001", 0.004, EsitoRiclassifica::PercentualeNulla, "significativa"},
    };
    // Targets reach 299999: "301002" lies beyond.
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QString::fromUtf8(c.messaggio));
        // Each case starts from a fresh copy of the valid line and changes just the entry number
        // and the account, so no case inherits the fault of the one before.
        RigaDaRiclassificare x = riga;
        x.numreg = c.numreg;
        x.contoalfa = QString::fromLatin1(c.conto);
        const QString destinazione = QString::fromLatin1(c.destinazione);
        // The target column counts only for the SottocontoErrato rows. The others are given the
        // valid 201001 whatever the table says, since their 301002 would itself be a wrong target
        // and could hide the refusal under test.
        EXPECT_EQ(riclassifica(x, c.esito == EsitoRiclassifica::SottocontoErrato ? destinazione : QStringLiteral("201001"), c.perc),
                  c.esito);
        // Counted inside the loop, so the first case that leaves a row behind is named by the
        // trace.
        EXPECT_EQ(righe(), 0);
    }
}

TEST_P(Riclassifica, LePercentualiDiUnContoFinoACento)
{
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("registrata"));
    ASSERT_EQ(riclassifica(riga, QStringLiteral("201001"), 60), EsitoRiclassifica::Registrata);
    // 50 more exceed what is left, 40 percent, shown with two decimals.
    r.poi(QStringLiteral("S"), QStringLiteral("La partita é stata riclassificata n. 1 volte. La percentuale utilizzabile è pari a 40,00"));
    // 60 + 50 = 110 goes beyond 100: the request is refused whole, not cut down to the 40 still
    // free, and the row count stays at 1.
    EXPECT_EQ(riclassifica(riga, QStringLiteral("201002"), 50), EsitoRiclassifica::OltreResto);
    EXPECT_EQ(righe(), 1);
    r.poi(QStringLiteral("S"), QStringLiteral("registrata"));
    // The limit is inclusive: 60 + 40 is exactly 100 and is stored.
    ASSERT_EQ(riclassifica(riga, QStringLiteral("201002"), 40), EsitoRiclassifica::Registrata);
    // The whole amount is taken: a third one is stopped.
    r.poi(QStringLiteral("S"), QStringLiteral("La partita é stata riclassificata n. 2 volte. Le percentuali assorbono l'intero "
                                              "importo. Elaborazione interrotta."));
    EXPECT_EQ(riclassifica(riga, QStringLiteral("201003"), 1), EsitoRiclassifica::Esaurita);
    // The other line on the same account shares the 100 percent.
    RigaDaRiclassificare seconda = riga;
    seconda.importo = 300;
    r.poi(QStringLiteral("S"), QStringLiteral("assorbono l'intero importo"));
    EXPECT_EQ(riclassifica(seconda, QStringLiteral("201003"), 10), EsitoRiclassifica::Esaurita);
    // Still 60 + 40: neither refused request, of 1 or of 10 percent, added to the sum.
    EXPECT_DOUBLE_EQ(percentuale(QStringLiteral("401001")), 100);
    // A line on another account has its own 100 percent; 150 is taken as 100.
    RigaDaRiclassificare altra = riga;
    altra.contoalfa = QStringLiteral("401002");
    altra.importo = 200;
    r.poi(QStringLiteral("S"), QStringLiteral("registrata"));
    // The cut to 100 concerns the percentage typed, before anything is compared with what is left.
    // Here nothing is taken yet, so 150 becomes 100 and fits, while the 50 refused above was under
    // 100 but over the remaining 40.
    ASSERT_EQ(riclassifica(altra, QStringLiteral("201003"), 150), EsitoRiclassifica::Registrata);
    EXPECT_DOUBLE_EQ(percentuale(QStringLiteral("401002")), 100);
    // Two rows from 401001 (60 and 40) and one from 401002 (100).
    EXPECT_EQ(righe(), 3);
}

TEST_P(Riclassifica, EliminazioneDiUnaVoce)
{
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("registrata"));
    ASSERT_EQ(riclassifica(riga, QStringLiteral("201001"), 100), EsitoRiclassifica::Registrata);
    // The query has no condition: it finds the right id because the table holds this single row.
    const int id = libro.leggi(QStringLiteral("SELECT id_part FROM czelnor.partricl")).toInt();
    ASSERT_GT(id, 0);
    r.poi(QStringLiteral("S"), QStringLiteral("L'eliminazione è stata eseguita."));
    EXPECT_EQ(eliminaRiclassificazione(id), EsitoEliminaRiclassifica::Eliminata);
    EXPECT_EQ(righe(), 0);
    // Again on the same id: nothing to delete, nothing changes, nothing said.
    EXPECT_EQ(eliminaRiclassificazione(id), EsitoEliminaRiclassifica::Assente);
    // The share is free again.
    r.poi(QStringLiteral("S"), QStringLiteral("registrata"));
    // A full 100 percent passes again only because the deleted row no longer counts in the sum for
    // 401001; had it remained, the outcome would be Esaurita.
    EXPECT_EQ(riclassifica(riga, QStringLiteral("201001"), 100), EsitoRiclassifica::Registrata);
}

TEST(Riclassificabile, ContiEDestinazioni)
{
    // The three predicates do not imply one another. 101001 and 299999, the two ends of the target
    // range, pass all three; 301001 can be a source but not a target; 201000 is accepted as a
    // source only; 100999 can be picked in the chart although it is neither source nor target.
    // Empty and non-numeric ids fail all three.
    struct Caso {
        const char *id;
        bool riga, destinazione, nelPiano;
    } casi[] = {
        {"101001", true, true, true},   {"101000", false, false, false}, {"100000", false, false, false},
        {"299999", true, true, true},   {"301001", true, false, true},  {"201000", true, false, false},
        {"", false, false, false},      {"ABC", false, false, false},   {"100999", false, false, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(contoRiclassificabile(id), c.riga);
        EXPECT_EQ(sottocontoRiclassificato(id), c.destinazione);
        EXPECT_EQ(sceglibileNelPiano(id), c.nelPiano);
    }
}

INSTANTIATE_TEST_SUITE_P(Motori, Riclassifica, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &i) {
                             // Puts the engine's name in the test name, so a failure tells which
                             // engine it came from; without it googletest would append an index.
                             return std::string(i.param == Motore::SQLite ? "SQLite" : "PostgreSQL");
                         });

} // namespace
