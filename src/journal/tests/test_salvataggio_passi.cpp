// The entry save's builders of what it stores, from tables of cases: the completed header
// (withholding and VAT signs, rounding to the currency, settlement fields), the header's due
// dates, the totals' changes per account, side and basis, the due items, the refused sales
// number and the party lines' coherence.
#include "journal/core/salvapartita.h"
#include "journal/tests/libroregistrazioni.h"
#include "library/core/conti.h"
#include "library/core/importi.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Amounts are compared as whole cents, so binary noise in a double can't fail a test: 22.01 times
// 100 may not be exactly 2201, but it rounds to it.
qint64 centesimi(double v) { return qRound64(v * 100); }

// Short form for the tables below: the account, the side ("D" debit, "A" credit) and the amount in
// units of the currency.
RigaPartita riga(const QString &conto, const QString &lato, double importo)
{
    return LibroProva::riga(conto, lato, importo);
}

// This and the next function are handed to completaTestata to tell it which lines are withholding
// and which are VAT. Fixed account ids stand in for the chart, so the header tests run without the
// test company.
bool ritenuta(const RigaPartita &r) { return r.idConto() == QLatin1String("102005"); }
bool iva(const RigaPartita &r) { return r.idConto() == QLatin1String("102003") || r.idConto() == QLatin1String("201003"); }

// The document and registration dates are equal, and nothing marks the entry as settled or as a
// payment. A case that needs either sets it after this call.
Partita documento(int settore, double importot, const QList<RigaPartita> &righe, int valuta = VALUTA_EURO)
{
    Partita p;
    p.testata.settore = settore;
    p.testata.codspesa = CODSPESA_FATTURA;
    p.testata.datareg = QDate(2012, 3, 10);
    p.testata.datadocum = QDate(2012, 3, 10);
    p.testata.importot = importot;
    p.testata.valuta = valuta;
    p.righe = righe;
    return p;
}

// A header's first and second due dates.
TestataPartita conScadenze(const QDate &prima, double importo1, const QDate &seconda, double importo2)
{
    TestataPartita t;
    t.datascadf1 = prima;
    t.impscad1 = importo1;
    t.datascadf2 = seconda;
    t.impscad2 = importo2;
    return t;
}

// prepara receives a default entry and default options and changes both as the case needs. The
// other fields are what completaTestata must return, with amounts in currency units.
struct CasoTestata {
    const char *nome;
    std::function<void(Partita &, OpzioniSalvataggio &)> prepara;
    double ritirpef, totiva, netto, riscosso;
    bool saldato, pagcontest, chiusa;
};

// The net is the total less the withholding. Each case fills its own entry and options, and the
// same checks run on the returned header, net and closed flag.
TEST(CompletamentoTestata, RitenuteIvaESaldoDaUnaTabella)
{
    const CasoTestata casi[] = {
        {"acquisto: IVA in dare aggiunge, in avere toglie",
         [](Partita &p, OpzioniSalvataggio &) {
             // On a purchase VAT counts debit minus credit: 24 - 2 = 22. There is no withholding
             // line, so the net stays at 122.
             p = documento(SETTORE_ACQUISTI, 122,
                           {riga("301001", "D", 100), riga("102003", "D", 24), riga("102003", "A", 2), riga("201001", "A", 122)});
         },
         0, 22, 122, 0, false, false, false},
        {"vendita: ritenuta in dare e IVA in avere aggiungono",
         [](Partita &p, OpzioniSalvataggio &) {
             // On a sale the sides are the reverse of a purchase: withholding adds in debit and
             // VAT in credit. The net is 122 - 20 = 102, the amount posted to 102001.
             p = documento(SETTORE_VENDITE, 122,
                           {riga("102001", "D", 102), riga("102005", "D", 20), riga("401001", "A", 100), riga("201003", "A", 22)});
         },
         20, 22, 102, 0, false, false, false},
        {"acquisto: ritenuta in avere aggiunge",
         [](Partita &p, OpzioniSalvataggio &) {
             // Withholding on a purchase adds in credit, giving a net of 100 - 20 = 80, which
             // matches the credit line on 201001.
             p = documento(SETTORE_ACQUISTI, 100, {riga("301001", "D", 100), riga("102005", "A", 20), riga("201001", "A", 80)});
         },
         20, 0, 80, 0, false, false, false},
        {"arrotondati al centesimo",
         [](Partita &p, OpzioniSalvataggio &) {
             // The sum is rounded, not the single lines: 22.004 + 0.002 = 22.006 gives 22.01,
             // while rounding each line first would give 22.00. The total 122.006 becomes 122.01
             // in the same way.
             p = documento(SETTORE_ACQUISTI, 122.006,
                           {riga("301001", "D", 100), riga("102003", "D", 22.004), riga("102003", "D", 0.002)});
         },
         0, 22.01, 122.01, 0, false, false, false},
        {"in lire alla lira",
         [](Partita &p, OpzioniSalvataggio &) {
             // The lira has no cents, so rounding goes to the whole unit: 2200.6 becomes 2201 and
             // 12200.6 becomes 12201.
             p = documento(SETTORE_ACQUISTI, 12200.6, {riga("102003", "D", 2200.6)}, VALUTA_LIRA);
         },
         0, 2201, 12201, 0, false, false, false},
        {"nuova saldata alla registrazione: incasso contestuale del netto",
         [](Partita &p, OpzioniSalvataggio &) {
             p = documento(SETTORE_VENDITE, 122, {riga("102005", "D", 20), riga("201003", "A", 22)});
             // A new entry flagged as settled, with its settlement date on the registration date,
             // counts as paid at once: the collected amount becomes the net, 122 - 20 = 102, and
             // pagcontest is set.
             p.testata.saldato = true;
             p.testata.datasaldo = p.testata.datareg;
         },
         20, 22, 102, 102, true, true, false},
        {"nuovo pagamento: saldato",
         [](Partita &p, OpzioniSalvataggio &) {
             p = documento(SETTORE_ACQUISTI, 50, {riga("201001", "D", 50), riga("101002", "A", 50)});
             // With tipo set the entry is itself a payment, so it comes back as settled although
             // no settlement date was given, and its collected amount stays 0.
             p.testata.tipo = true;
         },
         0, 0, 50, 0, true, false, false},
        {"memorizzata risalvata con saldo alla registrazione",
         [](Partita &p, OpzioniSalvataggio &o) {
             p = documento(SETTORE_ACQUISTI, 122, {riga("102003", "D", 22)});
             // Here the settlement date alone marks the entry as settled, since the saldato flag
             // is left unset. The whole 122 is collected, but pagcontest stays false, unlike the
             // new entry above.
             p.testata.datasaldo = p.testata.datareg;
             o.inaggiornamento = 9;
         },
         0, 22, 122, 122, true, false, false},
        {"dopo un pagamento che la chiude",
         [](Partita &p, OpzioniSalvataggio &o) {
             p = documento(SETTORE_VENDITE, 122, {riga("102005", "D", 20)});
             p.testata.ritirpef = 20;
             // The 2 already collected plus the payment of 100 reach the net of 122 - 20 = 102, so
             // the entry closes. A payment one cent short would leave something to collect.
             p.testata.riscosso = 2;
             o.inaggiornamento = 9;
             o.modo = 2;
             o.importo = 100;
             o.datapagamento = QDate(2012, 5, 2);
         },
         20, 0, 102, 102, true, false, true},
        {"dopo un pagamento parziale",
         [](Partita &p, OpzioniSalvataggio &o) {
             p = documento(SETTORE_VENDITE, 122, {});
             o.inaggiornamento = 9;
             o.modo = 2;
             // The payment is rounded before it shows in the header: 60.006 becomes 60.01. That is
             // below the net of 122, so the entry stays open and unsettled.
             o.importo = 60.006;
             o.datapagamento = QDate(2012, 5, 2);
         },
         0, 0, 122, 60.01, false, false, false},
    };
    for (const CasoTestata &c : casi) {
        SCOPED_TRACE(c.nome);
        // Entry and options are created afresh for each case, because a payment or an entry number
        // left from the case before would change the result.
        Partita p;
        OpzioniSalvataggio o;
        c.prepara(p, o);
        const CompletamentoTestata r = completaTestata(p, o, ritenuta, iva);
        EXPECT_EQ(centesimi(r.testata.ritirpef), centesimi(c.ritirpef));
        EXPECT_EQ(centesimi(r.testata.totiva), centesimi(c.totiva));
        EXPECT_EQ(centesimi(r.netto), centesimi(c.netto));
        EXPECT_EQ(centesimi(r.testata.riscosso), centesimi(c.riscosso));
        EXPECT_EQ(r.testata.saldato, c.saldato);
        EXPECT_EQ(r.testata.pagcontest, c.pagcontest);
        EXPECT_EQ(r.chiusa, c.chiusa);
        // A save over a stored entry must keep its number. For a new one inaggiornamento is not
        // positive, and no number is expected here.
        if (o.inaggiornamento > 0) {
            EXPECT_EQ(r.testata.numreg, o.inaggiornamento);
        }
        // When the payment closes the entry, the settlement date is the day of the payment, 2 May
        // 2012, not the registration date of 10 March.
        if (c.chiusa) {
            EXPECT_EQ(r.testata.datasaldo, o.datapagamento);
        }
        // The typed entry is not changed.
        EXPECT_EQ(centesimi(p.testata.totiva), 0);
    }
}

TEST(CompletamentoTestata, BloccoPagamentiCambioECodiceInMaiuscolo)
{
    Partita p = documento(SETTORE_ACQUISTI, 100, {});
    p.testata.forzaelcf = QStringLiteral("abc");
    // No original currency is set yet, so this rate has to come back as 0. It stays 1.7 in p,
    // since the completion works on its own header, and the second call below relies on that.
    p.testata.cambio = 1.7;
    OpzioniSalvataggio o;
    o.bloccoPagamenti = true;
    CompletamentoTestata r = completaTestata(p, o, ritenuta, iva);
    EXPECT_TRUE(r.testata.codice().pagamentiBloccati());
    EXPECT_EQ(r.testata.forzaelcf, QStringLiteral("ABC"));
    EXPECT_EQ(r.testata.cambio, 0);  // its own currency
    // With another original currency the same typed rate is kept. The payment block is turned off
    // in the same step, to show that the code follows the option in both directions.
    p.testata.valutaorig = 3;
    o.bloccoPagamenti = false;
    r = completaTestata(p, o, ritenuta, iva);
    EXPECT_FALSE(r.testata.codice().pagamentiBloccati());
    EXPECT_DOUBLE_EQ(r.testata.cambio, 1.7);  // a typed rate of another currency stays
}

// fissaScadenze writes the first two due dates into the header it is given and returns the third.
// Deletion wins over the payment terms, and without terms the header's own dates stay.
TEST(ScadenzeDellaTestata, DaUnaTabella)
{
    // Three different dates and amounts, so a due date put in the wrong place shows up: 61 first,
    // 61.01 second, 0.99 third.
    const ScadenzePartita termini{QDate(2012, 4, 30), 61, QDate(2012, 5, 31), 61.01, QDate(2012, 6, 30), 0.99};
    struct Caso {
        const char *nome;
        std::optional<ScadenzePartita> scadenze;
        bool elimina;
        QDate prima;
        double importo1;
        QDate terza;
    } casi[] = {
        {"dai termini di pagamento", termini, false, termini.data1, 61, termini.data3},
        {"senza termini restano quelle della testata", std::nullopt, false, QDate(2012, 4, 1), 10, QDate()},
        {"eliminate", std::nullopt, true, QDate(), 0, QDate()},
        {"eliminate anche con i termini", termini, true, QDate(), 0, QDate()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The header starts with due dates that differ from those of the terms, so each case can
        // tell dates kept from dates replaced or cleared.
        TestataPartita t = conScadenze(QDate(2012, 4, 1), 10, QDate(2012, 4, 2), 5);
        const ScadenzaDaScrivere terza = fissaScadenze(t, c.scadenze, c.elimina);
        EXPECT_EQ(t.datascadf1, c.prima);
        EXPECT_EQ(centesimi(t.impscad1), centesimi(c.importo1));
        EXPECT_EQ(terza.data, c.terza);
        if (c.elimina) {
            EXPECT_FALSE(t.datascadf2.isValid());
        }
        // The second and third amounts are checked just where the terms supply them: 61.01 must
        // land in the header as 6101 cents and 0.99 in the returned due date as 99.
        if (c.scadenze && !c.elimina) {
            EXPECT_EQ(centesimi(t.impscad2), 6101);
            EXPECT_EQ(centesimi(terza.importo), 99);
        }
    }
}

// The result carries both the stored entry's due dates and the new ones, so that a save can find
// the old items and put the new ones in their place.
TEST(ScadenzeDelSalvataggio, DaUnaTabella)
{
    // Amounts of 50 and 72 differ from the 122.50 of the header being saved, which keeps old and
    // new due dates apart in the checks.
    const TestataPartita memorizzata = conScadenze(QDate(2012, 4, 1), 50, QDate(2012, 5, 1), 72);
    // conMemorizzata chooses between a new entry and one saved over a stored one. scrivi is
    // expected true while the entry is still to settle and its due dates are not being deleted.
    struct Caso {
        const char *nome;
        int settore;
        bool riba, saldata, elimina, conMemorizzata;
        bool scrivi;
        int codelab;
    } casi[] = {
        {"acquisto nuovo da saldare", SETTORE_ACQUISTI, false, false, false, false, true, 101},
        {"vendita memorizzata con RIBA", SETTORE_VENDITE, true, false, false, true, true, 112},
        {"saldata: nessuna scadenza", SETTORE_ACQUISTI, false, true, false, true, false, 101},
        {"chiusa dal pagamento: tutte eliminate", SETTORE_VENDITE, false, false, true, true, false, 102},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        TestataPartita t = conScadenze(QDate(2012, 4, 15), 122.5, QDate(), 0);
        t.numreg = 44;
        t.settore = c.settore;
        t.codspesa = CODSPESA_FATTURA;
        // The padded number must come out trimmed. The name is cut to 28 characters, ending at
        // "Ver", which makes a description of 35 with "F. 12: " in front.
        t.codocum = QStringLiteral(" 12 ");
        t.denom = QStringLiteral("Studio Associato Bianchi Verdi e Neri");
        if (c.saldata)
            t.datasaldo = QDate(2012, 3, 10);
        const ScadenzaDaScrivere terza{QDate(2012, 6, 30), 3};
        // A null stored header means a new entry: there are no old due dates to carry over.
        const ScadenzeEntrata s =
            scadenzeDelSalvataggio(t, c.conMemorizzata ? &memorizzata : nullptr, terza, c.elimina, c.riba);
        EXPECT_EQ(s.numreg, 44);
        // Number, code and description are filled even when nothing is to be written, so these
        // checks come before the loop skips the other fields.
        EXPECT_EQ(s.codelab, c.codelab);
        EXPECT_EQ(s.descrizione, QStringLiteral("F. 12: Studio Associato Bianchi Ver"));
        EXPECT_EQ(s.scrivi, c.scrivi);
        EXPECT_EQ(s.eliminaTutte, c.elimina);
        if (!c.scrivi)
            continue;
        EXPECT_EQ(s.nuovaPrima.data, QDate(2012, 4, 15));
        EXPECT_EQ(centesimi(s.nuovaPrima.importo), 12250);
        EXPECT_EQ(s.terza.data, terza.data);
        // The old due dates come from the stored header, not from the one being saved. For a new
        // entry the first is an invalid date and the second amount is 0.
        EXPECT_EQ(s.prima.data, c.conMemorizzata ? memorizzata.datascadf1 : QDate());
        EXPECT_EQ(centesimi(s.seconda.importo), c.conMemorizzata ? 7200 : 0);
    }
}

// A number is refused when the counter moved between the check and the lock and the number is not
// the next one. With the counter gone from 5 to 6, 7 passes, while 6 is taken and 9 would leave a
// gap.
TEST(NumeroFatturaInaccettabile, DaUnaTabella)
{
    // aggiuntiva picks which counter moves. In the ordinary numbering a letter takes the number
    // out of the check, so "6" with "B" passes; in the additional one "4" with "X" is still
    // refused.
    struct Caso {
        const char *nome;
        int settore;
        bool tipo, aggiuntiva;
        int letto, bloccato;  // the numbering's counter as the check read it and as locked
        const char *numero, *num2;
        bool rifiutato;
    } casi[] = {
        {"contatore fermo", SETTORE_VENDITE, false, false, 5, 5, "5", "", false},
        {"mosso, il numero segue", SETTORE_VENDITE, false, false, 5, 6, "7", "", false},
        {"mosso, il numero è già preso", SETTORE_VENDITE, false, false, 5, 6, "6", "", true},
        {"mosso, lo stesso numero con un'altra lettera", SETTORE_VENDITE, false, false, 5, 6, "6", "B", false},
        {"mosso, un numero che salta", SETTORE_VENDITE, false, false, 5, 6, "9", "", true},
        {"aggiuntiva mossa, il numero segue", SETTORE_VENDITE, false, true, 3, 4, "5", "X", false},
        {"aggiuntiva mossa, il numero è già preso", SETTORE_VENDITE, false, true, 3, 4, "4", "X", true},
        {"acquisti: mai", SETTORE_ACQUISTI, false, false, 5, 6, "6", "", false},
        {"incasso: mai", SETTORE_VENDITE, true, false, 5, 6, "6", "", false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Esercizio letto, bloccato;
        // Both readings need the normal nature, because a year of another nature is not checked
        // and the refused rows would then pass.
        letto.natura = bloccato.natura = NATURA_NORMALE;
        (c.aggiuntiva ? letto.ctfnonstd : letto.ctfattven) = c.letto;
        (c.aggiuntiva ? bloccato.ctfnonstd : bloccato.ctfattven) = c.bloccato;
        TestataPartita t;
        t.settore = c.settore;
        t.tipo = c.tipo;
        t.codspesa = CODSPESA_FATTURA;
        t.codocum = QString::fromUtf8(c.numero);
        t.num2 = QString::fromUtf8(c.num2);
        t.datadocum = QDate(2012, 3, 10);
        // The locked year comes first and the one read earlier second. Swapped, the next number
        // would be worked out from the stale counter.
        EXPECT_EQ(numeroFatturaInaccettabile(bloccato, letto, t, c.aggiuntiva), c.rifiutato);
    }
    // A year closed or of another nature numbers nothing here.
    Esercizio letto, bloccato;
    letto.ctfattven = 5;
    bloccato.ctfattven = 6;
    // The counter move from 5 to 6 and the number 6 are those of a refused row in the table, but
    // with a nature other than the normal one the number is accepted.
    bloccato.natura = letto.natura = NATURA_NORMALE + 1;
    TestataPartita t;
    t.settore = SETTORE_VENDITE;
    t.codspesa = CODSPESA_FATTURA;
    t.codocum = QStringLiteral("6");
    EXPECT_FALSE(numeroFatturaInaccettabile(bloccato, letto, t, false));
}

// The party lines must add up to the net to the cent, on the customer's debit side for a sale and
// the supplier's credit side for a purchase. Lines on the opposite side are ignored, not
// subtracted: 100 + 2 in debit match 102 despite the 5 in credit.
TEST(ContropartiteIncoerenti, DaUnaTabella)
{
    // The exempt rows have no lines at all, which would otherwise be incoherent, as the last row
    // shows. An amount already collected, a movement, a credit note or an empty customer account
    // each turns the check off.
    struct Caso {
        const char *nome;
        int settore, codspesa;
        double riscosso, netto;
        QList<RigaPartita> righe;
        const char *contocli;
        bool incoerente;
    } casi[] = {
        {"vendita coerente", SETTORE_VENDITE, CODSPESA_FATTURA, 0, 102,
         {riga("102001", "D", 100), riga("102001", "D", 2), riga("102001", "A", 5)}, "102001", false},
        {"vendita: un centesimo di meno", SETTORE_VENDITE, CODSPESA_FATTURA, 0, 102, {riga("102001", "D", 101.99)}, "102001", true},
        {"acquisto: il fornitore in avere, al centesimo", SETTORE_ACQUISTI, CODSPESA_FATTURA, 0, 122.004,
         {riga("201001", "A", 122)}, "102001", false},
        {"acquisto: il fornitore in dare non conta", SETTORE_ACQUISTI, CODSPESA_FATTURA, 0, 122, {riga("201001", "D", 122)},
         "102001", true},
        {"già incassata", SETTORE_VENDITE, CODSPESA_FATTURA, 10, 102, {}, "102001", false},
        {"movimento", SETTORE_VENDITE, CODSPESA_MOVIMENTO, 0, 102, {}, "102001", false},
        {"nota di credito", SETTORE_VENDITE, CODSPESA_NOTA, 0, 102, {}, "102001", false},
        {"senza conto clienti nelle impostazioni", SETTORE_VENDITE, CODSPESA_FATTURA, 0, 102, {}, "", false},
        {"senza righe", SETTORE_VENDITE, CODSPESA_FATTURA, 0, 102, {}, "102001", true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Partita p;
        p.testata.settore = c.settore;
        p.testata.codspesa = c.codspesa;
        p.testata.riscosso = c.riscosso;
        p.testata.valuta = VALUTA_EURO;
        p.righe = c.righe;
        // The net is an argument and is not worked out from the header, whose total is left unset
        // here. It is compared after rounding: 122.004 agrees with a line of 122, while 101.99
        // against 102 does not.
        EXPECT_EQ(contropartiteIncoerenti(p, QString::fromLatin1(c.contocli), QStringLiteral("201001"), c.netto),
                  c.incoerente);
    }
}

// The totals' changes read the chart: on the journal's test company.
class VariazioniDelSalvataggio : public ::testing::Test, public LibriSalvataggio {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with a company
    // that is not ready.
    void SetUp() override { ASSERT_TRUE(prepara()) << "azienda di prova non pronta"; }
};

TEST_F(VariazioniDelSalvataggio, PerContoLatoEBaseAlCentesimo)
{
    // The net of 100.10 carries 22.02 of VAT, for a total of 122.12. The invoice is unpaid, so its
    // cost moves the accrual basis alone, while the VAT and supplier accounts move both.
    const Partita fattura = fatturaAcquisto(QStringLiteral("A-1"), QDate(2012, 3, 10), 100.1);
    const Partita telefono = movimento(QDate(2012, 3, 12), 50.1);
    Partita spostata = telefono;
    // The same movement dated in the year before serves as the stored version. Saving the 2012 one
    // over it must take 50.10 out of 2011 and put it into 2012.
    spostata.testata.datareg = QDate(2011, 12, 30);
    Partita piccola = telefono;
    // 0.1 and 0.2 have no exact binary form and their sum is not exactly 0.3. The two lines on the
    // same account must still make 30 cents, equal to the credit.
    piccola.righe = {riga("301002", "D", 0.1), riga("301002", "D", 0.2), riga("101001", "A", 0.3)};
    // Per row: accrual debit, accrual credit, cash debit, cash credit, in cents.
    using Attese = std::map<QString, std::array<qint64, 4>>;
    // A null memorizzata is a new entry. comeNonSaldata asks for the posting of an unpaid entry:
    // the cost leaves the cash basis, while account 101001 keeps its 50.10 on both. anno picks the
    // year whose changes are checked.
    struct Caso {
        const char *nome;
        const Partita *memorizzata;
        const Partita *entrata;
        bool comeNonSaldata;
        int anno;
        Attese attese;
    } casi[] = {
        {"fattura da saldare: il costo solo per competenza", nullptr, &fattura, false, 2012,
         {{"301001", {10010, 0, 0, 0}}, {"300000", {10010, 0, 0, 0}}, {"102003", {2202, 0, 2202, 0}},
          {"201001", {0, 12212, 0, 12212}}, {"200000", {0, 12212, 0, 12212}}}},
        {"movimento saldato: entrambe le basi", nullptr, &telefono, false, 2012,
         {{"301002", {5010, 0, 5010, 0}}, {"301000", {5010, 0, 5010, 0}}, {"101001", {0, 5010, 0, 5010}}}},
        {"dopo un pagamento: come non saldato", nullptr, &telefono, true, 2012,
         {{"301002", {5010, 0, 0, 0}}, {"101001", {0, 5010, 0, 5010}}}},
        {"risalvata invariata: nulla", &telefono, &telefono, false, 2012,
         {{"301002", {0, 0, 0, 0}}, {"101001", {0, 0, 0, 0}}}},
        {"spostata dal 2011: tolta dal 2011", &spostata, &telefono, false, 2011,
         {{"301002", {-5010, 0, -5010, 0}}, {"101001", {0, -5010, 0, -5010}}}},
        {"spostata dal 2011: messa nel 2012", &spostata, &telefono, false, 2012,
         {{"301002", {5010, 0, 5010, 0}}, {"101001", {0, 5010, 0, 5010}}}},
        {"importi sommati al centesimo", nullptr, &piccola, false, 2012,
         {{"301002", {30, 0, 30, 0}}, {"100000", {0, 30, 0, 30}}}},
    };
    const std::optional<ContiImpostazioni> conti = contiImpostazioni();
    // The posting function below dereferences these settings through a reference, so the test has
    // to stop here if they could not be read.
    ASSERT_TRUE(conti);
    const PostingDi posting = [&conti](const TestataPartita &t, const RigaPartita &r, Segno segno) {
        return postingDiRiga(*conti, t, r, segno);
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The stored entry counts with a minus and the new one with a plus, grouped by year. That
        // is why the 2011 case expects -5010 in debit and in credit, not amounts moved to the
        // other side.
        const VariazioniPerAnno v = variazioniDelSalvataggio(c.memorizzata, *c.entrata, c.comeNonSaldata, posting);
        const auto anno = v.find(c.anno);
        // The iterator is dereferenced in the loop below, so a year without changes must end the
        // test here.
        ASSERT_NE(anno, v.end());
        // The expected rows include group accounts such as 300000 and 301000: a line's amount also
        // has to reach the accounts above its own. Accounts left out of a case are not checked.
        for (const auto &[voce, a] : c.attese) {
            SCOPED_TRACE(voce.toStdString());
            const ImportiConteser i = anno->second.importi(voce);
            EXPECT_EQ(centesimi(i.darecompe), a[0]);
            EXPECT_EQ(centesimi(i.averecompe), a[1]);
            EXPECT_EQ(centesimi(i.darecassa), a[2]);
            EXPECT_EQ(centesimi(i.averecassa), a[3]);
            // The totals are debit minus credit and carry the sign: the supplier of the invoice
            // gives 0 - 12212 = -12212 on both bases.
            EXPECT_EQ(centesimi(i.totcompe), a[0] - a[1]);
            EXPECT_EQ(centesimi(i.totcassa), a[2] - a[3]);
        }
    }
    // Saving an entry unchanged still yields its year, with changes that cancel out to empty. The
    // year is therefore present in the map, and at(2012) can't throw.
    EXPECT_EQ(variazioniDelSalvataggio(&telefono, telefono, false, posting).size(), 1u);
    EXPECT_TRUE(variazioniDelSalvataggio(&telefono, telefono, false, posting).at(2012).vuota());
}

// The chart read at once for the save's lines answers every lookup as the reads of one account
// at a time: a cost, an asset account that an asset category buys, a disabled account, a missing
// one, an id given padded (read on its own).
TEST_F(VariazioniDelSalvataggio, ContiLettiInsiemeComeUnoAllaVolta)
{
    // The chart is changed before the first lookup, so both passes read the same data.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.pconti SET codbilcee = 'DISAB' WHERE id = '301002'")));
    ASSERT_TRUE(libro->esegui(QStringLiteral("INSERT INTO czelnor.catbeni (codcat, acquisto) VALUES ('MOB', '101002')")));
    const QStringList ids{QStringLiteral("301001"), QStringLiteral("101002"), QStringLiteral("301002"),
                          QStringLiteral("109999"), QStringLiteral("102003 ")};
    const std::optional<ContiImpostazioni> impostazioni = contiImpostazioni();
    ASSERT_TRUE(impostazioni);
    // The answers of the lookups are joined into one string per id, so that a single list
    // comparison covers them together. The id is repeated as given, including the trailing space
    // of the padded one.
    const auto risposte = [&] {
        QStringList r;
        for (const QString &id : ids) {
            // Reset for each id, so that the answer for one account can't show up in the next
            // one's string.
            bool cassa = false;
            const QString classe = GetCodClasseCompe(id, *impostazioni, cassa);
            r << id + QLatin1Char('|') + classe + QLatin1Char('|') + QString::number(cassa) + QLatin1Char('|') +
                     CntrlSottoconto(id, false, 1) + QLatin1Char('|') +
                     QString::number(int(presenzaSottoconto(id))) + QLatin1Char('|') + GetSoloDescrconto(id);
        }
        return r;
    };
    QStringList unoAllaVolta;
    {
        // The block ends this object before the second one is created, so the pass that reads one
        // account at a time is over before the accounts are read together.
        const ContiLettiUnaVolta conti;
        unoAllaVolta = risposte();
    }
    const ContiLettiUnaVolta conti;
    // The joint read comes after the second object is created and before the lookups, which then
    // have to give the same answers as the first pass.
    ASSERT_TRUE(leggiContiInsieme(ids));
    EXPECT_EQ(risposte(), unoAllaVolta);
    // Fixed answers are checked too, since two passes that agree could both be wrong. For a cost
    // they are class C, cash flag 0, the description, presence 0 and the description again.
    EXPECT_EQ(unoAllaVolta.at(0), QStringLiteral("301001|C|0|Cancelleria|0|Cancelleria"));
    EXPECT_TRUE(unoAllaVolta.at(1).startsWith(QStringLiteral("101002|A1|")));
    EXPECT_TRUE(unoAllaVolta.at(2).contains(QStringLiteral("disabilitato")));
    // A missing account gives a class of one space, empty texts and presence 1, where the account
    // found above gives 0.
    EXPECT_EQ(unoAllaVolta.at(3), QStringLiteral("109999| |0||1|"));
}

} // namespace
