// The withholding certificates: the selection of the suppliers' withholding entries and the four
// amounts computed on each entry's first row, the surcharge divisor taken from each entry's own
// year, the non-taxable expenses of a payment found through its invoice.
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "library/core/certificati.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class Certificati : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(libro->valido());
        ASSERT_TRUE(libro->conto(QStringLiteral("201007"), QStringLiteral("Ritenute effettuate"), QStringLiteral("P")));
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET riteffett = '201007'")));
        ASSERT_TRUE(libro->esegui(QStringLiteral(
            "INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, ck770) VALUES "
            "(1, 2, 7, 'Bianchi Mario', 0), (2, 2, 8, 'Verdi Anna', 1), (3, 1, 7, 'Cliente omonimo', 0)")));
        odatigen->caricadatigen();
    }

    using Riga = LibroProva::RigaScritta;
    // A purchase document of the supplier: an invoice (or credit note) settled at registration,
    // or a payment entry settling `madrerata`.
    bool documento(int numreg, const QDate &data, int codcliforn, double importot, double ritirpef,
                   const QList<Riga> &righe, bool pagamento = false, int madrerata = 0, int codspesa = CODSPESA_FATTURA,
                   double totiva = 0)
    {
        TestataPartita t = libro->testata(numreg, data, SETTORE_ACQUISTI, codspesa);
        t.codcliforn = codcliforn;
        t.codocum = QString::number(numreg);
        t.datadocum = data;
        t.importot = importot;
        t.ritirpef = ritirpef;
        t.totiva = totiva;
        t.tipo = pagamento;
        t.pagcontest = !pagamento;
        t.madrerata = madrerata;
        return libro->registra(t, righe, prossimaRiga_);
    }

    // Invoice 1 of supplier 7, to be settled by a payment entry: a taxable line, then the
    // non-taxable expenses on 103001.
    bool fatturaDaPagare(const QDate &d)
    {
        return documento(1, d, 7, 1270, 0,
                         {{"301001", "D", 1000, "22"}, {"103001", "D", 50, "15"}, {"102003", "D", 220, "22"},
                          {"201001", "A", 1270}})
               && libro->esegui(QStringLiteral("UPDATE czelnor.partcapo SET pagcontest = 0 WHERE numreg = 1"));
    }

    struct Importi {
        double fatturato, compnetta, ritenuta, nonimp;
    };
    // The computed amounts of the rows of an entry, in order.
    static QList<Importi> importi(const Risultato &r, int numreg)
    {
        QList<Importi> l;
        for (int i = 0; i < r.righe(); ++i)
            if (r.valore(i, QStringLiteral("numreg")).toInt() == numreg)
                l << Importi{r.valore(i, QStringLiteral("fatturato")).toDouble(), r.valore(i, QStringLiteral("compnetta")).toDouble(),
                             r.valore(i, QStringLiteral("ritenuta")).toDouble(), r.valore(i, QStringLiteral("nonimp")).toDouble()};
        return l;
    }
    static void atteso(const Importi &i, double fatturato, double compnetta, double ritenuta, double nonimp)
    {
        EXPECT_NEAR(i.fatturato, fatturato, 1e-9);
        EXPECT_NEAR(i.compnetta, compnetta, 1e-9);
        EXPECT_NEAR(i.ritenuta, ritenuta, 1e-9);
        EXPECT_NEAR(i.nonimp, nonimp, 1e-9);
    }

    std::unique_ptr<LibroProva> libro = std::make_unique<LibroProva>(2, 2012);
    RisponditoreScriptato avvisi;

private:
    int prossimaRiga_ = 1;
};

TEST_F(Certificati, ImportiDellaPrimaRigaDiOgniScrittura)
{
    const QDate d(2012, 3, 10);
    // The invoice settled by payment 2.
    ASSERT_TRUE(fatturaDaPagare(d));
    ASSERT_TRUE(documento(2, d, 7, 800, 200, {{"201001", "D", 1050}, {"101002", "A", 800}, {"201007", "A", 200}, {"103001", "A", 50}},
                          true, 1));
    // A credit note settled at registration.
    ASSERT_TRUE(documento(3, d, 7, 400, 100, {{"201001", "D", 300}, {"201007", "D", 100}, {"301001", "A", 400}}, false, 0,
                          CODSPESA_NOTA));
    // Two withholding lines on one payment entry, whose header says 90.
    ASSERT_TRUE(documento(4, d, 7, 400, 90, {{"201001", "D", 500}, {"101002", "A", 400}, {"201007", "A", 60}, {"201007", "A", 40}},
                          true, 1));
    // A sundry supplier and a customer's entry never appear.
    ASSERT_TRUE(documento(5, d, -1, 800, 200, {{"201001", "D", 1000}, {"101002", "A", 800}, {"201007", "A", 200}}, true, 1));

    auto r = printcertif(1, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->numeroColonne(), 38);
    EXPECT_EQ(r->nomeColonna(33), QStringLiteral("fatturato"));
    EXPECT_EQ(r->nomeColonna(37), QStringLiteral("ncivico"));
    EXPECT_EQ(r->righe(), 4);
    auto a = importi(*r, 2);
    ASSERT_EQ(a.size(), 1);
    atteso(a[0], 800, 1000, 200, -50);
    a = importi(*r, 3);
    ASSERT_EQ(a.size(), 1);
    atteso(a[0], -300, -500, -100, 0);
    a = importi(*r, 4);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(r->valore(2, QStringLiteral("ritirpef")).toDouble(), 100.0);
    EXPECT_EQ(r->valore(3, QStringLiteral("ritirpef")).toDouble(), 100.0);
    atteso(a[0], 400, 500, 100, 0);
    atteso(a[1], 0, 0, 0, 0);
    EXPECT_EQ(r->valore(0, QStringLiteral("denom")).toString(), QStringLiteral("Bianchi Mario"));

    // With the supplier chosen, the entry's own withholding is used.
    r = printcertif(1, QDate(2012, 1, 1), QDate(2012, 12, 31), QString(), 7);
    ASSERT_TRUE(r);
    atteso(importi(*r, 4)[0], 400, 450, 90, 0);
}

TEST_F(Certificati, DivisoreDallAnnoDiOgniScrittura)
{
    // Supplier 8 goes into the annual summary with all its lines: invoices settled at
    // registration without withholding, one in 2009 and one in 2011, certified in one period
    // while the current fiscal year is 2012.
    ASSERT_TRUE(documento(1, QDate(2009, 6, 1), 8, 1020, 0, {{"301001", "D", 1020}, {"101001", "A", 1020}}));
    ASSERT_TRUE(documento(2, QDate(2011, 6, 1), 8, 1248, 0, {{"301001", "D", 1248}, {"101001", "A", 1248}}));
    ASSERT_TRUE(documento(3, QDate(2011, 7, 1), 8, 1270, 0,
                          {{"301001", "D", 1000, "22"}, {"102003", "D", 220, "22"}, {"103001", "D", 50, "15"}, {"101001", "A", 1270}},
                          false, 0, CODSPESA_FATTURA, 220));
    EXPECT_DOUBLE_EQ(divisoreCassaPrevidenza(2009), 1.02);
    EXPECT_DOUBLE_EQ(divisoreCassaPrevidenza(2010), 1.04);
    auto r = printcertif(2, QDate(2009, 1, 1), QDate(2011, 12, 31));
    ASSERT_TRUE(r);
    atteso(importi(*r, 1)[0], 1020, 1000, 0, 0);
    atteso(importi(*r, 2)[0], 1248, 1200, 0, 0);
    // The non-taxable expenses of an invoice settled at registration: its row on VAT code "15".
    atteso(importi(*r, 3)[0], 1270, 1050 / 1.04, 0, 50);
    // In mode 1 only withholding lines are selected: nothing here.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("La ricerca non ha prodotto risultati."));
    EXPECT_FALSE(printcertif(1, QDate(2009, 1, 1), QDate(2011, 12, 31)));
}

TEST_F(Certificati, PagamentoSenzaFatturaOrigine)
{
    ASSERT_TRUE(documento(1, QDate(2012, 2, 1), 7, 800, 200, {{"201001", "D", 1000}, {"101002", "A", 800}, {"201007", "A", 200}},
                          true, 0));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Pagamento n. 1 senza riferimento alla fattura origine.Ev.li spese non "
                                                   "imponibili NON RILEVABILI."));
    auto r = printcertif(1, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(r);
    atteso(importi(*r, 1)[0], 800, 1000, 200, 0);
    EXPECT_EQ(avvisi.rimasti(), 0);
}

TEST_F(Certificati, SpeseNonImponibiliDiUnPagamentoConfrontateConLaBaseDellaRitenuta)
{
    // The invoice's non-taxable line comes first, so no taxable line replaces the base of the
    // withholding (1,000.00): the payment's 0.50 on that account is its non-taxable expenses.
    const QDate d(2012, 3, 10);
    ASSERT_TRUE(documento(1, d, 7, 1220.5,
                          0, {{"103001", "D", 0.5, "15"}, {"301001", "D", 1000, "22"}, {"102003", "D", 220, "22"},
                              {"201001", "A", 1220.5}}));
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.partcapo SET pagcontest = 0 WHERE numreg = 1")));
    ASSERT_TRUE(documento(2, d, 7, 1020.5, 200,
                          {{"201001", "D", 1221}, {"101002", "A", 1020.5}, {"201007", "A", 200}, {"103001", "A", 0.5}}, true, 1));
    auto r = printcertif(1, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(r);
    atteso(importi(*r, 2)[0], 1020.5, 1000, 200, -0.5);
}

// A scripted responder that also runs an action on every message it answers.
class RisponditoreConAzione : public RisponditoreScriptato {
public:
    std::function<void(const QString &)> azione;
    QString rispondi(const QString &testo, int tipo, const QString &predefinito, bool grande) override
    {
        if (azione)
            azione(testo);
        return RisponditoreScriptato::rispondi(testo, tipo, predefinito, grande);
    }
};

TEST_F(Certificati, UnaLetturaFallitaDelleRigheDellaFatturaNonDaUnCertificato)
{
    const QDate d(2012, 3, 10);
    ASSERT_TRUE(fatturaDaPagare(d));
    // Payment 2 has no invoice: its message comes first, and the lines table is gone when the
    // invoice of payment 3 is read.
    ASSERT_TRUE(documento(2, QDate(2012, 2, 1), 7, 800, 200, {{"201001", "D", 1000}, {"101002", "A", 800}, {"201007", "A", 200}},
                          true, 0));
    ASSERT_TRUE(documento(3, d, 7, 800, 200, {{"201001", "D", 1050}, {"101002", "A", 800}, {"201007", "A", 200}, {"103001", "A", 50}},
                          true, 1));
    RisponditoreConAzione r;
    r.azione = [this](const QString &testo) {
        if (testo.startsWith(QLatin1String("Pagamento n. 2 "))) {
            EXPECT_TRUE(libro->esegui(QStringLiteral("ALTER TABLE czelnor.partmovi RENAME TO partmovi_via")));
        }
    };
    r.poi(QStringLiteral("S"), QStringLiteral("Pagamento n. 2 senza riferimento"));
    r.poi(QStringLiteral("S"), QStringLiteral("Errore d"));
    EXPECT_FALSE(printcertif(1, QDate(2012, 1, 1), QDate(2012, 12, 31)));
    EXPECT_EQ(r.rimasti(), 0);
}

} // namespace
