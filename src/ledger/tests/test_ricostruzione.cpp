// The ledger's rebuild of a year's totals from the stored entries: equal to what the journal's
// postings left, row for row, on both bases and both engines; the members' year-end, transit,
// period and by-product rules; a rebuild that cannot finish changes nothing.
#include "frame/core/globali.h"
#include "frame/core/servizi.h"
#include "ledger/core/ricostruzionetotali.h"
#include "ledger/core/serviziledger.h"
#include "ledger/tests/libromotore.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QRandomGenerator>

using namespace tavrin;
using namespace tavrin::test;

namespace {

struct Tipo {
    Motore motore;
    int qualecont;
};

void PrintTo(const Tipo &t, std::ostream *os)
{
    *os << (t.motore == Motore::SQLite ? "SQLite" : "PostgreSQL") << ", tipo " << t.qualecont;
}

class RicostruzioneUgualeAlleRegistrazioni : public ::testing::TestWithParam<Tipo> {};

// Entries of every kind the journal posts (movements, invoices and credit notes settled at
// registration or not, their payments, of this year's and last year's documents, on every class,
// the transit, withholding, cash-managed and fixed-asset accounts), stored with their postings;
// some changed and some deleted afterwards, as the journal does (out as stored, in as now).
TEST_P(RicostruzioneUgualeAlleRegistrazioni, OgniRigaAlCentesimo)
{
    LibroMotore libro;
    ASSERT_TRUE(libro.apri(GetParam().motore, GetParam().qualecont)) << qPrintable(libro.errore());
    const char *const costi[] = {"301001", "301002", "104001", "102009", "501001"};
    const char *const ricavi[] = {"401001", "401009", "201007", "201005", "102004"};
    const char *const banche[] = {"101001", "101002"};
    QRandomGenerator caso(42);
    QList<Partita> registrate;
    for (int n = 1; n <= 60; ++n) {
        const int codspesa = 1 + int(caso.bounded(3));
        const bool tipo = codspesa > 1 && caso.bounded(3) == 0;
        Partita p = libro.partita(n, QDate(2012, 1 + int(caso.bounded(12)), 1 + int(caso.bounded(28))), codspesa, tipo,
                                  caso.bounded(2) == 0);
        p.testata.settore = 1 + int(caso.bounded(2));
        if (tipo && caso.bounded(2) == 0)
            p.testata.datadocum = QDate(2011, 11, 30);
        p.testata.direttific = caso.bounded(5) == 0;
        const double importo = double(1 + caso.bounded(100000)) / 100.0;
        const double parte = double(qRound64(importo * 30)) / 100.0;
        const bool vendita = caso.bounded(2) == 0;
        const QString a = QString::fromLatin1(vendita ? ricavi[caso.bounded(5)] : costi[caso.bounded(5)]);
        const QString b = QString::fromLatin1(vendita ? ricavi[caso.bounded(5)] : costi[caso.bounded(5)]);
        const QString banca = QString::fromLatin1(banche[caso.bounded(2)]);
        const QString lato = QString::fromLatin1(vendita ? "A" : "D");
        const QString opposto = QString::fromLatin1(vendita ? "D" : "A");
        p.righe << LibroProva::riga(banca, opposto, importo) << LibroProva::riga(a, lato, importo - parte)
                << LibroProva::riga(b, lato, parte);
        ASSERT_TRUE(libro.registra(p, true)) << n;
        registrate << p;
    }
    const std::optional<ContiImpostazioni> conti = contiImpostazioni();
    ASSERT_TRUE(conti);
    for (int i = 0; i < registrate.size(); i += 7) {
        Partita vecchia = registrate[i];
        Partita nuova = vecchia;
        nuova.righe[0].importo += 10;
        nuova.righe[1].importo += 10;
        Transazione t(libro.link());
        VariazioniTotali v;
        v.Contipartita(*conti, vecchia, Segno::Togli);
        v.Contipartita(*conti, nuova, Segno::Aggiungi);
        ASSERT_TRUE(t.aperta() && scriviTestataERighe(t, nuova) && v.registra(t, 2012) && t.commit());
        registrate[i] = nuova;
    }
    for (int i = 3; i < registrate.size(); i += 11) {
        Transazione t(libro.link());
        VariazioniTotali v;
        v.Contipartita(*conti, registrate[i], Segno::Togli);
        ASSERT_TRUE(t.aperta() && eliminaPartita(t, registrate[i].testata.numreg) && v.registra(t, 2012) && t.commit());
    }
    const auto registrati = libro.totali();
    ASSERT_EQ(registrati.size(), 31u);
    if (saldiCassa(GetParam().qualecont)) {
        EXPECT_NE(registrati.at(QStringLiteral("400000")).v[0], registrati.at(QStringLiteral("400000")).v[1]);
    }

    // The stored totals spoiled, a row removed and a budget set: the rebuild makes them again.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.conteser SET darecompe = darecompe + 7, totcassa = 3")));
    ASSERT_TRUE(libro.esegui(QStringLiteral("DELETE FROM czelnor.conteser WHERE id_anno = 2012 AND vocepianoc = '301000'")));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.conteser SET budganno = 1234.5 WHERE vocepianoc = '401001'")));
    const QVariant altroAnno = libro.leggi(QStringLiteral("SELECT darecompe FROM czelnor.conteser WHERE id_anno = 2011 "
                                                          "AND vocepianoc = '100000'"));
    ASSERT_TRUE(ctrlindtutticonti(basePropria()));
    EXPECT_TRUE(libro.totali() == registrati);
    for (const auto &[voce, attesi] : registrati)
        EXPECT_EQ(libro.totali().at(voce), attesi) << qPrintable(voce);
    EXPECT_EQ(libro.cent(QStringLiteral("401001"), "budganno"), 123450);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT darecompe FROM czelnor.conteser WHERE id_anno = 2011 AND "
                                         "vocepianoc = '100000'")),
              altroAnno);
    if (!saldiCassa(GetParam().qualecont)) {
        for (const auto &[voce, c] : libro.totali()) {
            EXPECT_TRUE(c.v[0] == 0 && c.v[2] == 0 && c.v[4] == 0) << qPrintable(voce);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MotoriETipi, RicostruzioneUgualeAlleRegistrazioni,
                         ::testing::Values(Tipo{Motore::SQLite, 2}, Tipo{Motore::SQLite, 3},
                                           Tipo{Motore::PostgreSQL, 2}, Tipo{Motore::PostgreSQL, 3}),
                         [](const ::testing::TestParamInfo<Tipo> &i) {
                             return std::string(i.param.motore == Motore::SQLite ? "SQLite" : "PostgreSQL") + "_tipo" +
                                    std::to_string(i.param.qualecont);
                         });

// A company of kind 0 with a few entries stored without posting: the rebuild alone fills the
// totals.
class Ricostruzione : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(libro.apri(Motore::SQLite, 0)); }
    void registra(Partita p) { ASSERT_TRUE(libro.registra(p, false)); }
    qint64 cent(const char *voce, const char *colonna, int anno = 0)
    {
        return libro.cent(QString::fromLatin1(voce), colonna, anno);
    }
    // A movement of `importo` from 101001 (debit) to the account (credit).
    Partita movimento(int n, const QDate &data, const char *conto, double importo)
    {
        Partita p = libro.partita(n, data, CODSPESA_MOVIMENTO);
        p.righe << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), importo)
                << LibroProva::riga(QString::fromLatin1(conto), QStringLiteral("A"), importo);
        return p;
    }
    LibroMotore libro;
};

TEST_F(Ricostruzione, AperturaEMovimentiSenzaSaldoSuiDueBasi)
{
    Partita senzaSaldo = movimento(1, QDate(2012, 2, 1), "401001", 50);
    senzaSaldo.testata.datasaldo = QDate();
    registra(senzaSaldo);
    Partita cassa = movimento(2, QDate(2012, 1, 1), "401001", 100);
    cassa.testata.diapertura = 1;
    cassa.testata.codpartita = MARCA_APERTURA_CASSA;
    registra(cassa);
    Partita competenza = movimento(3, QDate(2012, 1, 1), "401001", 30);
    competenza.testata.diapertura = 1;
    competenza.testata.codpartita = MARCA_APERTURA_COMPETENZA;
    registra(competenza);

    ASSERT_TRUE(ctrlindtutticonti(2));  // the own basis of kind 0: a cash run
    EXPECT_EQ(cent("401001", "averecassa"), 10000);
    EXPECT_EQ(cent("401001", "averecompe"), 3000);
    EXPECT_EQ(cent("101000", "darecassa"), 10000);
    EXPECT_EQ(cent("100000", "darecompe"), 3000);

    ASSERT_TRUE(ctrlindtutticonti(1));  // an accrual run: "APRECAS" out, "APRECOM" on both bases
    EXPECT_EQ(cent("401001", "averecompe"), 8000);
    EXPECT_EQ(cent("401001", "averecassa"), 8000);  // the settled movement and the opening
    EXPECT_EQ(cent("401001", "totcompe"), -8000);
}

// Entries with and without an opening flag or a year-end mark in their code add up on the same
// account: a code that holds a mark elsewhere than at its start, or in small letters, is posted as
// any other.
TEST_F(Ricostruzione, CodiciEApertureSulloStessoConto)
{
    registra(movimento(1, QDate(2012, 3, 1), "401001", 10));
    Partita altro = movimento(2, QDate(2012, 3, 2), "401001", 20);
    altro.testata.codpartita = QStringLiteral("ALTRO");
    registra(altro);
    Partita minuscolo = movimento(3, QDate(2012, 3, 3), "401001", 40);
    minuscolo.testata.codpartita = QStringLiteral("xchiucom");
    registra(minuscolo);
    Partita apertura = movimento(4, QDate(2012, 1, 1), "401001", 80);
    apertura.testata.diapertura = 1;
    registra(apertura);
    Partita chiusura = movimento(5, QDate(2012, 12, 31), "401001", 160);
    chiusura.testata.codpartita = MARCA_CHIUSURA_COMPETENZA;
    registra(chiusura);

    ASSERT_TRUE(ctrlindtutticonti(1));
    EXPECT_EQ(cent("401001", "averecompe"), 15000);  // the closing entry stays out
    EXPECT_EQ(cent("101001", "darecompe"), 15000);
}

TEST_F(Ricostruzione, AnnoChiusoSenzaChiusureNeTransito)
{
    registra(movimento(1, QDate(2012, 3, 1), "401001", 100));
    registra(movimento(2, QDate(2012, 3, 2), "201005", 40));  // transit
    Partita chiusura = movimento(3, QDate(2012, 12, 31), "401001", 500);
    chiusura.testata.codpartita = marcaChiusura(false, 3);
    registra(chiusura);
    Partita chiusuraCassa = movimento(4, QDate(2012, 12, 31), "401001", 700);
    chiusuraCassa.testata.codpartita = marcaChiusura(true, 3);
    registra(chiusuraCassa);

    ASSERT_TRUE(ctrlindiciconti2(1));  // open year: the transit line counts, closings never
    EXPECT_EQ(cent("201005", "averecompe"), 4000);
    EXPECT_EQ(cent("401001", "averecompe"), 10000);
    ASSERT_TRUE(ctrlindiciconti2(1, false, nullptr, true));  // counting the accrual closings
    EXPECT_EQ(cent("401001", "averecompe"), 60000);
    ASSERT_TRUE(ctrlindiciconti2(2, false, nullptr, true));  // counting the cash closings
    EXPECT_EQ(cent("401001", "averecassa"), 80000);

    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET chiuso = 1 WHERE id_anno = 2012")));
    odatigen->puntaesercizio(2012);
    ASSERT_TRUE(ctrlindiciconti2(1));
    EXPECT_EQ(cent("201005", "averecompe"), 0);
    EXPECT_EQ(cent("401001", "averecompe"), 10000);
    EXPECT_EQ(cent("101001", "darecompe"), 14000);
    ASSERT_TRUE(ctrlindiciconti2(2));
    EXPECT_EQ(cent("401001", "averecassa"), 10000);
}

TEST_F(Ricostruzione, ServiziDelLedger)
{
    registra(movimento(1, QDate(2012, 2, 10), "401001", 10));
    registra(movimento(2, QDate(2011, 2, 10), "401001", 20));
    const ServiziContabili prima = servizi();
    registraServiziLedger();
    ASSERT_TRUE(servizi().ricostruisciSaldi(2011));  // the home screen's rebuild of a year
    EXPECT_EQ(cent("401001", "averecassa", 2011), 2000);
    EXPECT_EQ(cent("401001", "averecassa"), 0);
    ASSERT_TRUE(odatigen->ctrlindiciconti2());
    EXPECT_EQ(cent("401001", "averecassa"), 1000);
    servizi() = prima;
}

TEST_F(Ricostruzione, PeriodoEAnnoPrecedente)
{
    registra(movimento(1, QDate(2012, 2, 10), "401001", 10));
    registra(movimento(2, QDate(2012, 3, 10), "401001", 20));
    registra(movimento(3, QDate(2012, 3, 31), "401001", 40));
    registra(movimento(4, QDate(2011, 5, 5), "401002", 80));
    ASSERT_TRUE(ctrlindiciconti3(2, QDate(2012, 3, 1), QDate(2012, 3, 31)));
    EXPECT_EQ(cent("401001", "averecassa"), 6000);
    ASSERT_TRUE(ctrlindiciconti1(1, QDate(2012, 2, 1), QDate(2012, 2, 29)));
    EXPECT_EQ(cent("401001", "averecompe"), 1000);

    ASSERT_TRUE(ctrlindtutticonti(2, true));  // the previous year only
    EXPECT_EQ(cent("401002", "averecompe", 2011), 8000);
    EXPECT_EQ(cent("401001", "averecompe"), 1000);
    EXPECT_EQ(cent("401002", "averecompe"), 0);
}

TEST_F(Ricostruzione, SospesiEContatori)
{
    // An unpaid sales invoice: the revenue credit of 1,000 is suspended.
    Partita fattura = libro.partita(1, QDate(2012, 4, 1), CODSPESA_FATTURA);
    fattura.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 1200)
                  << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000)
                  << LibroProva::riga(QStringLiteral("201007"), QStringLiteral("A"), 200);
    registra(fattura);
    SottoprodottiRicostruzione s;
    s.acquisticespiti = 5;  // added to
    ASSERT_TRUE(ctrlindiciconti2(2, true, &s));
    EXPECT_DOUBLE_EQ(s.sospesi, -1000);
    EXPECT_DOUBLE_EQ(s.altrieserc, 0);
    EXPECT_DOUBLE_EQ(s.acquisticespiti, 5);
    EXPECT_DOUBLE_EQ(s.riteffett, 200);

    // Its collection this year: nothing suspended; the withholding back to 0.
    Partita incasso = libro.partita(2, QDate(2012, 5, 1), CODSPESA_FATTURA, true);
    incasso.testata.datadocum = QDate(2012, 4, 1);
    incasso.righe << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 1000)
                  << LibroProva::riga(QStringLiteral("201007"), QStringLiteral("D"), 200)
                  << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000)
                  << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("A"), 1200);
    registra(incasso);
    ASSERT_TRUE(ctrlindiciconti2(2, true, &s));
    EXPECT_DOUBLE_EQ(s.sospesi, 0);
    EXPECT_DOUBLE_EQ(s.riteffett, 0);
    EXPECT_EQ(cent("401001", "averecassa"), 100000);

    // A collection of last year's invoice; a credit note on the surcharge; a fixed-asset purchase.
    Partita vecchio = libro.partita(3, QDate(2012, 6, 1), CODSPESA_FATTURA, true);
    vecchio.testata.datadocum = QDate(2011, 12, 1);
    vecchio.righe << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 1000)
                  << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000);
    registra(vecchio);
    Partita nota = libro.partita(4, QDate(2012, 7, 1), CODSPESA_NOTA);
    nota.righe << LibroProva::riga(QStringLiteral("401009"), QStringLiteral("D"), 200)
               << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("A"), 200);
    registra(nota);
    Partita bene = libro.partita(5, QDate(2012, 8, 1), CODSPESA_FATTURA);
    bene.righe << LibroProva::riga(QStringLiteral("104001"), QStringLiteral("D"), 300)
               << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 300);
    registra(bene);
    s = {};
    ASSERT_TRUE(ctrlindiciconti2(2, true, &s));
    EXPECT_DOUBLE_EQ(s.altrieserc, -1000);
    EXPECT_DOUBLE_EQ(s.acquisticespiti, 300);
    EXPECT_DOUBLE_EQ(s.sospesi, 200);  // the credit note's unmatched debit
    EXPECT_DOUBLE_EQ(s.cnap, -200);
    // Without suspended items the sums are zero; the surcharge is still counted.
    ASSERT_TRUE(ctrlindiciconti2(2, false, &s));
    EXPECT_DOUBLE_EQ(s.sospesi, 0);
    EXPECT_DOUBLE_EQ(s.cnap, -200);
}

TEST_F(Ricostruzione, ImportiArrotondatiAllaValutaDellAnno)
{
    // A year kept in lire: each line is rounded to the whole lira before it is summed.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET valutaeser = 1 WHERE id_anno = 2012")));
    odatigen->puntaesercizio(2012);
    registra(movimento(1, QDate(2012, 3, 1), "401001", 10.5));
    registra(movimento(2, QDate(2012, 3, 2), "401001", 10.4));
    ASSERT_TRUE(ctrlindtutticonti(2));
    EXPECT_EQ(cent("401001", "averecompe"), 2100);
    EXPECT_EQ(cent("400000", "averecassa"), 2100);
}

TEST_F(Ricostruzione, ContoGestitoPerCassaSecondoIlPiano)
{
    // 102009 is cash-managed and the settings' withholding account: the journal and the rebuild
    // agree on it. A cash-managed account the settings do not name is posted by the journal to
    // both bases but rebuilt as cash-managed.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET gestcassa = 1 WHERE id = '201001'")));
    Partita fattura = libro.partita(1, QDate(2012, 4, 1), CODSPESA_FATTURA);
    fattura.righe << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 100)
                  << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 100);
    ASSERT_TRUE(libro.registra(fattura, true));
    EXPECT_EQ(cent("201001", "averecassa"), 10000);
    ASSERT_TRUE(ctrlindtutticonti(2));
    EXPECT_EQ(cent("201001", "averecassa"), 0);
    EXPECT_EQ(cent("201001", "averecompe"), 10000);
}

TEST_F(Ricostruzione, ContoInesistenteNonCambiaNulla)
{
    registra(movimento(1, QDate(2012, 3, 1), "401001", 100));
    ASSERT_TRUE(ctrlindtutticonti(2));
    ASSERT_TRUE(libro.esegui(QStringLiteral("DELETE FROM czelnor.conteser WHERE id_anno = 2012 AND vocepianoc = '301000'")));
    registra(movimento(2, QDate(2012, 3, 2), "401001", 5));
    Partita estraneo = movimento(3, QDate(2012, 3, 3), "401001", 7);
    estraneo.righe[1].sotto = 777;  // 401777 is not in the chart
    registra(estraneo);
    const auto prima = libro.totali();
    const QVariant contatore = libro.leggi(QStringLiteral("SELECT nextid FROM czelnor.ids WHERE tabella = 'conteser'"));
    struct Caso {
        const char *membro;
        std::function<bool()> esegui;
        const char *messaggio;
    } casi[] = {
        {"2", [] { return ctrlindiciconti2(); }, "Risultano contabili con conti inesistenti."},
        {"1", [] { return ctrlindiciconti1(); }, "Risultano contabili con conti inesistenti"},
        {"tutti", [] { return ctrlindtutticonti(2); }, "Risultano contabili con conti inesistenti"},
        {"3", [] { return ctrlindiciconti3(); }, "Risultano contabili con conti inesistenti."},
    };
    for (const Caso &c : casi) {
        RisponditoreScriptato risposte;
        risposte.poi(QStringLiteral("S"), QString::fromLatin1(c.messaggio));
        EXPECT_FALSE(c.esegui()) << c.membro;
        EXPECT_TRUE(libro.totali() == prima) << c.membro;
        ASSERT_EQ(risposte.visti().size(), 1);
        EXPECT_EQ(risposte.visti()[0].testo, QString::fromLatin1(c.messaggio));
    }
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT nextid FROM czelnor.ids WHERE tabella = 'conteser'")), contatore);
    EXPECT_EQ(libro.totali().count(QStringLiteral("301000")), 0u);
}

TEST_F(Ricostruzione, ScritturaFallitaNonCambiaNulla)
{
    registra(movimento(1, QDate(2012, 3, 1), "401001", 100));
    ASSERT_TRUE(ctrlindtutticonti(2));
    registra(movimento(2, QDate(2012, 3, 2), "401001", 5));
    const auto prima = libro.totali();
    ASSERT_TRUE(libro.esegui(QStringLiteral("CREATE TRIGGER czelnor.rifiuta BEFORE UPDATE ON conteser "
                                            "WHEN NEW.vocepianoc = '401001' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")));
    {
        RisponditoreScriptato risposte;
        risposte.accettaTutto();
        EXPECT_FALSE(ctrlindtutticonti(2));
        EXPECT_FALSE(risposte.visti().isEmpty());
    }
    EXPECT_TRUE(libro.totali() == prima);
    EXPECT_EQ(cent("401001", "averecassa"), 10000);
}

} // namespace
