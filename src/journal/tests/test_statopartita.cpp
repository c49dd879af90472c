// The state of the journal entry form: formulas, opening modes, generated lines, VAT preview,
// due dates from payment terms and the entry code positions.
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "journal/core/formula.h"
#include "journal/tests/causaliprova.h"
#include "journal/core/registrazionepartita.h"
#include "journal/core/salvapartita.h"
#include "journal/core/statopartita.h"
#include "library/core/importi.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// ---- the formula parser ----

TEST(Formula, EspressioniValideERifiutate)
{
    // The field valore counts for accepted rows only. A comma serves as decimal sign like the dot,
    // and a sign may follow an operator: "2--3" is 2 minus -3, so 5. Exponents, hexadecimal
    // figures, names and other operators are refused instead of being read in part.
    struct Caso {
        const char *testo;
        bool valida;
        double valore;
    } casi[] = {
        {"1220.00", true, 1220},
        {"22/100.00*1220.00", true, 268.4},
        {"1220.00-1000.00", true, 220},
        {"1220.00/1.22", true, 1000},
        {"-(2+3)*4", true, -20},
        {"2--3", true, 5},
        {" 1 + 2 * 3 ", true, 7},
        {"(1+2)*(3+4)/7", true, 3},
        {"1,5*2", true, 3},
        {"", false, 0},
        {"1+", false, 0},
        {"(1+2", false, 0},
        {"1+2)", false, 0},
        {"1/0", false, 0},
        {"1/(2-2)", false, 0},
        {"1.2.3", false, 0},
        {"X*2", false, 0},
        {"2^3", false, 0},
        {"1e3", false, 0},
        {"system(\"rm -rf /\")", false, 0},
        {"1;DROP TABLE partcapo", false, 0},
        {"Math.max(1,2)", false, 0},
        {"1220 || 1", false, 0},
        {"0x10", false, 0},
    };
    for (const Caso &c : casi) {
        const EsitoFormula e = valutaEspressione(QString::fromLatin1(c.testo));
        EXPECT_EQ(e.valida(), c.valida) << c.testo;
        // An EXPECT does not stop the test, so the result is checked again here before the value
        // is dereferenced; a formula wrongly refused would otherwise read an empty optional.
        if (c.valida && e.valida()) {
            EXPECT_NEAR(*e.valore, c.valore, 1e-9) << c.testo;
        }
        if (!c.valida) {
            // A refusal must carry a reason, since the form shows it to the user with the line at
            // fault.
            EXPECT_FALSE(e.errore.isEmpty()) << c.testo;
        }
    }
    EXPECT_TRUE(valutaEspressione(QStringLiteral("1/0")).errore.contains(QStringLiteral("zero")));
    // Deep nesting is refused, never a crash.
    EXPECT_FALSE(valutaEspressione(QString(5000, u'(') + QStringLiteral("1") + QString(5000, u')')).valida());
}

TEST(Formula, SostituzioniDiLettereEPercentuale)
{
    // The registers answer to the letters from A on: A is 1000, B is -5, the others are 0. The
    // negative one shows that a value goes in with its sign, giving "+-5.00", which the parser has
    // to accept.
    const double registri[8] = {1000, -5, 0, 0, 0, 0, 0, 0};
    // The percent sign becomes a division by 100 and a multiplication, so "22%I" can stand without
    // an operator between them. In euro the amounts get two decimals; in lire, below, they are
    // whole, while a typed factor such as 1,22 keeps its decimals and takes a dot.
    EXPECT_EQ(sostituisciFormula(QStringLiteral("22%I"), 1220, registri, VALUTA_EURO),
              QStringLiteral("22/100.00*1220.00"));
    EXPECT_EQ(sostituisciFormula(QStringLiteral("I-A+B"), 1220, registri, VALUTA_EURO),
              QStringLiteral("1220.00-1000.00+-5.00"));
    EXPECT_EQ(sostituisciFormula(QStringLiteral("20%C"), 1220, registri, VALUTA_LIRA), QStringLiteral("20/100*0"));
    EXPECT_EQ(sostituisciFormula(QStringLiteral("I/1,22"), 1220, registri, VALUTA_LIRA), QStringLiteral("1220/1.22"));
    // Letters that the language does not know stay, so the evaluation refuses them.
    EXPECT_FALSE(valutaEspressione(sostituisciFormula(QStringLiteral("I*X"), 1, registri, VALUTA_EURO)).valida());
}

// ---- a company for the journal entry form ----

struct Conto {
    const char *id, *classe, *descr, *impostazione;
};
const Conto CONTI[] = {
    {"102005", "A", "Erario c/ritenute subite", "ritsubita"},
    {"201008", "P", "Erario c/ritenute effettuate", "riteffett"},
    {"201007", "P", "Erario c/IVA", "ivaerario"},
    {"201002", "P", "Fornitori vari", "fornvari"},
    {"401002", "R", "Contributo integrativo", "cnap"},
    {"401009", "R", "Abbuoni attivi", "abbuoatti"},
    {"301009", "C", "Abbuoni passivi", "abbuopassi"},
    {"102006", "A", "Crediti per cessioni", "cessioni"},
    {"401005", "R", "Plusvalenze", "plusvale"},
    {"301005", "C", "Minusvalenze", "minusvale"},
    {"104000", "A", "Immobilizzazioni", nullptr},
    {"104001", "A", "Mobili e arredi", nullptr},
    {"202000", "P", "Fondi", nullptr},
    {"202001", "P", "Fondo amm.to mobili", nullptr},
    {"201009", "P", "Cassa previdenza c/ritenute", "ritprevi"},
};

// Each test gets a new book, already filled with accounts, parties and payment terms. The static
// helpers build the opener's parameters and find generated lines by account, so a test states
// amounts without relying on the position of a line.
class StatoPartitaTest : public ::testing::Test {
protected:
    // Fills the book and only then reloads the settings and points them at the year, because the
    // form works on the settings in memory. A failed ASSERT here leaves just this method, but it
    // is reached from SetUp, so the framework skips the test body.
    void prepara(int annoLibro, int valuta)
    {
        libro = std::make_unique<LibroProva>(2, annoLibro);
        ASSERT_TRUE(libro->valido());
        for (const Conto &c : CONTI) {
            ASSERT_TRUE(libro->conto(QString::fromLatin1(c.id), QString::fromUtf8(c.descr), QString::fromLatin1(c.classe)));
            if (c.impostazione) {
                // The column name is put into the text because a statement cannot bind an
                // identifier; the names come from the constant table above. The account code
                // itself is bound.
                ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET %1 = ?").arg(QLatin1String(c.impostazione)),
                                          {QString::fromLatin1(c.id)}));
            }
        }
        ASSERT_TRUE(libro->righeTotali(annoLibro));
        // The purchase protocol counter stands at 41, which is why the tests expect 42 on the next
        // purchase document. The currency of the year decides between cents and whole lire in the
        // amounts.
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.eserc SET valutaeser = ?, ctprotacq = 41 WHERE id_anno = ?"),
                                  {valuta, annoLibro}));
        // Two parties with different codes: 7 is a customer, 9 a supplier. Asking for 7 among
        // suppliers must therefore fail. The supplier also has a standard description and the
        // standard account 3, 1, 2, written 301002 in full.
        ASSERT_TRUE(libro->esegui(
            QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, id_pondra, denom, citta, partiva, "
                           "causalestd, gruppostd, contostd, sottostd) VALUES "
                           "(1, 1, 7, 70, 'Bianchi Srl', 'Milano', '01234567890', '', 0, 0, 0), "
                           "(2, 2, 9, 0, 'Cartoleria Verdi', 'Roma', '09876543210', 'Acquisto cancelleria', 3, 1, 2)")));
        // The terms cover the awkward shapes: end of month, three instalments, a first instalment
        // missing, a bank receipt, and a gap in the middle.
        ASSERT_TRUE(libro->esegui(
            QStringLiteral("INSERT INTO czelnor.condpag (codice, descr, giorni1, giorni2, giorni3, finemese, conriba) VALUES "
                           "(1, '30 60 fm', 30, 60, 0, 'SI', ''), (2, '30 60 90', 30, 60, 90, '', ''), "
                           "(3, 'solo 60', 0, 60, 0, '', ''), (4, 'RIBA 30', 30, 0, 0, '', 'R'), (5, '30 90', 30, 0, 90, '', '')")));
        odatigen->caricadatigen();
        odatigen->puntaesercizio(annoLibro);
        this->anno = annoLibro;
    }
    void SetUp() override { prepara(2012, VALUTA_EURO); }

    // Gives the first line on the account, on the given side if there is one, or null. The pointer
    // leads into the state's own list, so it holds only until lines are added or removed.
    static const RigaMaschera *riga(const StatoPartita &s, const char *conto, const char *lato = nullptr)
    {
        for (const RigaMaschera &r : s.righe)
            if (r.contoalfa == QLatin1String(conto) && (!lato || r.dareavere == QLatin1String(lato)))
                return &r;
        return nullptr;
    }
    static double importo(const StatoPartita &s, const char *conto, const char *lato = nullptr)
    {
        const RigaMaschera *r = riga(s, conto, lato);
        // A missing line gives not-a-number, which equals nothing. An expectation on its amount
        // then fails, even one of 0, where a returned zero would have let it pass.
        return r ? r->importo : std::nan("");
    }

    // The opener's parameters for an entry from a transaction type.
    static ParametriApertura daCausale(const Causale &c, const QDate &data, double importo, int lnprov = 0,
                                       bool saldato = false, const QString &cassa = QString())
    {
        ParametriApertura p;
        p.llmodal = true;
        p.lnprov = lnprov;
        p.tipo = c.testata.numcau;
        p.causale = c;
        p.datareg = data;
        p.importo = importo;
        p.codocum = QStringLiteral("12");
        p.datadoc = data;
        p.saldata = saldato;
        p.contosaldo = cassa;
        return p;
    }
    // An asset sale as the asset card hands it over.
    static ParametriApertura venditaCespite(const VenditaCespite &v)
    {
        ParametriApertura p;
        // The value -2 in lnprov marks an asset sale, as -1 marks a VAT transfer; a positive value
        // there is a party's code.
        p.lnprov = -2;
        p.cespite = v;
        return p;
    }
    // A new entry of a document kind without transaction type, at a date and for an amount.
    static ParametriApertura diTipo(int tipo, const QDate &data = QDate(), double importo = 0)
    {
        ParametriApertura p;
        // Among the kinds used here, -2 opens a sales invoice and -12 a purchase document, which
        // takes a protocol number.
        p.tipo = tipo;
        p.datareg = data;
        p.importo = importo;
        return p;
    }

    std::unique_ptr<LibroProva> libro;
    int anno = 0;
};

// Builds a transaction type in memory, with no row in the archive. In the tests "FA" generates a
// purchase invoice, "FV" a sales invoice and "MA" a plain movement. A generic type keeps the VAT
// codes but does not split VAT out of the amounts.
Causale causale(const char *settore, QList<CausaleRiga> righe, bool generica = false)
{
    Causale c;
    c.testata.numcau = 5;
    c.testata.causale = QStringLiteral("Causale di prova");
    c.testata.settore = QString::fromLatin1(settore);
    c.testata.generica = generica;
    c.righe = std::move(righe);
    return c;
}


// ---- formulas in the form ----

TEST_F(StatoPartitaTest, CalcolaformulaEsempi)
{
    StatoPartita s;
    RisponditoreScriptato r;
    ASSERT_TRUE(s.apri(ParametriApertura{}));
    // With a VAT code the formula's result is taken as including VAT. Code 22: 1220 / 1.22 = 1000.
    // Codes 99 and 50 are at 20 %, so 1220 gives a taxable 1016.67 and VAT 203.33; 99 returns all
    // of that VAT to the cost, 1220.00, and 50 half of it, 1118.34.
    struct Caso {
        const char *formula;
        const char *codice;
        double atteso, imponibile;
    } casi[] = {
        {"I", "", 1220.00, 1220.00}, {"22%I", "", 268.40, 268.40}, {"I/1,22", "", 1000.00, 1000.00},
        {"I", "22", 1000.00, 1000.00}, {"I", "99", 1220.00, 1016.67}, {"I", "50", 1118.34, 1016.67},
    };
    for (const Caso &c : casi) {
        double imponibile = 0;
        int rigaConIva = -1;
        const auto v = s.calcolaformula(2, QString::fromLatin1(c.formula), 1220, QString::fromLatin1(c.codice),
                                        imponibile, rigaConIva);
        ASSERT_TRUE(v) << c.formula;
        EXPECT_DOUBLE_EQ(*v, c.atteso) << c.formula << " " << c.codice;
        EXPECT_DOUBLE_EQ(imponibile, c.imponibile) << c.formula << " " << c.codice;
        // The index of the line with VAT is set when a code is given and otherwise does not become
        // positive, so the caller can tell whether a VAT line is due.
        EXPECT_EQ(rigaConIva > 0, *c.codice != 0) << c.formula;
        // Position 2 writes register B, at index 1. What is stored is the final cost, with any VAT
        // that cannot be deducted, so later formulas build on that figure.
        EXPECT_DOUBLE_EQ(s.registri[1], c.atteso);
    }
    // A set to 1000 gives I-A = 220 here, and further down makes the divisor A-1000 zero, which
    // must yield no value and a reason instead of an infinite amount.
    s.registri[0] = 1000;
    double imponibile = 0;
    int rigaConIva = 0;
    EXPECT_DOUBLE_EQ(*s.calcolaformula(3, QStringLiteral("I-A"), 1220, QString(), imponibile, rigaConIva), 220.00);
    // Position 9 stores no register.
    EXPECT_DOUBLE_EQ(*s.calcolaformula(9, QStringLiteral("5"), 1220, QString(), imponibile, rigaConIva), 5.0);
    // There are eight registers, A to H, so a ninth position has nowhere to store its 5; A must
    // still be 1000 and not have been overwritten.
    EXPECT_DOUBLE_EQ(s.registri[0], 1000.0);
    QString perche;
    EXPECT_FALSE(s.calcolaformula(1, QStringLiteral("I/(A-1000)"), 1220, QString(), imponibile, rigaConIva, &perche));
    EXPECT_TRUE(perche.contains(QStringLiteral("zero")));
}

// ---- opening modes ----

TEST_F(StatoPartitaTest, MovimentoLibero)
{
    // The parameters give no date, so the form falls back on the last registration date, a global
    // that is set here to make the result predictable.
    lastdatareg = QDate(2012, 3, 14);
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET optnum6 = 101002, optconto4 = '101001', "
                                             "parabbven = '401009', optgen2 = 1")));
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET optnum6 = 12001")));
    // The options are read into memory here. Account 12001 is a number in its column, so its
    // leading zero is gone, and the form has to pad it to six digits.
    odatigen->caricadatigen();
    StatoPartita s;
    ASSERT_TRUE(s.apri(ParametriApertura{}));
    EXPECT_EQ(s.testata.datareg, QDate(2012, 3, 14));
    EXPECT_EQ(s.testata.datasaldo, QDate(2012, 3, 14));
    EXPECT_TRUE(s.testata.saldato);
    EXPECT_TRUE(s.testata.pagcontest);
    EXPECT_EQ(s.testata.codspesa, CODSPESA_MOVIMENTO);
    EXPECT_EQ(s.testata.settore, SETTORE_ACQUISTI);
    EXPECT_EQ(s.testata.valuta, VALUTA_EURO);
    EXPECT_EQ(s.righe.size(), 1);
    EXPECT_EQ(s.fuocoIniziale, QStringLiteral("datareg"));
    EXPECT_TRUE(s.primavolta);
    EXPECT_FALSE(s.swautom_d_a);
    EXPECT_FALSE(s.controlli.protocollo);
    EXPECT_FALSE(s.controlli.datasaldo);
    EXPECT_FALSE(s.controlli.elimina);
    EXPECT_FALSE(s.controlli.scritturaPagamento);
    EXPECT_EQ(s.controlli.titolo, QStringLiteral("Eserc.2012"));
    EXPECT_EQ(s.controlli.valutaPagina4, QStringLiteral("Euro"));
    // The next protocol number, 41 + 1, is held ready although the movement itself takes none and
    // stays at 0.
    EXPECT_EQ(s.lnctprotocollo, 42);
    EXPECT_EQ(s.testata.protocollo, 0);
    EXPECT_TRUE(s.registrachiude);
    EXPECT_EQ(s.parabbuoni, QStringLiteral("401009"));
    EXPECT_EQ(s.contoIncassoStd, QStringLiteral("101001"));
    // A document kind opened without a document number or accounts leaves them empty.
    StatoPartita k;
    ASSERT_TRUE(k.apri(diTipo(-12, QDate(2012, 3, 1), 10.0)));
    EXPECT_TRUE(k.testata.codocum.isEmpty());
    EXPECT_EQ(k.righe.size(), 1);
    // A group-0 account keeps its leading zero.
    EXPECT_EQ(s.contoPagamentoStd, QStringLiteral("012001"));
    ASSERT_NE(s.totaliAnno(), nullptr);
    EXPECT_GT(s.totaliAnno()->righe(), 0);
    EXPECT_FALSE(s.modificata());

    // Typing lines: totals and balance at any moment.
    s.righe[0].dareavere = QStringLiteral("D");
    s.righe[0].importo = 50;
    ASSERT_TRUE(s.impostaConto(0, QStringLiteral("301001")));
    EXPECT_EQ(s.righe[0].descr, QStringLiteral("Cancelleria"));
    RigaMaschera cassa;
    cassa.dareavere = QStringLiteral("A");
    cassa.importo = 50;
    const int n = s.accodaRiga(cassa);
    // The line is reached through the index accodaRiga returned. The account is set by the method
    // and not by writing the field, because the method also splits the code and fetches the
    // description.
    ASSERT_TRUE(s.impostaConto(n, QStringLiteral("101001")));
    EXPECT_DOUBLE_EQ(s.totaleDare(), 50);
    EXPECT_DOUBLE_EQ(s.totaleAvere(), 50);
    EXPECT_TRUE(s.bilanciata());
    EXPECT_TRUE(s.modificata());
    EXPECT_EQ(s.partita().righe.size(), 2);
    EXPECT_EQ(s.partita().righe[1].contoalfa, QStringLiteral("101001"));
    // An index past the end is refused and nothing is removed. After the credit line goes, the
    // balance is debit minus credit, 50 - 0, so a positive figure means too much debit.
    EXPECT_FALSE(s.eliminaRiga(5));
    EXPECT_TRUE(s.eliminaRiga(1));
    EXPECT_DOUBLE_EQ(s.sbilancio(), 50);
}

TEST_F(StatoPartitaTest, RigheDellaGriglia)
{
    StatoPartita s;
    ASSERT_TRUE(s.apri(ParametriApertura{}));
    RisponditoreScriptato r;
    // An account that is not a sub-account: warning, no new line.
    s.righe[0].gruppo = 3;
    r.poi(QStringLiteral("S"), QStringLiteral("Codice sottoconto errato."));
    EXPECT_EQ(s.tabSuRiga(0), -1);
    // The second line of a new movement takes the opposite side, once.
    s.righe[0].conto = 1;
    s.righe[0].sotto = 1;
    s.righe[0].dareavere = QStringLiteral("D");
    s.righe[0].importo = 30;
    // The result is the index of the line just added. Moving on from the last line also completes
    // it: the three parts become 301001 and the description is read.
    EXPECT_EQ(s.tabSuRiga(0), 1);
    EXPECT_EQ(s.righe[0].descr, QStringLiteral("Cancelleria"));
    EXPECT_EQ(s.righe[0].contoalfa, QStringLiteral("301001"));
    EXPECT_EQ(s.righe[1].dareavere, QStringLiteral("A"));
    // The flag records that the opposite side has been proposed. For this reason the third line
    // comes up with an empty side, which controllaLato then turns into a visible "?".
    EXPECT_TRUE(s.swautom_d_a);
    s.impostaConto(1, QStringLiteral("101001"));
    s.righe[1].importo = 30;
    EXPECT_EQ(s.tabSuRiga(0), -1);  // not the last line
    EXPECT_EQ(s.tabSuRiga(1), 2);
    EXPECT_TRUE(s.righe[2].dareavere.isEmpty());
    s.controllaLato(2);
    EXPECT_EQ(s.righe[2].dareavere, QStringLiteral("?"));
    // VAT codes.
    s.righe[1].codiva = QStringLiteral("22");
    EXPECT_TRUE(s.controllaCodiceIva(1));
    s.righe[1].codiva = QStringLiteral("77");
    // An unknown code is reported and then erased from the line, so that it cannot reach the VAT
    // calculation later.
    r.poi(QStringLiteral("S"), QStringLiteral("Codice IVA errato."));
    EXPECT_FALSE(s.controllaCodiceIva(1));
    EXPECT_TRUE(s.righe[1].codiva.isEmpty());
    // A marked line is left out of the totals and of the entry.
    s.righe[1].marcata = true;
    EXPECT_DOUBLE_EQ(s.sbilancio(), 30);
    EXPECT_EQ(s.partita().righe.size(), 2);
    s.righe[1].marcata = false;
    EXPECT_TRUE(s.bilanciata());
    // The save's check on the entry as it stands: the blank third line is dropped, nothing else found.
    s.testata.causale = QStringLiteral("Cancelleria");
    s.testata.datareg = s.testata.datasaldo = QDate(2012, 3, 1);
    const EsitoControllo e = s.controlla();
    EXPECT_FALSE(e.erronea()) << e.testo().toStdString();
    // The check drops the blank line from the entry it examines and not from the form, where the
    // user still sees three lines.
    EXPECT_EQ(s.righe.size(), 3);
}

TEST_F(StatoPartitaTest, ScritturaRegistrataSconosciutaNonSiApre)
{
    RisponditoreScriptato r;
    // The message is expected once, with the number asked for. The refused opening must leave no
    // lines and no update number, or a later save could take the empty state for entry 12.
    r.poi(QStringLiteral("S"), QStringLiteral("La partita n. 12 non risulta registrata."));
    StatoPartita s;
    EXPECT_FALSE(s.apri([] {
        ParametriApertura p;
        p.lnaggiorna = 12;
        return p;
    }()));
    EXPECT_FALSE(s.lasterror.isEmpty());
    EXPECT_EQ(s.inaggiornamento, 0);
    EXPECT_TRUE(s.righe.isEmpty());
}

TEST_F(StatoPartitaTest, ScritturaRegistrataRiapertaEModificata)
{
    RisponditoreScriptato r;
    lastdatareg = QDate(2012, 3, 14);
    int numreg = 0;
    {
        StatoPartita s;
        ASSERT_TRUE(s.apri(ParametriApertura{}));
        s.testata.causale = QStringLiteral("Versamento in banca");
        ASSERT_TRUE(s.impostaConto(0, QStringLiteral("102001")));
        s.righe[0].dareavere = QStringLiteral("D");
        s.righe[0].importo = 500;
        const int seconda = s.accodaRiga();
        ASSERT_TRUE(s.impostaConto(seconda, QStringLiteral("102005")));
        s.righe[seconda].dareavere = QStringLiteral("A");
        s.righe[seconda].importo = 500;
        Partita p = s.partita();
        // Empty options mean a new entry: the writer assigns the number and adds the lines to the
        // year totals.
        const EsitoSalvataggio e = scrivipartita(p, {});
        ASSERT_TRUE(e.registrata);
        numreg = e.numreg;
    }
    ASSERT_GT(numreg, 0);
    ASSERT_DOUBLE_EQ(libro->totale(QStringLiteral("102001"), QStringLiteral("darecompe")), 500);

    StatoPartita s;
    ASSERT_TRUE(s.apri(ParametriApertura::memorizzata(numreg))) << s.lasterror.toStdString();
    EXPECT_EQ(s.inaggiornamento, numreg);
    EXPECT_EQ(s.testata.numreg, numreg);
    EXPECT_EQ(s.testata.causale, QStringLiteral("Versamento in banca"));
    EXPECT_EQ(s.testata.datareg, QDate(2012, 3, 14));
    ASSERT_EQ(s.righe.size(), 2);
    // The description was never typed for this line; it comes from the chart of accounts by way of
    // the code.
    EXPECT_EQ(s.righe[1].descr, QStringLiteral("Erario c/ritenute subite"));
    EXPECT_DOUBLE_EQ(importo(s, "102001", "D"), 500);
    EXPECT_TRUE(s.controlli.elimina);
    EXPECT_FALSE(s.dasaldare);
    EXPECT_FALSE(s.controlli.protocollo);
    EXPECT_FALSE(s.controlli.scritturaPagamento);
    EXPECT_FALSE(s.modificata());
    // The lines are out of the year totals in memory, the table is unchanged until the save.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("102001"), QStringLiteral("darecompe")), 500);

    // The save works on it as on a new entry, in update mode: the stored lines go out of the
    // totals and the changed ones in, once.
    s.righe[0].importo = 650;
    s.righe[1].importo = 650;
    EXPECT_TRUE(s.modificata());
    OpzioniSalvataggio o;
    // The entry's own number turns the write into an update. Left at 0, the save would store a
    // second entry, and the count of one below would fail.
    o.inaggiornamento = s.inaggiornamento;
    o.dasaldare = s.dasaldare;
    Partita p = s.partita();
    const EsitoSalvataggio e = scrivipartita(p, o);
    ASSERT_TRUE(e.registrata);
    EXPECT_EQ(e.numreg, numreg);
    EXPECT_TRUE(e.chiudi);
    // The old 500 is taken out and 650 put in. Without the removal the total would read 1150.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("102001"), QStringLiteral("darecompe")), 650);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("102005"), QStringLiteral("averecompe")), 650);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo")).toInt(), 1);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.partmovi WHERE numreg_id = ?"), {numreg}).toInt(), 2);
}

TEST_F(StatoPartitaTest, GiroIva)
{
    // Sales VAT is closed in debit, purchase VAT in credit, and the difference goes to the tax
    // office on the side that balances: for 1000 and 1500, a debit of 500. With 800 on both sides
    // no third line is made, and the entry's amount is the 800 transferred instead of a difference
    // of 0.
    struct Caso {
        double vendite, acquisti, importot;
        double erario;
        const char *latoErario;
        int righe;
    } casi[] = {{1000, 1500, 500, 500, "D", 3}, {800, 800, 800, 0, nullptr, 2}, {1500, 1000, 500, 500, "A", 3}};
    for (const Caso &c : casi) {
        StatoPartita s;
        ParametriApertura p;
        // This value selects the VAT transfer; the two balances and the date are then all that the
        // opener has to supply.
        p.lnprov = -1;
        p.ivaVendite = c.vendite;
        p.ivaAcquisti = c.acquisti;
        p.datareg = QDate(2012, 6, 30);
        ASSERT_TRUE(s.apri(p));
        EXPECT_DOUBLE_EQ(s.testata.importot, c.importot);
        EXPECT_EQ(s.righe.size(), c.righe);
        EXPECT_EQ(s.testata.causale, QStringLiteral("Giroconto IVA c/Erario al 30-06-2012"));
        EXPECT_EQ(s.testata.datareg, QDate(2012, 6, 30));
        EXPECT_FALSE(s.controlli.lato);
        EXPECT_TRUE(s.codpagtoanag.isEmpty());
        if (c.latoErario) {
            EXPECT_DOUBLE_EQ(importo(s, "201007", c.latoErario), c.erario);
        }
        EXPECT_DOUBLE_EQ(importo(s, "201003", "D"), c.vendite);
        EXPECT_DOUBLE_EQ(importo(s, "102003", "A"), c.acquisti);
        EXPECT_TRUE(s.bilanciata());
    }
}

TEST_F(StatoPartitaTest, VenditaCespite)
{
    // Kind 2: direct reduction of the asset account.
    StatoPartita s;
    // The price of 300 is a debit to the receivable, against 200 off the asset and a gain of 100.
    // The depreciation fund takes no part in this kind.
    ASSERT_TRUE(s.apri(venditaCespite({2, 0.0, 200.0, QStringLiteral("202001"), QStringLiteral("104001"),
                                       QDate(2012, 5, 2), 300.0, 2, 100.0, 0.0, QStringLiteral("Vendita cespite: Scrivania")})));
    EXPECT_EQ(s.righe.size(), 3);
    EXPECT_DOUBLE_EQ(importo(s, "102006", "D"), 300);
    EXPECT_DOUBLE_EQ(importo(s, "104001", "A"), 200);
    EXPECT_DOUBLE_EQ(importo(s, "401005", "A"), 100);
    EXPECT_TRUE(s.bilanciata());
    EXPECT_TRUE(s.testata.direttific);
    EXPECT_EQ(s.testata.datasaldo, QDate(2012, 5, 2));
    EXPECT_EQ(s.testata.causale, QStringLiteral("Vendita cespite: Scrivania"));
    EXPECT_EQ(s.righe[0].datareg, QDate(2012, 5, 2));

    // Kind 1 through the fund, with a loss.
    StatoPartita f;
    // The fund's 800 is first turned against the asset. The sale at 150 with a loss of 50 then
    // covers the remaining 200, so both sides reach 1000 over five lines.
    ASSERT_TRUE(f.apri(venditaCespite({1, 800.0, 200.0, QStringLiteral("202001"), QStringLiteral("104001"),
                                       QDate(2012, 5, 2), 150.0, 2, 0.0, 50.0, QStringLiteral("Vendita")})));
    EXPECT_EQ(f.righe.size(), 5);
    EXPECT_DOUBLE_EQ(importo(f, "202001", "D"), 800);
    // The helper stops at the first credit on 104001, the one of 800 from the fund; the 200 still
    // to be credited shows up only through the balance.
    EXPECT_DOUBLE_EQ(importo(f, "104001", "A"), 800);
    EXPECT_DOUBLE_EQ(importo(f, "301005", "D"), 50);
    EXPECT_TRUE(f.bilanciata());
}

TEST_F(StatoPartitaTest, DocumentoDaSchedaCliente)
{
    // The card reads its party first and hands the row over, so the state takes name and pondra_id
    // from it. The arguments are code and kind, 1 for a customer.
    const LetturaAnagrafica l = leggiAnagrafica(7, 1);
    ASSERT_TRUE(l.ok);
    ASSERT_TRUE(l.parte);
    StatoPartita s;
    ParametriApertura p = diTipo(-2, QDate(2012, 4, 20), 1220.0);
    p.llmodal = true;
    p.lnprov = 7;
    p.codocum = QStringLiteral("125");
    p.num2 = QStringLiteral("B");
    p.datadoc = QDate(2012, 4, 15);
    p.anagrafica = *l.parte;
    p.valuta = 2;
    p.codpagto = QStringLiteral("01");
    ASSERT_TRUE(s.apri(p));
    EXPECT_EQ(s.testata.settore, SETTORE_VENDITE);
    EXPECT_EQ(s.testata.codspesa, CODSPESA_FATTURA);
    EXPECT_EQ(s.testata.codocum, QStringLiteral("125"));
    EXPECT_EQ(s.testata.num2, QStringLiteral("B"));
    EXPECT_EQ(s.testata.datadocum, QDate(2012, 4, 15));
    EXPECT_DOUBLE_EQ(s.testata.importot, 1220);
    EXPECT_EQ(s.testata.codcliforn, 7);
    EXPECT_EQ(s.testata.denom, QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(s.testata.pondra_id, 70);
    EXPECT_EQ(s.testata.protocollo, 0);
    EXPECT_FALSE(s.controlli.rettifica);
    EXPECT_EQ(s.controlli.comandoPagamenti, QStringLiteral("Incassi"));
    EXPECT_EQ(s.righe.size(), 1);
    // Payment terms "01": 30 and 60 days, end of month.
    EXPECT_EQ(s.testata.codclifexp, QStringLiteral("01"));
    // The terms run from the document date: 15 April plus 30 days is 15 May, plus 60 is 14 June,
    // and each moves to the end of its month.
    EXPECT_EQ(s.testata.datascadf1, QDate(2012, 5, 31));
    EXPECT_EQ(s.testata.datascadf2, QDate(2012, 6, 30));
    EXPECT_DOUBLE_EQ(s.testata.impscad1 + s.testata.impscad2, 1220);
    EXPECT_TRUE(bloccotastifunz);
    EXPECT_TRUE(s.ctrltastifunz);
}

TEST_F(StatoPartitaTest, FatturaAcquistoConRitenuta)
{
    struct Caso {
        const char *codiceCosto;
        double costo, ritenuta, iva, fornitore;
        int righe;
    } casi[] = {{"22", 1000, 200, 220, 1020, 4}, {"99", 1220, 244, 0, 976, 3}};
    for (const Caso &c : casi) {
        const Causale k = causale("FA", {rigaCausale("301001", "D", "I", c.codiceCosto), rigaCausale("201008", "A", "20%A")});
        StatoPartita s;
        ASSERT_TRUE(s.apri(daCausale(k, QDate(2012, 2, 10), 1220)));
        EXPECT_EQ(s.righe.size(), c.righe) << c.codiceCosto;
        EXPECT_DOUBLE_EQ(importo(s, "301001", "D"), c.costo);
        EXPECT_DOUBLE_EQ(importo(s, "201008", "A"), c.ritenuta);
        if (c.iva > 0) {
            EXPECT_DOUBLE_EQ(importo(s, "102003", "D"), c.iva);
        } else {
            EXPECT_EQ(riga(s, "102003"), nullptr);
        }
        EXPECT_DOUBLE_EQ(importo(s, "201001", "A"), c.fornitore);
        EXPECT_TRUE(s.bilanciata());
        // The debit side adds up to the document total in both cases; the withholding only divides
        // the credit side between supplier and tax office.
        EXPECT_DOUBLE_EQ(s.totaleDare(), 1220);
        EXPECT_EQ(s.testata.protocollo, 42);
        EXPECT_TRUE(s.flagcausale);
        EXPECT_EQ(s.fuocoIniziale, QStringLiteral("causale"));
        EXPECT_TRUE(s.controlli.bloccoPagamentiVisibile);
        EXPECT_FALSE(s.controlli.lato);
        EXPECT_EQ(s.testata.causale, QStringLiteral("Causale di prova"));
    }
}

TEST_F(StatoPartitaTest, CausaleInTerzaValuta)
{
    // The currency table is global, so a copy is kept and put back at the end for the tests that
    // follow. Each row holds name, symbol, rate and code.
    const Matrice prima = arrayvaluta;
    arrayvaluta = {{QStringLiteral("Lire"), QStringLiteral("L."), 0.0005, 1},
                   {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                   {QStringLiteral("Dollaro"), QStringLiteral("$"), 1.0, 3}};
    Causale k = causale("MA", {rigaCausale("301001", "D", "I"), rigaCausale("101002", "A", "I")});
    // From the automated entry (17 parameters): document currency 3 with a typed rate.
    ParametriApertura par = daCausale(k, QDate(2012, 2, 10), 100.0);
    par.valuta = 3;
    // A typed rate wins over the table, where this currency stands at 1.0. The amount is divided
    // by it: 100 / 1.25 = 80.00, and the entry is kept in euro with the original currency noted
    // beside it.
    par.cambio = 1.25;
    StatoPartita s;
    ASSERT_TRUE(s.apri(par));
    EXPECT_DOUBLE_EQ(s.testata.cambio, 1.25);
    EXPECT_EQ(s.testata.valutaorig, 3);
    EXPECT_EQ(s.testata.valuta, VALUTA_EURO);
    EXPECT_DOUBLE_EQ(s.testata.importot, 80.00);
    EXPECT_DOUBLE_EQ(importo(s, "301001", "D"), 80.00);
    EXPECT_TRUE(s.bilanciata());
    // The euro's rate from the table for a document in lire.
    par.valuta = 1;
    // A rate of 0 means none was typed, so the table's 0.0005 is used, here as a multiplier: 100
    // lire become 0.05 euro.
    par.cambio = 0.0;
    StatoPartita l;
    ASSERT_TRUE(l.apri(par));
    EXPECT_DOUBLE_EQ(l.testata.cambio, 0.0005);
    EXPECT_DOUBLE_EQ(l.testata.importot, 0.05);
    arrayvaluta = prima;
}

TEST_F(StatoPartitaTest, DaSchedaFornitoreConContoStandard)
{
    const LetturaAnagrafica l = leggiAnagrafica(9, 2);
    ASSERT_TRUE(l.ok && l.parte);
    // The asterisk in mostracont marks the line whose account the card may replace. The formula
    // and VAT code stay the type's: 122 / 1.22 = 100 on the supplier's account.
    CausaleRiga costo = rigaCausale("301001", "D", "I", "22");
    costo.mostracont = QStringLiteral("*");
    const Causale k = causale("FA", {costo});
    // 18 parameters from the supplier's card: standard account 301002 in place of the "*" line.
    ParametriApertura par = daCausale(k, QDate(2012, 2, 10), 122.0, 9);
    par.contoabituale = QStringLiteral("301002");
    par.anagrafica = *l.parte;
    par.valuta = 2;
    par.codpagto = QStringLiteral("03");
    StatoPartita s;
    ASSERT_TRUE(s.apri(par));
    EXPECT_DOUBLE_EQ(importo(s, "301002", "D"), 100.00);
    EXPECT_EQ(riga(s, "301001"), nullptr);
    EXPECT_EQ(riga(s, "301002")->descr, QStringLiteral("Telefono"));
    // The description from the supplier's registry row takes the place of the type's own "Causale
    // di prova".
    EXPECT_EQ(s.testata.causale, QStringLiteral("Acquisto cancelleria"));
    EXPECT_EQ(s.testata.codcliforn, 9);
    EXPECT_EQ(s.testata.denom, QStringLiteral("Cartoleria Verdi"));
    EXPECT_EQ(s.controlli.didascaliaParte, QStringLiteral("Fornitore: Cartoleria Verdi"));
    // Payment terms "03" of the card: the whole amount at 60 days.
    EXPECT_EQ(s.testata.datascadf2, QDate(2012, 4, 10));
    EXPECT_DOUBLE_EQ(s.testata.impscad2, 122.0);
    EXPECT_TRUE(s.bilanciata());
}

TEST_F(StatoPartitaTest, DocumentoSaldatoConCassaDaScheda)
{
    // A customer's invoice settled at registration: the party line twice and an empty cash line.
    StatoPartita s;
    ParametriApertura p = diTipo(-2, QDate(2012, 4, 20), 500.0);
    p.lnprov = 7;
    p.codocum = QStringLiteral("3");
    p.datadoc = QDate(2012, 4, 20);
    p.saldata = true;
    p.contosaldo = QStringLiteral("101002");
    ASSERT_TRUE(s.apri(p));
    // The party's credit and debit record invoice and settlement on the same account. The cash
    // line gets its account from the opener but no amount, which is left for the user to fill in.
    ASSERT_EQ(s.righe.size(), 3);
    EXPECT_EQ(s.righe[0].contoalfa, QStringLiteral("102001"));
    EXPECT_EQ(s.righe[0].dareavere, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(s.righe[0].importo, 500);
    EXPECT_EQ(s.righe[1].dareavere, QStringLiteral("D"));
    EXPECT_EQ(s.righe[2].contoalfa, QStringLiteral("101002"));
    EXPECT_DOUBLE_EQ(s.righe[2].importo, 0);
    EXPECT_EQ(s.testata.codcliforn, 7);
    EXPECT_EQ(s.testata.codocum, QStringLiteral("3"));
}

// The opener's accounts and payment terms are read trimmed, the terms "00" when none is given;
// a VAT transfer reads only its balances and date, whatever else the opener filled.
TEST_F(StatoPartitaTest, ParametriLettiDallApertura)
{
    // Blanks on either side must go before the account is compared with the chart. Terms that are
    // empty or blank become "00", which sets no due dates.
    struct Caso {
        const char *cassa, *termini;
        const char *codclifexp;
    } casi[] = {{" 101002 ", "", "00"}, {"101002  ", "  ", "00"}, {"  101002", " 00 ", "00"}};
    for (const Caso &c : casi) {
        StatoPartita s;
        ParametriApertura p = diTipo(-2, QDate(2012, 4, 20), 500.0);
        p.lnprov = 7;
        p.codocum = QStringLiteral("3");
        p.datadoc = QDate(2012, 4, 20);
        p.saldata = true;
        p.contosaldo = QString::fromLatin1(c.cassa);
        p.codpagto = QString::fromLatin1(c.termini);
        ASSERT_TRUE(s.apri(p)) << c.cassa;
        ASSERT_EQ(s.righe.size(), 3) << c.cassa;
        EXPECT_EQ(s.righe[2].contoalfa, QStringLiteral("101002")) << c.cassa;
        EXPECT_EQ(s.testata.codclifexp, QString::fromLatin1(c.codclifexp)) << c.cassa;
    }
    StatoPartita g;
    // The kind, the amount of 999, the cash account and the first date are filled on purpose. The
    // -1 must prevail: the amount is 1500 - 1000 = 500, in three lines.
    ParametriApertura p = diTipo(-12, QDate(2012, 1, 5), 999.0);
    p.lnprov = -1;
    p.contosaldo = QStringLiteral("101002");
    p.ivaVendite = 1000;
    p.ivaAcquisti = 1500;
    p.datareg = QDate(2012, 6, 30);
    ASSERT_TRUE(g.apri(p));
    EXPECT_EQ(g.righe.size(), 3);
    EXPECT_DOUBLE_EQ(g.testata.importot, 500);
    EXPECT_EQ(g.testata.datareg, QDate(2012, 6, 30));
    EXPECT_EQ(g.testata.causale, QStringLiteral("Giroconto IVA c/Erario al 30-06-2012"));
}

TEST_F(StatoPartitaTest, CausaleLettaDallArchivio)
{
    ASSERT_TRUE(libro->esegui(QStringLiteral("INSERT INTO czelnor.causcapo (id_causc, numcau, causale, generica, codclifo, "
                                             "settore, tipomov) VALUES (1, 3, 'Fattura fornitore', 0, 9, 'FA', 0)")));
    // The rows go in with the second line first, so that the order found below has to come from
    // id_causm and not from the order of insertion.
    ASSERT_TRUE(libro->esegui(QStringLiteral(
        "INSERT INTO czelnor.causmovi (id_causm, numcau, subconto, dareavere, codice, formula, cnatura, mostracont) VALUES "
        "(2, 3, '201008', 'A', '', '20%A', '', ''), (1, 3, '301001', 'D', '22', 'I', 'VP2', '*')")));
    const std::optional<Causale> c = leggiCausale(3);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->testata.numcau, 3);
    EXPECT_EQ(c->testata.settore, QStringLiteral("FA"));
    EXPECT_EQ(c->testata.codclifo, 9);
    ASSERT_EQ(c->righe.size(), 2);
    EXPECT_EQ(c->righe[0].subconto, QStringLiteral("301001"));  // in line order
    EXPECT_EQ(c->righe[0].descr, QStringLiteral("Cancelleria"));
    EXPECT_EQ(c->righe[0].mostracont, QStringLiteral("*"));
    EXPECT_EQ(c->righe[0].cnatura, QStringLiteral("VP2"));
    // An unknown number is not a failed read: the result holds a type whose number is 0. A caller
    // has to test the number as well as the optional.
    EXPECT_EQ(leggiCausale(4)->testata.numcau, 0);

    // Opened as the automated entry does: the transaction type's party is read from the registry.
    StatoPartita s;
    // The parameters give no party, so supplier 9 comes from the type. This differs from the
    // opening from a card, where the registry row is handed over.
    ASSERT_TRUE(s.apri(daCausale(*c, QDate(2012, 2, 10), 1220)));
    EXPECT_EQ(s.testata.codcliforn, 9);
    EXPECT_EQ(s.testata.denom, QStringLiteral("Cartoleria Verdi"));
    EXPECT_EQ(s.testata.causale, QStringLiteral("Fattura fornitore"));
    EXPECT_EQ(s.righe[0].codnatura, QStringLiteral("VP2"));
    EXPECT_DOUBLE_EQ(importo(s, "201001", "A"), 1020);
    EXPECT_TRUE(s.bilanciata());
    const Partita p = s.partita();
    EXPECT_EQ(p.righe.size(), 4);
    EXPECT_EQ(p.testata.importot, 1220);
}

TEST_F(StatoPartitaTest, CausaleGenericaNonScorpora)
{
    const Causale k = causale("FA", {rigaCausale("301001", "D", "I", "22")}, true);
    StatoPartita s;
    ASSERT_TRUE(s.apri(daCausale(k, QDate(2012, 2, 10), 1220)));
    // The code 22 stands on the line, yet the whole 1220 goes to cost and to the supplier, and no
    // VAT line is generated.
    EXPECT_DOUBLE_EQ(importo(s, "301001", "D"), 1220);
    EXPECT_EQ(riga(s, "102003"), nullptr);
    EXPECT_DOUBLE_EQ(importo(s, "201001", "A"), 1220);
}

TEST_F(StatoPartitaTest, AbbuonoAutomatico)
{
    // Small differences are written off up to a limit between 0.03 and 0.05. Too much debit, 100
    // against 99.98, needs a credit of 0.02 on 401009; too much credit, 100.03, needs a debit of
    // 0.03 on 301009. A difference of 0.05 stays for the user to see.
    struct Caso {
        double differenza;
        bool abbuono;
    } casi[] = {{0.02, true}, {-0.03, true}, {0.05, false}};
    for (const Caso &c : casi) {
        // A movement whose two lines leave the difference.
        const Causale k = causale("MA", {rigaCausale("301001", "D", "I"),
                                         rigaCausale("101001", "A", QString::number(100 - c.differenza, 'f', 2).toLatin1().constData())});
        RisponditoreScriptato r;
        if (c.abbuono)
            r.poi(QStringLiteral("S"), QStringLiteral("Abbuono automatico a pareggio. Controllare!"));
        StatoPartita s;
        ASSERT_TRUE(s.apri(daCausale(k, QDate(2012, 2, 10), 100)));
        if (c.abbuono) {
            EXPECT_TRUE(s.bilanciata()) << c.differenza;
            EXPECT_DOUBLE_EQ(importo(s, c.differenza > 0 ? "401009" : "301009", c.differenza > 0 ? "A" : "D"),
                             std::abs(c.differenza));
        } else {
            EXPECT_DOUBLE_EQ(s.sbilancio(), c.differenza);
        }
    }
}

TEST_F(StatoPartitaTest, MovimentoSaldatoConCassa)
{
    const Causale k = causale("MA", {rigaCausale("301002", "D", "I")});
    StatoPartita s;
    // The type has a debit line alone. Being settled, the entry gets its credit from the cash
    // account, and the 80 is also recorded as collected on the registration date.
    ASSERT_TRUE(s.apri(daCausale(k, QDate(2012, 2, 10), 80, 0, true, QStringLiteral("101001"))));
    EXPECT_DOUBLE_EQ(importo(s, "101001", "A"), 80);
    EXPECT_DOUBLE_EQ(s.testata.riscosso, 80);
    EXPECT_TRUE(s.bilanciata());
    EXPECT_EQ(s.testata.codspesa, CODSPESA_MOVIMENTO);
    EXPECT_EQ(s.testata.datasaldo, s.testata.datareg);
}

TEST_F(StatoPartitaTest, PosizioneNoveNonMemorizzaRegistro)
{
    QList<CausaleRiga> righe;
    for (int i = 0; i < 8; ++i)
        righe << rigaCausale("301001", "D", i == 0 ? "10" : "1");
    righe << rigaCausale("301002", "D", "99") << rigaCausale("101001", "A", "A*2");
    StatoPartita s;
    ASSERT_TRUE(s.apri(daCausale(causale("MA", righe), QDate(2012, 2, 10), 0)));
    EXPECT_DOUBLE_EQ(s.righe[8].importo, 99);
    EXPECT_DOUBLE_EQ(s.righe[9].importo, 20);
}

TEST_F(StatoPartitaTest, FormulaErrataNonGeneraLaScrittura)
{
    // The four formulas fail in different ways: a division by zero known only once A has a value,
    // a missing operand, a name, and stray text after a valid start.
    struct Caso {
        const char *formula;
    } casi[] = {{"I/(A-A)"}, {"I+"}, {"SYSTEM(1)"}, {"I;DELETE"}};
    for (const Caso &c : casi) {
        const Causale k = causale("FA", {rigaCausale("301001", "D", "I", "22"), rigaCausale("201008", "A", c.formula)});
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("riga 2"));
        StatoPartita s;
        EXPECT_FALSE(s.apri(daCausale(k, QDate(2012, 2, 10), 1220))) << c.formula;
        ASSERT_EQ(r.visti().size(), 1);
        EXPECT_TRUE(r.visti()[0].testo.contains(QString::fromLatin1(c.formula))) << r.visti()[0].testo.toStdString();
        EXPECT_TRUE(s.righe.isEmpty());
    }
}

// The fee invoice of a law office: fees, expense refunds, the welfare-fund surcharge, VAT 22 %
// and withholding 20 %, from the document total.
TEST_F(StatoPartitaTest, FatturaOnorariAvvocatoInEuro)
{
    // From 1368.80: A is 100; (I-A)/1,04 = 1220 with VAT, so B is 1000; I-A-B*1,22 = 48.80 with
    // VAT, so C is 40. VAT is 22 % of 1040 = 228.80, the withholding 20 % of B = 200, and the
    // customer owes 1168.80. Each formula may use only the lines above it.
    Causale k = causale("FV", {rigaCausale("103001", "A", "100"), rigaCausale("401001", "A", "(I-A)/1,04", "22"),
                               rigaCausale("401002", "A", "I-A-B*1,22", "22"), rigaCausale("102005", "D", "20%B")});
    k.testata.codclifo = 7;
    StatoPartita s;
    ASSERT_TRUE(s.apri(daCausale(k, QDate(2012, 2, 10), 1368.80)));
    EXPECT_DOUBLE_EQ(importo(s, "103001", "A"), 100.00);
    EXPECT_DOUBLE_EQ(importo(s, "401001", "A"), 1000.00);
    EXPECT_DOUBLE_EQ(importo(s, "401002", "A"), 40.00);
    EXPECT_DOUBLE_EQ(importo(s, "102005", "D"), 200.00);
    EXPECT_DOUBLE_EQ(importo(s, "201003", "A"), 228.80);
    EXPECT_DOUBLE_EQ(importo(s, "102001", "D"), 1168.80);
    EXPECT_EQ(s.righe.size(), 6);
    EXPECT_TRUE(s.bilanciata());
    EXPECT_DOUBLE_EQ(s.totaleDare(), 1368.80);
    EXPECT_EQ(s.testata.protocollo, 0);
    // Sales documents take no number from the purchase protocol, so the counter is not even
    // prepared.
    EXPECT_EQ(s.lnctprotocollo, 0);
    EXPECT_EQ(s.testata.codcliforn, 7);
    EXPECT_EQ(s.testata.denom, QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(s.testata.pondra_id, 0);  // only a card's registry row gives it
    EXPECT_EQ(s.controlli.didascaliaParte, QStringLiteral("Cliente: Bianchi Srl"));

    // An amount that does not come out round: the cent left over goes to a write-off line.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Abbuono automatico"));
    StatoPartita t;
    ASSERT_TRUE(t.apri(daCausale(k, QDate(2012, 2, 10), 1000.00)));
    // Each line is rounded to the cent on its own. The credits 100.00, 709.33, 28.38 and 162.30
    // make 1000.01 against debits of 1000.00, hence the debit of 0.01 on 301009.
    EXPECT_DOUBLE_EQ(importo(t, "401001", "A"), 709.33);
    EXPECT_DOUBLE_EQ(importo(t, "401002", "A"), 28.38);
    EXPECT_DOUBLE_EQ(importo(t, "201003", "A"), 162.30);
    EXPECT_DOUBLE_EQ(importo(t, "102005", "D"), 141.87);
    EXPECT_DOUBLE_EQ(importo(t, "102001", "D"), 858.13);
    EXPECT_DOUBLE_EQ(importo(t, "301009", "D"), 0.01);
    EXPECT_TRUE(t.bilanciata());
}

// An amount typed on a line of an entry from a transaction type: the lines that depend on it
// follow the type's formulas, as with the amount given at the opening. The fee of 1,000.00 is a
// total of 1,459.12: fee 1,000.00, refund 150.00, surcharge 46.00, VAT 263.12, withholding 230.00.
TEST_F(StatoPartitaTest, ImportoDigitatoSuUnaRigaDellaCausale)
{
    // From 1459.12: I/1,196 = 1220 with VAT, so A is 1000; 18,3 % of A = 183 with VAT, so B is
    // 150; the rest, 56.12 with VAT, gives C = 46. The empty formula leaves its line at 0 for the
    // user, and the last takes 20 % of A+B = 230.
    Causale k = causale("FV", {rigaCausale("401001", "A", "I/1,196", "22"), rigaCausale("401003", "A", "18,3%A", "22"),
                               rigaCausale("401002", "A", "I-1,22*(A+B)", "22"), rigaCausale("103001", "A", ""),
                               rigaCausale("102005", "D", "20%(A+B)")});
    k.testata.codclifo = 7;
    // The index is the line's place in the type, from 0. The VAT and party lines follow at 5 and
    // 6.
    struct Digitato {
        int riga;
        double importo;
    };
    struct Caso {
        const char *nome;
        QList<Digitato> digitati;
        double onorario, rimborso, cassa, anticipo, ritenuta, iva, cliente;
    };
    // Refund typed as 100: the surcharge becomes 1459.12 - 1.22 * 1100 = 117.12 with VAT, so 96,
    // and the withholding 20 % of 1100 = 220. The taxable sum stays 1196, so VAT does not move,
    // and the customer owes 1239.12.
    const Caso casi[] = {
        {"all'apertura", {}, 1000, 150, 46, 0, 230, 263.12, 1229.12},
        // The advance is owed by the customer on top of the total.
        {"anticipazione", {{3, 50}}, 1000, 150, 46, 50, 230, 263.12, 1279.12},
        // The refund typed: the surcharge takes the rest of the total, the withholding follows.
        {"rimborso", {{1, 100}}, 1000, 100, 96, 0, 220, 263.12, 1239.12},
        // A line typed stays as typed when another is typed after it.
        {"rimborso e anticipazione", {{1, 100}, {3, 50}}, 1000, 100, 96, 50, 220, 263.12, 1289.12},
        {"senza ritenuta", {{4, 0}}, 1000, 150, 46, 0, 0, 263.12, 1459.12},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        StatoPartita s;
        ASSERT_TRUE(s.apri(daCausale(k, QDate(2012, 2, 10), 1459.12)));
        for (const Digitato &d : c.digitati) {
            // The amount has to be on the line before the recalculation, which takes it as typed
            // and works out the others around it.
            s.righe[d.riga].importo = d.importo;
            EXPECT_TRUE(s.ricalcolaDaCausale(d.riga));
        }
        EXPECT_DOUBLE_EQ(importo(s, "401001", "A"), c.onorario);
        EXPECT_DOUBLE_EQ(importo(s, "401003", "A"), c.rimborso);
        EXPECT_DOUBLE_EQ(importo(s, "401002", "A"), c.cassa);
        EXPECT_DOUBLE_EQ(importo(s, "103001", "A"), c.anticipo);
        EXPECT_DOUBLE_EQ(importo(s, "102005", "D"), c.ritenuta);
        EXPECT_DOUBLE_EQ(importo(s, "201003", "A"), c.iva);
        EXPECT_DOUBLE_EQ(importo(s, "102001", "D"), c.cliente);
        // Five lines of the type plus VAT and party: a recalculation must update the generated
        // lines in place and not add them again.
        EXPECT_EQ(s.righe.size(), 7);
        EXPECT_TRUE(s.bilanciata()) << s.sbilancio();
    }

    // A line added by the user after the generated ones stays; a line that is not the type's
    // computes nothing.
    StatoPartita s;
    ASSERT_TRUE(s.apri(daCausale(k, QDate(2012, 2, 10), 1459.12)));
    s.accodaRiga();
    // Index 5 is the generated VAT line. It has no formula of its own, so the call declines and
    // changes nothing.
    EXPECT_FALSE(s.ricalcolaDaCausale(5));
    s.righe[3].importo = 50;
    EXPECT_TRUE(s.ricalcolaDaCausale(3));
    EXPECT_EQ(s.righe.size(), 8);
    EXPECT_DOUBLE_EQ(importo(s, "102001", "D"), 1279.12);

    // Where the type's own rule leaves a difference, it stays for the balance to name: the party
    // owes the operation's amount, the cost typed above it carries more VAT.
    const Causale acquisto = causale("FA", {rigaCausale("301001", "D", "I", "22")});
    StatoPartita a;
    ASSERT_TRUE(a.apri(daCausale(acquisto, QDate(2012, 2, 10), 122)));
    // VAT on 110 is 24.20, so the debits come to 134.20 against the 122 owed to the supplier:
    // 12.20 too much. It is far above the write-off limit and stays as it is.
    a.righe[0].importo = 110;
    EXPECT_TRUE(a.ricalcolaDaCausale(0));
    EXPECT_DOUBLE_EQ(importo(a, "301001", "D"), 110);
    EXPECT_DOUBLE_EQ(a.sbilancio(), 12.20);

    // A stored entry, or one not from a type, is left alone.
    StatoPartita m;
    ASSERT_TRUE(m.apri(diTipo(-2, QDate(2012, 2, 10), 100)));
    m.accodaRiga();
    EXPECT_FALSE(m.ricalcolaDaCausale(0));
}

// The same book and helpers for a year kept in lire, when amounts have no decimals. The base SetUp
// is replaced and not called, so the book is built once.
class StatoPartitaLire : public StatoPartitaTest {
protected:
    void SetUp() override { prepara(2001, VALUTA_LIRA); }
};

TEST_F(StatoPartitaLire, FatturaOnorariAvvocatoInLire)
{
    const Causale k = causale("FV", {rigaCausale("103001", "A", "100000"),
                                     rigaCausale("401001", "A", "(I-A)/1,04", "22"),
                                     rigaCausale("401002", "A", "I-A-B*1,22", "22"), rigaCausale("102005", "D", "20%B")});
    StatoPartita s;
    // The euro case multiplied by a thousand, which checks the formulas without any rounding.
    // Party 7 is passed as an argument here instead of coming from the type.
    ASSERT_TRUE(s.apri(daCausale(k, QDate(2001, 2, 10), 1368800, 7)));
    EXPECT_EQ(s.valutaAnno, VALUTA_LIRA);
    EXPECT_EQ(s.controlli.valutaPagina4, QStringLiteral("Lire"));
    EXPECT_DOUBLE_EQ(importo(s, "401001", "A"), 1000000);
    EXPECT_DOUBLE_EQ(importo(s, "401002", "A"), 40000);
    EXPECT_DOUBLE_EQ(importo(s, "201003", "A"), 228800);
    EXPECT_DOUBLE_EQ(importo(s, "102005", "D"), 200000);
    EXPECT_DOUBLE_EQ(importo(s, "102001", "D"), 1168800);
    EXPECT_TRUE(s.bilanciata());

    // VAT from a net amount rises to the whole lira; the lira left over is written off.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Abbuono automatico"));
    StatoPartita t;
    ASSERT_TRUE(t.apri(daCausale(k, QDate(2001, 2, 10), 1000000, 7)));
    // Rounding is to the nearest lira except for VAT. The credits 100000, 709332, 28373 and 162296
    // make 1000001, one lira over the total, so a debit of 1 balances the entry.
    EXPECT_DOUBLE_EQ(importo(t, "401001", "A"), 709332);
    EXPECT_DOUBLE_EQ(importo(t, "401002", "A"), 28373);
    EXPECT_DOUBLE_EQ(importo(t, "201003", "A"), 162296);  // 162,295.10 rounded up
    EXPECT_DOUBLE_EQ(importo(t, "102005", "D"), 141866);
    EXPECT_DOUBLE_EQ(importo(t, "102001", "D"), 858134);
    EXPECT_DOUBLE_EQ(importo(t, "301009", "D"), 1);
    EXPECT_TRUE(t.bilanciata());
}

TEST_F(StatoPartitaLire, IvaInLireArrotondataAllaLiraSuperiore)
{
    // 998 lire of taxable amount give 219.56 of VAT, booked as 220.
    const Causale k = causale("FA", {rigaCausale("301001", "D", "I*1,22", "22")});
    StatoPartita s;
    ASSERT_TRUE(s.apri(daCausale(k, QDate(2001, 2, 10), 998)));
    EXPECT_DOUBLE_EQ(importo(s, "301001", "D"), 998);
    EXPECT_DOUBLE_EQ(importo(s, "102003", "D"), 220);
}

// ---- VAT preview ----

TEST_F(StatoPartitaTest, AnteprimaIva)
{
    StatoPartita s;
    ASSERT_TRUE(s.apri(diTipo(-12, QDate(2012, 2, 1), 0.0)));
    s.righe[0].dareavere = QStringLiteral("D");
    s.righe[0].importo = 100;
    // In the preview the typed amount is net, unlike in the formulas, where a VAT code makes it
    // gross. Thus 100 gives VAT of 20, of which 10 goes back into the cost.
    s.righe[0].codiva = QStringLiteral("50");
    s.impostaConto(0, QStringLiteral("301001"));
    // Code "50": rate 20, half non-deductible.
    auto a = s.anteprimaIva(0);
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->iva, 20.00);
    EXPECT_DOUBLE_EQ(a->ivaIndetraibile, 10.00);
    EXPECT_DOUBLE_EQ(a->costo, 110.00);
    EXPECT_DOUBLE_EQ(a->ivaDetraibile, 10.00);
    // Carried over: the cost on the line, the deductible VAT on a new VAT line, then added to it.
    auto precedente = StatoPartita::impostaDialogoIva([](const AnteprimaIva &) { return true; });
    EXPECT_TRUE(s.showcalcoloiva(0));
    EXPECT_DOUBLE_EQ(s.righe[0].importo, 110.00);
    EXPECT_DOUBLE_EQ(importo(s, "102003", "D"), 10.00);
    const int n = s.accodaRiga();
    s.righe[n].importo = 50;
    s.righe[n].dareavere = QStringLiteral("D");
    s.righe[n].codiva = QStringLiteral("50");
    s.impostaConto(n, QStringLiteral("301002"));
    EXPECT_TRUE(s.showcalcoloiva(n));
    // The second line of 50 gives VAT of 10, half of it deductible. The 5 is added to the VAT line
    // already there, 10 + 5, so the entry stays at three lines.
    EXPECT_DOUBLE_EQ(importo(s, "102003", "D"), 15.00);
    EXPECT_EQ(s.righe.size(), 3);
    // No preview on the VAT line itself, without a code, or when the dialog says "Annulla".
    EXPECT_FALSE(s.anteprimaIva(1));
    StatoPartita::impostaDialogoIva([](const AnteprimaIva &) { return false; });
    // A refusal must leave the line as it was, at 110.00, with no part of the calculation carried
    // over.
    EXPECT_FALSE(s.showcalcoloiva(0));
    EXPECT_DOUBLE_EQ(s.righe[0].importo, 110.00);
    StatoPartita::impostaDialogoIva(precedente);

    // 100.00 with rate 22 and 40 % non-deductible.
    ASSERT_TRUE(libro->esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr) "
                                             "VALUES (9, '40', 'IVA 22 ind. 40', 22, 40)")));
    const auto codici = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.fcodiva ORDER BY id_codiva"));
    ASSERT_TRUE(codici);
    // The codes are looked up in an array in memory, so it has to be rebuilt after the insert;
    // without this the new code 40 would not be known.
    costruisciarraycodiva(*codici);
    s.righe[0].importo = 100;
    s.righe[0].codiva = QStringLiteral("40");
    a = s.anteprimaIva(0);
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->iva, 22.00);
    EXPECT_DOUBLE_EQ(a->ivaIndetraibile, 8.80);
    EXPECT_DOUBLE_EQ(a->costo, 108.80);
    EXPECT_DOUBLE_EQ(a->ivaDetraibile, 13.20);
}

// ---- due dates ----

TEST_F(StatoPartitaTest, ScadenzeDaCondizioniDiPagamento)
{
    // All cases start from a document of 15 January 2011. With three dates 100 is split into
    // 33.33, 33.33 and 33.34: the last one takes what rounding leaves, so the sum is exact. A
    // position without days keeps an empty date and an amount of 0.
    struct Caso {
        const char *codice;
        double importo;
        QDate data1, data2, data3;
        double imp1, imp2, imp3;
        bool riba;
    } casi[] = {
        {"01", 1000, QDate(2011, 2, 28), QDate(2011, 3, 31), QDate(), 500, 500, 0, false},
        {"02", 100, QDate(2011, 2, 14), QDate(2011, 3, 16), QDate(2011, 4, 15), 33.33, 33.33, 33.34, false},
        {"02", 1000, QDate(2011, 2, 14), QDate(2011, 3, 16), QDate(2011, 4, 15), 333.33, 333.33, 333.34, false},
        {"03", 1000, QDate(), QDate(2011, 3, 16), QDate(), 0, 1000, 0, false},
        {"04", 1000, QDate(2011, 2, 14), QDate(), QDate(), 1000, 0, 0, true},
        // Two due dates out of three days: the amount split between them.
        {"05", 1000, QDate(2011, 2, 14), QDate(), QDate(2011, 4, 15), 500, 0, 500, false},
        {"08", 1000, QDate(), QDate(), QDate(), 0, 0, 0, false},  // no such terms
        {"00", 1000, QDate(), QDate(), QDate(), 0, 0, 0, false},
    };
    for (const Caso &c : casi) {
        StatoPartita s;
        ASSERT_TRUE(s.apri(diTipo(-2, QDate(2012, 1, 20), c.importo)));
        // Dates and terms are set after the opening, so the due dates have to be asked for
        // explicitly. The document date is in another year than the registration to show which one
        // counts.
        s.testata.datadocum = QDate(2011, 1, 15);
        s.testata.codclifexp = QString::fromLatin1(c.codice);
        ASSERT_TRUE(s.faiscadautom());
        EXPECT_EQ(s.testata.datascadf1, c.data1) << c.codice;
        EXPECT_EQ(s.testata.datascadf2, c.data2) << c.codice;
        // The third due date is held by the state itself and not by the entry's header, which has
        // room for two.
        EXPECT_EQ(s.dataterzascad, c.data3) << c.codice;
        EXPECT_DOUBLE_EQ(s.testata.impscad1, c.imp1) << c.codice;
        EXPECT_DOUBLE_EQ(s.testata.impscad2, c.imp2) << c.codice;
        EXPECT_DOUBLE_EQ(s.impterzascad, c.imp3) << c.codice;
        EXPECT_EQ(s.controlli.riba, c.riba) << c.codice;
        // The box is ticked; the code's position 4 follows only a click.
        EXPECT_EQ(s.partita().testata.codpartita, QString()) << c.codice;
    }
    // Not for a settled invoice, a movement, or a stored one that had due dates.
    StatoPartita s;
    ASSERT_TRUE(s.apri(diTipo(-2, QDate(2012, 1, 20), 1000.0)));
    s.testata.codclifexp = QStringLiteral("01");
    // Due dates already present must not be overwritten. The call still succeeds, since leaving
    // them alone is not an error.
    s.scadpresenti = 1;
    ASSERT_TRUE(s.faiscadautom());
    EXPECT_FALSE(s.testata.datascadf1.isValid());
    // Without a document date the registration date is the start.
    s.scadpresenti = 0;
    ASSERT_TRUE(s.faiscadautom());
    // The opening gave no document date, so counting starts at 20 January 2012: 30 days lead to 19
    // February, then to the end of that month.
    EXPECT_EQ(s.testata.datascadf1, QDate(2012, 2, 29));
}

// ---- entry code and bank advance ----

TEST_F(StatoPartitaTest, CodicePartitaEAnticipoSbf)
{
    StatoPartita s;
    ASSERT_TRUE(s.apri(diTipo(-2, QDate(2012, 1, 20), 1000.0)));
    s.testata.codpartita = QStringLiteral("CHIUCOM1");
    // Mode 1 takes the code apart into the fields of the form, positions 2 and 3 going to
    // codpartita23; mode 2 puts it together again. Going both ways must not alter the positions
    // the form does not show.
    s.gestcodpartita(1);
    EXPECT_EQ(s.codpartita23, QStringLiteral("HI"));
    s.gestcodpartita(2);
    EXPECT_EQ(s.testata.codpartita, QStringLiteral("CHIUCOM1"));

    s.testata.codpartita.clear();
    s.gestcodpartita(1);
    s.codpartita23 = QStringLiteral("FC");
    s.impostaRiba(true);
    // The code has eight fixed positions: FC in the second and third, R in the fourth. Blanks hold
    // the unused places, for without them the R would move.
    EXPECT_EQ(CodicePartita(s.testata.codpartita).testo(), QStringLiteral(" FCR    "));
    // An open sales invoice with RIBA: the advance offered, the ordinary collection not.
    EXPECT_TRUE(s.controlli.sceltaIncassoVisibile);
    EXPECT_EQ(s.controlli.sceltaIncassoValore, QStringLiteral("Anticipazione SBF"));
    EXPECT_TRUE(s.controlli.anticipoSbf);
    EXPECT_FALSE(s.controlli.registraPagamento);
    EXPECT_FALSE(s.controlli.abbuonoVisibile);
    s.trasformainsbf(400.0);
    EXPECT_TRUE(s.controlli.anticipoSbfPagina4);
    EXPECT_DOUBLE_EQ(s.importoscad, 400);
    // The amount passed to trasformainsbf is kept in importoscad, and this call carries it to the
    // payment field. Removing the bank receipt below sets it back to 0 and restores the ordinary
    // collection.
    s.abilitasbf();
    EXPECT_DOUBLE_EQ(s.controlli.importoPagamento, 400);
    s.impostaRiba(false);
    EXPECT_EQ(CodicePartita(s.testata.codpartita).testo(), QStringLiteral(" FC     "));
    EXPECT_DOUBLE_EQ(s.importoscad, 0);
    EXPECT_TRUE(s.controlli.registraPagamento);
    EXPECT_EQ(s.controlli.sceltaIncassoValore, QStringLiteral("Incasso"));

    // A purchase invoice never shows the bank-advance controls.
    StatoPartita a;
    ASSERT_TRUE(a.apri(diTipo(-12, QDate(2012, 1, 20), 1000.0)));
    a.impostaRiba(true);
    EXPECT_FALSE(a.controlli.sceltaIncassoVisibile);
    EXPECT_FALSE(a.controlli.anticipoSbfVisibile);
    a.trasformainsbf(400.0);
    EXPECT_FALSE(a.controlli.anticipoSbfPagina4);
    EXPECT_EQ(a.testata.protocollo, 42);
}

// ---- party and forced list ----

TEST_F(StatoPartitaTest, ParteEElencoForzato)
{
    StatoPartita s;
    ASSERT_TRUE(s.apri(diTipo(-12, QDate(2012, 1, 20), 100.0)));
    s.testata.codcliforn = 9;
    // The kind of document decides where the code is looked up: a purchase searches the suppliers.
    EXPECT_TRUE(s.denomclifo());
    EXPECT_EQ(s.testata.denom, QStringLiteral("Cartoleria Verdi"));
    EXPECT_EQ(s.testata.citta, QStringLiteral("Roma"));
    EXPECT_EQ(s.controlli.didascaliaParte, QStringLiteral("Fornitore: Cartoleria Verdi"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Codice anagrafico inesistente."));
        s.testata.codcliforn = 7;  // a customer, not a supplier
        EXPECT_FALSE(s.denomclifo());
        // The code is reset after the message, so that the entry cannot be saved for a party that
        // does not exist.
        EXPECT_EQ(s.testata.codcliforn, 0);
    }
    // A code of 0 means no party and is accepted; the name left from the earlier supplier is
    // cleared.
    EXPECT_TRUE(s.denomclifo());
    EXPECT_TRUE(s.testata.denom.isEmpty());

    s.testata.forzaelcf = QStringLiteral("xx");
    // Any text other than the two known words is dropped without a question. A known one is
    // trimmed and put in capitals, then kept only if the user confirms.
    s.ctrlspesomsino();
    EXPECT_TRUE(s.testata.forzaelcf.isEmpty());
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral(" forzare l'esclusione "));
        s.testata.forzaelcf = QStringLiteral(" no");
        s.ctrlspesomsino();
        EXPECT_EQ(s.testata.forzaelcf, QStringLiteral("NO"));
        r.poi(QStringLiteral("N"), QStringLiteral(" forzare l'inserimento "));
        s.testata.forzaelcf = QStringLiteral("si");
        s.ctrlspesomsino();
        EXPECT_TRUE(s.testata.forzaelcf.isEmpty());
    }
}

TEST_F(StatoPartitaTest, DomandaPrimaDiLasciare)
{
    StatoPartita s;
    ASSERT_TRUE(s.apri(ParametriApertura{}));
    EXPECT_TRUE(s.ctrlmodifiche({}));  // unchanged: no question
    s.testata.causale = QStringLiteral("Spese");
    RisponditoreScriptato r;
    r.poi(QStringLiteral("A"), QStringLiteral("Vuoi registrare le modifiche?"));
    // Answer "A" stays on the entry with everything as typed, so false means the form must not be
    // left.
    EXPECT_FALSE(s.ctrlmodifiche({}));
    EXPECT_EQ(s.testata.causale, QStringLiteral("Spese"));
    r.poi(QStringLiteral("S"));
    // On "S" the callback does the saving and its result is passed on: a save that stopped keeps
    // the form open, and the typed data with it.
    EXPECT_FALSE(s.ctrlmodifiche([] { return false; }));  // the save stopped
    r.poi(QStringLiteral("N"));
    // On "N" the state returns to what was opened, which is why the description is empty and
    // nothing counts as modified any more.
    EXPECT_TRUE(s.ctrlmodifiche({}));
    EXPECT_TRUE(s.testata.causale.isEmpty());
    EXPECT_FALSE(s.modificata());
}

// "Registra" through the engine: a balanced movement is stored and the state becomes the stored
// entry; an unbalanced one is refused with the state as typed and nothing written.
TEST_F(StatoPartitaTest, RegistraDalloStatoDellaMaschera)
{
    lastdatareg = QDate(2012, 3, 14);
    // Types a debit of 50 and a cash credit of the given amount: 40 leaves the entry 10 out of
    // balance, 50 balances it. Checks inside a lambda have to be EXPECT here, since they do not
    // return from the caller.
    const auto movimento = [](StatoPartita &s, double cassa) {
        s.righe[0].dareavere = QStringLiteral("D");
        s.righe[0].importo = 50;
        EXPECT_TRUE(s.impostaConto(0, QStringLiteral("301001")));
        RigaMaschera r;
        r.dareavere = QStringLiteral("A");
        r.importo = cassa;
        EXPECT_TRUE(s.impostaConto(s.accodaRiga(r), QStringLiteral("101001")));
    };
    const auto registrate = [&] { return libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(); };
    // The count before the test is kept so that the expectations speak of entries added, whatever
    // the book already holds.
    const int prima = registrate();
    {
        StatoPartita s;
        ASSERT_TRUE(s.apri(ParametriApertura{}));
        movimento(s, 40);
        RisponditoreScriptato r;
        r.accettaTutto();  // the check's findings
        // Accepting the messages does not force the save: an unbalanced entry is refused all the
        // same, and the state keeps its lines so the user can correct them.
        const EsitoRegistrazione e = registraPartita(s);
        EXPECT_FALSE(e.registrata);
        EXPECT_FALSE(e.chiudi);
        EXPECT_EQ(registrate(), prima);
        EXPECT_DOUBLE_EQ(s.sbilancio(), 10);
        EXPECT_TRUE(s.modificata());
    }
    StatoPartita s;
    ASSERT_TRUE(s.apri(ParametriApertura{}));
    movimento(s, 50);
    RisponditoreScriptato r;
    r.accettaTutto();
    const EsitoRegistrazione e = registraPartita(s);
    ASSERT_TRUE(e.registrata);
    EXPECT_GT(e.numreg, 0);
    EXPECT_EQ(registrate(), prima + 1);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE numreg_id = ?"), {e.numreg}).toInt(), 2);
    // The state takes over the number assigned by the save, so from here on it stands for the
    // stored entry.
    EXPECT_EQ(s.testata.numreg, e.numreg);
}

// A plain TEST without the fixture, so no book is prepared. The opening has to fail with a message
// instead of working on settings that are not there.
TEST(StatoPartitaSenzaAzienda, NonSiApre)
{
    StatoPartita s;
    EXPECT_FALSE(s.apri(ParametriApertura{}));
    EXPECT_FALSE(s.lasterror.isEmpty());
}

} // namespace
