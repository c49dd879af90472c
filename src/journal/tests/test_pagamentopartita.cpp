// Payment and collection entries generated from a stored document: instalments and write-off,
// a collection dated in the next year posting to its own year's totals, the bank advance,
// deferred VAT, the extra expense, the refusals, and one transaction for the new entries, the
// document's update and every total.
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "journal/core/pagamentopartita.h"
#include "journal/core/salvapartita.h"
#include "journal/tests/libroregistrazioni.h"
#include "library/core/importi.h"
#include "testsupport/core/risponditorescriptato.h"
#include "frame/core/transazioniaperte.h"
#include "testsupport/libro/libroprova.h"

#include <QRegularExpression>

#include <QMap>
#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString BANCA = QStringLiteral("101002");
// The advance account held in the settings as optconto3. An advance credits it and debits the
// bank.
const QString SBF = QStringLiteral("101003");

// Each test stores a document with scrivipartita, pays it with creascritpag, then reads the stored
// headers, lines and totals back from the book. The register starts without entries: after one
// invoice the tests count exactly one row in partcapo. The settings live twice, in the datigen
// table and in odatigen, and the two must be kept in step.
class Pagamenti : public ::testing::Test, public LibriSalvataggio {
protected:
    // A failed assertion here keeps the test body from running, so the tests can take the book,
    // the accounts and the year 2012 as ready.
    void SetUp() override
    {
        ASSERT_TRUE(prepara()) << "azienda di prova non pronta";
        ASSERT_TRUE(preparaPagamenti());
        ASSERT_TRUE(libro->conto(QStringLiteral("301004"), QStringLiteral("Spese bancarie"), QStringLiteral("C")));
        // Comes after the new account is added. The tests that add further accounts call it again
        // for the same reason.
        ASSERT_TRUE(libro->righeTotali(2012));
        // Puts the account of the withholdings suffered on the cash basis. That is why a
        // collection carries a line on 102005, for example 200.00 when an invoice with 200.00
        // withheld is collected whole.
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.pconti SET gestcassa = 1 WHERE id = '102005'")));
        // The account the party line falls back on when the document's own party line is not
        // recognised.
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET fornvari = '201001'")));
        // The updates above change the table alone; the settings in memory must be read again. Any
        // test that changes datigen by SQL has to do the same before it pays.
        odatigen->caricadatigen();
        // Makes 2012 the current year. A payment may move to another year while it posts, so
        // several tests check that esercur is 2012 again afterwards.
        odatigen->puntaesercizio(2012);
    }

    // Each line is returned as account, side and cents, with D for debit and A for credit: "101002
    // A 6100" is 61.00 credited to the bank. Whole cents let the lists be compared exactly, order
    // included.
    static QStringList righe(int numreg) { return righeRegistrate(numreg); }
    static TestataPartita testata(int numreg) { return testataRegistrata(numreg); }

    // The amount is in the currency of the payment and the due in that of the document, which
    // differ in the test on dollars. The sign of the write-off keeps its default, which the tests
    // use as a payment below the due.
    static DatiPagamento dati(const QDate &data, double importo, double dovuto, double abbuono = 0)
    {
        DatiPagamento d;
        d.data = data;
        d.importo = importo;
        d.conto = BANCA;
        d.dovuto = dovuto;
        d.abbuono = abbuono;
        return d;
    }
    // The same payment with an extra expense of 20.00 on the bank charges.
    static DatiPagamento conSpesa(DatiPagamento d)
    {
        // The argument is a copy, so the caller's payment stays without the expense.
        d.spese = true;
        d.importoSpesa = 20;
        d.contoSpesa = QStringLiteral("301004");
        return d;
    }
};

// The second payment is worked out from what the first left in the stored invoice and in the
// caller's copy, so the two calls must run in this order on the same object.
TEST_F(Pagamenti, DueRateEPoiUnAbbuonoChiudonoLaFattura)
{
    // Answers the messages the code would show to the user. Each call to poi queues one answer and
    // the text expected with it, so the replies must be queued before the call that raises them
    // and in the order of the messages.
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("A-1"), QDate(2012, 3, 1), 100);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    // The number is read after the save because the save assigns it to the caller's header.
    const int numreg = fattura.testata.numreg;

    // First instalment, half of 122: half the cost carried, its sum on the suspended account.
    EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 4, 2), 61, 122));
    ASSERT_TRUE(e.registrato);
    // A payment without extra expense returns its own number here; the test with expense and
    // previews expects 0.
    EXPECT_EQ(e.lnrifprimanota, e.numregPagamento);
    const TestataPartita prima = testata(e.numregPagamento);
    // A payment entry is born closed and marked by tipo, and madrerata points back to the invoice
    // it pays. The causale begins with "Rata" because 61 of 122 does not settle the invoice.
    EXPECT_TRUE(prima.tipo);
    EXPECT_TRUE(prima.saldato);
    EXPECT_EQ(prima.madrerata, numreg);
    EXPECT_EQ(prima.causale, QStringLiteral("Rata : Cancelleria"));
    EXPECT_DOUBLE_EQ(prima.importot, 61);
    EXPECT_EQ(prima.codcliforn, FORNITORE);
    // 61 / 122 is one half, so 50.00 of the 100.00 cost leaves the suspended account 201005 for
    // the cost account. Debits and credits both add up to 111.00.
    EXPECT_EQ(righe(e.numregPagamento), (QStringList{QStringLiteral("301001 D 5000"), QStringLiteral("201005 A 5000"),
                                                     QStringLiteral("101002 A 6100"), QStringLiteral("201001 D 6100")}));
    TestataPartita doc = testata(numreg);
    EXPECT_DOUBLE_EQ(doc.riscosso, 61);
    EXPECT_FALSE(doc.saldato);
    // The caller's copy follows the stored invoice. Without this a second payment on the same
    // object would start from an amount collected of zero.
    EXPECT_DOUBLE_EQ(fattura.testata.riscosso, 61);

    // Second: 60 and a write-off of 1 "In meno" close it; the party line carries the whole due.
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    e = creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 5, 2), 60, 61, 1));
    ASSERT_TRUE(e.registrato);
    // This payment closes the invoice but is still called an instalment, because an earlier
    // payment exists. One payment that settles alone is named "Pag.:" or "Risc.:" instead.
    EXPECT_EQ(testata(e.numregPagamento).causale, QStringLiteral("Rata : Cancelleria"));
    EXPECT_EQ(righe(e.numregPagamento),
              (QStringList{QStringLiteral("301001 D 5000"), QStringLiteral("201005 A 5000"), QStringLiteral("101002 A 6000"),
                           QStringLiteral("201001 D 6100"), QStringLiteral("401002 A 100")}));
    doc = testata(numreg);
    EXPECT_TRUE(doc.saldato);
    EXPECT_EQ(doc.datasaldo, QDate(2012, 5, 2));
    // 61 + 60 = 121: the write-off of 1 closes the invoice but is not counted as money paid.
    EXPECT_DOUBLE_EQ(doc.riscosso, 121);
    // The bank's cash totals hold both payments; the supplier's debits both party lines.
    EXPECT_DOUBLE_EQ(libro->totale(BANCA, QStringLiteral("averecassa")), 121);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("401002"), QStringLiteral("averecassa")), 1);
    // 61 + 61 = 122: the supplier is debited for the write-off too, otherwise 1.00 would stay open
    // on the account.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("201001"), QStringLiteral("darecompe")), 122);
}

// No write-off is given, so 125 against a due of 122 leaves the entry unbalanced by -3.00. The
// code fills the gap itself with a line on the passive write-off account.
TEST_F(Pagamenti, PagamentoSopraIlDovutoPareggiaConAbbuonoAutomatico)
{
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("A-2"), QDate(2012, 3, 1), 100);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    // The three replies follow the order of the messages: first the imbalance, then the automatic
    // write-off, and the closing of the invoice last.
    r.poi(QStringLiteral("S"), QStringLiteral("La scrittura non pareggia per -3,00"));
    r.poi(QStringLiteral("S"), QStringLiteral("Abbuono automatico a pareggio. Controllare!"));
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 4, 2), 125, 122));
    ASSERT_TRUE(e.registrato);
    EXPECT_EQ(testata(e.numregPagamento).causale, QStringLiteral("Pag.: Cancelleria"));
    // The automatic line comes first. With it both sides reach 225.00: 3 + 100 + 122 on the debit
    // side, 100 + 125 on the credit side. The supplier line stays at the 122.00 due, not the
    // 125.00 paid.
    EXPECT_EQ(righe(e.numregPagamento),
              (QStringList{QStringLiteral("301003 D 300"), QStringLiteral("301001 D 10000"), QStringLiteral("201005 A 10000"),
                           QStringLiteral("101002 A 12500"), QStringLiteral("201001 D 12200")}));
    EXPECT_TRUE(testata(fattura.testata.numreg).saldato);
}

TEST_F(Pagamenti, IncassoNellAnnoSeguentePostaNeiTotaliDelSuoAnno)
{
    RisponditoreScriptato r;
    // The next year has to exist before the payment: a date in a year without one is refused, as
    // the refusals test shows.
    ASSERT_TRUE(annoSeguente());
    Partita fattura = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 12, 20), 1000, 200, QDate(2012, 12, 20));
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    // The 2012 rows of the accounts beginning with 10100, taken after the invoice and before the
    // collection, so that a difference later could come from the payment alone.
    const QStringList prima2012 = istantanea().filter(QRegularExpression(QStringLiteral("^2012 10100")));

    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2013, 2, 1), 1020, 1020));
    ASSERT_TRUE(e.registrato);
    // Posting to 2013 must not leave the program in that year: the current year is again the one
    // set before the call.
    EXPECT_EQ(odatigen->esercur, 2012);
    const TestataPartita t = testata(e.numregPagamento);
    EXPECT_EQ(t.datareg, QDate(2013, 2, 1));
    EXPECT_EQ(t.causale, QStringLiteral("Risc.: Onorari"));
    // The full net of 1020 frees the whole invoice: 1000.00 of fees, 200.00 withheld and the
    // remaining 800.00 from the suspended account. Both sides add up to 2020.00.
    EXPECT_EQ(righe(e.numregPagamento),
              (QStringList{QStringLiteral("102005 D 20000"), QStringLiteral("401001 A 100000"), QStringLiteral("102004 D 80000"),
                           QStringLiteral("101002 D 102000"), QStringLiteral("102001 A 102000")}));
    // The bank rows of 2013 hold the collection, those of 2012 are unchanged.
    EXPECT_DOUBLE_EQ(libro->totale(BANCA, QStringLiteral("darecassa"), 2013), 1020);
    EXPECT_DOUBLE_EQ(libro->totale(BANCA, QStringLiteral("darecassa"), 2012), 0);
    EXPECT_EQ(istantanea().filter(QRegularExpression(QStringLiteral("^2012 10100"))), prima2012);
    EXPECT_TRUE(testata(fattura.testata.numreg).saldato);
}

// With kind 3 the cost was already recorded in full with the invoice, so the payment has no share
// of it to move from a suspended account. The two lines carry the 61.00 paid as it is.
TEST_F(Pagamenti, InCompetenzaSoloContoDiPagamentoEParte)
{
    RisponditoreScriptato r;
    // The kind is changed and reloaded before the invoice is saved, so invoice and payment are
    // both written under the same rule.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET qualecont = 3")));
    odatigen->caricadatigen();
    Partita fattura = fatturaAcquisto(QStringLiteral("A-7"), QDate(2012, 3, 1), 100);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 4, 2), 61, 122));
    ASSERT_TRUE(e.registrato);
    EXPECT_EQ(righe(e.numregPagamento), (QStringList{QStringLiteral("101002 A 6100"), QStringLiteral("201001 D 6100")}));
}

TEST_F(Pagamenti, RimborsoDiUnaNotaDiCreditoDiVendita)
{
    RisponditoreScriptato r;
    Partita nota = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 100, 0, QDate(2012, 3, 1));
    // The helper builds a sale, which becomes a credit note by changing its kind and swapping the
    // side of each line. The amounts stay as they are, so the entry still balances.
    nota.testata.codspesa = CODSPESA_NOTA;
    for (RigaPartita &riga : nota.righe)
        riga.dareavere = riga.dare() ? QStringLiteral("A") : QStringLiteral("D");
    ASSERT_TRUE(scrivipartita(nota).registrata);
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    // Although the document is on the sales side, this is money going out: the lines mirror those
    // of a collection, with the bank credited and the customer debited.
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, nota, dati(QDate(2012, 4, 2), 122, 122));
    ASSERT_TRUE(e.registrato);
    // The sides of a sales credit note: the bank and the suspended account on the credit side.
    EXPECT_EQ(righe(e.numregPagamento), (QStringList{QStringLiteral("401001 D 10000"), QStringLiteral("102004 A 10000"),
                                                     QStringLiteral("101002 A 12200"), QStringLiteral("102001 D 12200")}));
    EXPECT_TRUE(testata(nota.testata.numreg).saldato);
}

// An advance is a loan on the invoice and not a collection. It moves money between two of the
// office's own accounts, so it has no party, no due and no effect on what the customer owes.
TEST_F(Pagamenti, AnticipazioneSbfMovimentoSenzaParte)
{
    RisponditoreScriptato r;
    Partita fattura = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1));
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    // The advance account itself is no bank.
    DatiPagamento d = dati(QDate(2012, 4, 1), 500, 0);
    // With the advance account in place of the bank both lines would fall on the same account, so
    // the code refuses it.
    d.conto = SBF;
    r.poi(QStringLiteral("S"), QStringLiteral("Deve essere indicato un conto Banca"));
    EXPECT_FALSE(creascritpag(ANTICIPAZIONE_SBF, fattura, d).registrato);
    // The one row is the invoice: the refused advance stored no header.
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);

    // The due is passed as 0 because an advance settles nothing.
    const EsitoPagamento e = creascritpag(ANTICIPAZIONE_SBF, fattura, dati(QDate(2012, 4, 1), 500, 0));
    ASSERT_TRUE(e.registrato);
    const TestataPartita t = testata(e.numregPagamento);
    // The header is that of a plain movement. Were tipo set, the entry would count as a payment of
    // the invoice.
    EXPECT_FALSE(t.tipo);
    EXPECT_EQ(t.codspesa, CODSPESA_MOVIMENTO);
    EXPECT_EQ(t.codcliforn, 0);
    EXPECT_EQ(t.causale, QStringLiteral("SBF: Onorari"));
    EXPECT_EQ(righe(e.numregPagamento), (QStringList{QStringLiteral("101003 A 50000"), QStringLiteral("101002 D 50000")}));
    // Posted in the advance's own transaction; the invoice unchanged.
    EXPECT_DOUBLE_EQ(libro->totale(BANCA, QStringLiteral("darecompe")), 500);
    EXPECT_DOUBLE_EQ(libro->totale(SBF, QStringLiteral("averecompe")), 500);
    // The 500 received from the bank are not counted as collected, so the customer's 1020 can
    // still be collected in full.
    EXPECT_DOUBLE_EQ(testata(fattura.testata.numreg).riscosso, 0);
    // An invoice without deferred VAT leaves the advance unmarked; the next test expects the mark
    // when the VAT is suspended.
    EXPECT_EQ(t.tipofatven, 0);
}

TEST_F(Pagamenti, AnticipazioneSbfDiUnaFatturaConIvaSospesaESenzaConto)
{
    RisponditoreScriptato r;
    Partita fattura = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 0, QDate(2012, 3, 1));
    // The nature is set before the save because the advance decides its mark from the invoice it
    // is given.
    fattura.righe[2].codnatura = NATURA_IVA_SOSPESA;
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    // Marked as the advance of a deferred-VAT invoice; no VAT line moves, no protocol is taken.
    const EsitoPagamento e = creascritpag(ANTICIPAZIONE_SBF, fattura, dati(QDate(2012, 4, 1), 500, 0));
    ASSERT_TRUE(e.registrato);
    const TestataPartita t = testata(e.numregPagamento);
    EXPECT_EQ(t.tipofatven, TIPOFATVEN_ATTIVAZIONE_IVA);
    EXPECT_EQ(t.protocollo, 0);
    EXPECT_EQ(righe(e.numregPagamento), (QStringList{QStringLiteral("101003 A 50000"), QStringLiteral("101002 D 50000")}));
    // Without the advance account in the settings the message names it.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET optconto3 = ''")));
    // Until the reload the settings in memory would still hold the advance account and the refusal
    // would not appear.
    odatigen->caricadatigen();
    r.poi(QStringLiteral("S"), QStringLiteral("Non impostato il conto SBF su impostazioni generali"));
    EXPECT_FALSE(creascritpag(ANTICIPAZIONE_SBF, fattura, dati(QDate(2012, 4, 2), 100, 0)).registrato);
    // The invoice and the first advance; the refused one added nothing.
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 2);
}

TEST_F(Pagamenti, IvaSospesaSuAcquistiPrendeUnProtocollo)
{
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("A-3"), QDate(2012, 3, 1), 100);
    // The VAT line is replaced by one of suspended nature on the deferred VAT account, keeping the
    // 22.00, so the invoice still balances at 122.00.
    fattura.righe[1] = LibroProva::riga(QStringLiteral("201006"), QStringLiteral("D"), 22, QStringLiteral("22"),
                                        NATURA_IVA_SOSPESA);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    // Read after the invoice is saved, so that a protocol taken by the invoice itself cannot be
    // mistaken for the one taken by the payment.
    const int protocolli = anno().ctprotacq;
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    r.poi(QStringLiteral("S"), QStringLiteral("Attivazione IVA sospesa, assegnato il protocollo acquisti"));
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 4, 2), 122, 122));
    ASSERT_TRUE(e.registrato);
    EXPECT_TRUE(e.protocolloAssegnato);
    const TestataPartita t = testata(e.numregPagamento);
    EXPECT_EQ(t.tipofatven, TIPOFATVEN_ATTIVAZIONE_IVA);
    // The number given to the entry and the year's counter must move together. If the counter
    // stayed behind, the next purchase would get the same protocol.
    EXPECT_EQ(t.protocollo, protocolli + 1);
    EXPECT_EQ(anno().ctprotacq, protocolli + 1);
    // The deferred VAT reversed and moved onto the purchase VAT account.
    const QStringList l = righe(e.numregPagamento);
    // Paying the whole 122 makes the whole 22.00 of VAT due. The text after the check prints the
    // stored lines when it fails; their order is not tested here.
    EXPECT_TRUE(l.contains(QStringLiteral("201006 A 2200"))) << l.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("102003 D 2200"))) << l.join(QLatin1Char('|')).toStdString();
}

// One call writes two entries, the payment and the expense, and returns both numbers. Each is
// shown to the preview callback before it is kept.
TEST_F(Pagamenti, SpesaAggiuntivaNellaStessaTransazione)
{
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("A-4"), QDate(2012, 3, 1), 100);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    const DatiPagamento d = conSpesa(dati(QDate(2012, 4, 2), 61, 122));
    int anteprime = 0;
    r.poi(QStringLiteral("S"), QStringLiteral("Scrittura di pagamento creata con successo."));
    r.poi(QStringLiteral("S"), QStringLiteral("Scrittura di spesa creata con successo."));
    // The callback gets the entry and its currency, 2 for the euro. Returning true lets the work
    // go on, false gives it up. The counter proves that it ran for the expense as well as for the
    // payment.
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, fattura, d, {}, [&](const Partita &, int valuta) {
        EXPECT_EQ(valuta, 2);
        ++anteprime;
        return true;
    });
    ASSERT_TRUE(e.registrato);
    EXPECT_EQ(anteprime, 2);
    EXPECT_EQ(e.lnrifprimanota, 0);
    // Checked with a fatal assertion because the number is used below to read the expense from the
    // book.
    ASSERT_GT(e.numregSpesa, 0);
    const TestataPartita t = testata(e.numregSpesa);
    EXPECT_EQ(t.causale, QStringLiteral("Rata : CancelleriaSpese inerenti la fattura"));
    // Zero, unlike in the payment: the expense is not an instalment of the invoice and must not be
    // counted among its payments.
    EXPECT_EQ(t.madrerata, 0);
    EXPECT_EQ(righe(e.numregSpesa), (QStringList{QStringLiteral("101002 A 2000"), QStringLiteral("301004 D 2000")}));
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("301004"), QStringLiteral("darecassa")), 20);
    // 61 for the supplier and 20 of expense both leave the same bank account.
    EXPECT_DOUBLE_EQ(libro->totale(BANCA, QStringLiteral("averecassa")), 81);

    // "Annulla" on the first preview stores nothing.
    const int testate = conta(QStringLiteral("partcapo"));
    // No reply is queued, since giving up at the preview raises no message. The number of headers
    // is compared with the count taken just before, when the first payment and its expense were
    // already stored.
    EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, fattura, d, {}, [](const Partita &, int) { return false; }).registrato);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), testate);
}

// The failure is placed on the update of the invoice, after the saves of the payment have had
// their chance to write. If the steps had separate transactions, the payment's header, lines or
// totals would be found here.
TEST_F(Pagamenti, GuastoNellAggiornamentoDellaFatturaNonLasciaNulla)
{
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("A-5"), QDate(2012, 3, 1), 100);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    const QStringList totaliPrima = istantanea();
    const int righePrima = conta(QStringLiteral("partmovi"));
    // The trigger stops an update of this invoice's row alone, so inserting the payment is not
    // hindered. RAISE(ABORT) makes the statement fail with an error the code has to handle.
    ASSERT_TRUE(libro->esegui(QStringLiteral("CREATE TRIGGER czelnor.blocca BEFORE UPDATE ON partcapo "
                                             "WHEN old.numreg = %1 BEGIN SELECT RAISE(ABORT, 'fattura bloccata'); END")
                                  .arg(fattura.testata.numreg)));
    r.poi(QStringLiteral("S"));  // the engine's error, once the payment's transaction has rolled back
    // Runs at the moment the error is shown. Both counts must be zero by then, so that no
    // transaction keeps the database locked while the message waits for the user.
    r.allaProssima([] {
        EXPECT_EQ(transazioniAperte(), 0);
        EXPECT_EQ(odbzelnor->txnlevel(), 0);
    });
    const Partita primaDelTentativo = fattura;
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 4, 2), 61, 122));
    EXPECT_FALSE(e.registrato);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
    EXPECT_EQ(conta(QStringLiteral("partmovi")), righePrima);
    EXPECT_EQ(istantanea(), totaliPrima);
    // The copy in memory must not run ahead of the database: had it taken the 61, the next attempt
    // would work on a wrong remainder.
    EXPECT_DOUBLE_EQ(fattura.testata.riscosso, primaDelTentativo.testata.riscosso);
    EXPECT_EQ(odatigen->esercur, 2012);
}

// A fee invoice of 1,000.00 fees + 40.00 welfare-fund surcharge + 22% VAT on both, less a 20%
// withholding on the fees (1,268.80, net 1,068.80), paid in two instalments of 500 and 400 and
// closed by 160 with a write-off of 8.80; a sale and a purchase.
TEST_F(Pagamenti, ParcellaConCassaERitenutaInDueRateEAbbuono)
{
    // One payment and what is expected after it: its lines in order, the amount collected so far
    // and whether the invoice is closed. The steps build on each other and cannot be reordered.
    struct Passo {
        double importo, dovuto, abbuono;
        QStringList righe;
        // The running total of money alone: the last step reaches 1060, not 1068.80, because the
        // 8.80 written off is left out.
        double riscosso;
        bool chiusa;
    };
    struct Caso {
        const char *nome;
        bool vendita;
        QList<Passo> passi;
    };
    // The figures match the rounded share of the running total less what was posted before. Fees
    // after 500: 1000 x 500 / 1068.80 = 467.81. After 900: 842.07, so the second payment posts
    // 374.26, where its own share alone would round to 374.25. The last takes the remaining
    // 157.93. Rounding each payment by itself could leave a cent behind.
    const Caso casi[] = {
        {"incasso di una parcella",
         true,
         {{500, 1068.80, 0,
           {QStringLiteral("102005 D 9356"), QStringLiteral("401001 A 46781"), QStringLiteral("102004 D 37425"),
            QStringLiteral("101002 D 50000"), QStringLiteral("102001 A 50000")},
           500, false},
          {400, 568.80, 0,
           {QStringLiteral("102005 D 7485"), QStringLiteral("401001 A 37426"), QStringLiteral("102004 D 29941"),
            QStringLiteral("101002 D 40000"), QStringLiteral("102001 A 40000")},
           900, false},
          {160, 168.80, 8.80,
           {QStringLiteral("102005 D 3159"), QStringLiteral("401001 A 15793"), QStringLiteral("102004 D 12634"),
            QStringLiteral("101002 D 16000"), QStringLiteral("102001 A 16880"), QStringLiteral("301003 D 880")},
           1060, true}}},
        {"pagamento di una parcella",
         false,
         {{500, 1068.80, 0,
           {QStringLiteral("301005 D 46781"), QStringLiteral("301006 D 1871"), QStringLiteral("201005 A 48652"),
            QStringLiteral("101002 A 50000"), QStringLiteral("201001 D 50000")},
           500, false},
          {400, 568.80, 0,
           {QStringLiteral("301005 D 37426"), QStringLiteral("301006 D 1497"), QStringLiteral("201005 A 38923"),
            QStringLiteral("101002 A 40000"), QStringLiteral("201001 D 40000")},
           900, false},
          {160, 168.80, 8.80,
           {QStringLiteral("301005 D 15793"), QStringLiteral("301006 D 632"), QStringLiteral("201005 A 16425"),
            QStringLiteral("101002 A 16000"), QStringLiteral("201001 D 16880"), QStringLiteral("401002 A 880")},
           1060, true}}},
    };
    ASSERT_TRUE(libro->conto(QStringLiteral("201007"), QStringLiteral("Cassa previdenza c/contributi")));
    ASSERT_TRUE(libro->conto(QStringLiteral("201008"), QStringLiteral("Erario c/ritenute da versare")));
    ASSERT_TRUE(libro->conto(QStringLiteral("301005"), QStringLiteral("Consulenze"), QStringLiteral("C")));
    ASSERT_TRUE(libro->conto(QStringLiteral("301006"), QStringLiteral("Contributi cassa su consulenze"), QStringLiteral("C")));
    ASSERT_TRUE(libro->righeTotali(2012));
    // These settings tell the code which accounts hold the surcharge and the purchases'
    // withholding. They must be loaded before the invoices are saved, because the save works out
    // the withholding from the lines.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET cnap = '201007', riteffett = '201008'")));
    odatigen->caricadatigen();
    RisponditoreScriptato r;
    // One date for each of the three steps, later than the registration on 01-03-2012: on that
    // same day a full payment is refused.
    const QDate date[] = {QDate(2012, 4, 2), QDate(2012, 5, 2), QDate(2012, 6, 1)};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Partita f;
        if (c.vendita) {
            f = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1));
            // The header holds the gross amount, 1000 + 40 + 228.80. The 200 withheld is taken off
            // by residuo, which gives the 1068.80 of the customer line.
            f.testata.importot = 1268.80;
            f.righe = {LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 1068.80),
                       LibroProva::riga(QStringLiteral("102005"), QStringLiteral("D"), 200),
                       LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000),
                       LibroProva::riga(QStringLiteral("201007"), QStringLiteral("A"), 40),
                       LibroProva::riga(QStringLiteral("201003"), QStringLiteral("A"), 228.80, QStringLiteral("22"))};
        } else {
            f = fatturaAcquisto(QStringLiteral("P-7"), QDate(2012, 3, 1), 1000);
            f.testata.importot = 1268.80;
            // The withholding is here a credit of 200 on 201008, while in the sale it is a debit
            // on 102005. Debits and credits both total 1268.80.
            f.righe = {LibroProva::riga(QStringLiteral("301005"), QStringLiteral("D"), 1000),
                       LibroProva::riga(QStringLiteral("301006"), QStringLiteral("D"), 40),
                       LibroProva::riga(QStringLiteral("102003"), QStringLiteral("D"), 228.80, QStringLiteral("22")),
                       LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 1068.80),
                       LibroProva::riga(QStringLiteral("201008"), QStringLiteral("A"), 200)};
        }
        ASSERT_TRUE(scrivipartita(f).registrata);
        const int numreg = f.testata.numreg;
        // A wrong withholding would spoil each share below, since they are all divided by the net
        // of 1068.80; the test stops here instead.
        ASSERT_DOUBLE_EQ(testata(numreg).ritirpef, 200);
        // Cents posted on each account by the three payments together.
        QMap<QString, qint64> centesimi;
        for (int i = 0; i < 3; ++i) {
            const Passo &p = c.passi.at(i);
            SCOPED_TRACE(i + 1);
            // The closing question is queued for the last step alone. Queued for an earlier one it
            // would wait for a message that does not come.
            if (p.chiusa)
                r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
            const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, f, dati(date[i], p.importo, p.dovuto, p.abbuono));
            ASSERT_TRUE(e.registrato);
            EXPECT_EQ(righe(e.numregPagamento), p.righe);
            // The first field is the account and the third the cents. The side is left out of the
            // sum, which works because each account checked below is on the same side in the three
            // payments.
            for (const QString &riga : righe(e.numregPagamento))
                centesimi[riga.section(QLatin1Char(' '), 0, 0)] += riga.section(QLatin1Char(' '), 2, 2).toLongLong();
            EXPECT_EQ(testata(e.numregPagamento).causale,
                      QStringLiteral("Rata : ") + (c.vendita ? QStringLiteral("Onorari") : QStringLiteral("Cancelleria")));
            const TestataPartita doc = testata(numreg);
            EXPECT_DOUBLE_EQ(doc.riscosso, p.riscosso);
            EXPECT_EQ(doc.saldato, p.chiusa);
            EXPECT_EQ(doc.datasaldo, p.chiusa ? date[i] : QDate());
            // After the last step 8.80 is still left although the invoice is closed: residuo does
            // not know the write-off, so saldato is what tells a settled invoice. Half a cent of
            // tolerance absorbs the binary rounding of the subtraction.
            EXPECT_NEAR(doc.residuo(), 1068.80 - p.riscosso, 0.005);
        }
        // The payments that settle the invoice carry its fees, surcharge and withholding whole.
        if (c.vendita) {
            // 467.81 + 374.26 + 157.93 = 1000.00, and on the withholding 93.56 + 74.85 + 31.59 =
            // 200.00.
            EXPECT_EQ(centesimi.value(QStringLiteral("401001")), 100000);
            EXPECT_EQ(centesimi.value(QStringLiteral("102005")), 20000);
        } else {
            EXPECT_EQ(centesimi.value(QStringLiteral("301005")), 100000);
            // 18.71 + 14.97 + 6.32 = 40.00.
            EXPECT_EQ(centesimi.value(QStringLiteral("301006")), 4000);
        }
    }
}

// Every entry the payments write carries in its header the withholding of its lines, as the
// entry save gives every entry: a sale's debits on the withholding accounts, a purchase's credits.
TEST_F(Pagamenti, LaTestataPortaLaRitenutaDelleSueRighe)
{
    // The purchases' withholding account, managed on the cash basis: it moves with the payment.
    ASSERT_TRUE(libro->conto(QStringLiteral("201008"), QStringLiteral("Erario c/ritenute da versare")));
    ASSERT_TRUE(libro->conto(QStringLiteral("301005"), QStringLiteral("Consulenze"), QStringLiteral("C")));
    ASSERT_TRUE(libro->righeTotali(2012));
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.pconti SET gestcassa = 1 WHERE id = '201008'")));
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET riteffett = '201008'")));
    odatigen->caricadatigen();
    RisponditoreScriptato r;
    // The messages are not what is tested here, so they are accepted without a script. The closing
    // questions would otherwise have to be queued row by row.
    r.accettaTutto();
    // A fee invoice of 1,000.00 + 220.00 VAT less 200.00 withheld by the customer (net 1,020.00).
    Partita vendita = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1));
    ASSERT_TRUE(scrivipartita(vendita).registrata);
    // A consultant's invoice of 1,000.00 + 220.00 VAT of which the office withholds 200.00.
    Partita acquisto = fatturaAcquisto(QStringLiteral("C-1"), QDate(2012, 3, 1), 1000);
    acquisto.righe = {LibroProva::riga(QStringLiteral("301005"), QStringLiteral("D"), 1000),
                      LibroProva::riga(QStringLiteral("102003"), QStringLiteral("D"), 220, QStringLiteral("22")),
                      LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 1020),
                      LibroProva::riga(QStringLiteral("201008"), QStringLiteral("A"), 200)};
    ASSERT_TRUE(scrivipartita(acquisto).registrata);
    // Nothing above sets ritirpef for this invoice: the save took it from the credit on the
    // account named in riteffett.
    ASSERT_DOUBLE_EQ(testata(acquisto.testata.numreg).ritirpef, 200);

    struct Caso {
        const char *nome;
        // A pointer, so that the rows on the sale work on the same invoice. The first leaves 510
        // to collect and the second collects it, hence the order of the rows matters.
        Partita *documento;
        int modo;
        QDate data;
        double importo;
        double ritenuta;  // the header's, worked by hand
        QString riga;     // the payment's line on the withholding account
    };
    const Caso casi[] = {
        // Half the net collected: half the 200.00 withheld, on the debit side.
        {"rata di un incasso", &vendita, PAGAMENTO_INCASSO, QDate(2012, 4, 2), 510, 100, QStringLiteral("102005 D 10000")},
        // The rest: the other 100.00.
        {"saldo di un incasso", &vendita, PAGAMENTO_INCASSO, QDate(2012, 5, 2), 510, 100, QStringLiteral("102005 D 10000")},
        // The whole net paid: the 200.00 withheld, on the credit side.
        {"pagamento", &acquisto, PAGAMENTO_INCASSO, QDate(2012, 4, 2), 1020, 200, QStringLiteral("201008 A 20000")},
        // A bank advance moves no withholding.
        {"anticipazione SBF", &vendita, ANTICIPAZIONE_SBF, QDate(2012, 4, 3), 500, 0, QString()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The due is read when the row runs, after the earlier payments have updated the invoice:
        // 1020 for the first row, 510 for the second.
        DatiPagamento d = dati(c.data, c.importo, c.modo == ANTICIPAZIONE_SBF ? 0 : c.documento->testata.residuo());
        const EsitoPagamento e = creascritpag(c.modo, *c.documento, d);
        ASSERT_TRUE(e.registrato);
        const TestataPartita t = testata(e.numregPagamento);
        EXPECT_DOUBLE_EQ(t.ritirpef, c.ritenuta);
        // The flag must agree with the amount: set when something is withheld, clear when the
        // amount is zero.
        EXPECT_EQ(t.conritirpe, c.ritenuta != 0);
        const QStringList l = righe(e.numregPagamento);
        if (!c.riga.isEmpty()) {
            EXPECT_TRUE(l.contains(c.riga)) << l.join(QLatin1Char('|')).toStdString();
        }
    }
    // An extra expense entry has no withholding line.
    Partita altra = fatturaAcquisto(QStringLiteral("C-2"), QDate(2012, 3, 1), 100);
    ASSERT_TRUE(scrivipartita(altra).registrata);
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, altra, conSpesa(dati(QDate(2012, 4, 2), 122, 122)));
    ASSERT_TRUE(e.registrato);
    EXPECT_DOUBLE_EQ(testata(e.numregPagamento).ritirpef, 0);
    EXPECT_DOUBLE_EQ(testata(e.numregSpesa).ritirpef, 0);
}

// The welfare withholding is paid by the customer to its fund like the tax withholding: the
// collection of what is due is the whole invoice.
TEST_F(Pagamenti, IncassoDelDovutoConRitenutaPrevidenzialeSaldaPerIntero)
{
    ASSERT_TRUE(libro->conto(QStringLiteral("102006"), QStringLiteral("Ritenute previdenziali subite")));
    ASSERT_TRUE(libro->righeTotali(2012));
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.pconti SET gestcassa = 1 WHERE id = '102006'")));
    // Both the setting and the cash basis are needed: the first names the account of the welfare
    // withholding, the second makes it move with the collection.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET ritprevi = '102006'")));
    odatigen->caricadatigen();
    RisponditoreScriptato r;
    Partita f = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1));
    // The customer pays 1220 - 200 - 40 = 980, so the first line is lowered by the same 40 that
    // the new line adds. Without both changes the invoice would not balance.
    f.righe[0].importo = 980;
    f.righe.insert(2, LibroProva::riga(QStringLiteral("102006"), QStringLiteral("D"), 40));
    f.testata.ritprevi = 40;
    ASSERT_TRUE(scrivipartita(f).registrata);
    ASSERT_DOUBLE_EQ(f.testata.residuo(), 980);
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, f, dati(QDate(2012, 4, 2), 980, 980));
    ASSERT_TRUE(e.registrato);
    EXPECT_EQ(testata(e.numregPagamento).causale, QStringLiteral("Risc.: Onorari"));
    // The share is 980 / 980, so fees and withholdings move whole and 760.00 leaves the suspended
    // account. If the 40 were not taken from the net, the share would be 980 / 1020 and 960.78 of
    // the 1000.00 fees would move.
    EXPECT_EQ(righe(e.numregPagamento),
              (QStringList{QStringLiteral("102005 D 20000"), QStringLiteral("102006 D 4000"), QStringLiteral("401001 A 100000"),
                           QStringLiteral("102004 D 76000"), QStringLiteral("101002 D 98000"), QStringLiteral("102001 A 98000")}));
    EXPECT_TRUE(testata(f.testata.numreg).saldato);
}

// When an account needed for a line is missing, the rest of the entry would not balance. The code
// must drop the whole entry and leave the headers, the totals and the invoice as they were.
TEST_F(Pagamenti, SenzaIlContoDegliAbbuoniNonScriveUnaScritturaSbilanciata)
{
    struct Caso {
        const char *nome;
        const char *impostazione;  // the settings' account emptied
        double importo, abbuono;
        int segno;
        QStringList messaggi;      // before the refusal
    };
    // The first row has no write-off, so the 3.00 over the due is noticed as an imbalance first.
    // In the next two the write-off matches the due, 120 + 2 and 125 - 3, and it is the account
    // for its line that is missing. The last has no write-off and lacks the party's account.
    const Caso casi[] = {
        {"eccedenza senza abbuoni passivi", "abbuopassi", 125, 0, 1,
         {QStringLiteral("La scrittura non pareggia per -3,00")}},
        {"abbuono in meno senza abbuoni attivi", "abbuoatti", 120, 2, 1, {}},
        {"abbuono in più senza abbuoni passivi", "abbuopassi", 125, 3, 2, {}},
        {"senza il conto della parte", "fornvari", 61, 0, 1, {}},
    };
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("A-8"), QDate(2012, 3, 1), 100);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    const QStringList totaliPrima = istantanea();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The accounts emptied by the previous row are set again first, so that each row lacks
        // just its own.
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET abbuoatti = '401002', abbuopassi = '301003', "
                                                 "fornvari = '201001', contoforn = '201001'")));
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET %1 = ''").arg(QString::fromLatin1(c.impostazione))));
        // Without the supplier account the document's supplier line is not recognised as the
        // party's, and the party line falls back on the empty "fornvari".
        if (QByteArray(c.impostazione) == "fornvari") {
            ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET contoforn = '201009'")));
        }
        odatigen->caricadatigen();
        for (const QString &m : c.messaggi)
            r.poi(QStringLiteral("S"), m);
        r.poi(QStringLiteral("S"), QStringLiteral("registrazione annullata."));
        DatiPagamento d = dati(QDate(2012, 4, 2), c.importo, 122, c.abbuono);
        // Set for each row since the helper does not: 1 for a payment below the due, which needs
        // the active account, 2 for one above it, which needs the passive account.
        d.segnoAbbuono = c.segno;
        EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, fattura, d).registrato);
        EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
        EXPECT_EQ(istantanea(), totaliPrima);
        EXPECT_DOUBLE_EQ(testata(fattura.testata.numreg).riscosso, 0);
        EXPECT_EQ(odatigen->esercur, 2012);
    }
}

// The starting payment of 122 on a due of 122 would be accepted, so a refusal comes from the one
// change its row makes.
TEST_F(Pagamenti, RifiutiSenzaScrivereNulla)
{
    struct Caso {
        const char *nome;
        // Receives copies of the document and the payment and spoils them; the stored invoice is
        // not touched.
        std::function<void(Partita &, DatiPagamento &)> prepara;
        const char *messaggio;
    };
    // An amount of zero is refused when there is no write-off. The row with zero paid and 122
    // written off gets past that check and stops because the document has no number. In the
    // write-off row 50 + 2 = 52 does not reach 122. The row on the same day pays the full due on
    // the date of registration.
    const Caso casi[] = {
        {"importo zero senza abbuono", [](Partita &, DatiPagamento &d) { d.importo = 0; },
         "L'importo del pagamento deve essere maggiore di zero."},
        {"importo negativo", [](Partita &, DatiPagamento &d) { d.importo = -5; },
         "L'importo del pagamento deve essere maggiore di zero."},
        {"netto zero",
         [](Partita &p, DatiPagamento &) { p.testata.ritirpef = p.testata.importot; },
         "importo netto zero"},
        {"senza data", [](Partita &, DatiPagamento &d) { d.data = QDate(); }, "Scrittura senza data."},
        {"oltre l'ultimo esercizio", [](Partita &, DatiPagamento &d) { d.data = QDate(2014, 1, 10); },
         "Data pagamento inaccettabile."},
        {"in un anno senza esercizio", [](Partita &, DatiPagamento &d) { d.data = QDate(2005, 1, 10); },
         "Data pagamento inaccettabile."},
        {"documento mai registrato", [](Partita &p, DatiPagamento &) { p.testata.numreg = 0; },
         "Il documento non è ancora registrato"},
        {"documento mai registrato con abbuono", [](Partita &p, DatiPagamento &d) { p.testata.numreg = 0, d.importo = 0, d.abbuono = 122; },
         "Il documento non è ancora registrato"},
        {"conto inesistente", [](Partita &, DatiPagamento &d) { d.conto = QStringLiteral("109009"); },
         "Conto pagamento fattura errato."},
        {"abbuono che non salda", [](Partita &, DatiPagamento &d) { d.importo = 50, d.abbuono = 2; },
         "Abbuono inaccettabile perché non salda la fattura."},
        {"saldo contestuale", [](Partita &, DatiPagamento &d) { d.data = QDate(2012, 3, 1); },
         "Saldo contestuale alla registrazione."},
        {"movimento", [](Partita &p, DatiPagamento &) { p.testata.codspesa = CODSPESA_MOVIMENTO; },
         "I giroconti non possono essere messi in pagamento."},
        {"spesa senza importo",
         [](Partita &, DatiPagamento &d) { d.spese = true, d.contoSpesa = QStringLiteral("301004"), d.importoSpesa = 0; },
         "Manca l'importo della spesa aggiuntiva."},
    };
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("A-6"), QDate(2012, 3, 1), 100);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    const QStringList totaliPrima = istantanea();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh copy for each row, so that a change made by one does not reach the next.
        Partita p = fattura;
        DatiPagamento d = dati(QDate(2012, 4, 2), 122, 122);
        c.prepara(p, d);
        r.poi(QStringLiteral("S"), QString::fromUtf8(c.messaggio));
        EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, p, d).registrato);
        EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
        EXPECT_EQ(istantanea(), totaliPrima);
        EXPECT_EQ(odatigen->esercur, 2012);
    }
    // A write-off needs the settings' balancing account.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET parabbven = ''")));
    odatigen->caricadatigen();
    r.poi(QStringLiteral("S"), QStringLiteral("Non impostato il conto a pareggio abbuoni su impostazioni generali"));
    // 120 + 2 = 122 would settle the invoice, so the missing account is the one reason left to
    // refuse.
    EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 4, 2), 120, 122, 2)).registrato);
    EXPECT_EQ(odatigen->esercur, 2012);
    // Near the due on the registration day asks; "No" stores nothing.
    r.poi(QStringLiteral("N"), QStringLiteral("Va trattato come acconto?"));
    // 121.97 is 0.03 below the due. The full 122 on that day is refused outright, while an amount
    // this close is left to the user to judge.
    EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 3, 1), 121.97, 122)).registrato);
    // Two instalments ask first.
    Partita rate = fattura;
    // Set on a copy in memory: the question depends on the header passed in. It is asked even
    // though 61 is exactly the first instalment.
    rate.testata.impscad1 = 61, rate.testata.impscad2 = 61;
    r.poi(QStringLiteral("N"), QStringLiteral("Hai controllato se è esatto l'importo calcolato come rata?"));
    EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, rate, dati(QDate(2012, 4, 2), 61, 122)).registrato);
    // Blocked payments stop silently.
    DatiPagamento bloccato = dati(QDate(2012, 4, 2), 61, 122);
    // No reply is queued, because this stop is expected to show no message.
    bloccato.bloccoPagamenti = true;
    EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, fattura, bloccato).registrato);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
}

TEST_F(Pagamenti, DocumentoInAltraValutaConESenzaCambio)
{
    RisponditoreScriptato r;
    // An invoice in dollars (rate 1.5 to the euro): 122 dollars due.
    Partita fattura = fatturaAcquisto(QStringLiteral("A-7"), QDate(2012, 3, 1), 100);
    // Currency 3 is set before the save, so the stored amounts are read as dollars by the payments
    // below.
    fattura.testata.valuta = fattura.testata.valutaorig = 3;
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    const QStringList prima = istantanea();

    // Without the dollar's rate the payment is refused: no amount is taken as if it were euro.
    const Matrice valute = arrayvaluta;
    // A table with the euro alone: the rate of currency 3 cannot be found.
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    r.poi(QStringLiteral("S"), QStringLiteral("La valuta 3 non risulta nella tabella delle valute: pagamento non registrato."));
    EXPECT_FALSE(creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 4, 2), 61, 122)).registrato);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
    EXPECT_EQ(istantanea(), prima);
    // The full table must be back before the next payment, which needs the rate of 1.5.
    arrayvaluta = valute;

    // With it: 122 dollars are 183 euro; the whole due settles the invoice in its own currency.
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    // The two amounts are in different currencies: 183 is in euro and 122 in dollars, and 183 /
    // 1.5 = 122. Compared without conversion they would look like an overpayment of 61.
    const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, fattura, dati(QDate(2012, 4, 2), 183, 122));
    ASSERT_TRUE(e.registrato);
    const TestataPartita pag = testata(e.numregPagamento);
    EXPECT_EQ(pag.valuta, VALUTA_EURO);
    EXPECT_DOUBLE_EQ(pag.importot, 183);
    const TestataPartita dopo = testata(fattura.testata.numreg);
    // The payment is stored in euro but the invoice counts what was paid in dollars, so that it
    // can be compared with its own total.
    EXPECT_DOUBLE_EQ(dopo.riscosso, 122);
    EXPECT_TRUE(dopo.saldato);
}

} // namespace
