// The entry check before saving: each finding with the smallest entry that raises it, the line
// normalisation, the invoice numbering, the findings shown only for an erroneous entry.
#include "frame/core/datigen.h"
#include "library/core/controllopartita.h"
#include "library/core/importi.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The tests compare these texts whole with the findings' testo, so a changed space, capital or
// full stop fails them. TRANSITO, PAREGGIO and SBILANCIO are beginnings: a case appends the
// account code or the amount. SBILANCIO ends in a colon with no space, so the amount follows it
// directly, as in "per:10,00".
const QString DATA_FUORI = QStringLiteral("ERRORE: la data registrazione non corrisponde all'esercizio.");
const QString SENZA_PARTE = QStringLiteral("ERRORE: necessario il codice anagrafico");
const QString SENZA_NUMERO = QStringLiteral("ERRORE: manca il N. documento.");
const QString SENZA_NUMERO_PAG = QStringLiteral("ATTENZIONE:Controllare che non sia stato omesso il N. documento.");
const QString SENZA_DATA = QStringLiteral("ERRORE: manca la data del documento.");
const QString SENZA_DATA_PAG = QStringLiteral("ATTENZIONE:Controllare che non sia stata omessa la data del documento.");
const QString DATA_PRECEDE = QStringLiteral("ERRORE: La data registrazione precede la data documento.");
const QString SEGNO = QStringLiteral("ERRORE: Movimento con segno errato.");
const QString TRANSITO = QStringLiteral("ERRORE: Il TIPO di scrittura non ammette il conto ");
const QString IVA_SENZA_CODICE = QStringLiteral("ERRORE: Movimento di conto IVA privo di codifica valida.");
const QString INESISTENTE = QStringLiteral("ERRORE: Movimento con conto inesistente.");
const QString INCOERENZA = QStringLiteral("ERRORE: Incoerenza tra saldo contestuale e movimento di cassa o banca.");
const QString NON_SIGNIFICATIVI = QStringLiteral("ERRORE: Importi non significativi.");
const QString PAREGGIO = QStringLiteral("ERRORE: La scrittura non risulta in pareggio. Differenza = ");
const QString TROPPO_GRANDE = QStringLiteral("ERRORE: Movimento con importo non registrabile perché troppo grande.");
const QString PROTOCOLLO = QStringLiteral("ERRORE: Protocollo inaccettabile");
const QString NUMERO = QStringLiteral("ERRORE: Numero Fattura inaccettabile.");
const QString DATA_FATTURA = QStringLiteral("ERRORE: Data Fattura inaccettabile");
const QString SBILANCIO = QStringLiteral("ERRORE: Stato patrimoniale e Conto economico non bilanciano per:");

// Converts with fromLatin1, so keep the arguments to plain ASCII. The VAT code defaults to empty,
// which is what lines on non-VAT accounts carry here.
RigaPartita riga(const char *conto, const char *lato, double importo, const char *codiva = "")
{
    return LibroProva::riga(QString::fromLatin1(conto), QString::fromLatin1(lato), importo, QString::fromLatin1(codiva));
}

// GoogleTest constructs a new fixture for each test, so libro is built again each time. Within one
// test, changes to its tables stay in force for the later steps.
class ControlloPartita : public ::testing::Test {
public:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a book that
    // failed to open. The check sits here because ASSERT macros cannot be used in a constructor.
    void SetUp() override { ASSERT_TRUE(libro.valido()); }

    // A cash movement of 10 on 1 March.
    Partita movimento() const
    {
        Partita p;
        p.testata = libro.testata(0, QDate(2012, 3, 1));
        // The cases rely on this order: righe[0] is the debit and righe[1] the credit. Changing
        // one amount alone unbalances the entry.
        p.righe << riga("101001", "D", 10) << riga("301001", "A", 10);
        return p;
    }
    // An unsettled sales invoice number 1 of 122 to customer 5.
    Partita vendita() const
    {
        Partita p;
        p.testata = libro.testata(0, QDate(2012, 3, 1), SETTORE_VENDITE, CODSPESA_FATTURA);
        p.testata.codcliforn = 5;
        p.testata.codocum = QStringLiteral("1");
        p.testata.datadocum = QDate(2012, 3, 1);
        // Balanced as 122 = 100 + 22. The cases address the lines by index: 0 is the customer's
        // line, 1 the revenue, 2 the VAT line with its code.
        p.righe << riga("102001", "D", 122) << riga("401001", "A", 100, "22") << riga("201003", "A", 22, "22");
        return p;
    }
    // An unsettled purchase invoice of 122 from supplier 3.
    Partita acquisto() const
    {
        Partita p;
        p.testata = libro.testata(0, QDate(2012, 3, 1), SETTORE_ACQUISTI, CODSPESA_FATTURA);
        p.testata.codcliforn = 3;
        p.testata.codocum = QStringLiteral("A/7");
        // Earlier than the registration date of 1 March, so the date order holds until a case
        // changes it. The sales invoice has both dates on 1 March, which shows that equal dates
        // pass.
        p.testata.datadocum = QDate(2012, 2, 27);
        // Here the VAT line is righe[1] and the supplier's credit of 122 is righe[2], unlike the
        // sales invoice, where the party's line comes first.
        p.righe << riga("301001", "D", 100, "22") << riga("102003", "D", 22, "22") << riga("201001", "A", 122);
        return p;
    }
    // Takes the entry by value because CtrlPartita rewrites the lines it is given. A test can
    // therefore check the same entry several times, with other arguments or settings, and start
    // from unchanged lines. The texts keep the order of the findings.
    QStringList rilievi(Partita p, int modifica = 0, int ctprotacq = 0, int speciale = 0)
    {
        QStringList testi;
        for (const Rilievo &r : CtrlPartita(p.testata, p.righe, modifica, ctprotacq, speciale).rilievi)
            testi << r.testo;
        return testi;
    }
    // The text goes into the statement after SET, with the values bound to its question marks.
    // There is no WHERE, so it updates each row of eserc. The year is selected again through
    // odatigen after the update. A failed ASSERT here leaves just this helper, and the calling
    // test goes on.
    void anno(const QString &assegna, const QVariantList &valori = {})
    {
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET ") + assegna, valori));
        odatigen->puntaesercizio(2012);
    }

    // The year agrees with the 2012 dates of the sample entries and with the year that anno()
    // selects again.
    LibroProva libro{2, 2012};
};

struct Caso {
    const char *descrizione;
    // A function rather than a ready entry, because the header comes from the libro of the running
    // fixture. The const reference limits a case to the const builders, so it cannot change the
    // book.
    std::function<Partita(const ControlloPartita &)> partita;
    QStringList attesi;
};

// The whole list of findings is compared, so an extra finding or another order fails a case too.
// Each case builds its own entry, and EXPECT lets the remaining cases run after a failure.
TEST_F(ControlloPartita, OgniRilievoConLaScritturaPiuPiccola)
{
    const std::vector<Caso> casi = {
        {"movimento corretto", [](const ControlloPartita &c) { return c.movimento(); }, {}},
        {"fattura di vendita corretta", [](const ControlloPartita &c) { return c.vendita(); }, {}},
        {"fattura di acquisto corretta", [](const ControlloPartita &c) { return c.acquisto(); }, {}},
        {"movimento fuori esercizio",
         [](const ControlloPartita &c) {
             auto p = c.movimento();
             // One day before the year begins, the nearest date that is refused.
             p.testata.datareg = QDate(2011, 12, 31);
             return p;
         },
         {DATA_FUORI}},
        {"pagamento fuori esercizio",
         [](const ControlloPartita &c) {
             auto p = c.vendita();
             // With tipo set the entry is the payment of an invoice, and a registration date in
             // the following year is accepted.
             p.testata.tipo = true;
             p.testata.datareg = QDate(2013, 1, 5);
             return p;
         },
         {}},
        {"acquisto senza fornitore",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             p.testata.codcliforn = 0;
             return p;
         },
         {SENZA_PARTE}},
        {"acquisto da fornitori vari",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             // This reserved code counts as a party, while 0 in the case above counts as none.
             p.testata.codcliforn = CLIFORN_FORNITORI_VARI;
             return p;
         },
         {}},
        {"acquisto senza numero",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             p.testata.codocum.clear();
             return p;
         },
         {SENZA_NUMERO}},
        {"pagamento senza numero",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             // The same missing number, which is an ERRORE on the invoice, becomes an ATTENZIONE
             // on a payment. The missing date below follows the same pattern.
             p.testata.tipo = true;
             p.testata.codocum.clear();
             return p;
         },
         {SENZA_NUMERO_PAG}},
        {"acquisto senza data",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             p.testata.datadocum = QDate();
             return p;
         },
         {SENZA_DATA}},
        {"pagamento senza data",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             p.testata.tipo = true;
             p.testata.datadocum = QDate();
             return p;
         },
         {SENZA_DATA_PAG}},
        {"documento datato dopo la registrazione",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             // One day after the registration of 1 March is enough to raise the finding.
             p.testata.datadocum = QDate(2012, 3, 2);
             return p;
         },
         {DATA_PRECEDE}},
        {"segno errato",
         [](const ControlloPartita &c) {
             auto p = c.movimento();
             // The valid credit of 10 now stands alone, yet no balance finding is expected beside
             // the wrong sign.
             p.righe[0].dareavere = QStringLiteral("X");
             return p;
         },
         {SEGNO}},
        {"conto di transito in un movimento",
         [](const ControlloPartita &) {
             Partita p;
             p.testata.datareg = QDate(2012, 3, 1);
             p.testata.codspesa = 1;
             p.testata.settore = 1;
             p.righe << riga("201005", "D", 10) << riga("101001", "A", 10);
             return p;
         },
         {TRANSITO + QStringLiteral("201005")}},
        {"conto di transito in una rettifica",
         [](const ControlloPartita &) {
             Partita p;
             p.testata.datareg = QDate(2012, 3, 1);
             p.testata.codspesa = 1;
             // With direttific set the transit account passes. The next case shows the same
             // account 102004 refused on an invoice, so it is the kind of entry that decides.
             p.testata.direttific = true;
             p.righe << riga("102004", "D", 10) << riga("101001", "A", 10);
             return p;
         },
         {}},
        {"conto di transito in una fattura",
         [](const ControlloPartita &c) {
             auto p = c.vendita();
             // The amount stays at 122, so the entry still balances and the account is the one
             // thing wrong.
             p.righe[0] = riga("102004", "D", 122);
             return p;
         },
         {TRANSITO + QStringLiteral("102004")}},
        {"conto di transito nel pagamento di una fattura",
         [](const ControlloPartita &c) {
             auto p = c.vendita();
             p.testata.tipo = true;
             p.righe[0] = riga("102004", "D", 122);
             return p;
         },
         {}},
        {"riga IVA senza codice",
         [](const ControlloPartita &c) {
             auto p = c.vendita();
             p.righe[2].codiva.clear();
             return p;
         },
         {IVA_SENZA_CODICE}},
        {"riga IVA con un codice sconosciuto",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             // A code that is filled in but unknown gives the same finding as an empty one: the
             // check looks at validity, not just presence.
             p.righe[1].codiva = QStringLiteral("77");
             return p;
         },
         {IVA_SENZA_CODICE}},
        {"conto inesistente",
         [](const ControlloPartita &c) {
             auto p = c.movimento();
             p.righe[1] = riga("301099", "A", 10);
             return p;
         },
         {INESISTENTE}},
        {"fattura non saldata con una riga di banca",
         [](const ControlloPartita &c) {
             auto p = c.vendita();
             // pagcontest and the cash or bank line must agree in both directions. Here a bank
             // line appears without the flag; the next case sets the flag without such a line, and
             // the one after has both and passes.
             p.righe[0] = riga("101002", "D", 122);
             return p;
         },
         {INCOERENZA}},
        {"fattura saldata senza cassa o banca",
         [](const ControlloPartita &c) {
             auto p = c.vendita();
             p.testata.pagcontest = true;
             return p;
         },
         {INCOERENZA}},
        {"fattura saldata con la banca",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             p.testata.pagcontest = true;
             p.righe[2] = riga("101002", "A", 122);
             return p;
         },
         {}},
        {"importi nulli",
         [](const ControlloPartita &c) {
             auto p = c.movimento();
             // Both amounts have to vanish to raise this finding. A single zero line among good
             // ones is dropped without a word, as RigheNormalizzate shows.
             p.righe[0].importo = 0;
             p.righe[1].importo = 0.001;  // 0 at the cent
             return p;
         },
         {NON_SIGNIFICATIVI}},
        {"movimento non in pareggio",
         [](const ControlloPartita &c) {
             auto p = c.movimento();
             // The difference is debit minus credit: 100 - 90 gives "10,00".
             p.righe[0].importo = 100;
             p.righe[1].importo = 90;
             return p;
         },
         {PAREGGIO + QStringLiteral("10,00")}},
        {"fattura non in pareggio",
         [](const ControlloPartita &c) {
             auto p = c.vendita();
             // Debit 132 against credit 100 + 22 leaves 10. An invoice reports it twice, as an
             // unbalanced entry and as a mismatch between balance sheet and income statement,
             // where the plain movement above reports it once.
             p.righe[0].importo = 132;
             return p;
         },
         {PAREGGIO + QStringLiteral("10,00"), SBILANCIO + QStringLiteral("10,00")}},
        {"fattura in avere non in pareggio",
         [](const ControlloPartita &c) {
             auto p = c.acquisto();
             // Debit 100 + 22 minus credit 132.5 gives -10.5, so an excess of credit shows a minus
             // sign in both texts.
             p.righe[2].importo = 132.5;
             return p;
         },
         {PAREGGIO + QStringLiteral("-10,50"), SBILANCIO + QStringLiteral("-10,50")}},
        // Amounts the books cannot hold are refused as such, never balanced into "nan".
        {"movimento con importi troppo grandi",
         [](const ControlloPartita &c) {
             auto p = c.movimento();
             // Each oversized line gets its own finding, whatever its sign. Debit minus credit
             // would be 2e308, beyond the range of a double, and no balance finding is expected.
             p.righe[0].importo = 1e308;
             p.righe[1].importo = -1e308;
             return p;
         },
         {TROPPO_GRANDE, TROPPO_GRANDE}},
        {"fattura con un importo infinito",
         [](const ControlloPartita &c) {
             auto p = c.vendita();
             p.righe[0].importo = std::numeric_limits<double>::infinity();
             return p;
         },
         {TROPPO_GRANDE}},
        {"movimento al limite", [](const ControlloPartita &c) {
             auto p = c.movimento();
             // The limit itself is already refused, while one less passes, hence a single finding.
             // The difference of 1 between the lines is not reported, because an oversized amount
             // rules out the balance finding.
             p.righe[0].importo = IMPORTO_LIMITE;
             p.righe[1].importo = IMPORTO_LIMITE - 1;
             return p;
         },
         {TROPPO_GRANDE}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(rilievi(c.partita(*this)), c.attesi) << c.descrizione;
}

TEST_F(ControlloPartita, PareggioInLire)
{
    anno(QStringLiteral("valutaeser = 1"));
    auto p = movimento();
    // With valutaeser at 1 amounts round to whole units, so 100.4 counts as 100 and the difference
    // is 100 - 90 = 10, shown without decimals. Unrounded it would be 10.4.
    p.righe[0].importo = 100.4;  // 100 lire
    p.righe[1].importo = 90;
    EXPECT_EQ(rilievi(p), QStringList{PAREGGIO + QStringLiteral("10")});
}

TEST_F(ControlloPartita, SenzaParteNeiTipiCollegati)
{
    // For these values of qualecont a sales invoice may lack its customer, but a purchase still
    // needs its supplier. caricadatigen() follows each update so that the check works with the new
    // value.
    for (int tipo : {0, 1, 9}) {
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET qualecont = ?"), {tipo}));
        odatigen->caricadatigen();
        auto p = vendita();
        p.testata.codcliforn = 0;
        EXPECT_EQ(rilievi(p), QStringList()) << tipo;
        auto a = acquisto();
        a.testata.codcliforn = 0;
        EXPECT_EQ(rilievi(a), QStringList{SENZA_PARTE}) << tipo;
    }
}

TEST_F(ControlloPartita, DomandaSugliEstremiMancantiDelPagamento)
{
    // With number and date both missing on a payment, the check asks a question instead of warning
    // at once. The answer "S" accepts the entry with no finding; "N" brings both warnings, number
    // first. The inner block ends the first responder before the second is set up.
    auto p = acquisto();
    p.testata.tipo = true;
    p.testata.codocum.clear();
    p.testata.datadocum = QDate();
    {
        RisponditoreScriptato risposte;
        risposte.poi(QStringLiteral("S"), QStringLiteral("Mancano gli estremi del documento."));
        EXPECT_EQ(rilievi(p), QStringList());
    }
    RisponditoreScriptato risposte;
    risposte.poi(QStringLiteral("N"), QStringLiteral("Verrà contabilizzato in data successiva?"));
    EXPECT_EQ(rilievi(p), (QStringList{SENZA_NUMERO_PAG, SENZA_DATA_PAG}));
}

TEST_F(ControlloPartita, SottocontoZeroAvvisaSubitoEContoDisabilitatoPassa)
{
    // An account marked DISAB still exists in the chart, so an entry on it raises nothing.
    ASSERT_TRUE(libro.conto(QStringLiteral("301009"), QStringLiteral("Vecchio"), QStringLiteral("C"), QStringLiteral("DISAB")));
    auto p = movimento();
    p.righe[1] = riga("301009", "A", 10);
    EXPECT_EQ(rilievi(p), QStringList());
    RisponditoreScriptato risposte;
    // The responder must be in place before the check, which raises this message while it runs.
    // Answering it does not settle the matter: the account ending in 000 is still reported as
    // nonexistent.
    risposte.poi(QStringLiteral("S"), QStringLiteral("Codice sottoconto errato."));
    p.righe[1] = riga("301000", "A", 10);
    EXPECT_EQ(rilievi(p), QStringList{INESISTENTE});
}

TEST_F(ControlloPartita, SpecialeNonControllaIlSaldoContestuale)
{
    // The table above expects INCOERENZA for this same entry, an unsettled invoice with a bank
    // line. With speciale at 1 that finding disappears.
    auto p = vendita();
    p.righe[0] = riga("101002", "D", 122);
    EXPECT_EQ(rilievi(p, 0, 0, 1), QStringList());
}

TEST_F(ControlloPartita, RigheNormalizzate)
{
    Partita p = movimento();
    p.righe.insert(1, riga("301001", "D", 0));        // no amount
    p.righe.insert(0, RigaPartita{});                 // no account
    p.righe << riga("101001", "D", 0.004);           // 0 at the cent
    // After the two insertions index 1 is the original cash debit. It rounds from 10.004 to 10.00
    // and so still balances the credit of 10. Of the five lines, the three without an account or
    // an amount go and two remain.
    p.righe[1].importo = 10.004;
    // Called directly and not through rilievi(), whose copy would hide the changes made to
    // p.righe.
    const EsitoControllo esito = CtrlPartita(p.testata, p.righe, 0, 0, 0);
    EXPECT_FALSE(esito.erronea());
    ASSERT_EQ(p.righe.size(), 2);
    EXPECT_DOUBLE_EQ(p.righe[0].importo, 10.0);
    EXPECT_EQ(p.righe[1].idConto(), QStringLiteral("301001"));
    // A finding about a line names its position among the lines kept.
    p.righe[1] = riga("301099", "A", 10);
    const EsitoControllo errata = CtrlPartita(p.testata, p.righe, 0, 0, 0);
    ASSERT_EQ(errata.rilievi.size(), 1);
    // The position counts from 0, so 1 is the second line. testo() ends a finding with a carriage
    // return, even when there is just one.
    EXPECT_EQ(errata.rilievi[0].riga, 1);
    EXPECT_EQ(errata.testo(), INESISTENTE + QLatin1Char('\r'));
}

TEST_F(ControlloPartita, RilieviMostratiSoloSeErrata)
{
    QStringList mostrati;
    // The setter returns the presenter it replaces, kept here to be put back. The lambda holds a
    // reference to the local mostrati, so it must not stay installed after the test ends.
    const auto precedente = impostaPresentatoreRilievi([&](const QString &t) { mostrati << t; });
    EXPECT_EQ(rilievi(movimento()), QStringList());
    EXPECT_TRUE(mostrati.isEmpty());
    auto p = movimento();
    p.testata.datareg = QDate(2013, 1, 1);
    p.righe[0].importo = 11;
    rilievi(p);
    // Restored before the ASSERT below, since a failed ASSERT leaves the test at once and would
    // skip this step.
    impostaPresentatoreRilievi(precedente);
    ASSERT_EQ(mostrati.size(), 1);
    // Two findings reach the presenter in one call, joined in order with a carriage return after
    // each: the date first, then the difference 11 - 10 = 1,00.
    EXPECT_EQ(mostrati[0], DATA_FUORI + QLatin1Char('\r') + PAREGGIO + QStringLiteral("1,00\r"));
}

struct CasoNumero {
    const char *descrizione;
    int modifica;
    const char *codocum, *num2;
    QDate datadocum;
    QString atteso;  // "" accepted
};

TEST_F(ControlloPartita, NumerazioneDelleFattureDiVendita)
{
    // The last invoice is number 10 without a letter, dated 10 March. The additional series stands
    // at 3, dated 5 March, and the next update gives it the letter B, so an entry's num2 decides
    // which count applies.
    anno(QStringLiteral("ctfattven = 10, num2fatt = '', lastdfven = ?, ctfnonstd = 3, datafnstd = ?"),
         {QStringLiteral("2012-03-10"), QStringLiteral("2012-03-05")});
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET num2fsntd = 'B'")));
    odatigen->caricadatigen();
    // Both dates fall after the last additional invoice of 5 March, but only dopo falls after the
    // last ordinary one of 10 March.
    const QDate dopo(2012, 3, 12), prima(2012, 3, 8);
    // A new invoice must be 10 with letter A or 11 without a letter; 10 alone repeats and 12
    // leaves a gap. The additional series accepts just 4, that is 3 + 1. A changed invoice may
    // keep a number already reached, even with an earlier date, but may not take the next one.
    const CasoNumero casi[] = {
        {"10A dopo 10", 0, "10", "A", dopo, QString()},
        {"10 senza lettera", 0, "10", "", dopo, NUMERO},
        {"9", 0, "9", "", dopo, NUMERO},
        {"11", 0, "11", "", dopo, QString()},
        {"11 datata prima dell'ultima", 0, "11", "", prima, DATA_FATTURA},
        {"11 con lettera", 0, "11", "C", dopo, NUMERO},
        {"12", 0, "12", "", dopo, NUMERO},
        {"modifica della 10", 1, "10", "", prima, QString()},
        {"modifica della 11", 1, "11", "", dopo, NUMERO},
        {"aggiuntiva 4", 0, "4", "B", dopo, QString()},
        {"aggiuntiva 4 datata prima", 0, "4", "B", QDate(2012, 3, 1), DATA_FATTURA},
        {"aggiuntiva 3", 0, "3", "B", dopo, NUMERO},
        {"aggiuntiva 5", 0, "5", "B", dopo, NUMERO},
        {"modifica dell'aggiuntiva 3", 1, "3", "B", dopo, QString()},
        {"modifica dell'aggiuntiva 4", 1, "4", "B", dopo, NUMERO},
    };
    for (const CasoNumero &c : casi) {
        auto p = vendita();
        p.testata.codocum = QString::fromLatin1(c.codocum);
        p.testata.num2 = QString::fromLatin1(c.num2);
        p.testata.datadocum = c.datadocum;
        // Later than the document dates used here. With the default 1 March, a document of 12
        // March would also raise DATA_PRECEDE.
        p.testata.datareg = QDate(2012, 3, 20);
        const QStringList attesi = c.atteso.isEmpty() ? QStringList() : QStringList{c.atteso};
        EXPECT_EQ(rilievi(p, c.modifica), attesi) << c.descrizione;
    }
    // With "A" the last letter, the same number takes "B" only.
    anno(QStringLiteral("num2fatt = 'A'"));
    // Moves the additional series away from B. Otherwise 10 with B would be measured against that
    // series, which stands at 3, and be refused.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET num2fsntd = 'Z'")));
    odatigen->caricadatigen();
    auto p = vendita();
    p.testata.datareg = QDate(2012, 3, 20);
    p.testata.datadocum = dopo;
    p.testata.codocum = QStringLiteral("10");
    p.testata.num2 = QStringLiteral("B");
    EXPECT_EQ(rilievi(p), QStringList());
    // C skips B, the letter that follows A.
    p.testata.num2 = QStringLiteral("C");
    EXPECT_EQ(rilievi(p), QStringList{NUMERO});
    EXPECT_EQ(rilievi(p, 1), QStringList{NUMERO});  // C after A at the same number
    p.testata.num2 = QStringLiteral("A");
    EXPECT_EQ(rilievi(p, 1), QStringList());

    // A payment entry and a purchase invoice are not numbered.
    auto pagamento = vendita();
    pagamento.testata.tipo = true;
    pagamento.testata.codocum = QStringLiteral("99");
    EXPECT_EQ(rilievi(pagamento), QStringList());
}

TEST_F(ControlloPartita, NumerazioneNelTipo9ENellEsercizioPregresso)
{
    anno(QStringLiteral("ctfattven = 10"));
    auto p = vendita();
    // Two past the last number, so it is refused until qualecont becomes 9. From then on the gap
    // in the number is ignored and the letter alone is judged: A or a blank passes, C does not.
    p.testata.codocum = QStringLiteral("12");
    p.testata.num2 = QStringLiteral("A");
    EXPECT_EQ(rilievi(p), QStringList{NUMERO});
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET qualecont = 9")));
    odatigen->caricadatigen();
    EXPECT_EQ(rilievi(p), QStringList());
    p.testata.num2.clear();  // two blank letters count as equal
    EXPECT_EQ(rilievi(p), QStringList());
    p.testata.num2 = QStringLiteral("C");
    EXPECT_EQ(rilievi(p), QStringList{NUMERO});

    // With natura at 2 the numbering checks fall away. The letter C just refused now passes, and
    // so does a changed purchase with protocol 50 against a count of 5.
    anno(QStringLiteral("natura = 2"));
    EXPECT_EQ(rilievi(p), QStringList());
    auto a = acquisto();
    a.testata.protocollo = 50;
    EXPECT_EQ(rilievi(a, 1, 5), QStringList());
}

TEST_F(ControlloPartita, ProtocolloDiUnAcquistoModificato)
{
    auto a = acquisto();
    // On a changed entry the protocol may not exceed the count passed in: 6 against 5 is refused,
    // 5 is accepted.
    a.testata.protocollo = 6;
    EXPECT_EQ(rilievi(a, 1, 5), QStringList{PROTOCOLLO});
    a.testata.protocollo = 5;
    EXPECT_EQ(rilievi(a, 1, 5), QStringList());
    a.testata.protocollo = 6;
    EXPECT_EQ(rilievi(a, 0, 5), QStringList());  // a new entry takes its protocol at the save
    auto m = movimento();
    // A plain movement is held to the same limit as a purchase when it is changed.
    m.testata.protocollo = 9;
    EXPECT_EQ(rilievi(m, 1, 5), QStringList{PROTOCOLLO});
}

// A chart that cannot be read is said as such: the check never calls the line's account
// missing when it could not look it up.
TEST_F(ControlloPartita, PianoIlleggibileNonEContoInesistente)
{
    // Renaming the table makes the chart lookups fail while the rest of the book stays readable.
    ASSERT_TRUE(libro.esegui(QStringLiteral("ALTER TABLE czelnor.pconti RENAME TO pconti_altrove")));
    RisponditoreScriptato r;
    r.accettaTutto();  // the link's own reports of the failed reads
    const QStringList testi = rilievi(movimento());
    // Looks for single texts instead of comparing the whole list, so other findings caused by the
    // failed reads do not matter.
    EXPECT_FALSE(testi.contains(INESISTENTE)) << testi.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(testi.contains(QStringLiteral("ERRORE: Impossibile leggere il conto 301001 dal piano dei conti.")))
        << testi.join(QLatin1Char('\n')).toStdString();
    // The checks above are EXPECTs, which do not leave the test, so the table gets its name back
    // even when one of them fails.
    ASSERT_TRUE(libro.esegui(QStringLiteral("ALTER TABLE czelnor.pconti_altrove RENAME TO pconti")));
}

} // namespace
