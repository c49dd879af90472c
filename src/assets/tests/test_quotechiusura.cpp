// The depreciation step of the year-end closing: the assets still being depreciated, their
// quota of the year as a depreciation entry, their cards marked posted, all in the caller's
// transaction; an incomplete card refuses the whole step.
#include "assets/core/quotechiusura.h"
#include "assets/tests/aziendacespiti.h"
#include "frame/core/transazione.h"
#include "journal/core/chiusuraesercizio.h"

#include <QVariantMap>

using namespace tavrin;

namespace {

class QuoteChiusura : public tavrin::test::AziendaCespiti {
protected:
    void cespite(int id, const QVariantMap &campi, double quota)
    {
        QVariantMap c = schedaCompleta(id);
        c.insert(QStringLiteral("esercstop"), 2011);
        for (auto it = campi.cbegin(); it != campi.cend(); ++it)
            c.insert(it.key(), it.value());
        QStringList segni;
        for (int i = 0; i < c.size(); ++i)
            segni << QStringLiteral("?");
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.cespiti (%1) VALUES (%2)")
                                   .arg(c.keys().join(QLatin1Char(',')), segni.join(QLatin1Char(','))),
                               c.values()));
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc, perc, quota, fondo, "
                                              "costoeserc) VALUES (?, ?, 2012, 20, ?, ?, 5000)"),
                               {id * 1000, id, quota, quota}));
    }
    // The lines of an entry as "account side amount".
    static QStringList righe(const Partita &p)
    {
        QStringList v;
        for (const RigaPartita &r : p.righe)
            v << QStringLiteral("%1 %2 %3").arg(r.contoalfa, r.dareavere).arg(r.importo, 0, 'f', 2);
        return v;
    }
};

TEST_F(QuoteChiusura, UnaQuotaPerCespiteESchedeSegnate)
{
    cespite(1, {}, 1000);                                                                     // indirect, all deductible
    cespite(2, {{QStringLiteral("tipoamto"), 2}, {QStringLiteral("percambile"), 100.0}}, 500);  // direct, none deductible
    cespite(3, {{QStringLiteral("esercstop"), 2012}}, 700);                                   // posted already
    cespite(4, {{QStringLiteral("eserfine"), 2011}}, 700);                                    // plan ended
    cespite(5, {{QStringLiteral("percambile"), 30.0}}, 0);
    cespite(6, {{QStringLiteral("percambile"), 25.0}}, 0);
    QList<QuotaCespite> quote;
    {
        Transazione t(*odbzelnor);
        ASSERT_EQ(quotechiusura(2012, 2, quote), EsitoQuoteChiusura::Fatto);
        ASSERT_TRUE(t.commit());
    }
    ASSERT_EQ(quote.size(), 4);
    struct Caso {
        int bene;
        QStringList righe;
    } casi[] = {
        {1, {"201001 A 1000.00", "301001 D 1000.00"}},
        {2, {"101001 A 1000.00", "301002 D 1000.00"}},
        {5, {"201001 A 1000.00", "301001 D 700.00", "301002 D 300.00"}},
        {6, {"201001 A 1000.00", "301001 D 750.00", "301002 D 250.00"}},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(casi[i].bene);
        EXPECT_EQ(quote[i].bene_id, casi[i].bene);
        const Partita p = scritturaAmmortamento(quote[i], 2012, 2);
        EXPECT_EQ(righe(p), casi[i].righe);
        EXPECT_EQ(p.testata.causale, QStringLiteral("Quota amm.to cespite: Bene %1").arg(casi[i].bene));
        EXPECT_EQ(p.testata.datareg, QDate(2012, 12, 31));
        EXPECT_EQ(p.testata.codspesa, 1);
        EXPECT_FALSE(p.testata.direttific);
        EXPECT_TRUE(p.testata.codpartita.isEmpty());
    }
    // A quota of 0 gives a single credit line of 0.
    QuotaCespite zero = quote[0];
    zero.quota = 0;
    EXPECT_EQ(righe(scritturaAmmortamento(zero, 2012, 2)), QStringList{QStringLiteral("201001 A 0.00")});
    // The cards are posted for the year and are not selected again.
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti WHERE esercstop = 2012"), 5);
    QList<QuotaCespite> ancora;
    {
        Transazione t(*odbzelnor);
        ASSERT_EQ(quotechiusura(2012, 2, ancora), EsitoQuoteChiusura::Fatto);
    }
    EXPECT_TRUE(ancora.isEmpty());
}

TEST_F(QuoteChiusura, UnaSchedaIncompletaFermaTutto)
{
    cespite(1, {}, 1000);
    cespite(2, {{QStringLiteral("contocosto"), QString()}}, 500);  // a deductible share without its account
    QList<QuotaCespite> quote;
    {
        Transazione t(*odbzelnor);
        EXPECT_EQ(quotechiusura(2012, 2, quote), EsitoQuoteChiusura::ArchivioNonValido);
        ASSERT_TRUE(t.commit());
    }
    EXPECT_TRUE(quote.isEmpty());
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti WHERE esercstop = 2012"), 0);
}

} // namespace
