// The running account totals: the basis rule, the signed amounts added to the table inside the
// caller's transaction, the in-memory year cursor, the suspended split, the invoice statistics,
// the balance reader and the balance-sheet split.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"
#include "library/core/totaliconti.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The gathered amounts added to the table in one committed transaction.
void registraVariazioni(const VariazioniTotali &v, int anno = 2012)
{
    // The ASSERT macros return from this helper alone: a failed registra ends it before the
    // commit, the guard rolls the transaction back, and the calling test goes on to its own
    // expectations.
    Transazione t(*odbzelnor);
    ASSERT_TRUE(v.registra(t, anno));
    ASSERT_TRUE(t.commit());
}

// One row of the rule table. The fields from qualecont to pagamento feed modoBase, apertura and
// saldato go to OperaSuiTotali, and the last two are the expected outcome, the same for a debit
// and a credit line.
struct CasoBase {
    const char *descrizione;
    int qualecont;
    const char *classe;
    bool gestcassa;
    int apertura;
    bool pagamento;
    bool saldato;
    bool competenza;  // the line reaches the accrual columns
    bool cassa;       // the line reaches the cash columns
};

// Neighbouring rows differ in few inputs, so a failure points at one rule. With qualecont 0 an
// unsettled R line reaches accrual only and a payment cash only. With gestcassa set, balance-sheet
// accounts of classes A and P split in the same way instead of reaching both. Types 1, 3 and 9
// stay on accrual whatever the payment, settled and opening values say: apertura 10 means cash
// only under type 0, yet accrual only under type 9.
const CasoBase CASI_BASE[] = {
    {"patrimoniale, movimento o documento", 0, "A", false, 0, false, false, true, true},
    {"patrimoniale, pagamento", 0, "P", false, 0, true, false, true, true},
    {"ordine", 2, "T", false, 0, false, false, true, true},
    {"acquisto cespiti", 4, "A1", false, 0, false, false, true, true},
    {"costo saldato", 0, "C", false, 0, false, true, true, true},
    {"ricavo non saldato", 0, "R", false, 0, false, false, true, false},
    {"ricavo di un pagamento", 0, "R", false, 0, true, true, false, true},
    {"patrimoniale di cassa non saldato", 0, "A", true, 0, false, false, true, false},
    {"patrimoniale di cassa di un pagamento", 2, "P", true, 0, true, false, false, true},
    {"apertura", 0, "C", false, 1, false, false, true, true},
    {"apertura di un pagamento", 0, "A", false, 1, true, false, false, true},
    {"apertura di cassa APRECAS", 0, "R", false, 10, false, false, false, true},
    {"apertura di competenza APRECOM", 0, "R", false, 11, false, true, true, false},
    {"tipo 1: solo competenza", 1, "A", false, 0, true, true, true, false},
    {"tipo 3: ricavo saldato", 3, "R", false, 0, false, true, true, false},
    {"tipo 9: apertura di cassa", 9, "A", false, 10, false, true, true, false},
};

// Each case goes through both sides, and the signed total of each basis must stay debit less
// credit. For the unsettled revenue, 100 on side "D" gives darecompe 100, totcompe 100 and
// darecassa 0; on side "A" it gives averecompe 100 and totcompe -100.
TEST(Contipartita, RegolaDellaBase)
{
    for (const CasoBase &c : CASI_BASE) {
        // The mode is worked out without the settled flag. That flag is passed to OperaSuiTotali
        // below, so one mode can still lead to different columns, as the settled cost and the
        // unsettled revenue show.
        const int modo = modoBase(c.qualecont, QString::fromLatin1(c.classe), c.gestcassa, c.apertura, c.pagamento);
        for (const char *lato : {"D", "A"}) {
            // A fresh accumulator for each side, since the checks compare absolute values and not
            // differences.
            ImportiConteser r;
            // The opening code is needed twice: modoBase uses it to choose the mode, and
            // OperaSuiTotali takes it again beside the settled flag.
            OperaSuiTotali(r, 100, QString::fromLatin1(lato), QStringLiteral("+"), c.saldato, modo, c.apertura);
            const bool dare = lato[0] == 'D';
            EXPECT_EQ((dare ? r.darecompe : r.averecompe) == 100, c.competenza) << c.descrizione << " " << lato;
            EXPECT_EQ((dare ? r.darecassa : r.averecassa) == 100, c.cassa) << c.descrizione << " " << lato;
            // A line may touch its own side only, otherwise the total could come out right with
            // both columns wrong.
            EXPECT_EQ((dare ? r.averecompe : r.darecompe), 0) << c.descrizione;
            EXPECT_DOUBLE_EQ(r.totcompe, r.darecompe - r.averecompe);
            EXPECT_DOUBLE_EQ(r.totcassa, r.darecassa - r.averecassa);
            // The same line taken away again leaves nothing.
            OperaSuiTotali(r, 100, QString::fromLatin1(lato), QStringLiteral("-"), c.saldato, modo, c.apertura);
            EXPECT_EQ(r.darecompe, 0);
            EXPECT_EQ(r.averecompe, 0);
            EXPECT_EQ(r.darecassa, 0);
            EXPECT_EQ(r.averecassa, 0);
        }
    }
    // Any side but "D" is a credit, any sign but "-" adds.
    ImportiConteser r;
    // MODO_ENTRAMBE reaches both bases even though the line is unsettled, so the credit of 5 shows
    // in averecompe and makes totcassa 0 - 5 = -5.
    OperaSuiTotali(r, 5, QStringLiteral("x"), QStringLiteral("?"), false, MODO_ENTRAMBE, 0);
    EXPECT_EQ(r.averecompe, 5);
    EXPECT_EQ(r.totcassa, -5);
}


// A revenue line of 100 on the credit side of an unsettled invoice, then of its collection.
TEST(TotaliConti, RicavoDiFatturaEIncassoSulleTreRighe)
{
    // The same two entries are posted under both settings. Setting 1 keeps the cash columns at
    // zero and lets the collection count on accrual as well, while setting 0 separates the invoice
    // from its collection.
    for (int qualecont : {1, 0}) {
        LibroProva libro(qualecont);
        ASSERT_TRUE(libro.valido());
        RisponditoreScriptato risposte;  // no message expected
        VariazioniTotali fattura;
        fattura.Contipartita(RigaPosting{.importo = 100, .lato = Lato::Avere, .conto = QStringLiteral("401001"),
                                         .classe = QStringLiteral("R")});
        registraVariazioni(fattura);
        // One posting must reach three rows: the sub-account itself, its account 401000 and its
        // group 400000. The credit of 100 makes totcompe -100 on each, and averecassa stays 0
        // because the invoice is unsettled.
        for (const char *voce : {"401001", "401000", "400000"}) {
            const QString v = QString::fromLatin1(voce);
            EXPECT_DOUBLE_EQ(libro.totale(v, QStringLiteral("averecompe")), 100) << qualecont << voce;
            EXPECT_DOUBLE_EQ(libro.totale(v, QStringLiteral("totcompe")), -100) << qualecont << voce;
            EXPECT_DOUBLE_EQ(libro.totale(v, QStringLiteral("averecassa")), 0) << qualecont << voce;
        }
        VariazioniTotali incasso;
        incasso.Contipartita(RigaPosting{.importo = 100, .lato = Lato::Avere, .conto = QStringLiteral("401001"),
                                         .saldato = true, .pagamento = true, .classe = QStringLiteral("R")});
        incasso.Contipartita(RigaPosting{.importo = 100, .lato = Lato::Dare, .conto = QStringLiteral("101002"),
                                         .saldato = true, .pagamento = true, .classe = QStringLiteral("A")});
        registraVariazioni(incasso);
        // With setting 0 the collection moves cash by 100; with setting 1 no cash column changes,
        // so the expected amount is 0.
        const double cassa = qualecont == 0 ? 100 : 0;
        EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("400000"), QStringLiteral("averecassa")), cassa);
        // The revenue's accrual credit stays at the invoice's 100 under setting 0, where the
        // payment skips accrual. Under setting 1 the payment is added to it: 100 + 100 = 200.
        EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("401001"), QStringLiteral("averecompe")), qualecont == 0 ? 100 : 200);
        EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("101002"), QStringLiteral("darecassa")), cassa);
        // The cash account is of class A and not a revenue, so its accrual debit is 100 under both
        // settings; only its cash side depends on the setting.
        EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("100000"), QStringLiteral("darecompe")), 100);
        EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("100000"), QStringLiteral("totcassa")), cassa);
    }
}

TEST(TotaliConti, RigaMancanteSaltataSenzaMessaggioEPiuMenoSiAnnullano)
{
    LibroProva libro(0);
    ASSERT_TRUE(libro.valido());
    RisponditoreScriptato risposte;
    // Removes the middle level, between sub-account 301001 and group 300000, to show that a gap
    // doesn't stop the levels above and below it from being updated.
    ASSERT_TRUE(libro.esegui(QStringLiteral("DELETE FROM czelnor.conteser WHERE vocepianoc = '301000'")));
    // Counted after the delete, so that the later comparison would catch a row inserted by the
    // posting.
    const int righe = libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.conteser")).toInt();
    VariazioniTotali v;
    v.Contipartita(RigaPosting{.importo = 40, .lato = Lato::Dare, .conto = QStringLiteral("301001"), .saldato = true,
                               .classe = QStringLiteral("C")});
    registraVariazioni(v);
    EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("300000"), QStringLiteral("darecassa")), 40);
    EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("301001"), QStringLiteral("totcompe")), 40);
    // The missing row was not created.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.conteser")).toInt(), righe);

    // Plus and minus meet in the same accumulator before anything is written: 40 - 40 leaves
    // nothing to post, and vuota reports that.
    VariazioniTotali annulla;
    annulla.Contipartita(RigaPosting{.importo = 40, .lato = Lato::Dare, .conto = QStringLiteral("301001"),
                                     .saldato = true, .classe = QStringLiteral("C")});
    annulla.Contipartita(RigaPosting{.importo = 40, .lato = Lato::Dare, .conto = QStringLiteral("301001"),
                                     .segno = Segno::Togli, .saldato = true, .classe = QStringLiteral("C")});
    EXPECT_TRUE(annulla.vuota());
    // Here the minus travels alone, in a second transaction, and brings the stored 40 back to 0.
    // It repeats the account, side, class and settled flag of the first posting, because these
    // decide which columns are touched.
    VariazioniTotali via;
    via.Contipartita(RigaPosting{.importo = 40, .lato = Lato::Dare, .conto = QStringLiteral("301001"),
                                 .segno = Segno::Togli, .saldato = true, .classe = QStringLiteral("C")});
    registraVariazioni(via);
    for (const char *c : {"300000", "301001"})
        for (const char *col : {"darecompe", "darecassa", "totcompe", "totcassa"})
            EXPECT_DOUBLE_EQ(libro.totale(QString::fromLatin1(c), QString::fromLatin1(col)), 0) << c << col;
}

TEST(TotaliConti, TransazioneAnnullataNonLasciaNulla)
{
    LibroProva libro(2);
    ASSERT_TRUE(libro.valido());
    VariazioniTotali v;
    v.Contipartita(RigaPosting{.importo = 12.5, .lato = Lato::Dare, .conto = QStringLiteral("101001"), .saldato = true,
                               .classe = QStringLiteral("A")});
    {
        // The transaction belongs to the caller: registra returns true here, yet its amounts last
        // only if the caller commits. Leaving the block without a commit discards them.
        Transazione t(*odbzelnor);
        ASSERT_TRUE(v.registra(t, 2012));
    }  // the guard rolls back
    EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("101001"), QStringLiteral("darecompe")), 0);
    // Without an open transaction nothing is posted.
    Transazione chiusa(*odbzelnor);
    // Closes the transaction while its object is still alive, which is the state registra has to
    // refuse by returning false.
    chiusa.rollback();
    EXPECT_FALSE(v.registra(chiusa, 2012));
}

TEST(TotaliConti, CursoreInMemoriaNonScriveLaTabella)
{
    LibroProva libro(0);
    ASSERT_TRUE(libro.valido());
    // The delete comes before the cursor is opened, so the rows loaded in memory already lack
    // 401000.
    ASSERT_TRUE(libro.esegui(QStringLiteral("DELETE FROM czelnor.conteser WHERE vocepianoc = '401000'")));
    // Holds the totals of one year in memory. Postings on it change these rows and leave
    // czelnor.conteser as it was.
    auto cursore = apriTotaliAnno(2012);
    ASSERT_TRUE(cursore);
    const RigaPosting riga{
        .importo = 100, .lato = Lato::Avere, .conto = QStringLiteral("401001"), .classe = QStringLiteral("R")};
    // After posting, the cursor rests on the row of the posted account. The next checks read that
    // position directly, so they must come before cerca moves it.
    Contipartita(*cursore, riga);
    ASSERT_FALSE(cursore->eof());
    EXPECT_EQ(cursore->valore(QStringLiteral("vocepianoc")).toString(), QStringLiteral("401001"));
    EXPECT_DOUBLE_EQ(cursore->valore(QStringLiteral("averecompe")).toDouble(), 100);
    // The line is unsettled, so its credit of 100 reaches accrual only and the cash total stays 0.
    EXPECT_DOUBLE_EQ(cursore->valore(QStringLiteral("totcassa")).toDouble(), 0);
    // The group is updated although the account row between it and the sub-account is missing.
    ASSERT_TRUE(cursore->cerca({QStringLiteral("400000")}));
    EXPECT_DOUBLE_EQ(cursore->valore(QStringLiteral("totcompe")).toDouble(), -100);
    // As in the table, the missing level is skipped and not added to the cursor.
    EXPECT_FALSE(cursore->cerca({QStringLiteral("401000")}));
    // The stored row still shows 0 while the cursor's copy shows 100.
    EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("401001"), QStringLiteral("averecompe")), 0);
}

// Splits an amount of 50 between suspended items and items of other years. A payment is judged by
// its document's date: outside the year, before or after, it goes to the other years with its
// side's sign (D +50, A -50); inside the year it goes to the suspended items with the sign
// reversed (D -50). A document counts as suspended only while unsettled, with its side's sign,
// even when dated 2010.
TEST(TotaliConti, SospesiEAltriEsercizi)
{
    const QDate inizio(2012, 1, 1), fine(2012, 12, 31);
    struct Caso {
        const char *descrizione;
        const char *lato;
        bool tipo;
        QDate datadocum;
        bool pagcontest;
        double sospesi, altri;
    } casi[] = {
        {"incasso di un documento dell'anno prima", "D", true, QDate(2011, 6, 1), false, 0, 50},
        {"incasso di un documento dell'anno", "D", true, QDate(2012, 6, 1), false, -50, 0},
        {"pagamento di un documento dell'anno dopo", "A", true, QDate(2013, 1, 1), false, 0, -50},
        {"documento saldato", "D", false, QDate(2012, 6, 1), true, 0, 0},
        {"documento non saldato", "A", false, QDate(2010, 6, 1), false, -50, 0},
    };
    for (const Caso &c : casi) {
        // Both results start at 9, a value no case expects, so the zeros below prove that the
        // function overwrites them and doesn't add to them.
        double sospesi = 9, altri = 9;
        cercasospesi(QString::fromLatin1(c.lato), 50, c.tipo, c.datadocum, c.pagcontest, sospesi, altri, inizio, fine);
        EXPECT_DOUBLE_EQ(sospesi, c.sospesi) << c.descrizione;
        EXPECT_DOUBLE_EQ(altri, c.altri) << c.descrizione;
    }
}

// The calls share one accumulator, so their order matters: each expected figure includes what
// earlier calls left in it.
TEST(TotaliConti, StatisticheFatture)
{
    const QDate inizio(2012, 1, 1), fine(2012, 12, 31), oggi(2012, 5, 5);
    StatisticheFatture s;
    // A settled purchase counts twice, once among the invoices made and once among those paid.
    sitfatture(QStringLiteral("D"), 100, 2, false, 1, oggi, true, s, inizio, fine);  // purchase settled
    EXPECT_DOUBLE_EQ(s.acqfatti, 100);
    EXPECT_DOUBLE_EQ(s.acqpagati, 100);
    sitfatture(QStringLiteral("D"), 100, 2, false, 2, oggi, false, s, inizio, fine);  // sales invoice
    EXPECT_DOUBLE_EQ(s.venemesse, 100);
    // The opposite side cancels the sales invoice: 100 - 100 = 0.
    sitfatture(QStringLiteral("A"), 100, 2, false, 2, oggi, false, s, inizio, fine);
    EXPECT_DOUBLE_EQ(s.venemesse, 0);
    // A collection dated outside the year goes to the other-years figure and not to venincassate,
    // which is still 0 at the end.
    sitfatture(QStringLiteral("D"), 30, 2, true, 2, QDate(2011, 3, 3), false, s, inizio, fine);
    EXPECT_DOUBLE_EQ(s.pagvenaltrieser, 30);
    // The credit side lowers the purchases paid: 100 - 20 = 80.
    sitfatture(QStringLiteral("A"), 20, 3, true, 1, oggi, false, s, inizio, fine);
    EXPECT_DOUBLE_EQ(s.acqpagati, 80);
    sitfatture(QStringLiteral("D"), 999, 1, false, 1, oggi, true, s, inizio, fine);  // a movement: nothing
    EXPECT_DOUBLE_EQ(s.acqfatti, 100);
    EXPECT_DOUBLE_EQ(s.venincassate, 0);
    EXPECT_DOUBLE_EQ(s.pagacqaltrieser, 0);
}

TEST(TotaliConti, SaldoDelloEsercizioCorrente)
{
    LibroProva libro(2, 2012);
    ASSERT_TRUE(libro.valido());
    // Adds total rows for a second year, so that the reader has two rows of the same account to
    // choose between.
    ASSERT_TRUE(libro.righeTotali(2011));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.conteser SET totcompe = 11, totcassa = 1 "
                                            "WHERE vocepianoc = '101001' AND id_anno = 2011")));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.conteser SET totcompe = 22, totcassa = 2 "
                                            "WHERE vocepianoc = '101001' AND id_anno = 2012")));
    // Neither starting value of -1 appears among the stored balances, so a reader that returned
    // true without filling them would be noticed.
    double compe = -1, cassa = -1;
    ASSERT_TRUE(RendiSaldo(QStringLiteral("101001"), compe, cassa));
    EXPECT_DOUBLE_EQ(compe, 22);
    EXPECT_DOUBLE_EQ(cassa, 2);
    // The year is not an argument of RendiSaldo: moving the shared current year is what changes
    // the answer from 22 to 11.
    odatigen->puntaesercizio(2011);
    ASSERT_TRUE(RendiSaldo(QStringLiteral("101001"), compe, cassa));
    EXPECT_DOUBLE_EQ(compe, 11);
    // Reset so that an untouched result can be told from the 11 and 1 just read. An unknown
    // account returns false and leaves both arguments alone.
    compe = cassa = -1;
    EXPECT_FALSE(RendiSaldo(QStringLiteral("999999"), compe, cassa));
    EXPECT_DOUBLE_EQ(compe, -1);
    EXPECT_DOUBLE_EQ(cassa, -1);
}

TEST(TotaliConti, PatrimonialeEdEconomico)
{
    LibroProva libro(2);
    ASSERT_TRUE(libro.valido());
    ASSERT_TRUE(libro.conto(QStringLiteral("103002"), QStringLiteral("Arredi"), QStringLiteral("A")));
    // Linking 103002 to an asset category makes it a purchase account of fixed assets, and it must
    // still count on the balance-sheet side.
    ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.catbeni (codcat, acquisto) VALUES ('AR', '103002')")));
    ASSERT_TRUE(libro.conto(QStringLiteral("301009"), QStringLiteral("Disabilitato"), QStringLiteral("C"),
                            QStringLiteral("DISAB")));
    struct Caso {
        const char *conto, *lato;
        double importo, patrimoniale, economico;
    } casi[] = {
        {"103002", "A", 30, -30, 0},  // fixed-asset purchase account "A1"
        {"201001", "D", 10, 10, 0},   {"101001", "X", 10, 10, 0},  // any side but "A" counts positive
        {"301001", "D", 5, 0, 5},     {"401001", "A", 7, 0, -7},
        {"999001", "D", 4, 0, 4},     // missing from the chart
        {"301009", "D", 3, 0, 3},     // disabled
    };
    // Classes A and P go to the balance-sheet amount, C and R to the income amount. An account
    // missing from the chart falls on the income side, a disabled one keeps its class, and the
    // return value is 0 in both cases.
    for (const Caso &c : casi) {
        // Zeroed for each line, because the expected values are those of one line and not a
        // running sum.
        double p = 0, e = 0;
        EXPECT_EQ(ControllaSbilancio(QString::fromLatin1(c.lato), c.importo, QString::fromLatin1(c.conto), p, e), 0);
        EXPECT_DOUBLE_EQ(p, c.patrimoniale) << c.conto;
        EXPECT_DOUBLE_EQ(e, c.economico) << c.conto;
    }
}

} // namespace

namespace {

// Follows a whole entry from its header and lines to the stored totals, where the other tests
// build each posting by hand.
TEST(TotaliConti, PartitaIntera)
{
    LibroProva libro(0);
    ASSERT_TRUE(libro.valido());
    // An unsettled sales invoice: the customer on both bases, the fees and the VAT on accrual.
    Partita fattura;
    fattura.testata = libro.testata(1, QDate(2012, 4, 1), SETTORE_VENDITE, CODSPESA_FATTURA);
    // The lines balance: 122 in debit against 100 of fees and 22 of VAT in credit.
    fattura.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 122)
                  << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 100, QStringLiteral("22"))
                  << LibroProva::riga(QStringLiteral("201003"), QStringLiteral("A"), 22, QStringLiteral("22"));
    // Read once the test book is in place, then handed to each posting, which needs it to derive
    // account and class.
    const std::optional<ContiImpostazioni> conti = contiImpostazioni();
    ASSERT_TRUE(conti);
    VariazioniTotali v;
    v.Contipartita(*conti, fattura, Segno::Aggiungi);
    EXPECT_DOUBLE_EQ(v.importi(QStringLiteral("102001")).darecassa, 122);
    EXPECT_DOUBLE_EQ(v.importi(QStringLiteral("401001")).averecompe, 100);
    EXPECT_DOUBLE_EQ(v.importi(QStringLiteral("401001")).averecassa, 0);
    // The VAT sub-account 201003 rolls up to its group, so 22 in credit shows there as -22.
    EXPECT_DOUBLE_EQ(v.importi(QStringLiteral("200000")).totcompe, -22);
    // Its collection posts the fees to cash only, as a settled payment entry.
    Partita incasso = fattura;
    // The lines stay those of the invoice; this header flag alone turns the entry into a payment,
    // and postingDiRiga then derives the settled and payment flags from it.
    incasso.testata.tipo = true;
    const RigaPosting p = postingDiRiga(*conti, incasso.testata, incasso.righe[1], Segno::Aggiungi);
    EXPECT_TRUE(p.saldato);
    EXPECT_TRUE(p.pagamento);
    EXPECT_EQ(p.classe, QStringLiteral("R"));
    EXPECT_EQ(p.conto, QStringLiteral("401001"));
    VariazioniTotali c;
    c.Contipartita(*conti, incasso, Segno::Aggiungi);
    // The fees swap basis against the invoice: 100 in cash and nothing on accrual, so the two
    // entries together count the revenue once on each.
    EXPECT_DOUBLE_EQ(c.importi(QStringLiteral("401001")).averecassa, 100);
    EXPECT_DOUBLE_EQ(c.importi(QStringLiteral("401001")).averecompe, 0);
    // An unchanged entry taken out as stored and put back as it is changes nothing.
    VariazioniTotali risalvata;
    risalvata.Contipartita(*conti, fattura, Segno::Togli);
    risalvata.Contipartita(*conti, fattura, Segno::Aggiungi);
    EXPECT_TRUE(risalvata.vuota());
    // Only the invoice is posted. The collection and the resaved entry stay in memory, so group
    // 100000 holds just the customer's 122 in cash.
    registraVariazioni(v);
    EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("400000"), QStringLiteral("totcompe")), -100);
    EXPECT_DOUBLE_EQ(libro.totale(QStringLiteral("100000"), QStringLiteral("totcassa")), 122);
}

} // namespace
