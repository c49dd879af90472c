// The figures and the lines of payment, collection and bank advance entries, from tables of
// hand-worked cases: conversions between currencies, the document's net, the shares of each
// payment and of each line to the cent, the description and header, the typed and automatic
// write-off, the withholding, the advance and the extra expense.
#include "journal/core/righepagamento.h"
#include "library/core/conti.h"
#include "library/core/importi.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavrin;

namespace {

// Checks the calculations behind payment entries on plain values, with no database. The helpers
// build a document header, its lines and the account settings; each test runs a table of cases
// through one or two functions, and testo turns resulting lines into text so that a whole entry is
// compared at once, order included. The figures go from currency conversion and net amount to the
// shares of a payment, from these to the lines of the entry, then to the balance check and the
// lines to write. The tests supply each stage's input by hand instead of chaining the results, so
// a failure points to one stage.
const QString D = QStringLiteral("D");
const QString A = QStringLiteral("A");

// Accounts of the cases.
const QString COSTO = QStringLiteral("301001");
const QString RICAVO = QStringLiteral("401001");
const QString IVAACQ = QStringLiteral("102010");
const QString IVAVEN = QStringLiteral("201010");
const QString IVASOSP = QStringLiteral("201011");
const QString CLIENTI = QStringLiteral("102001");
const QString FORNITORI = QStringLiteral("201001");
const QString FORNVARI = QStringLiteral("201002");
// On the cash basis the cost or revenue moved by a payment is balanced here: CLISOSP for sales,
// FORNSOSP for purchases.
const QString CLISOSP = QStringLiteral("102004");
const QString FORNSOSP = QStringLiteral("201005");
// Balancing account of the suspended VAT case on the accrual basis, where it gets the same 100 on
// both sides and so ends at zero.
const QString PAREGGIO = QStringLiteral("901001");
const QString RITENUTA = QStringLiteral("102020");
const QString CNAP = QStringLiteral("401005");
const QString BANCA = QStringLiteral("101002");
// Write-offs in the firm's favour are credited to ABBATTIVO, those against it are debited to
// ABBPASSIVO.
const QString ABBATTIVO = QStringLiteral("401090");
const QString ABBPASSIVO = QStringLiteral("301090");

// The amount is given without sign: the side, D or A, carries the direction. The VAT code is empty
// unless a case needs it.
RigaPartita riga(const QString &conto, const QString &lato, double importo, const QString &codiva = QString())
{
    return rigaSuConto(conto, lato, importo, {}, codiva);
}

// Writes each line as account, side and amount, such as "101002 A 61.00". The account comes from
// idConto(), not from contoalfa, which is why the test of the lines to write checks that field
// separately.
QStringList testo(const QList<RigaPartita> &righe)
{
    QStringList t;
    for (const RigaPartita &r : righe)
        t << r.idConto() + QStringLiteral(" ") + r.dareavere + QStringLiteral(" ") + QString::number(r.importo, 'f', 2);
    return t;
}

TestataPartita documento(int settore, int codspesa)
{
    TestataPartita t;
    t.settore = settore;
    t.codspesa = codspesa;
    t.causale = QStringLiteral("Cancelleria");
    return t;
}

// The settings are the same for both bases; cassa alone selects cash (true) or accrual (false), so
// cases that differ only in it show what the basis changes.
ContiPagamento conti(bool cassa)
{
    ContiPagamento c;
    c.impostazioni.ivaven = IVAVEN;
    c.impostazioni.ivaacq = IVAACQ;
    c.impostazioni.contocli = CLIENTI;
    c.impostazioni.contoforn = FORNITORI;
    c.impostazioni.fornvari = FORNVARI;
    c.impostazioni.cnap = CNAP;
    // In these cases optconto1 is the account of the suspended VAT and optconto2 the balancing
    // account.
    c.impostazioni.optconto1 = IVASOSP;
    c.impostazioni.optconto2 = PAREGGIO;
    c.impostazioni.clisosp = CLISOSP;
    c.impostazioni.fornsosp = FORNSOSP;
    c.impostazioni.abbuoatti = ABBATTIVO;
    c.impostazioni.abbuopassi = ABBPASSIVO;
    c.cassa = cassa;
    // Only cost, revenue, withholding and CNAP get a class, and the withholding is the one with
    // the flag set. The VAT, party and bank accounts have no entry, nor has 501001, the account
    // that RigheDiIncasso expects to see named in fuoriSospeso.
    c.classi.insert(COSTO, {QStringLiteral("C"), false});
    c.classi.insert(RICAVO, {QStringLiteral("R"), false});
    c.classi.insert(RITENUTA, {QStringLiteral("A"), true});
    c.classi.insert(CNAP, {QStringLiteral("R"), false});
    return c;
}

TEST(RighePagamento, Conversioni)
{
    // A conversion holds the two currencies, then their two rates: the amount is multiplied by the
    // first rate, divided by the second and rounded to the target currency. 100000 lire / 1936.27
    // = 51.645..., so 51.65 euro; 10.01 * 0.9 = 9.009, so 9.01. With equal currencies the amount
    // passes through unrounded, as 12.345 does.
    struct Caso {
        const char *nome;
        Conversione conversione;
        double importo;
        double atteso;
    };
    const std::vector<Caso> casi{
        {"stessa valuta: l'importo stesso, senza arrotondare", {VALUTA_EURO, VALUTA_EURO, 1, 1}, 12.345, 12.345},
        {"lire in euro, al centesimo", {VALUTA_LIRA, VALUTA_EURO, 1, 1936.27}, 100000, 51.65},
        {"lire in euro, negativo", {VALUTA_LIRA, VALUTA_EURO, 1, 1936.27}, -100000, -51.65},
        {"euro in lire, alla lira", {VALUTA_EURO, VALUTA_LIRA, 1936.27, 1}, 51.65, 100008},
        {"terza valuta in euro", {3, VALUTA_EURO, 0.9, 1}, 10.01, 9.01},
        {"zero", {VALUTA_LIRA, VALUTA_EURO, 1, 1936.27}, 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_DOUBLE_EQ(c.conversione(c.importo), c.atteso);
    }
    // The way back swaps the currencies and their rates.
    const Conversione inversa = Conversione{VALUTA_LIRA, VALUTA_EURO, 1, 1936.27}.inversa();
    EXPECT_EQ(inversa.da, VALUTA_EURO);
    EXPECT_EQ(inversa.a, VALUTA_LIRA);
    // Going there and back does not restore the amount: 100000 lire become 51.65 euro, and 51.65 *
    // 1936.27 = 100008.35 gives 100008 lire.
    EXPECT_DOUBLE_EQ(inversa(51.65), 100008);
}

TEST(RighePagamento, NettoDelDocumento)
{
    // The net is the total less both withholdings, then rounded to the currency: 1268.80 - 200 - 8
    // = 1060.80, and 122.456 - 20 = 102.456 gives 102.46. A note may be stored with negative
    // amounts; the result is positive either way, so -122 with -20 gives 102.
    struct Caso {
        const char *nome;
        int codspesa;
        double importot, ritirpef, ritprevi;
        int valuta;
        double atteso;
    };
    const std::vector<Caso> casi{
        {"fattura senza ritenute", CODSPESA_FATTURA, 122, 0, 0, VALUTA_EURO, 122},
        {"fattura con le due ritenute", CODSPESA_FATTURA, 1268.8, 200, 8, VALUTA_EURO, 1060.8},
        {"fattura arrotondata al centesimo", CODSPESA_FATTURA, 122.456, 20, 0, VALUTA_EURO, 102.46},
        {"nota con importi negativi, senza segno", CODSPESA_NOTA, -122, -20, 0, VALUTA_EURO, 102},
        {"nota con importi positivi", CODSPESA_NOTA, 122, 20, 2, VALUTA_EURO, 100},
        {"fattura in lire, alla lira", CODSPESA_FATTURA, 122000.4, 0, 0, VALUTA_LIRA, 122000},
        {"importo zero", CODSPESA_FATTURA, 0, 0, 0, VALUTA_EURO, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        TestataPartita t = documento(SETTORE_VENDITE, c.codspesa);
        t.importot = c.importot;
        t.ritirpef = c.ritirpef;
        t.ritprevi = c.ritprevi;
        EXPECT_DOUBLE_EQ(nettoDocumento(t, c.valuta), c.atteso);
    }
}

TEST(RighePagamento, QuoteDelPagamento)
{
    // importo is capped at what is due and the rest goes to eccedenza: 130 on 122 gives 122 and 8.
    // The share is taken on the document's net and includes the write-off: (60 + 1) / 122 = 0.5. A
    // payment that settles the amount due ends at exactly 1. The running shares are capped at 1 as
    // well: 130 already paid on 122 counts as 1, and 108/120 + 20/120 = 1.07 ends at 1.
    struct Caso {
        const char *nome;
        double importo, abbuono, dovuto, netto, pagatoPrima;
        QuotePagamento atteso;
    };
    const std::vector<Caso> casi{
        {"prima rata, metà", 61, 0, 122, 122, 0, {61, 0, 0.5, 0, 0.5}},
        {"seconda rata che salda", 61, 0, 61, 122, 61, {61, 0, 0.5, 0.5, 1}},
        {"oltre il dovuto: l'eccedenza a parte", 130, 0, 122, 122, 0, {122, 8, 1, 0, 1}},
        {"eccedenza arrotondata al centesimo", 122.004, 0, 122, 122, 0, {122, 0, 1, 0, 1}},
        {"con abbuono: la quota è del dovuto e salda", 60, 1, 61, 122, 61, {60, 0, 0.5, 0.5, 1}},
        {"un terzo", 40, 0, 120, 120, 0, {40, 0, 1.0 / 3, 0, 1.0 / 3}},
        {"pagato prima oltre il netto", 10, 0, 10, 122, 130, {10, 0, 10.0 / 122, 1, 1}},
        {"non salda ma supera il residuo", 20, 0, 30, 120, 108, {20, 0, 20.0 / 120, 0.9, 1}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The shares stay unrounded fractions, a third being 1.0 / 3; just the amounts are brought
        // to the cent, as with the excess of 0.004 that becomes 0.
        const QuotePagamento q = quotePagamento(c.importo, c.abbuono, c.dovuto, c.netto, c.pagatoPrima, VALUTA_EURO);
        EXPECT_DOUBLE_EQ(q.importo, c.atteso.importo);
        EXPECT_DOUBLE_EQ(q.eccedenza, c.atteso.eccedenza);
        EXPECT_DOUBLE_EQ(q.quota, c.atteso.quota);
        EXPECT_DOUBLE_EQ(q.quotaPrima, c.atteso.quotaPrima);
        EXPECT_DOUBLE_EQ(q.quotaDopo, c.atteso.quotaDopo);
    }
}

TEST(RighePagamento, QuotaDiUnaRigaAlCentesimo)
{
    // The result is the difference between two rounded running amounts, not the rounding of a
    // single share. For the second third of 100: 66.67 - 33.33 = 33.34. Rounding each third by
    // itself would give 33.33 three times and lose a cent.
    struct Caso {
        const char *nome;
        double valore, prima, dopo;
        int valuta;
        double atteso;
    };
    // Three thirds of 100 add up to 100: 33.33 + 33.34 + 33.33.
    const std::vector<Caso> casi{
        {"primo terzo", 100, 0, 1.0 / 3, VALUTA_EURO, 33.33},
        {"secondo terzo", 100, 1.0 / 3, 2.0 / 3, VALUTA_EURO, 33.34},
        {"ultimo terzo", 100, 2.0 / 3, 1, VALUTA_EURO, 33.33},
        {"negativo", -100, 0, 1.0 / 3, VALUTA_EURO, -33.33},
        {"lire, secondo terzo", 100000, 1.0 / 3, 2.0 / 3, VALUTA_LIRA, 33334},
        {"tutto", 122, 0, 1, VALUTA_EURO, 122},
        {"nulla", 0, 0.5, 1, VALUTA_EURO, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The amounts add up over several payments only if each one starts from the share where
        // the previous one ended.
        EXPECT_DOUBLE_EQ(quotaRiga(c.valore, c.prima, c.dopo, c.valuta), c.atteso);
    }
}

TEST(RighePagamento, DescrizioneELatoDelPagamento)
{
    // An advance (incasso false) takes the SBF prefix whatever the sector. Otherwise a share below
    // 1 gives "Rata : ", and a full one gives a prefix by sector. The comparison with 1 has a
    // tolerance, so 1 - 1e-12, a typical remainder of adding fractions, counts as full. The side
    // depends on the document alone: A for a purchase invoice, D for a sales invoice, and the
    // reverse for notes.
    struct Caso {
        const char *nome;
        int settore, codspesa;
        bool incasso;
        double quota;
        QString descrizione, lato;
    };
    const std::vector<Caso> casi{
        {"anticipazione", SETTORE_VENDITE, CODSPESA_FATTURA, false, 1, QStringLiteral("SBF: Cancelleria"), D},
        {"rata", SETTORE_ACQUISTI, CODSPESA_FATTURA, true, 0.5, QStringLiteral("Rata : Cancelleria"), A},
        {"pagamento", SETTORE_ACQUISTI, CODSPESA_FATTURA, true, 1, QStringLiteral("Pag.: Cancelleria"), A},
        {"quasi tutto è tutto", SETTORE_ACQUISTI, CODSPESA_FATTURA, true, 1 - 1e-12, QStringLiteral("Pag.: Cancelleria"), A},
        {"incasso", SETTORE_VENDITE, CODSPESA_FATTURA, true, 1, QStringLiteral("Risc.: Cancelleria"), D},
        {"nota di acquisto", SETTORE_ACQUISTI, CODSPESA_NOTA, true, 1, QStringLiteral("Pag.: Cancelleria"), D},
        {"nota di vendita", SETTORE_VENDITE, CODSPESA_NOTA, true, 1, QStringLiteral("Risc.: Cancelleria"), A},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const TestataPartita t = documento(c.settore, c.codspesa);
        EXPECT_EQ(descrizionePagamento(t, c.incasso, c.quota), c.descrizione);
        EXPECT_EQ(latoPagamento(t), c.lato);
    }
    // At most 50 characters of the document's description, trimmed.
    TestataPartita lungo = documento(SETTORE_VENDITE, CODSPESA_FATTURA);
    // The fiftieth character is the space before "coda": the cut leaves 49 letters and a space,
    // and the trim removes the space. The prefix is not counted in the 50.
    lungo.causale = QString(49, QLatin1Char('x')) + QStringLiteral(" coda");
    EXPECT_EQ(descrizionePagamento(lungo, true, 1), QStringLiteral("Risc.: ") + QString(49, QLatin1Char('x')));
}

TEST(RighePagamento, TestataDelPagamento)
{
    TestataPartita doc = documento(SETTORE_ACQUISTI, CODSPESA_FATTURA);
    doc.numreg = 7;
    doc.codcliforn = 12;
    doc.protocollo = 4;
    // The house number is taken from the end of the address when n_civico is empty: the blank
    // after "15a" is dropped, the one before it is kept, hence " 15a" in the cases.
    doc.indirizzo = QStringLiteral("Via Roma 15a ");
    doc.valuta = VALUTA_LIRA;
    // An advance is a plain movement: the party code 12 becomes 0 and the kind becomes
    // CODSPESA_MOVIMENTO, while a payment keeps those of the document. The suspended VAT flag
    // changes only tipofatven.
    struct Caso {
        const char *nome;
        bool incasso, ivaSospesa;
        QString civico;
        int codcliforn, codspesa, tipofatven;
        QString civicoAtteso;
    };
    const std::vector<Caso> casi{
        {"pagamento: il civico dall'indirizzo", true, false, QString(), 12, CODSPESA_FATTURA, 0, QStringLiteral(" 15a")},
        {"pagamento con il civico", true, false, QStringLiteral("3"), 12, CODSPESA_FATTURA, 0, QStringLiteral("3")},
        {"anticipazione: movimento senza parte", false, false, QString(), 0, CODSPESA_MOVIMENTO, 0,
         QStringLiteral(" 15a")},
        {"attivazione dell'IVA sospesa", true, true, QString(), 12, CODSPESA_FATTURA, TIPOFATVEN_ATTIVAZIONE_IVA,
         QStringLiteral(" 15a")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The document is shared by the cases, so the house number is set on each round, also to
        // empty; otherwise the "3" of the second case would carry over into the third.
        doc.n_civico = c.civico;
        const TestataPartita t =
            testataPagamento(doc, QDate(2012, 4, 2), VALUTA_EURO, 61.5, QStringLiteral("Pag.: x"), c.incasso, c.ivaSospesa, 1936.27);
        EXPECT_EQ(t.datareg, QDate(2012, 4, 2));
        EXPECT_TRUE(t.saldato);
        // The link back to the document: madrerata takes its entry number, 7.
        EXPECT_EQ(t.madrerata, 7);
        EXPECT_EQ(t.protocollo, 4);
        EXPECT_DOUBLE_EQ(t.importot, 61.5);
        EXPECT_EQ(t.valuta, VALUTA_EURO);
        // valuta is the currency of the payment, valutaorig that of the document, and cambio the
        // rate passed as last argument.
        EXPECT_EQ(t.valutaorig, VALUTA_LIRA);
        EXPECT_DOUBLE_EQ(t.cambio, 1936.27);
        EXPECT_EQ(t.tipo, c.incasso);
        EXPECT_EQ(t.codcliforn, c.codcliforn);
        EXPECT_EQ(t.codspesa, c.codspesa);
        EXPECT_EQ(t.tipofatven, c.tipofatven);
        EXPECT_EQ(t.n_civico, c.civicoAtteso);
    }
}

TEST(RighePagamento, AbbuonoDigitato)
{
    // segno 1 means less was paid than due, 2 means more. Paying a supplier less is income,
    // collecting less from a client is an expense. Changing any one of sector, kind of document or
    // sign moves the write-off to the other account and the other side.
    struct Caso {
        const char *nome;
        int settore, codspesa, segno;
        QString atteso;
    };
    const std::vector<Caso> casi{
        {"fattura di acquisto, in meno: un provento", SETTORE_ACQUISTI, CODSPESA_FATTURA, 1, ABBATTIVO + " A 1.50"},
        {"fattura di acquisto, in più: un onere", SETTORE_ACQUISTI, CODSPESA_FATTURA, 2, ABBPASSIVO + " D 1.50"},
        {"fattura di vendita, in meno: un onere", SETTORE_VENDITE, CODSPESA_FATTURA, 1, ABBPASSIVO + " D 1.50"},
        {"fattura di vendita, in più: un provento", SETTORE_VENDITE, CODSPESA_FATTURA, 2, ABBATTIVO + " A 1.50"},
        {"nota di vendita, in meno: un provento", SETTORE_VENDITE, CODSPESA_NOTA, 1, ABBATTIVO + " A 1.50"},
        {"nota di acquisto, in meno: un onere", SETTORE_ACQUISTI, CODSPESA_NOTA, 1, ABBPASSIVO + " D 1.50"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const RigaPartita r = rigaAbbuonoDigitato(documento(c.settore, c.codspesa), c.segno, 1.5, conti(true));
        EXPECT_EQ(testo({r}), QStringList{c.atteso});
    }
}

TEST(RighePagamento, RigheDiIncasso)
{
    const Conversione euro{VALUTA_EURO, VALUTA_EURO, 1, 1};
    const Conversione lire{VALUTA_LIRA, VALUTA_EURO, 1, 1936.27};
    Partita acquisto;
    acquisto.testata = documento(SETTORE_ACQUISTI, CODSPESA_FATTURA);
    // The document balances, 100 + 22 = 122, as the one in lire and the suspended one also do. The
    // expected lines are shares of these amounts.
    acquisto.righe << riga(COSTO, D, 100, QStringLiteral("22")) << riga(IVAACQ, D, 22) << riga(FORNITORI, A, 122);
    Partita parcella;
    parcella.testata = documento(SETTORE_VENDITE, CODSPESA_FATTURA);
    // Credits 1000 + 40 + 228.80 = 1268.80, debits 208 + 1060.80 = 1268.80. The client owes the
    // total less the withholding.
    parcella.righe << riga(RICAVO, A, 1000, QStringLiteral("22")) << riga(CNAP, A, 40, QStringLiteral("22"))
                   << riga(IVAVEN, A, 228.8) << riga(RITENUTA, D, 208) << riga(CLIENTI, D, 1060.8);
    Partita inLire;
    inLire.testata = documento(SETTORE_VENDITE, CODSPESA_FATTURA);
    inLire.righe << riga(RICAVO, A, 100000) << riga(IVAVEN, A, 22000) << riga(CLIENTI, D, 122000);
    Partita sospesa;
    sospesa.testata = documento(SETTORE_VENDITE, CODSPESA_FATTURA);
    sospesa.righe << riga(RICAVO, A, 100, QStringLiteral("22")) << riga(IVASOSP, A, 22, QStringLiteral("22"))
                  << riga(CLIENTI, D, 122);
    // With no lines there is no party account to take from the document: the purchase falls back
    // on FORNVARI from the settings.
    Partita vuoto;
    vuoto.testata = documento(SETTORE_ACQUISTI, CODSPESA_FATTURA);
    Partita altro;
    altro.testata = documento(SETTORE_VENDITE, CODSPESA_FATTURA);
    // The line of 10 on 501001 is repeated in the payment entry but left out of the CLISOSP line,
    // which stays at 100; its account is returned in fuoriSospeso.
    altro.righe << riga(RICAVO, A, 100) << riga(QStringLiteral("501001"), A, 10) << riga(CLIENTI, D, 110);

    struct Caso {
        const char *nome;
        // A reference, not a copy: the documents above have to be declared before the table and
        // live as long as it does.
        const Partita &documento;
        bool cassa;
        bool ivaSospesa;
        Conversione conversione;
        double abbuono, dovuto;
        // The shares are written by hand and must agree with the amounts beside them. In the
        // second instalment the share goes from 0.5 to 1, so the cost line is 100 - 50 = 50; the
        // bank gets 60, the supplier 60 + 1 = 61, and the write-off of 1 closes the difference.
        QuotePagamento quote;
        // The order counts too: first the lines taken from the document, then the suspense or
        // balancing ones, then bank, party and any write-off. For the fee note the suspense line
        // is 1000 - 208 = 792, with the CNAP line left out of it. Beyond the amount due, the bank
        // gets 122 + 8 = 130 against 122 on the supplier, so that entry is out of balance by the
        // excess.
        QStringList righe;
        QStringList fuoriSospeso;
    };
    const std::vector<Caso> casi{
        {"acquisto per cassa, prima rata: metà del costo sul sospeso",
         acquisto, true, false, euro, 0, 122, {61, 0, 0.5, 0, 0.5},
         {COSTO + " D 50.00", FORNSOSP + " A 50.00", BANCA + " A 61.00", FORNITORI + " D 61.00"}, {}},
        {"acquisto per cassa, seconda rata con abbuono: il resto del costo",
         acquisto, true, false, euro, 1, 61, {60, 0, 0.5, 0.5, 1},
         {COSTO + " D 50.00", FORNSOSP + " A 50.00", BANCA + " A 60.00", FORNITORI + " D 61.00", ABBATTIVO + " A 1.00"},
         {}},
        {"acquisto per cassa, oltre il dovuto: la banca prende l'eccedenza",
         acquisto, true, false, euro, 0, 122, {122, 8, 1, 0, 1},
         {COSTO + " D 100.00", FORNSOSP + " A 100.00", BANCA + " A 130.00", FORNITORI + " D 122.00"}, {}},
        {"acquisto in competenza: solo banca e parte",
         acquisto, false, false, euro, 0, 122, {61, 0, 0.5, 0, 0.5}, {BANCA + " A 61.00", FORNITORI + " D 61.00"}, {}},
        {"parcella per cassa con ritenuta: la ritenuta toglie la sua parte dal sospeso",
         parcella, true, false, euro, 0, 1060.8, {1060.8, 0, 1, 0, 1},
         {RICAVO + " A 1000.00", RITENUTA + " D 208.00", CLISOSP + " D 792.00", BANCA + " D 1060.80",
          CLIENTI + " A 1060.80"},
         {}},
        {"documento in lire, incasso in euro: le righe convertite",
         inLire, true, false, lire, 0, 63.01, {63.01, 0, 1, 0, 1},
         {RICAVO + " A 51.65", CLISOSP + " D 51.65", BANCA + " D 63.01", CLIENTI + " A 63.01"}, {}},
        {"IVA sospesa in competenza: il ricavo sul pareggio, l'IVA sospesa girata all'IVA vendite",
         sospesa, false, true, euro, 0, 122, {122, 0, 1, 0, 1},
         {PAREGGIO + " A 100.00", IVASOSP + " D 22.00", IVAVEN + " A 22.00", PAREGGIO + " D 100.00", BANCA + " D 122.00",
          CLIENTI + " A 122.00"},
         {}},
        {"senza righe: la parte delle impostazioni",
         vuoto, true, false, euro, 0, 10, {10, 0, 1, 0, 1}, {BANCA + " A 10.00", FORNVARI + " D 10.00"}, {}},
        {"vendita con un conto fuori dal sospeso: nominato",
         altro, true, false, euro, 0, 110, {110, 0, 1, 0, 1},
         {RICAVO + " A 100.00", QStringLiteral("501001 A 10.00"), CLISOSP + " D 100.00", BANCA + " D 110.00",
          CLIENTI + " A 110.00"},
         {QStringLiteral("501001")}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        FigureIncasso f;
        f.conto = BANCA;
        f.abbuono = c.abbuono;
        f.dovuto = c.dovuto;
        f.ivaSospesa = c.ivaSospesa;
        f.conversione = c.conversione;
        f.quote = c.quote;
        // The basis is not among the figures in f: it reaches righeIncasso through the settings
        // built here.
        const RigheIncasso r = righeIncasso(c.documento, f, conti(c.cassa));
        EXPECT_EQ(testo(r.righe), c.righe);
        EXPECT_EQ(r.fuoriSospeso, c.fuoriSospeso);
    }
}

TEST(RighePagamento, PareggioEAbbuonoAutomatico)
{
    // differenza is debits less credits: 222 - 230 = -8 for the payment beyond the amount due.
    // scarto is what remains once the expected excess is removed, taken as negative when the
    // payment side is A and positive when it is D, so here 0. With a typed write-off no excess is
    // expected and the whole 8 remains. Sums are rounded, since 0.1 + 0.2 - 0.3 is not exactly 0
    // in binary.
    struct Caso {
        const char *nome;
        QList<RigaPartita> righe;
        double abbuono, eccedenza;
        QString latoPag;
        double differenza, scarto;
    };
    const std::vector<Caso> casi{
        {"in pareggio", {riga(BANCA, A, 61), riga(FORNITORI, D, 61)}, 0, 0, A, 0, 0},
        {"pagamento oltre il dovuto: l'eccedenza è attesa",
         {riga(COSTO, D, 100), riga(FORNSOSP, A, 100), riga(BANCA, A, 130), riga(FORNITORI, D, 122)}, 0, 8, A, -8, 0},
        {"incasso oltre il dovuto", {riga(BANCA, D, 130), riga(CLIENTI, A, 122)}, 0, 8, D, 8, 0},
        {"con l'abbuono digitato nessuna eccedenza è attesa", {riga(BANCA, D, 130), riga(CLIENTI, A, 122)}, 1, 8, D, 8, 8},
        {"un centesimo di arrotondamento", {riga(BANCA, D, 100.01), riga(CLIENTI, A, 100)}, 0, 0, D, 0.01, 0.01},
        {"somme arrotondate", {riga(BANCA, D, 0.1), riga(BANCA, D, 0.2), riga(CLIENTI, A, 0.3)}, 0, 0, D, 0, 0},
        {"nessuna riga", {}, 0, 0, D, 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const Pareggio p = pareggioIncasso(c.righe, c.abbuono, c.eccedenza, c.latoPag, VALUTA_EURO);
        EXPECT_DOUBLE_EQ(p.differenza, c.differenza);
        EXPECT_DOUBLE_EQ(p.scarto, c.scarto);
        // sbilancioRighe has to give the same difference from the lines alone, without write-off,
        // excess or side.
        EXPECT_DOUBLE_EQ(sbilancioRighe(c.righe, VALUTA_EURO), c.differenza);
    }
}

TEST(RighePagamento, RigheDaScrivereERitenuta)
{
    RigaPartita suPareggio = riga(RICAVO, A, 10.004);
    // Moves the line to PAREGGIO through its three account parts and leaves contoalfa untouched.
    // The case expects PAREGGIO in contoalfa as well, so righeDaScrivere has to derive that field
    // from the parts.
    TraduciIDConto(PAREGGIO, suPareggio.gruppo, suPareggio.conto, suPareggio.sotto);
    struct Caso {
        const char *nome;
        // Lines without an account are dropped, so the result can be shorter than the input: of
        // the two lines in the second case only the one on CLIENTI remains. Amounts are rounded to
        // the currency: 10.004 gives 10.00 euro, 1000.6 gives 1001 lire.
        QList<RigaPartita> righe;
        int valuta;
        QStringList attese;
        QStringList contoalfa;
        bool ritenuta;
    };
    const std::vector<Caso> casi{
        {"arrotondate e con il conto che portano", {suPareggio, riga(BANCA, D, 10.004)}, VALUTA_EURO,
         {PAREGGIO + " A 10.00", BANCA + " D 10.00"}, {PAREGGIO, BANCA}, false},
        {"senza conto non scritte", {riga(QString(), D, 5), riga(CLIENTI, A, 5)}, VALUTA_EURO, {CLIENTI + " A 5.00"},
         {CLIENTI}, false},
        {"lire alla lira", {riga(BANCA, D, 1000.6)}, VALUTA_LIRA, {BANCA + " D 1001.00"}, {BANCA}, false},
        {"con la ritenuta", {riga(RITENUTA, D, 20), riga(CLIENTI, A, 20)}, VALUTA_EURO,
         {RITENUTA + " D 20.00", CLIENTI + " A 20.00"}, {RITENUTA, CLIENTI}, true},
        {"nessuna riga", {}, VALUTA_EURO, {}, {}, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QList<RigaPartita> r = righeDaScrivere(c.righe, QDate(2012, 4, 2), c.valuta);
        EXPECT_EQ(testo(r), c.attese);
        QStringList alfa;
        for (const RigaPartita &x : r) {
            alfa << x.contoalfa;
            EXPECT_EQ(x.datareg, QDate(2012, 4, 2));
        }
        EXPECT_EQ(alfa, c.contoalfa);
        // Either of the two withholding accounts would match; 201020 appears in none of the cases,
        // so a true result comes from RITENUTA.
        EXPECT_EQ(conRitenuta(r, RITENUTA, QStringLiteral("201020")), c.ritenuta);
    }
    // A blank withholding setting never matches a line without account.
    EXPECT_FALSE(conRitenuta({riga(QString(), D, 5)}, QString(), QString()));
}

TEST(RighePagamento, AnticipazioneESpesa)
{
    // The two entries use the bank on opposite sides: the advance debits it against 101003, the
    // expense credits it against 301004. One cent, the smallest amount in euro, has to come
    // through unchanged.
    struct Caso {
        const char *nome;
        double importo;
        QStringList anticipazione;
        QStringList spesa;
    };
    const std::vector<Caso> casi{
        {"al centesimo", 61.25, {QStringLiteral("101003 A 61.25"), BANCA + " D 61.25"},
         {BANCA + " A 61.25", QStringLiteral("301004 D 61.25")}},
        {"piccolo", 0.01, {QStringLiteral("101003 A 0.01"), BANCA + " D 0.01"},
         {BANCA + " A 0.01", QStringLiteral("301004 D 0.01")}},
    };
    TestataPartita doc = documento(SETTORE_VENDITE, CODSPESA_FATTURA);
    // Set so that the check below can tell a document number carried over to the expense entry
    // from an empty one.
    doc.codocum = QStringLiteral("12");
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(testo(righeAnticipazione(QStringLiteral("101003"), BANCA, c.importo)), c.anticipazione);
        const Partita s = partitaSpesa(doc, QDate(2012, 4, 2), VALUTA_EURO, c.importo, QStringLiteral("Risc.: x"), BANCA,
                                       QStringLiteral("301004"));
        EXPECT_EQ(testo(s.righe), c.spesa);
        EXPECT_EQ(s.testata.causale, QStringLiteral("Risc.: xSpese inerenti la fattura"));
        // The expense is a plain movement even though the document it comes from is an invoice.
        EXPECT_EQ(s.testata.codspesa, CODSPESA_MOVIMENTO);
        EXPECT_EQ(s.testata.codocum, QStringLiteral("12"));
        EXPECT_DOUBLE_EQ(s.testata.importot, c.importo);
        for (const RigaPartita &r : s.righe)
            EXPECT_EQ(r.datareg, QDate(2012, 4, 2));
    }
}

} // namespace
