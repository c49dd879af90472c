/*
 * Tests the account card SchedaConto on the small ledger that the LibroScheda fixture provides. A
 * test opens a card with apri, may then change its public filter or start date, and calls
 * caricaconto, which fills both the rows behind righe() and the totals in figure. Those rows go on
 * to mensileDelConto and cursoreContropartite, while righePerNominativo reads lines of its own for
 * mensilePerNominativo. The order matters: apri sets the base, the account's flags and the filter,
 * so changes to a card come after it and before caricaconto. SchedaDueValute adds entries in lire
 * and euro to test the conversion.
 */
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "ledger/core/schedaconto.h"
#include "ledger/tests/libroscheda.h"
#include "library/core/importi.h"
#include "testsupport/core/stampaqt.h"

using namespace tavrin;

namespace {

class SchedaMotore : public test::LibroScheda {
protected:
    // Takes the opening data by value and overwrites conto, descrizione and valuta, so a caller
    // can pass a party or a carried balance but not its own currency. For percassa, 1 opens the
    // card on accrual, 0 and 2 on cash.
    SchedaConto scheda(const QString &conto, int percassa = 0, AperturaScheda a = {})
    {
        a.conto = conto;
        a.descrizione = QStringLiteral("Conto");
        a.valuta = 2;
        SchedaConto s;
        s.apri(a, percassa);
        return s;
    }
};

// One row of the table test: account, base, start date and filter go in, the row count and the
// totals come out. In the rows below saldo is totdare less totavere, and saldoperiodo is saldo
// less the debit carried forward in dareparz. From 1 March: 122 - 130 = -8, then -8 - 122 = -130.
struct Caso {
    const char *nome;
    const char *conto;
    BaseScheda base;
    QDate dal;
    int criterio;
    const char *valore;
    int righe;  // lines of the period
    double saldo, totdare, totavere, dareparz, saldoperiodo;
};

// Googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Caso; without it a failure would show the raw bytes of the struct instead of the case's name.
void PrintTo(const Caso &c, std::ostream *os) { *os << c.nome; }

// The accrual lines of 101001 are a debit of 122, two credits adding up to 50 and a credit of 80,
// hence -8. The filters take subsets of them: XY finds the two credits, an empty special code
// finds the other two lines (122 - 80 = 42). An empty customer number filters nothing, whereas
// "7a" finds nothing and is not cut down to 7.
const Caso CASI[] = {
    {"competenza", "101001", BaseScheda::Competenza, {}, CRITERIO_GENERALE, "", 4, -8, 122, 130, 0, -8},
    // The movement without a settlement date is left out; the cash closing counts.
    {"cassa", "101001", BaseScheda::Cassa, {}, CRITERIO_GENERALE, "", 3, 32, 122, 90, 0, 32},
    // From an earlier year: read from 1 January 2001, the lire switched to euro at the first euro line.
    {"lire ed euro", "101001", BaseScheda::Competenza, QDate(2001, 1, 1), CRITERIO_GENERALE, "", 5, 192, 322, 130, 0, 192},
    // January and February are carried forward.
    {"dal primo marzo", "101001", BaseScheda::Competenza, QDate(2002, 3, 1), CRITERIO_GENERALE, "", 3, -8, 122, 130, 122,
     -130},
    {"cliente", "101001", BaseScheda::Competenza, {}, CRITERIO_CLIENTE, "7", 1, 122, 122, 0, 0, 122},
    {"cliente non indicato", "101001", BaseScheda::Competenza, {}, CRITERIO_CLIENTE, "", 4, -8, 122, 130, 0, -8},
    {"cliente non numerico", "101001", BaseScheda::Competenza, {}, CRITERIO_CLIENTE, "7a", 0, 0, 0, 0, 0, 0},
    {"fornitore", "101001", BaseScheda::Competenza, {}, CRITERIO_FORNITORE, "3", 1, -80, 0, 80, 0, -80},
    {"partita iva", "101001", BaseScheda::Competenza, {}, CRITERIO_PARTITA_IVA, " 01234567890 ", 1, 122, 122, 0, 0, 122},
    {"fatture e note", "101001", BaseScheda::Competenza, {}, CRITERIO_FATTURE_E_NOTE, "", 1, -80, 0, 80, 0, -80},
    {"pagamenti", "101001", BaseScheda::Competenza, {}, CRITERIO_PAGAMENTI, "", 1, 122, 122, 0, 0, 122},
    {"codice speciale", "101001", BaseScheda::Competenza, {}, CRITERIO_CODICE_SPECIALE, "XY", 2, -50, 0, 50, 0, -50},
    {"senza codice speciale", "101001", BaseScheda::Competenza, {}, CRITERIO_CODICE_SPECIALE, "", 2, 42, 122, 80, 0, 42},
    {"natura", "101001", BaseScheda::Competenza, {}, CRITERIO_NATURA, "VP1", 1, -80, 0, 80, 0, -80},
    // A cost account follows the cash rules: no payment entries on accrual, only settled documents on cash.
    {"costo competenza", "301001", BaseScheda::Competenza, {}, CRITERIO_GENERALE, "", 2, 130, 130, 0, 0, 130},
    {"costo cassa", "301001", BaseScheda::Cassa, {}, CRITERIO_GENERALE, "", 1, 80, 80, 0, 0, 80},
};

class CriteriScheda : public SchedaMotore, public ::testing::WithParamInterface<Caso> {};

TEST_P(CriteriScheda, SaldiDelMastrino)
{
    const Caso &c = GetParam();
    // The base is chosen through the percassa argument of apri, and the check below proves that
    // the mapping worked before any figure is compared.
    SchedaConto s = scheda(QString::fromLatin1(c.conto), c.base == BaseScheda::Competenza ? 1 : 2);
    EXPECT_EQ(s.base, c.base);
    // A row with {} as its date holds an invalid QDate and keeps the start date that apri has set.
    if (c.dal.isValid())
        s.data_da = c.dal;
    s.criterio = c.criterio;
    s.valoreCriterio = QString::fromLatin1(c.valore);
    const auto n = s.caricaconto();
    // A failed load and a load that finds no lines are different results: the first tests false
    // here, the second holds 0.
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, c.righe);
    // A card that has not yet loaded any line has no result object, so righe() is null and the
    // test must stop before dereferencing it.
    if (c.righe == 0) {
        EXPECT_EQ(s.righe(), nullptr);
        return;
    }
    ASSERT_NE(s.righe(), nullptr);
    EXPECT_EQ(s.righe()->righe(), c.righe);
    EXPECT_DOUBLE_EQ(s.figure.saldo, c.saldo);
    EXPECT_DOUBLE_EQ(s.figure.totdare, c.totdare);
    EXPECT_DOUBLE_EQ(s.figure.totavere, c.totavere);
    EXPECT_DOUBLE_EQ(s.figure.dareparz, c.dareparz);
    EXPECT_DOUBLE_EQ(s.figure.saldoperiodo, c.saldoperiodo);
    // The last line's running balance is the balance.
    const Risultato &r = *s.righe();
    // The card is in ascending order here, so the running balance of the last row has gone through
    // every line, including what was carried forward.
    EXPECT_DOUBLE_EQ(r.numero(r.righe() - 1, r.indiceColonna(QStringLiteral("saldo"))), c.saldo);
}

// Googletest accepts only letters, digits and underscores in these names, and they must differ
// from one another after the replacement: "partita iva" becomes partita_iva.
INSTANTIATE_TEST_SUITE_P(Tabella, CriteriScheda, ::testing::ValuesIn(CASI),
                         [](const ::testing::TestParamInfo<Caso> &i) {
                             std::string n(i.param.nome);
                             // The cast to unsigned char matters because isalnum has undefined
                             // behaviour for a negative char value.
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Opening a card is enough to set its base and flags, so caricaconto is not called here.
TEST_F(SchedaMotore, LaBaseSeguitaDalleColonneDellElenco)
{
    EXPECT_EQ(scheda(QStringLiteral("101001"), 0).base, BaseScheda::Cassa);
    EXPECT_EQ(scheda(QStringLiteral("101001"), 1).base, BaseScheda::Competenza);
    // The cost account carries the flag and the cash account does not. It marks accounts that
    // follow the cash rules, not accounts that hold cash.
    EXPECT_TRUE(scheda(QStringLiteral("301001")).contocassa);
    EXPECT_FALSE(scheda(QStringLiteral("101001")).contocassa);
    // A sub-account missing from the chart still opens, with its flags false.
    const SchedaConto x = scheda(QStringLiteral("909909"));
    EXPECT_FALSE(x.saldineg);
}

// The document column joins number and letter into one text, so document 12 of the second series
// reads 12B.
TEST_F(SchedaMotore, IlDocumentoPortaLaLetteraDellaSecondaNumerazione)
{
    SchedaConto s = scheda(QStringLiteral("102001"), 1);
    ASSERT_EQ(s.caricaconto(), 2);
    EXPECT_EQ(s.righe()->testo(0, s.righe()->indiceColonna(QStringLiteral("codocum"))), QStringLiteral("12B"));
}

// Opening a card for a party turns codclifo and natura into a customer filter and takes the
// carried balance from the caller. The same balance is given in euro and in lire and must lead to
// the same figures: 24,203 / 1,936.27 = 12.4998, rounded to 12.50.
TEST_F(SchedaMotore, LaSchedaDelSoggettoPorteIlRiportoNellaSuaValuta)
{
    struct {
        double riporto;
        int valuta;
    } casi[] = {{-12.5, 2}, {-24203, 1}};
    for (const auto &c : casi) {
        AperturaScheda a;
        a.codclifo = 7;
        a.natura = 1;
        a.riporto = c.riporto;
        a.valutaRiporto = c.valuta;
        SchedaConto s = scheda(QStringLiteral("102001"), 1, a);
        EXPECT_EQ(s.criterio, CRITERIO_CLIENTE);
        EXPECT_EQ(s.valoreCriterio, QStringLiteral("7"));
        // A card opened for a party reads from this early date instead of from the start of the
        // year.
        EXPECT_EQ(s.inizioLettura(), QDate(1980, 1, 1));
        ASSERT_EQ(s.caricaconto(), 2);
        // A negative carried balance is stored as a positive credit, so the sign shows up in
        // saldoparz and not in avereparz.
        EXPECT_DOUBLE_EQ(s.figure.avereparz, 12.5) << c.valuta;
        EXPECT_DOUBLE_EQ(s.figure.dareparz, 0);
        EXPECT_DOUBLE_EQ(s.figure.saldoparz, -12.5);
        // The carried credit counts in the totals: 12.50 + 122 = 134.50. With a debit of 122 the
        // final balance is 122 - 134.50 = -12.50.
        EXPECT_DOUBLE_EQ(s.figure.totavere, 134.5);
        EXPECT_DOUBLE_EQ(s.figure.saldo, -12.5);
        // The running balance starts from the carried amount, so the first row shows -12.50 + 122
        // = 109.50.
        EXPECT_DOUBLE_EQ(s.righe()->numero(0, s.righe()->indiceColonna(QStringLiteral("saldo"))), 109.5);
    }
}

// Every line in the card's currency, converted line by line at the table's rate (1 euro =
// 1,936.27 lire), whatever the order of the currencies.
class SchedaDueValute : public SchedaMotore {
protected:
    void SetUp() override
    {
        SchedaMotore::SetUp();
        // On 105001: 1,220.00 euro on 7 March, 1,220 lire on 8 March; on 106001 lire only:
        // 1,000,000 in debit, 250,000 in credit.
        movimento(7, QDate(2002, 3, 7), VALUTA_EURO, QStringLiteral("105001"), "D", 1220);
        movimento(8, QDate(2002, 3, 8), VALUTA_LIRA, QStringLiteral("105001"), "D", 1220);
        movimento(9, QDate(2002, 3, 9), VALUTA_LIRA, QStringLiteral("106001"), "D", 1000000);
        movimento(10, QDate(2002, 3, 10), VALUTA_LIRA, QStringLiteral("106001"), "A", 250000);
    }
    // Registers a balanced entry of two lines: the amount on the given account on side lato, and
    // the same amount on 401001 on the opposite side.
    void movimento(int numreg, const QDate &data, int valuta, const QString &conto, const char *lato, double importo)
    {
        auto t = libro.testata(numreg, data);
        t.valuta = t.valutaorig = valuta;
        // Only the entries on 105001 name a party, which is why the summary by party later expects
        // one row for that account and none for 106001.
        if (conto == QLatin1String("105001")) {
            t.codcliforn = 7;
            t.denom = QStringLiteral("Rossi Mario");
        }
        // Despite its name, dare holds the side of the tested account, which is "A" for the credit
        // of 250,000; avere holds the opposite side.
        const QString dare = QString::fromLatin1(lato), avere = dare == QLatin1String("D") ? QStringLiteral("A") : QStringLiteral("D");
        registra(t, {test::LibroProva::riga(conto, dare, importo), test::LibroProva::riga(QStringLiteral("401001"), avere, importo)});
    }
    // Opens an accrual card in a chosen currency, which scheda() cannot do because it sets the
    // currency to 2 itself.
    SchedaConto inValuta(const QString &conto, int valuta)
    {
        AperturaScheda a;
        a.conto = conto;
        a.valuta = valuta;
        SchedaConto s;
        s.apri(a, 1);
        return s;
    }
};

TEST_F(SchedaDueValute, OgniRigaConvertitaNellaValutaDellAnno)
{
    struct CasoValute {
        const char *nome, *conto;
        int valuta;
        // A credit is expected as a negative number, matching the debit less credit that the
        // lambda riga computes below.
        double primo, secondo;  // the two lines' amounts (debit positive)
        double saldo;
    };
    const CasoValute casi[] = {
        // A euro year: 1,220 lire / 1,936.27 = 0.630 -> 0.63; 1,220.00 + 0.63 = 1,220.63.
        {"euro e lire in un anno in euro", "105001", VALUTA_EURO, 1220.00, 0.63, 1220.63},
        // A lira year: 1,220.00 euro x 1,936.27 = 2,362,249.4 -> 2,362,249; + 1,220 = 2,363,469.
        {"euro e lire in un anno in lire", "105001", VALUTA_LIRA, 2362249, 1220, 2363469},
        // Lire only in a euro year, line by line: 1,000,000 / 1,936.27 = 516.457 -> 516.46 and
        // 250,000 / 1,936.27 = 129.114 -> 129.11; 516.46 - 129.11 = 387.35 (the 750,000 of the
        // balance converted at once would give 387.34).
        {"solo lire in un anno in euro", "106001", VALUTA_EURO, 516.46, -129.11, 387.35},
        // Lire only in a lira year: as stored.
        {"solo lire in un anno in lire", "106001", VALUTA_LIRA, 1000000, -250000, 750000},
    };
    for (const CasoValute &c : casi) {
        SCOPED_TRACE(c.nome);
        SchedaConto s = inValuta(QString::fromLatin1(c.conto), c.valuta);
        ASSERT_EQ(s.caricaconto(), 2);
        // A successful load leaves no message behind, unlike the refused loads in the next test.
        EXPECT_EQ(s.messaggio, QString());
        const Risultato &r = *s.righe();
        const auto riga = [&r](int i) {
            return r.numero(i, r.indiceColonna(QStringLiteral("dare"))) - r.numero(i, r.indiceColonna(QStringLiteral("avere")));
        };
        EXPECT_DOUBLE_EQ(riga(0), c.primo);
        EXPECT_DOUBLE_EQ(riga(1), c.secondo);
        EXPECT_DOUBLE_EQ(r.numero(1, r.indiceColonna(QStringLiteral("saldo"))), c.saldo);
        EXPECT_DOUBLE_EQ(s.figure.saldo, c.saldo);
        EXPECT_DOUBLE_EQ(s.figure.saldoperiodo, c.saldo);
        EXPECT_DOUBLE_EQ(s.figure.totdare - s.figure.totavere, c.saldo);
        // The card also notes the currency of its balance, which must be the one it was opened in
        // and not that of the last line read.
        EXPECT_EQ(s.valutariporto, c.valuta);
        // The month's summary adds the converted lines.
        EXPECT_DOUBLE_EQ(mensileDelConto(r)->numero(0, colonneMensili().indexOf(QStringLiteral("mar"))), c.saldo);
        // So does the summary by party (the lines on 105001 name customer 7).
        auto perParte = s.righePerNominativo();
        ASSERT_TRUE(perParte);
        auto mesi = mensilePerNominativo(*perParte, c.valuta);
        ASSERT_TRUE(mesi);
        // The lines on 106001 name no party, so they give an empty summary, which is still a valid
        // result and not a failure.
        ASSERT_EQ(mesi->righe(), QLatin1String(c.conto) == QLatin1String("105001") ? 1 : 0);
        if (mesi->righe() == 1) {
            EXPECT_DOUBLE_EQ(mesi->numero(0, colonneMensili().indexOf(QStringLiteral("mar"))), c.saldo);
        }
        // The counterparts show the account's lines as the card does.
        auto contro = cursoreContropartite(r, QString::fromLatin1(c.conto), c.valuta);
        ASSERT_TRUE(contro);
        // The sum runs over all the rows, those of the opposite accounts included. It can match
        // the card only because the dare and avere columns leave out the opposite lines; with them
        // a balanced entry would add up to zero.
        double dare = 0, avere = 0;
        for (int i = 0; i < contro->righe(); ++i) {
            dare += contro->numero(i, contro->indiceColonna(QStringLiteral("dare")));
            avere += contro->numero(i, contro->indiceColonna(QStringLiteral("avere")));
        }
        EXPECT_DOUBLE_EQ(dare - avere, c.saldo);
    }
}

// A card that needs a missing rate must refuse the whole load and keep its earlier content, so
// that no figure mixes converted and unconverted amounts. One card is loaded first and then
// pointed at other accounts, which makes any leftover or partial change visible.
TEST_F(SchedaDueValute, SenzaIlCambioDellaLiraNonCalcolaNulla)
{
    SchedaConto s = inValuta(QStringLiteral("101001"), VALUTA_EURO);
    ASSERT_EQ(s.caricaconto(), 4);
    const Risultato *prima = s.righe();
    // Replaces the global currency table with one that has no lira row. This must come after the
    // first load, which still has the full table.
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    // The third case asks for a card in lire and is refused as well, because 105001 holds a euro
    // line that needs the lira rate.
    const struct {
        const char *conto;
        int valuta;
    } rifiutate[] = {{"105001", VALUTA_EURO}, {"106001", VALUTA_EURO}, {"105001", VALUTA_LIRA}};
    for (const auto &c : rifiutate) {
        SCOPED_TRACE(c.conto);
        s.contosk = QString::fromLatin1(c.conto);
        s.valutacur = c.valuta;
        EXPECT_FALSE(s.caricaconto());
        EXPECT_EQ(s.messaggio, QStringLiteral("La valuta 1 non risulta nella tabella delle valute: scheda non calcolata."));
        // Reading the lines by party succeeds without the rate; the conversion, and with it the
        // refusal, belongs to mensilePerNominativo.
        auto perParte = s.righePerNominativo();
        ASSERT_TRUE(perParte);
        if (QLatin1String(c.conto) == QLatin1String("105001")) {
            EXPECT_FALSE(mensilePerNominativo(*perParte, c.valuta));
        }
        // The card keeps what it showed.
        EXPECT_EQ(s.righe(), prima);
        // The balance is still that of 101001, although contosk already names another account.
        EXPECT_DOUBLE_EQ(s.figure.saldo, -8);
    }
    // A card whose lines are all in its own currency needs no rate.
    s.contosk = QStringLiteral("106001");
    s.valutacur = VALUTA_LIRA;
    EXPECT_EQ(s.caricaconto(), 2);
    // The successful load also clears the message that the refused ones left.
    EXPECT_EQ(s.messaggio, QString());
    EXPECT_DOUBLE_EQ(s.figure.saldo, 750000);
}

// With the flag saldineg set, the load lists the dates on which the account is found negative. A
// negative balance is reported on the date of the next movement, not on the date that caused it.
TEST_F(SchedaMotore, SaldiNegativiAllaDataSuccessiva)
{
    // The flag has to be in the chart before the card is opened, since apri is what copies the
    // account's flags.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET saldineg = 1 WHERE id = '101001'")));
    SchedaConto s = scheda(QStringLiteral("101001"), 1);
    ASSERT_EQ(s.caricaconto(), 4);
    EXPECT_TRUE(s.saldiNegativi.isEmpty());  // negative only after the last date
    // A later entry supplies the date that was missing. The balance is -8 after 20 April and -3
    // after this debit of 5, and the date reported is 1 June.
    auto t = libro.testata(7, QDate(2002, 6, 1));
    registra(t, {test::LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 5),
                 test::LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 5)});
    ASSERT_EQ(s.caricaconto(), 5);
    EXPECT_EQ(s.saldiNegativi, (QList<QDate>{QDate(2002, 6, 1)}));
    EXPECT_EQ(testoSaldoNegativo(QDate(2002, 6, 1)), QStringLiteral("Risultano saldi negativi in data 01-06-2002."));
}

// A reload that finds nothing returns 0 but leaves rows and figures in place, in contrast to a new
// card, whose righe() is null.
TEST_F(SchedaMotore, NessunaRigaLasciaLaSchedaComEra)
{
    SchedaConto s = scheda(QStringLiteral("101001"), 1);
    ASSERT_EQ(s.caricaconto(), 4);
    const Risultato *prima = s.righe();
    s.criterio = CRITERIO_FORNITORE;
    s.valoreCriterio = QStringLiteral("99");
    EXPECT_EQ(s.caricaconto(), 0);
    // Compares the pointers: the card must hold the very same result object, not a new one with
    // equal rows.
    EXPECT_EQ(s.righe(), prima);
    EXPECT_DOUBLE_EQ(s.figure.saldo, -8);
    EXPECT_EQ(SchedaConto::etichettaConteggio(4), QStringLiteral("N° :           4"));
}

TEST_F(SchedaMotore, OrdineDiscendenteConISaldiDellOrdineCrescente)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET optswstr = 'T'")));
    // The option was changed directly in the database, so the general data must be read again
    // before a card is opened.
    odatigen->caricadatigen();
    SchedaConto s = scheda(QStringLiteral("101001"), 1);
    EXPECT_TRUE(s.discendente);
    ASSERT_EQ(s.caricaconto(), 4);
    const Risultato &r = *s.righe();
    EXPECT_EQ(r.data(0, r.indiceColonna(QStringLiteral("datareg"))), QDate(2002, 4, 20));
    // The balances are built up in date order and the rows are then shown in reverse. The newest
    // line therefore carries the final -8; adding up from the top would give -80 here.
    EXPECT_DOUBLE_EQ(r.numero(0, r.indiceColonna(QStringLiteral("saldo"))), -8);
}

// The monthly figures are debit less credit: 122 - 50 - 80 = -8, the balance of the period. A
// month without lines holds 0.
TEST_F(SchedaMotore, RiepiloghiMensili)
{
    SchedaConto s = scheda(QStringLiteral("101001"), 1);
    ASSERT_EQ(s.caricaconto(), 4);
    auto m = mensileDelConto(*s.righe());
    ASSERT_EQ(m->righe(), 1);
    EXPECT_EQ(m->testo(0, 0), QStringLiteral("--"));
    EXPECT_DOUBLE_EQ(m->numero(0, m->indiceColonna(QStringLiteral("feb"))), 122);
    EXPECT_DOUBLE_EQ(m->numero(0, m->indiceColonna(QStringLiteral("mar"))), -50);
    EXPECT_DOUBLE_EQ(m->numero(0, m->indiceColonna(QStringLiteral("apr"))), -80);
    EXPECT_DOUBLE_EQ(m->numero(0, m->indiceColonna(QStringLiteral("gen"))), 0);
    EXPECT_DOUBLE_EQ(m->numero(0, m->indiceColonna(QStringLiteral("anno"))), s.figure.saldoperiodo);
    // One leading column, twelve months and the year's total.
    EXPECT_EQ(m->numeroColonne(), 14);
}

// Customer 7 appears under two names, and sorting by name puts "Gialli" between them. Grouping by
// neighbouring rows would split the customer in two; grouping by number gives one row under the
// first name, with 122 - 122 = 0 for the year.
TEST_F(SchedaMotore, NominativaRaggruppaPerNumeroDelSoggetto)
{
    // A third party whose name sorts between the two names of customer 7.
    auto t = libro.testata(8, QDate(2002, 5, 5), SETTORE_VENDITE, CODSPESA_FATTURA);
    t.codcliforn = 9;
    t.denom = QStringLiteral("Gialli");
    registra(t, {test::LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 50),
                 test::LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 50)});
    SchedaConto s = scheda(QStringLiteral("102001"), 1);
    s.data_da = QDate(2002, 4, 1);  // the per-party lines start from the range read, not from "Dal:"
    ASSERT_EQ(s.caricaconto(), 1);
    auto righe = s.righePerNominativo();
    ASSERT_TRUE(righe);
    EXPECT_EQ(righe->righe(), 3);
    auto m = mensilePerNominativo(*righe);
    ASSERT_EQ(m->righe(), 2);
    EXPECT_EQ(m->testo(0, 0), QStringLiteral("Bianchi Studio"));
    EXPECT_DOUBLE_EQ(m->numero(0, m->indiceColonna(QStringLiteral("gen"))), 122);
    EXPECT_DOUBLE_EQ(m->numero(0, m->indiceColonna(QStringLiteral("feb"))), -122);
    EXPECT_DOUBLE_EQ(m->numero(0, m->indiceColonna(QStringLiteral("anno"))), 0);
    EXPECT_EQ(m->testo(1, 0), QStringLiteral("Gialli"));
    EXPECT_DOUBLE_EQ(m->numero(1, m->indiceColonna(QStringLiteral("mag"))), 50);
    // The card itself is untouched by the per-party reading.
    EXPECT_EQ(s.righe()->righe(), 1);
    // Lines without a party give no row.
    SchedaConto cassa = scheda(QStringLiteral("101001"), 1);
    // This card is never loaded with caricaconto: righePerNominativo applies the account and the
    // filter by itself.
    cassa.criterio = CRITERIO_CODICE_SPECIALE;
    cassa.valoreCriterio = QStringLiteral("XY");
    auto senza = cassa.righePerNominativo();
    ASSERT_TRUE(senza);
    EXPECT_EQ(senza->righe(), 2);
    EXPECT_EQ(mensilePerNominativo(*senza)->righe(), 0);
}

// Expands the card's rows into the full entries behind them. An entry with two lines on the
// account appears twice on the card but must be expanded once, or its amounts would count double.
TEST_F(SchedaMotore, ContropartiteUnaVoltaPerPartita)
{
    SchedaConto s = scheda(QStringLiteral("101001"), 1);
    ASSERT_EQ(s.caricaconto(), 4);
    auto c = cursoreContropartite(*s.righe(), QStringLiteral("101001"));
    ASSERT_TRUE(c);
    // Entries 3 (two lines), 4 (three lines, two on the account, expanded once) and 5 (two lines).
    ASSERT_EQ(c->righe(), 7);
    QList<qint64> numeri, ctr;
    double dare = 0, avere = 0;
    for (int i = 0; i < c->righe(); ++i) {
        numeri << c->intero(i, c->indiceColonna(QStringLiteral("numreg")));
        ctr << c->intero(i, c->indiceColonna(QStringLiteral("ctr")));
        dare += c->numero(i, c->indiceColonna(QStringLiteral("dare")));
        avere += c->numero(i, c->indiceColonna(QStringLiteral("avere")));
    }
    EXPECT_EQ(numeri, (QList<qint64>{3, 3, 4, 4, 4, 5, 5}));
    // The line number starts again at 1 in each entry and shows that the lines stay in their
    // order.
    EXPECT_EQ(ctr, (QList<qint64>{1, 2, 1, 2, 3, 1, 2}));
    // These are the card's own totals, 122 and 130, although the opposite lines are among the
    // seven rows.
    EXPECT_DOUBLE_EQ(dare, 122);
    EXPECT_DOUBLE_EQ(avere, 130);
    EXPECT_EQ(c->testo(2, c->indiceColonna(QStringLiteral("segno"))), QStringLiteral("D"));
    EXPECT_EQ(c->testo(2, c->indiceColonna(QStringLiteral("contoalfa"))), QStringLiteral("301001"));
    // The row of an opposite account shows the card's running balance too. 92 lies between the 122
    // before entry 4 and the 72 after both of its credits.
    EXPECT_DOUBLE_EQ(c->numero(2, c->indiceColonna(QStringLiteral("saldo"))), 92);
}

} // namespace
