// The closing credit note of an unpaid invoice: the mirrored lines, the purchase protocol of the
// note's year, the conversion of an invoice in another currency (withholdings included) with the
// write-off line of the rounding, an invoice in lire closed in a year kept in euro, the invoice
// closed by its own outstanding amount, no limit on the number of lines, a note dated in the next
// year, and one transaction for the note, its counter, the invoice's update and every total, on
// SQLite and on PostgreSQL.
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "journal/core/notacredito.h"
#include "journal/core/salvapartita.h"
#include "ledger/tests/libromotore.h"
#include "journal/tests/libroregistrazioni.h"
#include "ledger/core/ricostruzionetotali.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Tests creanotacredito() on a prepared company whose current year is 2012. The usual path is to
// store an invoice, queue the answers to the expected messages, create the note, then read
// headers, lines, counters and totals back from the database.
class NotaCredito : public ::testing::Test, public LibriSalvataggio {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prepara()) << "azienda di prova non pronta";
        ASSERT_TRUE(preparaPagamenti());
        // A known starting point for the purchase protocol. Tests that check the next number read
        // the counter again after storing their invoice, because that save comes in between.
        ASSERT_TRUE(impostaAnno(QStringLiteral("ctprotacq = 40")));
    }
    // The currency table is global: the rates that a test puts in it would otherwise reach the
    // next one.
    void TearDown() override { arrayvaluta = Matrice(); }

    static QStringList righe(int numreg) { return righeRegistrate(numreg); }
    static TestataPartita testata(int numreg) { return testataRegistrata(numreg); }
    // A note whose converted lines are a cent apart: the write-off message, "No" to deleting the
    // due items, the protocol reminder.
    static EsitoNotaCredito notaConArrotondamento(RisponditoreScriptato &r, Partita &fattura, const QDate &data)
    {
        // The answers are queued in the order in which the messages must come. Finding none left
        // at the end proves that each of the three was asked.
        r.poi(QStringLiteral("S"), QStringLiteral("Abbuono automatico a pareggio. Controllare!"));
        r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
        r.poi(QStringLiteral("S"), QStringLiteral("Controllare sequenza del protocollo"));
        const EsitoNotaCredito e = creanotacredito(fattura, data);
        EXPECT_EQ(r.rimasti(), 0);
        return e;
    }
    // A stored invoice as the form holds it after opening it.
    Partita registrata(Partita p)
    {
        EXPECT_TRUE(scrivipartita(p).registrata);
        const auto letta = leggiPartita(*odbzelnor, p.testata.numreg);
        return letta ? *letta : p;
    }
};

TEST_F(NotaCredito, FatturaDiVenditaConRitenutaChiusa)
{
    RisponditoreScriptato r;
    // Fees of 1000 with 220 of VAT make 1220; the 200 withheld leaves 1020 to collect.
    Partita fattura = registrata(fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1)));
    // Taken after the invoice is stored, so the comparison of the counters below sees the effect
    // of the note alone.
    const Esercizio prima = anno();
    // "N" keeps the invoice's due items; the purchase test below answers "S" and finds them gone.
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare sequenza del protocollo, Nota n.: "));
    const EsitoNotaCredito e = creanotacredito(fattura, QDate(2012, 5, 10));
    ASSERT_TRUE(e.registrata);
    EXPECT_EQ(r.rimasti(), 0);
    ASSERT_GT(e.lnrifprimanota, fattura.testata.numreg);
    const TestataPartita n = testata(e.lnrifprimanota);
    // The note is a document and not a payment (tipo is false), and it is born settled on its own
    // date, so it leaves nothing open itself.
    EXPECT_EQ(n.codspesa, CODSPESA_NOTA);
    EXPECT_EQ(n.settore, SETTORE_VENDITE);
    EXPECT_FALSE(n.tipo);
    EXPECT_TRUE(n.saldato);
    EXPECT_FALSE(n.pagcontest);
    EXPECT_EQ(n.datareg, QDate(2012, 5, 10));
    EXPECT_EQ(n.datasaldo, QDate(2012, 5, 10));
    // The invoice's document, party and description; no number of its own.
    EXPECT_EQ(n.codocum, QStringLiteral("1"));
    EXPECT_EQ(n.datadocum, QDate(2012, 3, 1));
    EXPECT_EQ(n.codcliforn, CLIENTE);
    EXPECT_EQ(n.causale, QStringLiteral("Onorari"));
    EXPECT_EQ(n.protocollo, 0);
    EXPECT_DOUBLE_EQ(n.importot, 1220);
    EXPECT_DOUBLE_EQ(n.ritirpef, 200);
    // The document and the note are both in euro, so no exchange rate is recorded.
    EXPECT_EQ(n.valuta, 2);
    EXPECT_DOUBLE_EQ(n.cambio, 0);
    // Each row reads account, side, amount in cents. The sides are those of the invoice swapped:
    // 102000 + 20000 in credit against 100000 + 22000 in debit, 122000 on both.
    EXPECT_EQ(righe(e.lnrifprimanota), (QStringList{QStringLiteral("102001 A 102000"), QStringLiteral("102005 A 20000"),
                                                    QStringLiteral("401001 D 100000"), QStringLiteral("201003 D 22000")}));
    // The invoice closed by what it had outstanding: 1220 less the withholding.
    const TestataPartita f = testata(fattura.testata.numreg);
    EXPECT_TRUE(f.saldato);
    EXPECT_EQ(f.datasaldo, QDate(2012, 5, 10));
    EXPECT_DOUBLE_EQ(f.riscosso, 1020);
    // The caller's copy is updated together with the stored row, so a form holding it need not
    // read the invoice again.
    EXPECT_DOUBLE_EQ(fattura.testata.riscosso, 1020);
    // No sales counter moves.
    EXPECT_EQ(anno().ctfattven, prima.ctfattven);
    EXPECT_EQ(anno().ctnoteven, prima.ctnoteven);
    // The fees are taken back on the accrual basis.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("401001"), QStringLiteral("averecompe")), 1000);
    // The note does not erase the invoice's posting: 1000 stays on each side and the balance
    // becomes zero.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("401001"), QStringLiteral("darecompe")), 1000);
    // The totals are those that a rebuild computes from the stored entries.
    const QStringList totali = istantanea();
    // The snapshot has to be taken before this call, which recomputes the totals from the lines.
    // Equal snapshots mean that the note's incremental posting and a full rebuild agree.
    ASSERT_TRUE(ctrlindiciconti2());
    EXPECT_EQ(istantanea().join(QLatin1Char('|')).toStdString(), totali.join(QLatin1Char('|')).toStdString());
}

TEST_F(NotaCredito, AcquistoPrendeIlProtocolloDellAnno)
{
    RisponditoreScriptato r;
    // A cost of 100 with 22 of VAT, so 122 is owed to the supplier.
    Partita fattura = registrata(fatturaAcquisto(QStringLiteral("A-1"), QDate(2012, 3, 1), 100));
    // Read after the invoice is saved and before the note: the note must take exactly the next
    // number.
    const int protocollo = anno().ctprotacq;
    r.poi(QStringLiteral("S"), QStringLiteral("La partita è chiusa."));
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare sequenza del protocollo"));
    const EsitoNotaCredito e = creanotacredito(fattura, QDate(2012, 4, 2));
    ASSERT_TRUE(e.registrata);
    EXPECT_EQ(testata(e.lnrifprimanota).protocollo, protocollo + 1);
    // The number returned, the one stored in the note and the year's counter must be the same; a
    // gap between them would give a later purchase a repeated or skipped protocol.
    EXPECT_EQ(e.protocollo, protocollo + 1);
    EXPECT_EQ(anno().ctprotacq, protocollo + 1);
    EXPECT_EQ(testata(e.lnrifprimanota).codpartita, QString());
    EXPECT_EQ(righe(e.lnrifprimanota), (QStringList{QStringLiteral("301001 A 10000"), QStringLiteral("102003 A 2200"),
                                                    QStringLiteral("201001 D 12200")}));
    EXPECT_TRUE(testata(fattura.testata.numreg).saldato);
    EXPECT_DOUBLE_EQ(testata(fattura.testata.numreg).riscosso, 122);
    // "Yes" took the invoice's due items away.
    EXPECT_EQ(conta(QStringLiteral("scadenze WHERE numpartita = %1").arg(fattura.testata.numreg)), 0);
}

TEST_F(NotaCredito, FatturaInValutaEsteraConvertitaConAbbuonoDiArrotondamento)
{
    RisponditoreScriptato r;
    // Each row holds name, symbol, rate and currency code. The rate multiplies an amount to give
    // euro: 10.01 dollars by 1.37 is 13.7137, so 13.71. The code in the last column is what the
    // entry's valuta refers to.
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                          {QStringLiteral("Dollaro"), QStringLiteral("$"), 1.37, 3}};
    Partita p = fatturaAcquisto(QStringLiteral("US-9"), QDate(2012, 3, 1), 10.01);
    p.testata.valuta = 3;
    p.testata.valutaorig = 3;
    // One dollar of withholding, which lowers the outstanding amount from 12.21 to 11.21 and must
    // be converted with the rest.
    p.testata.ritprevi = 1;
    // The withholding is set in the header alone, with no line to match it, and the save of the
    // invoice asks about that. This answer is for registrata(), not for the note.
    r.poi(QStringLiteral("S"), QStringLiteral("Possibile incoerenza tra importo operazione e contropartite"));
    Partita fattura = registrata(p);
    // Were the save to turn the invoice into euro, the note would have nothing to convert and the
    // cents checked below would prove nothing.
    ASSERT_EQ(fattura.testata.valuta, 3);
    // 10.01, 2.20 and 12.21 dollars give 13.71, 3.01 and 16.73 euro: a cent apart. Without the
    // write-off account of the settings the note would not balance, and is not written.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET abbuoatti = ''")));
    // The settings are held in memory, so a change made by SQL has no effect until they are loaded
    // again. The same holds after the account is put back below.
    odatigen->caricadatigen();
    const int testate = conta(QStringLiteral("partcapo"));
    // Three messages in this order: the account is refused, the write-off is announced all the
    // same, and then the note is given up because it does not balance.
    r.poi(QStringLiteral("S"), QStringLiteral("Codice sottoconto errato."));
    r.poi(QStringLiteral("S"), QStringLiteral("Abbuono automatico a pareggio. Controllare!"));
    r.poi(QStringLiteral("S"), QStringLiteral("ERRORE:Nota di credito non creata. Controllare."));
    EXPECT_FALSE(creanotacredito(fattura, QDate(2012, 6, 1)).registrata);
    // The refusal comes without a header left behind, so the same invoice can be tried again
    // below.
    EXPECT_EQ(conta(QStringLiteral("partcapo")), testate);
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET abbuoatti = '401002'")));
    odatigen->caricadatigen();
    const EsitoNotaCredito e = notaConArrotondamento(r, fattura, QDate(2012, 6, 1));
    ASSERT_TRUE(e.registrata);
    const TestataPartita n = testata(e.lnrifprimanota);
    EXPECT_EQ(n.valuta, 2);
    EXPECT_EQ(n.valutaorig, 3);
    // The note is in euro but keeps the document's currency and the rate used, from which its
    // amounts can be traced back.
    EXPECT_DOUBLE_EQ(n.cambio, 1.37);
    EXPECT_DOUBLE_EQ(n.importot, 16.73);
    // The withholding converted with the same rate.
    EXPECT_DOUBLE_EQ(n.ritprevi, 1.37);
    // The write-off line comes first. The debit of 1673 exceeds 1371 + 301 = 1672 by a cent, so
    // the cent goes in credit.
    EXPECT_EQ(righe(e.lnrifprimanota),
              (QStringList{QStringLiteral("401002 A 1"), QStringLiteral("301001 A 1371"), QStringLiteral("102003 A 301"),
                           QStringLiteral("201001 D 1673")}));
    // The invoice takes its own outstanding amount in dollars, no round trip: it is closed.
    const TestataPartita f = testata(fattura.testata.numreg);
    EXPECT_TRUE(f.saldato);
    // 12.21 less the dollar withheld. The amount is in the invoice's own currency, although the
    // note that closes it is in euro.
    EXPECT_DOUBLE_EQ(f.riscosso, 11.21);
    EXPECT_EQ(f.valuta, 3);
}

TEST_F(NotaCredito, FatturaInLireChiusaInUnAnnoInEuro)
{
    RisponditoreScriptato r;
    // The rate is the value of one lira in euro, hence the reciprocal of 1936.27.
    arrayvaluta = Matrice{{QStringLiteral("Lire"), QStringLiteral("L."), 1.0 / 1936.27, 1},
                          {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    // The year 2013 is created before 2012 is set to lire. The two years then differ in currency,
    // and the note dated in 2013 comes out in euro.
    ASSERT_TRUE(annoSeguente());
    ASSERT_TRUE(impostaAnno(QStringLiteral("valutaeser = 1")));
    Partita p = fatturaAcquisto(QStringLiteral("L-1"), QDate(2012, 3, 1), 0);
    p.testata.valuta = 1;
    p.testata.valutaorig = 1;
    p.testata.importot = 20000;
    // The builder's lines are replaced as a whole. 10000 lire are 5.1646 euro and 20000 are
    // 10.3291, so the two halves each lose a fraction that the total gains, and the rounded lines
    // no longer balance.
    p.righe = {LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 10000),
               LibroProva::riga(QStringLiteral("102003"), QStringLiteral("D"), 10000, QStringLiteral("22")),
               LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 20000)};
    Partita fattura = registrata(p);
    // 10000, 10000 and 20000 lire give 5.16, 5.16 and 10.33 euro: a cent apart.
    const EsitoNotaCredito e = notaConArrotondamento(r, fattura, QDate(2013, 2, 1));
    ASSERT_TRUE(e.registrata);
    const TestataPartita n = testata(e.lnrifprimanota);
    EXPECT_EQ(n.valuta, 2);
    EXPECT_EQ(n.valutaorig, 1);
    EXPECT_DOUBLE_EQ(n.importot, 10.33);
    // Here too the cent is missing in credit: 1 + 516 + 516 = 1033.
    EXPECT_EQ(righe(e.lnrifprimanota),
              (QStringList{QStringLiteral("401002 A 1"), QStringLiteral("301001 A 516"), QStringLiteral("102003 A 516"),
                           QStringLiteral("201001 D 1033")}));
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("201001"), QStringLiteral("darecompe"), 2013), 10.33);
    // The write-off is posted like the other lines, in the note's year; without it the totals of
    // 2013 would be a cent out of balance.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("401002"), QStringLiteral("averecompe"), 2013), 0.01);
    // The invoice keeps its lire and is closed by them; its year is current afterwards.
    const TestataPartita f = testata(fattura.testata.numreg);
    EXPECT_TRUE(f.saldato);
    EXPECT_DOUBLE_EQ(f.riscosso, 20000);
    // The note is posted with 2013 as its year, so the current year must be put back, or the
    // user's next entry would land in the wrong one.
    EXPECT_EQ(odatigen->esercur, 2012);
}

TEST_F(NotaCredito, FatturaDiMoltiRigheSenzaLimite)
{
    RisponditoreScriptato r;
    Partita p = fatturaAcquisto(QStringLiteral("A-20"), QDate(2012, 3, 1), 0);
    // The builder's own lines go, since the amounts and the balancing line are made here.
    p.righe.clear();
    // Twenty lines from 10 to 29, which add up to 390.
    for (int i = 0; i < 20; ++i)
        p.righe << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 10 + i);
    double totale = 0;
    for (const RigaPartita &riga : p.righe)
        totale += riga.importo;
    // One credit line balances them all, and the header's total must agree with it.
    p.righe << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), totale);
    p.testata.importot = totale;
    Partita fattura = registrata(p);
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare sequenza del protocollo"));
    const EsitoNotaCredito e = creanotacredito(fattura, QDate(2012, 4, 2));
    ASSERT_TRUE(e.registrata);
    // The 20 cost lines and the supplier's line. Nothing is converted, so no write-off line is
    // added.
    EXPECT_EQ(righe(e.lnrifprimanota).size(), 21);
    EXPECT_TRUE(testata(fattura.testata.numreg).saldato);
}

TEST_F(NotaCredito, DatataNellAnnoSeguente)
{
    RisponditoreScriptato r;
    ASSERT_TRUE(annoSeguente());
    // A value well apart from that of 2012, so that a protocol taken from the wrong year shows at
    // once: 6 is right, while the counter of 2012 would give a number above 40.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.eserc SET ctprotacq = 5 WHERE id_anno = 2013")));
    Partita fattura = registrata(fatturaAcquisto(QStringLiteral("A-2"), QDate(2012, 11, 1), 100));
    // anno() reads the current year, which is still 2012 although the next one now exists.
    const int protocollo2012 = anno().ctprotacq;
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare sequenza del protocollo"));
    const EsitoNotaCredito e = creanotacredito(fattura, QDate(2013, 1, 15));
    ASSERT_TRUE(e.registrata);
    // The note takes the protocol of its own year and posts to that year's totals.
    EXPECT_EQ(testata(e.lnrifprimanota).protocollo, 6);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT ctprotacq FROM czelnor.eserc WHERE id_anno = 2013")).toInt(), 6);
    EXPECT_EQ(anno().ctprotacq, protocollo2012);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("301001"), QStringLiteral("averecompe"), 2013), 100);
    // The invoice sits in 2012 in debit. A credit there would mean that the note was posted to the
    // invoice's year and not to its own.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("301001"), QStringLiteral("averecompe"), 2012), 0);
    // The invoice is saved in its own year, which is current afterwards.
    EXPECT_EQ(odatigen->esercur, 2012);
    EXPECT_TRUE(testata(fattura.testata.numreg).saldato);
    // The settlement date is that of the note, even though it lies outside the invoice's year.
    EXPECT_EQ(testata(fattura.testata.numreg).datasaldo, QDate(2013, 1, 15));
}

TEST_F(NotaCredito, GuastoNellAggiornamentoDellaFatturaNonLasciaNulla)
{
    RisponditoreScriptato r;
    ASSERT_TRUE(annoSeguente());
    Partita fattura = registrata(fatturaAcquisto(QStringLiteral("A-5"), QDate(2012, 3, 1), 100));
    // Taken with the invoice already stored: a failed note must bring the book back to this state
    // and not to an empty one.
    const QStringList totaliPrima = istantanea();
    const int testate = conta(QStringLiteral("partcapo")), righePrima = conta(QStringLiteral("partmovi"));
    const int protocollo2012 = anno().ctprotacq;
    // Read by SQL because anno() gives the current year, 2012. Both counters are watched, since
    // the dates tried below fall in both years.
    const int protocollo2013 = libro->leggi(QStringLiteral("SELECT ctprotacq FROM czelnor.eserc WHERE id_anno = 2013")).toInt();
    // The trigger stops updates of the invoice's row alone. The note has another number, so its
    // own rows are not blocked, and the failure comes at the update of the invoice, when there can
    // already be something to roll back.
    ASSERT_TRUE(libro->esegui(QStringLiteral("CREATE TRIGGER czelnor.blocca BEFORE UPDATE ON partcapo "
                                             "WHEN old.numreg = %1 BEGIN SELECT RAISE(ABORT, 'fattura bloccata'); END")
                                  .arg(fattura.testata.numreg)));
    // creanotacredito() can change the entry it is given, so a copy is kept to compare with.
    const Partita primaDelTentativo = fattura;
    // The first date stays in the current year, the second needs a change of year. Both attempts
    // use the same entry, so the second also depends on the first having left it as it was.
    for (const QDate &data : {QDate(2012, 4, 2), QDate(2013, 2, 1)}) {
        SCOPED_TRACE(data.toString(Qt::ISODate).toStdString());
        r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
        r.poi(QStringLiteral("S"));  // the engine's error
        // The engine's error comes first and the general message after it. The answer about the
        // due items is asked before either, so a "yes" there would have to be undone too.
        r.poi(QStringLiteral("S"), QStringLiteral("ERRORE:Nota di credito non creata. Controllare."));
        const EsitoNotaCredito e = creanotacredito(fattura, data);
        EXPECT_FALSE(e.registrata);
        EXPECT_EQ(e.lnrifprimanota, 0);
        EXPECT_EQ(r.rimasti(), 0);
        EXPECT_EQ(conta(QStringLiteral("partcapo")), testate);
        EXPECT_EQ(conta(QStringLiteral("partmovi")), righePrima);
        EXPECT_EQ(istantanea(), totaliPrima);
        EXPECT_EQ(libro->leggi(QStringLiteral("SELECT ctprotacq FROM czelnor.eserc WHERE id_anno = 2013")).toInt(),
                  protocollo2013);
        EXPECT_EQ(anno().ctprotacq, protocollo2012);
        // Rolling back the database does not restore an object in memory: the collected amount
        // must not stay raised on an invoice that is still open.
        EXPECT_DOUBLE_EQ(fattura.testata.riscosso, primaDelTentativo.testata.riscosso);
        // The year current before the note is current again.
        EXPECT_EQ(odatigen->esercur, 2012);
    }
}

TEST_F(NotaCredito, RifiutiSenzaScrivereNulla)
{
    RisponditoreScriptato r;
    Partita fattura = registrata(fatturaAcquisto(QStringLiteral("A-6"), QDate(2012, 3, 1), 100));
    const QStringList totaliPrima = istantanea();
    // Dates that cannot be accepted, each with the message it must give.
    struct Caso {
        const char *nome;
        QDate data;
        const char *messaggio;
    };
    // The book has no year for 2014 nor for 2009, and the same message covers a date past the last
    // year and one before the first. An invalid QDate has a message of its own.
    const Caso casi[] = {
        {"senza data", QDate(), "Scrittura senza data."},
        {"oltre l'ultimo esercizio", QDate(2014, 1, 10), "Data pagamento inaccettabile."},
        {"anno senza esercizio", QDate(2009, 1, 10), "Data pagamento inaccettabile."},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // One answer per case: the refusal comes before the question about the due items.
        r.poi(QStringLiteral("S"), QString::fromUtf8(c.messaggio));
        const EsitoNotaCredito e = creanotacredito(fattura, c.data);
        EXPECT_FALSE(e.registrata);
        EXPECT_EQ(e.lnrifprimanota, 0);
        EXPECT_EQ(r.rimasti(), 0);
        // The one header is the invoice itself.
        EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
        EXPECT_EQ(istantanea(), totaliPrima);
        EXPECT_EQ(odatigen->esercur, 2012);
    }
    // An invoice already paid in part, a payment entry, a movement: nothing at all.
    Partita pagata = fattura;
    // Changed in the copy and not in the database, where the invoice is still unpaid. The refusal
    // must therefore come from the entry passed in.
    pagata.testata.riscosso = 10;
    Partita pagamento = fattura;
    pagamento.testata.tipo = true;
    Partita movimento = fattura;
    movimento.testata.codspesa = CODSPESA_MOVIMENTO;
    // No answers are queued here, because these entries are turned down without a message.
    for (Partita *p : {&pagata, &pagamento, &movimento})
        EXPECT_FALSE(creanotacredito(*p, QDate(2012, 4, 2)).registrata);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
}

TEST(RigheNotaCredito, CopiateALatiScambiatiEConvertiteConUnSoloCambio)
{
    // The defaults convert nothing: document and note are both in euro. The others below change
    // the side of the document or that of the note.
    const CambioNota euro;
    CambioNota dollari;
    dollari.valutaDoc = 3;
    dollari.cambioDoc = 1.37;
    CambioNota lire;
    lire.valutaDoc = 1;
    lire.cambioDoc = 1.0 / 1936.27;
    CambioNota versoLire;
    // The document stays in euro and the note is in lire, the opposite direction: 5.16 by 1936.27
    // is 9991.15, kept as 9991 because lire have no cents.
    versoLire.valutaNota = 1;
    versoLire.cambioNota = 1.0 / 1936.27;
    // A line with an amount but no account, as an unfilled row leaves it. It must be dropped, and
    // its 5 must not count in the difference either.
    const RigaPartita senzaConto = LibroProva::riga(QString(), QStringLiteral("D"), 5);
    // The expected lines are written with three decimals, so a third decimal left by missing
    // rounding shows in the text. The difference is the note's debit less its credit, after
    // rounding.
    struct Caso {
        const char *nome;
        CambioNota cambio;
        QList<RigaPartita> fattura;
        const char *righe;
        double differenza;
    };
    using LP = LibroProva;
    // In the dollar case 16.73 in debit less 13.71 + 3.01 in credit gives +0.01. In the lire case
    // the sides are reversed, 5.16 + 5.16 less 10.33, and gives -0.01. The sign decides the side
    // of the write-off.
    const Caso casi[] = {
        {"nessuna riga", euro, {}, "", 0},
        {"solo righe senza conto", euro, {senzaConto}, "", 0},
        {"stessa valuta: lati scambiati, importi al centesimo, codici IVA mantenuti",
         euro,
         {LP::riga(QStringLiteral("301001"), QStringLiteral("D"), 100.004), senzaConto,
          LP::riga(QStringLiteral("102003"), QStringLiteral("D"), 22.006, QStringLiteral("22")),
          LP::riga(QStringLiteral("201001"), QStringLiteral("A"), 122.01)},
         "301001 A 100.000 | 102003 A 22.010 22 | 201001 D 122.010",
         0},
        {"un importo negativo resta negativo sul lato scambiato",
         euro,
         {LP::riga(QStringLiteral("301001"), QStringLiteral("D"), -10), LP::riga(QStringLiteral("201001"), QStringLiteral("A"), -10)},
         "301001 A -10.000 | 201001 D -10.000",
         0},
        {"dollari: un centesimo in più in dare",
         dollari,
         {LP::riga(QStringLiteral("301001"), QStringLiteral("D"), 10.01), LP::riga(QStringLiteral("102003"), QStringLiteral("D"), 2.20),
          LP::riga(QStringLiteral("201001"), QStringLiteral("A"), 12.21)},
         "301001 A 13.710 | 102003 A 3.010 | 201001 D 16.730",
         0.01},
        {"lire in euro: un centesimo in più in avere",
         lire,
         {LP::riga(QStringLiteral("201001"), QStringLiteral("D"), 20000), LP::riga(QStringLiteral("301001"), QStringLiteral("A"), 10000),
          LP::riga(QStringLiteral("102003"), QStringLiteral("A"), 10000)},
         "201001 A 10.330 | 301001 D 5.160 | 102003 D 5.160",
         -0.01},
        {"euro in lire: importi interi",
         versoLire,
         {LP::riga(QStringLiteral("301001"), QStringLiteral("D"), 5.16), LP::riga(QStringLiteral("201001"), QStringLiteral("A"), 5.16)},
         "301001 A 9991.000 | 201001 D 9991.000",
         0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const RigheStornate s = righeStornate(c.fattura, c.cambio);
        EXPECT_EQ(testoRighe(s.righe).toStdString(), c.righe);
        // Compared as whole cents, because a difference of doubles is rarely exactly 0.01.
        EXPECT_EQ(qRound64(s.differenza * 100), qRound64(c.differenza * 100));
        for (const RigaPartita &r : s.righe) {
            // The copies carry no line id: with that of the invoice's line, they would still refer
            // to a line already stored.
            EXPECT_EQ(r.id_movi, 0);
            EXPECT_EQ(r.contoalfa, r.idConto());
        }
    }
    // The header's amounts go through the same conversion as the lines.
    EXPECT_DOUBLE_EQ(dollari.converti(12.21), 16.73);
    // Amounts under half a cent become zero, negative ones included.
    EXPECT_DOUBLE_EQ(euro.converti(-0.004), 0);
    // 1000000 lire are 516.4569 euro, rounded up to 516.46.
    EXPECT_DOUBLE_EQ(lire.converti(1000000), 516.46);
}

TEST(RigheNotaCredito, LAbbuonoPrimaDelleRigheTutteDatateEArrotondate)
{
    const QDate data(2012, 6, 1);
    // A line with everything that must change: a third decimal, a nature code and the invoice's
    // date.
    RigaPartita conNatura = LibroProva::riga(QStringLiteral("301001"), QStringLiteral("A"), 13.714, QString(), QStringLiteral("N2"));
    conNatura.datareg = QDate(2012, 3, 1);
    // 13.714 in credit and 13.72 in debit round to 13.71 and 13.72, the cent that the write-off of
    // 0.01 makes up.
    const QList<RigaPartita> stornate{conNatura, LibroProva::riga(QStringLiteral("201001"), QStringLiteral("D"), 13.72)};
    const RigaPartita abbuonoAttivo = LibroProva::riga(QStringLiteral("401002"), QStringLiteral("A"), 0.01);
    // In lire the write-off is rounded to a whole number too, from 1.4 to 1.
    const RigaPartita abbuonoLire = LibroProva::riga(QStringLiteral("301009"), QStringLiteral("D"), 1.4);
    struct Caso {
        const char *nome;
        QList<RigaPartita> stornate;
        std::optional<RigaPartita> abbuono;
        int valuta;
        const char *righe;
    };
    // The second case comes back a cent apart, and the lire case with 15 in debit against 14 in
    // credit: righeDellaNota() puts the lines together and rounds them, and does not check that
    // they balance.
    const Caso casi[] = {
        {"nessuna riga", {}, std::nullopt, VALUTA_EURO, ""},
        {"senza abbuono", stornate, std::nullopt, VALUTA_EURO, "301001 A 13.710 | 201001 D 13.720"},
        {"l'abbuono per primo", stornate, abbuonoAttivo, VALUTA_EURO, "401002 A 0.010 | 301001 A 13.710 | 201001 D 13.720"},
        {"in lire importi interi", stornate, abbuonoLire, 1, "301009 D 1.000 | 301001 A 14.000 | 201001 D 14.000"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QList<RigaPartita> righe = righeDellaNota(c.stornate, c.abbuono, data, c.valuta);
        EXPECT_EQ(testoRighe(righe).toStdString(), c.righe);
        // The loop takes in the write-off line, which must have the note's date like the others.
        for (const RigaPartita &r : righe) {
            EXPECT_EQ(r.datareg, data);
            EXPECT_TRUE(r.codnatura.isEmpty());
        }
    }
}

// On either engine: the note, the purchase protocol, the note's totals and the invoice's update
// in one transaction, the year row and the invoice read under its lock inside it.
class NotaCreditoSuMotore : public ::testing::TestWithParam<Motore> {};

// Sets up its own book instead of using the fixture above, so the same steps run on either engine.
// The invoice is written directly under a fixed number, 900, which the queries below can name.
TEST_P(NotaCreditoSuMotore, AcquistoChiusoInUnaTransazione)
{
    RisponditoreScriptato r;
    LibroMotore libro;
    ASSERT_TRUE(libro.apri(GetParam(), 2)) << qPrintable(libro.errore());
    // The counter agrees with the protocol 7 given to the invoice, so the note must take 8.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET ctprotacq = 7 WHERE id_anno = 2012")));
    odatigen->lasteserc = 2012;
    Partita fattura = libro.partita(900, QDate(2012, 3, 1), CODSPESA_FATTURA);
    fattura.testata.settore = SETTORE_ACQUISTI;
    fattura.testata.codocum = QStringLiteral("F-1");
    fattura.testata.codcliforn = 3;
    fattura.testata.protocollo = 7;
    fattura.testata.importot = 300;
    fattura.testata.causale = QStringLiteral("Consulenza");
    // No VAT and no withholding: two lines of 300, hence two lines in the note and the whole 300
    // as the amount that closes the invoice.
    fattura.righe << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 300)
                  << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 300);
    ASSERT_TRUE(libro.registra(fattura, true));
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare sequenza del protocollo"));
    const EsitoNotaCredito e = creanotacredito(fattura, QDate(2012, 4, 2));
    ASSERT_TRUE(e.registrata);
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_EQ(e.protocollo, 8);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT ctprotacq FROM czelnor.eserc WHERE id_anno = 2012")).toInt(), 8);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT codspesa FROM czelnor.partcapo WHERE numreg = ?"), {e.lnrifprimanota}).toInt(),
              CODSPESA_NOTA);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE numreg_id = ?"), {e.lnrifprimanota}).toInt(),
              2);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT saldato FROM czelnor.partcapo WHERE numreg = 900")).toInt(), 1);
    EXPECT_DOUBLE_EQ(libro.leggi(QStringLiteral("SELECT riscosso FROM czelnor.partcapo WHERE numreg = 900")).toDouble(), 300);
    // The cost taken back and the supplier paid off on the accrual basis.
    EXPECT_EQ(libro.cent(QStringLiteral("301001"), "darecompe"), 30000);
    EXPECT_EQ(libro.cent(QStringLiteral("301001"), "averecompe"), 30000);
    // The invoice's credit of 300 and the note's debit of 300 cancel out, so nothing is owed to
    // the supplier.
    EXPECT_EQ(libro.cent(QStringLiteral("201001"), "totcompe"), 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, NotaCreditoSuMotore, ::testing::Values(Motore::SQLite, Motore::PostgreSQL), nomeMotore);

} // namespace
