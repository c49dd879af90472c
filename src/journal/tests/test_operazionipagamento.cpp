// What the payments page computes without widgets: which entries it may pay, the payment it
// proposes for an open document, and the write-off proposed for a payment (the difference of due
// and paid and its sign, with the due amount of a year kept in lire converted to euro for a
// payment dated after 2001).
#include "frame/core/arrayfissi.h"
#include "frame/core/errori.h"
#include "journal/core/operazionipagamento.h"
#include "library/core/importi.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// A document of the given side and kind registered on 10-03-2012.
TestataPartita documento(int settore, int codspesa, double importot, double riscosso = 0)
{
    // Fields not set here keep the defaults of TestataPartita. The cases rely on this: a plain
    // document is expected to be payable, so it must start as neither a payment entry nor closed,
    // with no settlement date and no instalments.
    TestataPartita t;
    t.datareg = QDate(2012, 3, 10);
    t.settore = settore;
    t.codspesa = codspesa;
    t.importot = importot;
    t.riscosso = riscosso;
    t.valuta = VALUTA_EURO;
    return t;
}

// Each row gives a document, the RIBA flag and the currency of the year, then the expected
// proposal. The direction depends on side and kind together: a sales invoice and a purchase credit
// note are both collections, a purchase invoice and a sales credit note both payments.
TEST(PropostaPagamento, DovutoContoEImportoProposti)
{
    // The order matters because the struct is filled by position: the first account is proposed
    // for collections, the second for payments.
    const ContiPagamentoNormali conti{QStringLiteral("101002"), QStringLiteral("101001")};
    struct Caso {
        const char *nome;
        TestataPartita t;
        bool riba;
        // Counts when the document has currency 0. With 1 the due is rounded to whole lire, so
        // 100,000 - 33,333.5 = 66,666.5 gives 66,667; with 0 it is rounded to cents, so 100 -
        // 33.333 gives 66.67.
        int valutaAnno;
        double dovuto;
        bool incasso;
        const char *conto;
        // Differs from the due just where two instalments are set and RIBA is off: of 400 + 820
        // the due stays 1220 but 400 is proposed. A first instalment without a second is ignored.
        double importo;
        // Expected true for a sales invoice with nothing collected yet. The same invoice with 500
        // already collected, the purchases and both kinds of credit note expect false.
        bool notaCredito;
    };
    // The document is taken by value and returned, so a row can set extra fields inside the
    // table's initialiser without touching another row.
    const auto con = [](TestataPartita t, auto modifica) {
        modifica(t);
        return t;
    };
    const Caso casi[] = {
        {"fattura di vendita senza incassi", documento(SETTORE_VENDITE, CODSPESA_FATTURA, 1220), false, 2, 1220, true,
         "101002", 1220, true},
        {"fattura di vendita incassata in parte", documento(SETTORE_VENDITE, CODSPESA_FATTURA, 1220, 500), false, 2, 720,
         true, "101002", 720, false},
        // 1248 - 200 of withholding tax - 24.96 of social security withholding.
        {"fattura con ritenute",
         con(documento(SETTORE_VENDITE, CODSPESA_FATTURA, 1248), [](TestataPartita &t) {
             t.ritirpef = 200;
             t.ritprevi = 24.96;
         }),
         false, 2, 1023.04, true, "101002", 1023.04, true},
        {"fattura di acquisto pagata in parte", documento(SETTORE_ACQUISTI, CODSPESA_FATTURA, 610, 110.5), false, 2,
         499.5, false, "101001", 499.5, false},
        // Credit notes are stored with negative amounts: what is due is counted in size.
        {"nota di credito di acquisto", documento(SETTORE_ACQUISTI, CODSPESA_NOTA, -244, -44), false, 2, 200, true,
         "101002", 200, false},
        {"nota di credito di vendita", documento(SETTORE_VENDITE, CODSPESA_NOTA, -122), false, 2, 122, false, "101001",
         122, false},
        {"due rate: la prima",
         con(documento(SETTORE_VENDITE, CODSPESA_FATTURA, 1220), [](TestataPartita &t) {
             t.impscad1 = 400;
             t.impscad2 = 820;
         }),
         false, 2, 1220, true, "101002", 400, true},
        {"due rate con RIBA: il dovuto",
         con(documento(SETTORE_VENDITE, CODSPESA_FATTURA, 1220), [](TestataPartita &t) {
             // Same instalments as the row above, so the RIBA flag alone moves the proposed amount
             // from 400 to 1220.
             t.impscad1 = 400;
             t.impscad2 = 820;
         }),
         true, 2, 1220, true, "101002", 1220, true},
        {"una rata sola: il dovuto",
         con(documento(SETTORE_VENDITE, CODSPESA_FATTURA, 1220), [](TestataPartita &t) { t.impscad1 = 400; }), false, 2,
         1220, true, "101002", 1220, true},
        // A document in lire: 1,500,000 - 33,333.5 = 1,466,666.5, rounded away from zero.
        {"documento in lire",
         con(documento(SETTORE_ACQUISTI, CODSPESA_FATTURA, 1500000, 33333.5), [](TestataPartita &t) { t.valuta = VALUTA_LIRA; }),
         false, 2, 1466667, false, "101001", 1466667, false},
        // Without a currency of its own the document takes the year's: lire, then the euro.
        {"senza valuta, anno in lire",
         con(documento(SETTORE_ACQUISTI, CODSPESA_FATTURA, 100000, 33333.5), [](TestataPartita &t) { t.valuta = 0; }),
         false, 1, 66667, false, "101001", 66667, false},
        {"senza valuta, anno senza valuta",
         con(documento(SETTORE_ACQUISTI, CODSPESA_FATTURA, 100, 33.333), [](TestataPartita &t) { t.valuta = 0; }), false,
         0, 66.67, false, "101001", 66.67, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const std::optional<PropostaPagamento> p = proponipagamento(c.t, conti, c.riba, c.valutaAnno);
        // The optional must hold a value before the lines below read through it, so an empty one
        // ends the test here; the trace names the row.
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->dovuto, c.dovuto);
        EXPECT_EQ(p->incasso, c.incasso);
        EXPECT_EQ(p->conto, QString::fromLatin1(c.conto));
        // The note follows the direction of the money, not the side of the register: a purchase
        // credit note carries the collection text.
        EXPECT_EQ(p->nota, c.incasso ? QStringLiteral("Normale conto d'incasso") : QStringLiteral("Normale conto di pagamento"));
        EXPECT_DOUBLE_EQ(p->importo, c.importo);
        EXPECT_EQ(p->notaCredito, c.notaCredito);
    }
}

// A missing usual account does not block the proposal. The due of 610 is still worked out; the
// account stays empty, and the note with it, since there is no account for it to describe.
TEST(PropostaPagamento, SenzaContoNormaleNessunaNota)
{
    const std::optional<PropostaPagamento> p =
        proponipagamento(documento(SETTORE_ACQUISTI, CODSPESA_FATTURA, 610), {QStringLiteral("101002"), QString()}, false, 2);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->incasso);
    EXPECT_TRUE(p->conto.isEmpty());
    EXPECT_TRUE(p->nota.isEmpty());
    EXPECT_DOUBLE_EQ(p->dovuto, 610);
}

TEST(PropostaPagamento, NienteDaProporreSenzaDocumentoAperto)
{
    TestataPartita movimento = documento(SETTORE_ACQUISTI, CODSPESA_MOVIMENTO, 100);
    TestataPartita pagamento = documento(SETTORE_ACQUISTI, CODSPESA_FATTURA, 100);
    // With tipo set the header is that of a payment entry, which cannot itself be paid even though
    // its kind is still an invoice.
    pagamento.tipo = true;
    TestataPartita chiusa = documento(SETTORE_VENDITE, CODSPESA_FATTURA, 100, 100);
    chiusa.saldato = true;
    for (const TestataPartita &t : {movimento, pagamento, chiusa}) {
        EXPECT_FALSE(proponipagamento(t, {QStringLiteral("101002"), QStringLiteral("101001")}, false, 2));
    }
    EXPECT_FALSE(documentodasaldare(movimento));
    EXPECT_FALSE(documentodasaldare(pagamento));
    // documentodasaldare looks at the nature of the document and not at its state: a closed
    // invoice still passes. The check on saldato therefore belongs to proponipagamento, which
    // proposes nothing for this same header.
    EXPECT_TRUE(documentodasaldare(chiusa));
    EXPECT_TRUE(documentodasaldare(documento(SETTORE_VENDITE, CODSPESA_NOTA, -100)));
}

// The rows with several obstacles fix the order of the checks: a date outside the year wins over
// the settlement date and the closed flag, and a payment entry wins over those two as well.
// Changing the order would change the reason the user is given.
TEST(PropostaPagamento, MotivoPerCuiNonSiPaga)
{
    struct Caso {
        const char *nome;
        QDate datareg;
        int codspesa;
        bool tipo;
        // An empty initialiser gives an invalid QDate, which stands for no settlement date.
        QDate datasaldo;
        bool saldato;
        MotivoNonPagabile motivo;
    };
    const QDate marzo(2012, 3, 10);
    const Caso casi[] = {
        {"fattura aperta dell'esercizio", marzo, CODSPESA_FATTURA, false, {}, false, MotivoNonPagabile::Nessuno},
        {"nota aperta dell'esercizio", marzo, CODSPESA_NOTA, false, {}, false, MotivoNonPagabile::Nessuno},
        {"fattura dell'anno prima", QDate(2011, 12, 31), CODSPESA_FATTURA, false, {}, false,
         MotivoNonPagabile::FuoriEsercizio},
        {"fattura dell'anno dopo", QDate(2013, 1, 1), CODSPESA_FATTURA, false, {}, false, MotivoNonPagabile::FuoriEsercizio},
        {"movimento", marzo, CODSPESA_MOVIMENTO, false, {}, false, MotivoNonPagabile::Movimento},
        {"scrittura di pagamento", marzo, CODSPESA_FATTURA, true, {}, false, MotivoNonPagabile::ScritturaPagamento},
        {"con data saldo", marzo, CODSPESA_FATTURA, false, QDate(2012, 4, 1), false, MotivoNonPagabile::DataSaldo},
        {"chiusa", marzo, CODSPESA_FATTURA, false, {}, true, MotivoNonPagabile::Chiusa},
        // The first reason in order.
        {"chiusa dell'anno prima", QDate(2011, 5, 2), CODSPESA_FATTURA, false, QDate(2011, 6, 1), true,
         MotivoNonPagabile::FuoriEsercizio},
        {"pagamento con data saldo", marzo, CODSPESA_FATTURA, true, marzo, true, MotivoNonPagabile::ScritturaPagamento},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        TestataPartita t = documento(SETTORE_ACQUISTI, c.codspesa, 100);
        // Replaces the date set by the helper, so the rows can test both edges of year 2012:
        // 31-12-2011 and 01-01-2013 are both outside.
        t.datareg = c.datareg;
        t.tipo = c.tipo;
        t.datasaldo = c.datasaldo;
        t.saldato = c.saldato;
        EXPECT_EQ(motivononpagabile(t, 2012), c.motivo);
    }
}

// An empty result means the write-off is accepted. An account made of blanks counts as missing,
// and the kinds 1, 3 and 9 accept a write-off without any account.
TEST(PropostaPagamento, AbbuonoSenzaContoDiPareggio)
{
    const QString messaggio = QStringLiteral("Non impostato il conto a pareggio abbuoni su impostazioni generali");
    struct Caso {
        int qualecont;
        const char *conto;
        bool rifiutato;
    };
    // The kinds 0, 2 and 4 keep their totals on the cash basis.
    const Caso casi[] = {{2, "", true},         {2, "   ", true},  {0, "", true},  {4, "", true},
                         {2, "409001", false},  {1, "", false},    {3, "", false}, {9, "", false}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.qualecont);
        // QString() compares equal to any empty string, so the accepted rows do not depend on
        // whether the result is null or just empty.
        EXPECT_EQ(rifiutoabbuono(c.qualecont, QString::fromLatin1(c.conto)), c.rifiutato ? messaggio : QString());
    }
}

TEST(CalcoloAbbuono, DifferenzaESegnoNellaValutaDelPagamento)
{
    // The currency table is global and is replaced twice below, so its content is kept here and
    // put back on the last line.
    const Matrice prima = arrayvaluta;
    // The columns are name, symbol, value of one unit in euro and currency code. The code is what
    // valutaAnno is matched with: 1 for the lira, 2 for the euro.
    arrayvaluta = {{QStringLiteral("Lire"), QStringLiteral("L."), 1.0 / 1936.27, 1},
                   {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    struct Caso {
        const char *nome;
        double pagato, dovuto;
        QDate data;
        int valutaAnno;
        // The size of the difference, without sign: the direction is carried by segno alone, 1
        // when less than the due or exactly the due was paid, 2 when more was paid.
        double abbuono;
        int segno;
    };
    // In the 2002 rows the due of 100,000 lire becomes 100,000 / 1936.27 = 51.65 euro; with 50
    // paid 1.65 is left, with 51.65 nothing. On 31-12-2001 the payment is still in lire, so
    // 100,000 - 99,000 gives 1000 unconverted.
    const Caso casi[] = {
        {"euro, pagato meno", 1000, 1020, QDate(2012, 4, 2), 2, 20, 1},
        {"euro, pagato di più", 1030.5, 1020, QDate(2012, 4, 2), 2, 10.5, 2},
        {"euro, pari", 1020, 1020, QDate(2012, 4, 2), 2, 0, 1},
        {"lire nel 2001", 99000, 100000, QDate(2001, 12, 31), 1, 1000, 1},
        {"lire, pagamento in euro nel 2002", 50, 100000, QDate(2002, 3, 1), 1, 1.65, 1},
        {"lire, pagamento in euro pari", 51.65, 100000, QDate(2002, 3, 1), 1, 0, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const std::optional<AbbuonoCalcolato> a = calcolaabbuono(c.pagato, c.dovuto, c.data, c.valutaAnno);
        ASSERT_TRUE(a);
        EXPECT_DOUBLE_EQ(a->importo, c.abbuono);
        EXPECT_EQ(a->segno, c.segno);
    }
    // Without the lira's rate nothing is computed: the lire are never taken as euro.
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    // Clears what an earlier call may have left, so the message read below can come from this
    // calculation alone.
    azzeraErrore();
    EXPECT_FALSE(calcolaabbuono(50, 100000, QDate(2002, 3, 1), 1));
    EXPECT_EQ(ultimoErrore().messaggio,
              QStringLiteral("La valuta 1 non risulta nella tabella delle valute: abbuono non calcolato."));
    EXPECT_TRUE(calcolaabbuono(1000, 1020, QDate(2012, 4, 2), 2));  // same currency: no rate needed
    // The refused calculation left an error in the shared state; it is cleared so that code run
    // later does not find it.
    azzeraErrore();
    arrayvaluta = prima;
}

} // namespace
