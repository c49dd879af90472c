// The year-end closing and the opening of the next year on the demo company's year of entries:
// the opening balances equal the closing balance sheet to the cent on both bases; a failure in
// the middle of the closing leaves the books as they were; the refusals; the reopening.
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "journal/core/aperturaesercizio.h"
#include "journal/core/chiusuraesercizio.h"
#include "journal/core/esercizi.h"
#include "journal/core/librodemo.h"
#include "journal/core/pagamentopartita.h"
#include "journal/core/salvapartita.h"
#include "journal/core/scritturadacausale.h"
#include "ledger/core/ricostruzionetotali.h"
#include "library/core/controllopartita.h"
#include "library/core/importi.h"
#include "schema/core/regoleimpostazioni.h"
#include "ledger/core/datibilan.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "ledger/tests/libromotore.h"
#include "journal/tests/libroregistrazioni.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <map>
#include <memory>
#include <vector>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr int ANNO = 2012;
const QDate DOPO(2013, 3, 1);  // "today", after the year

qint64 cent(double v) { return qRound64(v * 100); }

class ChiusuraDemo : public ::testing::TestWithParam<Motore> {
protected:
    // The demo company with its year of entries, on the engine of the test.
    void SetUp() override
    {
        ASSERT_TRUE(demo_.apri(GetParam(), ANNO));
        odatigen->lasteserc = ANNO + 1;
        odatigen->caricadatigen();
        odatigen->puntaesercizio(ANNO);
        // The demo ships the next year and the account that receives the suspended cash items,
        // which the cash-basis closing needs; its own year stays the current one.
        EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.eserc WHERE id_anno = ?"), {ANNO + 1}), 1);
        EXPECT_EQ(odatigen->impostazione(QStringLiteral("parabbacq")).toString().trimmed(), QStringLiteral("501004"));
        EXPECT_EQ(odatigen->esercur, ANNO);
        odatigen->puntaesercizio(ANNO);
    }

public:
    bool esegui(const char *sql, const QVariantList &v = {}) { return odbzelnor->eseguicomando(QString::fromLatin1(sql), v); }
    void impostazione(const char *campo, const QString &valore)
    {
        ASSERT_TRUE(odbzelnor->eseguicomando(QStringLiteral("UPDATE czelnor.datigen SET %1 = ?").arg(QString::fromLatin1(campo)),
                                             {valore}));
        odatigen->caricadatigen();
    }
protected:
    int numero(const QString &sql, const QVariantList &v = {})
    {
        const auto r = odbzelnor->eseguiquery2(sql, v);
        return r && r->righe() == 1 ? int(r->intero(0, 0)) : -1;
    }
    int chiusure() { return numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codpartita LIKE 'CHIU%'")); }
    bool chiuso(int anno)
    {
        return numero(QStringLiteral("SELECT chiuso FROM czelnor.eserc WHERE id_anno = ?"), {anno}) == 1;
    }
    // Every entry's imbalance in cents, for the entries of the condition that do not balance.
    QStringList sbilanciate(const QString &dove)
    {
        const auto r = odbzelnor->eseguiquery2(
            QStringLiteral("SELECT c.codpartita FROM czelnor.partcapo c JOIN czelnor.partmovi m ON m.numreg_id = c.numreg "
                           "WHERE %1 GROUP BY c.numreg, c.codpartita HAVING abs(round(sum(CASE WHEN m.dareavere = 'D' "
                           "THEN m.importo ELSE -m.importo END) * 100)) >= 1")
                .arg(dove));
        QStringList v;
        for (int i = 0; r && i < r->righe(); ++i)
            v << r->testo(i, 0);
        return r ? v : QStringList{QStringLiteral("query fallita")};
    }
    // The balance of every sub-account of the figures of a basis.
    struct Bilancio {
        std::map<QString, qint64> patrimoniali;  // classes A, P, T
        qint64 sospesi = 0;
        qint64 p = 0;  // their sum plus the suspended items
    };
    Bilancio bilancio(int percosa)
    {
        Bilancio b;
        const auto f = datibilan(percosa, 0);
        EXPECT_TRUE(f && f->cursore);
        if (!f || !f->cursore)
            return b;
        const Risultato &r = *f->cursore;
        for (int i = 0; i < r.righe(); ++i) {
            const QString classe = r.valore(i, QStringLiteral("classe")).toString().trimmed();
            if (r.valore(i, QStringLiteral("sotto")).toInt() <= 0 || !QStringList{"A", "P", "T"}.contains(classe))
                continue;
            const qint64 s = cent(r.valore(i, QStringLiteral("saldo")).toDouble());
            if (s != 0)
                b.patrimoniali[r.valore(i, QStringLiteral("id")).toString().trimmed()] = s;
            b.p += s;
        }
        b.sospesi = cent(f->sospesi);
        b.p += b.sospesi;
        return b;
    }
    std::map<QString, qint64> totali(int anno, const char *colonna)
    {
        std::map<QString, qint64> t;
        const auto r = odbzelnor->eseguiquery2(QStringLiteral("SELECT c.vocepianoc, c.%1 FROM czelnor.conteser c JOIN "
                                                              "czelnor.pconti p ON p.id = c.vocepianoc WHERE c.id_anno = ? "
                                                              "AND p.sotto > 0")
                                                   .arg(QString::fromLatin1(colonna)),
                                               {anno});
        for (int i = 0; r && i < r->righe(); ++i)
            if (const qint64 v = cent(r->numero(i, 1)); v != 0)
                t[r->testo(i, 0).trimmed()] = v;
        return t;
    }
    std::map<QString, qint64> totaliAnno(int anno)
    {
        std::map<QString, qint64> t;
        for (const char *c : {"totcompe", "totcassa", "darecompe", "averecompe", "darecassa", "averecassa"})
            for (const auto &[conto, v] : totali(anno, c))
                t[conto + QLatin1Char('.') + QString::fromLatin1(c)] = v;
        return t;
    }
    // The closing with its questions answered yes.
    bool chiudi(RisponditoreScriptato &r)
    {
        r.poi(QStringLiteral("S"), QStringLiteral("Confermi la chiusura contabile dell'esercizio 2012?"))
            .poi(QStringLiteral("S"), QStringLiteral("cespiti"));
        return chiusuraEsercizio(DOPO);
    }

    // A failure of the insertion of the accrual basis' third closing entry, and its repair.
    bool guasto()
    {
        if (GetParam() == Motore::SQLite)
            return esegui("CREATE TRIGGER czelnor.guasto_chiusura BEFORE INSERT ON partcapo "
                          "WHEN NEW.codpartita = 'CHIUCOM3' BEGIN SELECT RAISE(ABORT, 'guasto provocato'); END");
        return esegui("CREATE FUNCTION czelnor.guasto_chiusura() RETURNS trigger AS $f$ BEGIN "
                      "IF NEW.codpartita = 'CHIUCOM3' THEN RAISE EXCEPTION 'guasto provocato'; END IF; RETURN NEW; END "
                      "$f$ LANGUAGE plpgsql") &&
               esegui("CREATE TRIGGER guasto_chiusura BEFORE INSERT ON czelnor.partcapo FOR EACH ROW "
                      "EXECUTE FUNCTION czelnor.guasto_chiusura()");
    }
    bool ripara()
    {
        return esegui(GetParam() == Motore::SQLite ? "DROP TRIGGER czelnor.guasto_chiusura"
                                                    : "DROP TRIGGER guasto_chiusura ON czelnor.partcapo");
    }

    // The next year's opened totals of each basis against the closing balance sheet, to the cent.
    struct Base {
        const char *nome;
        const Bilancio *bilancio;
        const char *colonna;
    };
    void controllaAperture(const std::vector<Base> &basi)
    {
        const ContiImpostazioni conti = contiImpostazioni().value();
        for (const Base &b : basi) {
            SCOPED_TRACE(b.nome);
            const auto aperti = totali(ANNO + 1, b.colonna);
            const QString risultato = b.bilancio->p >= 0 ? conti.utile : conti.perdita;
            qint64 somma = 0;
            for (const auto &[conto, v] : aperti)
                somma += v;
            EXPECT_EQ(somma, 0);
            // Every balance-sheet account opens with its closing balance; the result of the year goes
            // to the profit or the loss account; the transit, suspended and balance accounts are not
            // carried, their amounts ending on the opening balance account.
            qint64 nonRiportati = 0;
            for (const auto &[conto, saldo] : b.bilancio->patrimoniali) {
                if (conto == conti.clisosp || conto == conti.fornsosp || conto == conti.parabbacq ||
                    conto == conti.bilapert || conto == conti.bilchius) {
                    nonRiportati += saldo;
                    continue;
                }
                const auto it = aperti.find(conto);
                const qint64 aperto = it == aperti.end() ? 0 : it->second;
                const qint64 atteso = saldo - (conto == risultato ? b.bilancio->p : 0);
                EXPECT_EQ(aperto, atteso) << qPrintable(conto);
            }
            if (!b.bilancio->patrimoniali.count(risultato)) {
                const auto it = aperti.find(risultato);
                EXPECT_EQ(it == aperti.end() ? 0 : it->second, -b.bilancio->p) << qPrintable(risultato);
            }
            const auto it = aperti.find(conti.bilapert);
            EXPECT_EQ(it == aperti.end() ? 0 : it->second, nonRiportati + b.bilancio->sospesi);
        }
    }
    // A movement of the year that costs `importo` paid from the bank.
    bool spesa(double importo)
    {
        Partita p;
        p.testata.datareg = QDate(ANNO, 11, 30);
        p.testata.datasaldo = p.testata.datareg;
        p.testata.settore = SETTORE_ACQUISTI;
        p.testata.codspesa = CODSPESA_MOVIMENTO;
        p.testata.saldato = true;
        p.testata.valuta = 2;
        p.testata.importot = importo;
        p.testata.causale = QStringLiteral("Spesa straordinaria");
        p.righe << rigaFineAnno(QStringLiteral("301003"), true, importo, p.testata.datareg, 2)
                << rigaFineAnno(QStringLiteral("101002"), false, importo, p.testata.datareg, 2);
        Transazione t(*odbzelnor);
        return scriviScritturaNuova(t, p) && t.commit();
    }

    AziendaDemoCorrente demo_;
};

// The checks that are the same on either engine run on SQLite only.
class ChiusuraDemoSQLite : public ChiusuraDemo {};

TEST_P(ChiusuraDemo, LAperturaRiportaIlBilancioDiChiusuraAlCentesimoSuEntrambeLeBasi)
{
    const Bilancio competenza = bilancio(1);
    const Bilancio cassa = bilancio(2);
    ASSERT_GT(competenza.patrimoniali.size(), 5u);
    ASSERT_GT(cassa.patrimoniali.size(), 5u);
    EXPECT_EQ(competenza.sospesi, 0);
    const auto totaliPrima = totaliAnno(ANNO);
    {
        RisponditoreScriptato r;
        ASSERT_TRUE(chiudi(r));
    }
    // Four balanced closing entries a basis, dated 31 December; the year closed; its stored totals
    // those of the year's entries, without the closing entries.
    EXPECT_EQ(chiusure(), 8);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codpartita LIKE 'CHIU%' AND datareg = ?"),
                     {QDate(ANNO, 12, 31)}),
              8);
    EXPECT_EQ(sbilanciate(QStringLiteral("c.codpartita LIKE 'CHIU%'")), QStringList());
    EXPECT_TRUE(chiuso(ANNO));
    EXPECT_TRUE(odatigen->datiesercizio.valore(0, QStringLiteral("chiuso")).toBool());
    EXPECT_EQ(totaliAnno(ANNO), totaliPrima);

    // The opening of the next year.
    odatigen->puntaesercizio(ANNO + 1);
    {
        RisponditoreScriptato r;
        ASSERT_TRUE(riportosaldipatrim());
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE diapertura = 1 AND datareg = ?"),
                     {QDate(ANNO + 1, 1, 1)}),
              2);
    EXPECT_EQ(sbilanciate(QStringLiteral("c.diapertura = 1")), QStringList());

    controllaAperture({{"competenza", &competenza, "totcompe"}, {"cassa", &cassa, "totcassa"}});

    // Repeated, the opening replaces the year's openings.
    {
        RisponditoreScriptato r;
        ASSERT_TRUE(riportosaldipatrim());
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE diapertura = 1")), 2);
    // Deleting them rebuilds the year's totals.
    {
        RisponditoreScriptato r;
        ASSERT_TRUE(eliminasaldiriportati());
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE diapertura = 1")), 0);
    EXPECT_TRUE(totaliAnno(ANNO + 1).empty());
}

// A company of each kind of accounting with a profit or a loss: the accrual-only kinds close and
// open the accrual basis alone, the cash-basis kinds both.
TEST_P(ChiusuraDemo, UtileOPerditaSuOgniTipoDiContabilita)
{
    struct Caso {
        const char *nome;
        int qualecont;
        double spesa;  // an extra cost of the year, enough to turn the profit into a loss
    };
    const Caso casi[] = {{"cassa in perdita", 2, 1000000.37}, {"competenza in utile", 3, 0},
                         {"competenza in perdita", 1, 1000000.37}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(esegui("DELETE FROM czelnor.partmovi WHERE numreg_id IN (SELECT numreg FROM czelnor.partcapo "
                           "WHERE codpartita LIKE 'CHIU%' OR diapertura = 1)"));
        ASSERT_TRUE(esegui("DELETE FROM czelnor.partcapo WHERE codpartita LIKE 'CHIU%' OR diapertura = 1"));
        ASSERT_TRUE(esegui("DELETE FROM czelnor.partmovi WHERE numreg_id IN (SELECT numreg FROM czelnor.partcapo "
                           "WHERE causale = 'Spesa straordinaria')"));
        ASSERT_TRUE(esegui("DELETE FROM czelnor.partcapo WHERE causale = 'Spesa straordinaria'"));
        ASSERT_TRUE(esegui("UPDATE czelnor.eserc SET chiuso = ?", {false}));
        ASSERT_TRUE(esegui("UPDATE czelnor.datigen SET qualecont = ?", {c.qualecont}));
        odatigen->caricadatigen();
        odatigen->puntaesercizio(ANNO);
        if (c.spesa > 0) {
            ASSERT_TRUE(spesa(c.spesa));
        }
        const bool cassa = c.qualecont == 2;
        const Bilancio competenza = bilancio(1);
        const Bilancio cassaB = cassa ? bilancio(2) : Bilancio{};
        EXPECT_EQ(competenza.p < 0, c.spesa > 0);
        {
            RisponditoreScriptato r;
            ASSERT_TRUE(chiudi(r));
        }
        EXPECT_EQ(chiusure(), cassa ? 8 : 4);
        EXPECT_EQ(sbilanciate(QStringLiteral("c.codpartita LIKE 'CHIU%'")), QStringList());
        // The result on the loss or the profit account, never on both.
        const ContiImpostazioni conti = contiImpostazioni().value();
        EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partmovi m JOIN czelnor.partcapo c ON "
                                        "c.numreg = m.numreg_id WHERE c.codpartita = 'CHIUCOM2' AND m.contoalfa = ?"),
                         {competenza.p < 0 ? conti.perdita : conti.utile}),
                  1);
        odatigen->puntaesercizio(ANNO + 1);
        {
            RisponditoreScriptato r;
            ASSERT_TRUE(riportosaldipatrim());
        }
        EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE diapertura = 1")), cassa ? 2 : 1);
        EXPECT_EQ(sbilanciate(QStringLiteral("c.diapertura = 1")), QStringList());
        std::vector<Base> basi{{"competenza", &competenza, "totcompe"}};
        if (cassa)
            basi.push_back({"cassa", &cassaB, "totcassa"});
        controllaAperture(basi);
        odatigen->puntaesercizio(ANNO);
    }
}

TEST_P(ChiusuraDemo, UnGuastoNellaTerzaScritturaNonLasciaNullaELAnnoAperto)
{
    ASSERT_TRUE(guasto());
    const int partite = numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo"));
    const int righe = numero(QStringLiteral("SELECT count(*) FROM czelnor.partmovi"));
    const auto totaliPrima = totaliAnno(ANNO);
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Confermi la chiusura"))
            .poi(QStringLiteral("S"), QStringLiteral("cespiti"))
            .poi(QStringLiteral("OK"), QStringLiteral("Il database ha rifiutato l'operazione"));  // never the driver's text
        EXPECT_FALSE(chiusuraEsercizio(DOPO));
    }
    EXPECT_EQ(chiusure(), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")), partite);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partmovi")), righe);
    EXPECT_FALSE(chiuso(ANNO));
    EXPECT_FALSE(odatigen->datiesercizio.valore(0, QStringLiteral("chiuso")).toBool());
    EXPECT_EQ(totaliAnno(ANNO), totaliPrima);

    // Once the fault is gone the same closing goes through.
    ASSERT_TRUE(ripara());
    RisponditoreScriptato r;
    EXPECT_TRUE(chiudi(r));
    EXPECT_EQ(chiusure(), 8);
}

TEST_P(ChiusuraDemoSQLite, RifiutiPrimaDiScrivere)
{
    struct Caso {
        const char *nome;
        std::function<void(ChiusuraDemoSQLite &)> prepara;
        const char *messaggio;
    } casi[] = {
        {"conto dei sospesi vuoto", [](ChiusuraDemoSQLite &t) { t.impostazione("parabbacq", QString()); },
         "Conto Chiusura sospesi non indicato nelle impostazioni generali."},
        {"conto dell'utile vuoto", [](ChiusuraDemoSQLite &t) { t.impostazione("utile", QString()); },
         "Conto Utile d'esercizio non indicato nelle impostazioni generali."},
        {"bilancio di chiusura vuoto", [](ChiusuraDemoSQLite &t) { t.impostazione("bilchius", QString()); },
         "Conto Bilancio di chiusura non indicato nelle impostazioni generali."},
        {"anno piu recente", [](ChiusuraDemoSQLite &) { odatigen->puntaesercizio(ANNO + 1); },
         "Non risulta istituito l'esercizio successivo."},
        {"anno gia chiuso", [](ChiusuraDemoSQLite &t) { ASSERT_TRUE(t.esegui("UPDATE czelnor.eserc SET chiuso = 1 WHERE id_anno = 2012")); },
         "Esercizio gia chiuso. Non sono possibili elaborazioni automatiche."},
    };
    const int partite = numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo"));
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString prima[] = {QStringLiteral("parabbacq"), QStringLiteral("utile"), QStringLiteral("bilchius")};
        const QString valori[] = {QStringLiteral("501004"), QStringLiteral("202001"), QStringLiteral("501002")};
        for (int i = 0; i < 3; ++i)
            impostazione(qPrintable(prima[i]), valori[i]);
        ASSERT_TRUE(esegui("UPDATE czelnor.eserc SET chiuso = 0"));
        odatigen->puntaesercizio(ANNO);
        c.prepara(*this);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("OK"), QString::fromUtf8(c.messaggio));
        EXPECT_FALSE(chiusuraEsercizio(DOPO));
        EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")), partite);
    }
    EXPECT_FALSE(chiuso(ANNO + 1));
}

TEST_P(ChiusuraDemoSQLite, LaRiaperturaTogleSoloLeChiusureDelTrentunoDicembre)
{
    {
        RisponditoreScriptato r;
        ASSERT_TRUE(chiudi(r));
    }
    // A "CHIU" entry on another date is not a closing of the year.
    ASSERT_TRUE(esegui("UPDATE czelnor.partcapo SET datareg = '2012-12-30' WHERE codpartita = 'CHIUCAS4'"));
    {
        RisponditoreScriptato r;
        EXPECT_TRUE(riaprieserc());
    }
    EXPECT_EQ(chiusure(), 1);
    EXPECT_FALSE(chiuso(ANNO));
    // Reopening an open year changes nothing.
    EXPECT_FALSE(riaprieserc());
    EXPECT_EQ(chiusure(), 1);
}

TEST_P(ChiusuraDemoSQLite, AperturaDaUnAnnoNonChiusoDaiTotali)
{
    const Bilancio competenza = bilancio(1);
    odatigen->puntaesercizio(ANNO + 1);
    {
        RisponditoreScriptato r;
        ASSERT_TRUE(riportosaldipatrim());
    }
    const ContiImpostazioni conti = contiImpostazioni().value();
    const auto aperti = totali(ANNO + 1, "totcompe");
    qint64 somma = 0;
    for (const auto &[conto, v] : aperti)
        somma += v;
    EXPECT_EQ(somma, 0);
    // No line on the profit or the loss account: the result is part of the opening balance's share.
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE datareg = '2013-01-01' AND contoalfa IN (?, ?)"),
                     {conti.utile, conti.perdita}),
              0);
    for (const auto &[conto, saldo] : competenza.patrimoniali) {
        if (conto != conti.clisosp && conto != conti.fornsosp && conto != conti.parabbacq && conto != conti.bilchius) {
            EXPECT_EQ(aperti.count(conto) ? aperti.at(conto) : 0, saldo) << qPrintable(conto);
        }
    }
}

// A year in lire opened into a year in euro without the lira's rate carries nothing, rather than
// lire as euro; with the rate every amount is converted.
TEST_P(ChiusuraDemoSQLite, AperturaDaLireSenzaCambioNonRiportaNulla)
{
    ASSERT_TRUE(esegui("UPDATE czelnor.eserc SET valutaeser = 1 WHERE id_anno = 2012"));
    const Matrice valute = arrayvaluta;
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    odatigen->puntaesercizio(ANNO + 1);
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("OK"), QStringLiteral("tabella delle valute"));
        EXPECT_FALSE(riportosaldipatrim());
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE diapertura = 1")), 0);
    arrayvaluta = Matrice{{QStringLiteral("Lira"), QStringLiteral("L."), 1.0 / 1936.27, 1},
                          {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    {
        RisponditoreScriptato r;
        EXPECT_TRUE(riportosaldipatrim());
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE diapertura = 1")), 2);
    EXPECT_EQ(sbilanciate(QStringLiteral("c.diapertura = 1")), QStringList());
    arrayvaluta = valute;
}

TEST_P(ChiusuraDemoSQLite, NuoviEserciziRifiutati)
{
    const auto anni = anniEsercizio();
    ASSERT_TRUE(anni);
    EXPECT_EQ(*anni, (QList<int>{2013, 2012}));
    struct Caso {
        int anno;
        const char *messaggio;
    } casi[] = {{2013, "Esercizio esistente: operazione non ammessa."}, {1979, "Esercizio inaccettabile"},
                {2015, "Esercizio inaccettabile"},                      {0, "Esercizio inaccettabile"},
                {2014, ""},                                             {2005, ""}};
    for (const Caso &c : casi)
        EXPECT_EQ(rifiutoNuovoEsercizio(c.anno, *anni), QString::fromUtf8(c.messaggio)) << c.anno;
    // An older year becomes current but not the company's year.
    RisponditoreScriptato r;
    ASSERT_TRUE(creaesercizio(2001, 1, 0, 1));
    EXPECT_EQ(odatigen->esercur, 2001);
    EXPECT_EQ(odatigen->lasteserc, 2013);
    EXPECT_EQ(numero(QStringLiteral("SELECT esercur FROM czelnor.datigen")), 2012);  // the demo keeps its own year
    EXPECT_EQ(numero(QStringLiteral("SELECT valutaeser FROM czelnor.eserc WHERE id_anno = 2001")), 1);
    ASSERT_TRUE(creaesercizio(2005, 1, 0, 1));
    EXPECT_EQ(numero(QStringLiteral("SELECT valutaeser FROM czelnor.eserc WHERE id_anno = 2005")), 2);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.conteser WHERE id_anno = 2005")),
              numero(QStringLiteral("SELECT count(*) FROM czelnor.pconti")));
}

// ---- the demo walked as a new user does it ----

class PercorsoDemo : public ChiusuraDemo {
protected:
    // The totals of the year rebuilt from its entries on one basis (the rebuild rolled back),
    // that basis's columns only.
    std::map<QString, qint64> ricostruiti(int anno, bool cassa)
    {
        std::map<QString, qint64> t;
        odatigen->puntaesercizio(anno);
        Transazione tx(*odbzelnor);
        EXPECT_EQ(ricostruisciTotali(tx, richiestaRicostruzione(MembroRicostruzione::Anno, cassa ? 2 : 1)),
                  EsitoRicostruzione::Fatto);
        for (const auto &[voce, v] : totaliAnno(anno))
            if (voce.contains(cassa ? QLatin1String("cassa") : QLatin1String("compe")))
                t[voce] = v;
        tx.rollback();
        odatigen->puntaesercizio(ANNO);
        return t;
    }
    std::map<QString, qint64> colonneBase(const std::map<QString, qint64> &tutti, bool cassa)
    {
        std::map<QString, qint64> t;
        for (const auto &[voce, v] : tutti)
            if (voce.contains(cassa ? QLatin1String("cassa") : QLatin1String("compe")))
                t[voce] = v;
        return t;
    }
    // The sum over the sub-accounts of a totals column, in cents: 0 on a balanced basis.
    qint64 somma(int anno, const char *colonna)
    {
        qint64 s = 0;
        for (const auto &[conto, v] : totali(anno, colonna))
            s += v;
        return s;
    }
    qint64 centesimi(const QString &sql, const QVariantList &v)
    {
        const auto r = odbzelnor->eseguiquery2(sql, v);
        return r && r->righe() == 1 ? cent(r->numero(0, 0)) : -1;
    }

    // The fee invoice of the demo's type "Parcella con ritenuta d'acconto" for a fee of 1,000.00
    // (a total of 1,459.12)
    // to a company that withholds, collected in `rate` equal instalments, then the year closed
    // and the next opened.
    void percorso(int rate)
    {
        ASSERT_TRUE(caricaarraycodiva(2));  // the company's VAT codes, as the program loads them
        RisponditoreScriptato r;
        r.accettaTutto();
        const auto tipi = leggiTipiCausale();
        ASSERT_TRUE(tipi);
        const auto tipo = std::find_if(tipi->begin(), tipi->end(), [](const TipoCausale &t) {
            return t.causale == QStringLiteral("Parcella con ritenuta d'acconto");
        });
        ASSERT_NE(tipo, tipi->end());
        const std::optional<Causale> causale = caricaCausale(*tipo);
        ASSERT_TRUE(causale);
        DatiScritturaCausale d;
        d.caricata = causale;
        d.numcauCorrente = causale->testata.numcau;
        d.datareg = QDate(ANNO, 12, 27);
        d.datadoc = d.datareg;
        d.importo = 1459.12;  // the total: a fee of 1,000.00
        d.valuta = VALUTA_EURO;
        d.numdoc = QString::number(numero(QStringLiteral("SELECT ctfattven FROM czelnor.eserc WHERE id_anno = ?"), {ANNO}) + 1);
        d.codanag = numero(QStringLiteral("SELECT codclifo FROM czelnor.anagcf WHERE denom = 'Immobiliare Lombarda S.r.l.'"));
        StatoPartita s;
        ASSERT_TRUE(s.apri(parametriPartitaCausale(*causale, d, 0)));
        Partita fattura = s.partita();
        QStringList rilievi;
        const PresentatoreRilievi primo = impostaPresentatoreRilievi([&rilievi](const QString &t) { rilievi << t; });
        const auto messaggi = [&r, &rilievi] {
            QStringList m = rilievi;
            for (const AvvisoVisto &a : r.visti())
                m << a.testo;
            return m.join(QStringLiteral(" | ")).toStdString();
        };
        const bool registrata = scrivipartita(fattura).registrata;
        impostaPresentatoreRilievi(primo);
        ASSERT_TRUE(registrata) << messaggi();
        // The year row the program keeps has the invoice's number and date as stored.
        EXPECT_TRUE(annoTenutoComeLetto(ANNO));
        const int numreg = fattura.testata.numreg;
        std::optional<Partita> letta = leggiPartita(*odbzelnor, numreg);
        ASSERT_TRUE(letta);
        QStringList righe;
        for (const RigaPartita &riga : letta->righe)
            righe << QStringLiteral("%1 %2 %3 %4").arg(riga.idConto(), riga.dareavere, QString::number(riga.importo, 'f', 2),
                                                       riga.codiva.trimmed());
        righe.sort();
        EXPECT_EQ(righe.join(QStringLiteral(" | ")).toStdString(),
                  "102001 D 1229.12  | 102002 D 230.00  | 201003 A 263.12 22 | 401001 A 1000.00 22 | 401002 A 46.00 22 | "
                  "401003 A 150.00 22");
        Partita documento = *letta;

        // The collection: withholding 230.00 in all, no write-off, the customer at 0; each
        // collection leaves both bases balanced.
        const auto dopoFattura = totaliAnno(ANNO);
        EXPECT_EQ(somma(ANNO, "totcompe"), 0);
        double dovuto = 1229.12;
        for (int i = 0; i < rate; ++i) {
            SCOPED_TRACE(i);
            const qint64 cassaPrima = somma(ANNO, "totcassa");
            DatiPagamento p;
            p.data = QDate(ANNO, 12, 28 + i);
            p.conto = QStringLiteral("101002");
            p.dovuto = dovuto;
            p.importo = i + 1 == rate ? dovuto : Arrotonda(1229.12 / rate, 2);
            const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, documento, p);
            ASSERT_TRUE(e.registrato) << messaggi();
            dovuto = Arrotonda(dovuto - p.importo, 2);
            EXPECT_EQ(somma(ANNO, "totcompe"), 0);
            EXPECT_EQ(somma(ANNO, "totcassa"), cassaPrima);
        }
        EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE madrerata = ?"), {numreg}), rate);
        EXPECT_EQ(centesimi(QStringLiteral("SELECT sum(m.importo) FROM czelnor.partmovi m JOIN czelnor.partcapo c ON c.numreg "
                                           "= m.numreg_id WHERE c.madrerata = ? AND m.contoalfa = '102002' AND m.dareavere = 'D'"),
                            {numreg}),
                  23000);
        EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partmovi m JOIN czelnor.partcapo c ON c.numreg = "
                                        "m.numreg_id WHERE c.madrerata = ? AND m.contoalfa IN ('401004', '301004')"),
                         {numreg}),
                  0);
        EXPECT_EQ(centesimi(QStringLiteral("SELECT sum(CASE WHEN m.dareavere = 'D' THEN m.importo ELSE -m.importo END) "
                                           "FROM czelnor.partmovi m JOIN czelnor.partcapo c ON c.numreg = m.numreg_id "
                                           "WHERE (c.madrerata = ? OR c.numreg = ?) AND m.contoalfa = '102001'"),
                            {numreg, numreg}),
                  0);
        const TestataPartita chiusa = leggiPartita(*odbzelnor, numreg)->testata;
        EXPECT_TRUE(chiusa.saldato);
        EXPECT_DOUBLE_EQ(chiusa.riscosso, 1229.12);
        // On the cash basis the fees, refund and surcharge; on the accrual basis nothing new.
        const auto dopo = totaliAnno(ANNO);
        const auto diff = [&](const char *voce) {
            const auto v = [&](const std::map<QString, qint64> &m) {
                const auto it = m.find(QString::fromLatin1(voce));
                return it == m.end() ? 0 : it->second;
            };
            return v(dopo) - v(dopoFattura);
        };
        EXPECT_EQ(diff("401001.averecassa"), 100000);
        EXPECT_EQ(diff("401003.averecassa"), 15000);
        EXPECT_EQ(diff("401002.averecassa"), 4600);
        EXPECT_EQ(diff("102002.darecassa"), 23000);
        EXPECT_EQ(diff("401001.averecompe"), 0);
        EXPECT_EQ(diff("102004.totcompe"), 0);
        // The stored totals are those a rebuild gives, on both bases.
        EXPECT_EQ(colonneBase(totaliAnno(ANNO), false), ricostruiti(ANNO, false));
        EXPECT_EQ(colonneBase(totaliAnno(ANNO), true), ricostruiti(ANNO, true));

        // The closing as shipped: every balance-sheet account of each basis closed, the
        // customers' suspended account among them.
        const Bilancio competenza = bilancio(1);
        const Bilancio cassa = bilancio(2);
        {
            RisponditoreScriptato c;
            c.accettaTutto();
            ASSERT_TRUE(chiudi(c));
        }
        EXPECT_EQ(chiusure(), 8);
        EXPECT_EQ(sbilanciate(QStringLiteral("c.codpartita LIKE 'CHIU%'")), QStringList());
        for (const auto &[nome, b, marca] : {std::tuple{"competenza", &competenza, "CHIUCOM%"}, std::tuple{"cassa", &cassa, "CHIUCAS%"}}) {
            SCOPED_TRACE(nome);
            for (const auto &[conto, saldo] : b->patrimoniali) {
                if (conto == QStringLiteral("501002"))
                    continue;  // the closing balance account takes the others
                EXPECT_EQ(centesimi(QStringLiteral("SELECT coalesce(sum(CASE WHEN m.dareavere = 'D' THEN m.importo ELSE "
                                                   "-m.importo END), 0) FROM czelnor.partmovi m JOIN czelnor.partcapo c ON "
                                                   "c.numreg = m.numreg_id WHERE c.codpartita LIKE ? AND m.contoalfa = ?"),
                                    {QString::fromLatin1(marca), conto}),
                          -saldo)
                    << qPrintable(conto);
            }
        }
        // The opening of the next year, and its totals equal to a rebuild on both bases.
        odatigen->puntaesercizio(ANNO + 1);
        {
            RisponditoreScriptato a;
            a.accettaTutto();
            ASSERT_TRUE(riportosaldipatrim());
        }
        EXPECT_EQ(sbilanciate(QStringLiteral("c.diapertura = 1")), QStringList());
        controllaAperture({{"competenza", &competenza, "totcompe"}, {"cassa", &cassa, "totcassa"}});
        EXPECT_EQ(colonneBase(totaliAnno(ANNO + 1), false), ricostruiti(ANNO + 1, false));
        EXPECT_EQ(colonneBase(totaliAnno(ANNO + 1), true), ricostruiti(ANNO + 1, true));
    }
};

TEST_P(PercorsoDemo, SenzaAvvisiConCausaliEIncassiDelMotore)
{
    const auto campo = [](const QString &nome) { return odatigen->impostazione(nome).toString(); };
    EXPECT_EQ(messaggigruppi(controllagruppi(campo, odatigen->impostazione(QStringLiteral("qualecont")).toInt())),
              QStringList());
    EXPECT_EQ(contoNonIndicato(contiImpostazioni().value(),
                               {QStringLiteral("profiperd"), QStringLiteral("utile"), QStringLiteral("perdita"),
                                QStringLiteral("bilchius"), QStringLiteral("bilapert"), QStringLiteral("parabbacq")}),
              QString());
    EXPECT_EQ(leggiTipiCausale()->size(), 8);
    // The collections and payments come from the payment engine: the invoices show them.
    EXPECT_GE(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codspesa = 2 AND settore = 2 AND tipo = 0 "
                                    "AND saldato = 1 AND riscosso > 0")),
              10);
    EXPECT_GE(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codspesa = 2 AND settore = 1 AND tipo = 0 "
                                    "AND saldato = 1 AND riscosso > 0")),
              5);
    EXPECT_GT(centesimi(QStringLiteral("SELECT averecassa FROM czelnor.conteser WHERE id_anno = ? AND vocepianoc = '401001'"),
                        {ANNO}),
              0);
    EXPECT_EQ(somma(ANNO, "totcompe"), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE gestcassa = 1 AND id IN ('102002', "
                                    "'201004', '103001', '401002')")),
              4);
}

TEST_P(PercorsoDemo, ParcellaIncassataPerInteroChiusaERiaperta) { percorso(1); }
TEST_P(PercorsoDemo, ParcellaIncassataInDueMetaChiusaERiaperta) { percorso(2); }

// A collection whose lines do not balance by more than a rounding difference is refused with
// the amount and the accounts that cause it, and nothing is stored: here the demo's withholding
// and advances accounts no longer cash-managed.
TEST_P(PercorsoDemo, DifferenzaOltreLArrotondamentoRifiutata)
{
    ASSERT_TRUE(esegui("UPDATE czelnor.pconti SET gestcassa = 0 WHERE id IN ('102002', '103001')"));
    const int numreg = numero(QStringLiteral("SELECT min(numreg) FROM czelnor.partcapo WHERE codspesa = 2 AND settore = 2 "
                                             "AND tipo = 0 AND saldato = 0 AND ritirpef > 0"));
    ASSERT_GT(numreg, 0);
    Partita documento = *leggiPartita(*odbzelnor, numreg);
    const auto prima = totaliAnno(ANNO);
    const int partite = numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo"));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("La scrittura non pareggia per"));
    DatiPagamento p;
    p.data = QDate(ANNO, 12, 31);
    p.conto = QStringLiteral("101002");
    p.importo = p.dovuto = Arrotonda(documento.testata.importot - documento.testata.ritirpef, 2);
    EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, documento, p).registrato);
    ASSERT_EQ(r.visti().size(), 1);
    const QString testo = r.visti().first().testo;
    EXPECT_TRUE(testo.contains(QStringLiteral("Registrazione annullata."))) << qPrintable(testo);
    EXPECT_TRUE(testo.contains(QStringLiteral("102002 Erario c/ritenute subite"))) << qPrintable(testo);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")), partite);
    EXPECT_EQ(totaliAnno(ANNO), prima);
    EXPECT_FALSE(leggiPartita(*odbzelnor, numreg)->testata.saldato);
}

// Two roles of the year end on one account are refused before anything is written.
TEST_P(PercorsoDemo, ChiusuraSospesiUgualeAlBilancioDiChiusuraRifiutata)
{
    impostazione("parabbacq", QStringLiteral("501002"));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Nelle impostazioni generali i conti \"Chiusura sospesi\" e \"Bilancio di "
                                              "chiusura\" devono essere diversi (entrambi 501002)"));
    EXPECT_FALSE(chiusuraEsercizio(DOPO));
    EXPECT_EQ(chiusure(), 0);
    EXPECT_FALSE(chiuso(ANNO));
    EXPECT_EQ(r.rimasti(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, PercorsoDemo, ::testing::Values(Motore::SQLite), nomeMotore);

INSTANTIATE_TEST_SUITE_P(Motori, ChiusuraDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL), nomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, ChiusuraDemoSQLite, ::testing::Values(Motore::SQLite), nomeMotore);

} // namespace
