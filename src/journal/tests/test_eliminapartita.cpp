// The deletion of an entry with the roll-back of its numbering, and the opening of a stored entry
// (its lines out of the year totals in memory), and the invoice reopened by its payment's deletion.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "journal/core/aperturapartita.h"
#include "journal/core/eliminapartita.h"
#include "journal/core/salvapartita.h"
#include "journal/tests/libroregistrazioni.h"
#include "library/core/importi.h"
#include "library/core/totaliconti.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Each row hands ritornoNumerazione a header and a year whose counters are known, then checks what
// comes back. A document with the counter's own number steps it back (invoice 12 takes ctfattven
// from 12 to 11), a lower number is refused (11), and a higher one (15) passes without moving
// anything. Payments and collections never touch a counter, whatever number or protocol they
// carry.
TEST(RitornoNumerazione, SoloIlDocumentoCheIlContatoreNomina)
{
    // The fields up to natura are input, except that rifiutata and everything after it is expected
    // output. The rows are positional initialisers, so a field added or moved here shifts the
    // meaning of every row below.
    struct Caso {
        const char *nome;
        int settore, codspesa;
        bool tipo;
        // The letter chooses the series: with "X", the year's n2fnonstd, number 4 is compared with
        // ctfnonstd and not with ctfattven, which is why a 4 is accepted while the main counter
        // stands at 12.
        const char *codpartita, *numero, *lettera;
        int protocollo;
        // Tells whether credit notes share the invoices' counter. Note 12 with true takes
        // ctfattven to 11; note 5 with false takes ctnoteven from 5 to 4 and leaves ctfattven at
        // 12.
        bool stessanum;
        // Nature of the year passed to nuovoEsercizio. With 2, invoice 2 is far below the counter
        // at 12 and still is not refused, and no counter moves.
        int natura;
        bool rifiutata;
        int ctfattven;
        const char *num2fatt;
        // The last value names the sales series that was stepped back: 1 the main one, 2 the
        // additional one, 3 the separate notes, 0 none of them. A purchase protocol rolled back
        // from 7 to 6 also gives 0.
        int ctfnonstd, ctnoteven, ctprotacq, numerazione;
    } casi[] = {
        // counters before: ctfattven 12, num2fatt per case, ctfnonstd 4, ctnoteven 5, ctprotacq 7
        {"ultima fattura", 2, 2, false, "", "12", "", 0, true, 1, false, 11, "", 4, 5, 7, 1},
        {"fattura precedente", 2, 2, false, "", "11", "", 0, true, 1, true, 12, "", 4, 5, 7, 0},
        {"oltre il contatore", 2, 2, false, "", "15", "", 0, true, 1, false, 12, "", 4, 5, 7, 0},
        {"nota con la stessa numerazione", 2, 3, false, "", "12", "", 0, true, 1, false, 11, "", 4, 5, 7, 1},
        {"nota numerata a parte", 2, 3, false, "", "5", "", 0, false, 1, false, 12, "", 4, 4, 7, 3},
        {"numerazione aggiuntiva", 2, 2, false, "", "4", "X", 0, true, 1, false, 12, "", 3, 5, 7, 2},
        {"aggiuntiva precedente", 2, 2, false, "", "3", "X", 0, true, 1, true, 12, "", 4, 5, 7, 0},
        {"incasso", 2, 2, true, "", "12", "", 0, true, 1, false, 12, "", 4, 5, 7, 0},
        {"ultimo protocollo", 1, 2, false, "", "A-1", "", 7, true, 1, false, 12, "", 4, 5, 6, 0},
        {"protocollo precedente", 1, 3, false, "", "A-1", "", 6, true, 1, true, 12, "", 4, 5, 7, 0},
        {"movimento FC", 1, 1, false, " FC", "", "", 7, true, 1, false, 12, "", 4, 5, 6, 0},
        {"movimento", 1, 1, false, "", "", "", 0, true, 1, false, 12, "", 4, 5, 7, 0},
        {"pagamento di acquisto", 1, 2, true, "", "A-1", "", 3, true, 1, false, 12, "", 4, 5, 7, 0},
        {"esercizio pregresso", 2, 2, false, "", "2", "", 0, true, 2, false, 12, "", 4, 5, 7, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The year is rebuilt for each row, so a roll-back in one case cannot leak into the next.
        Esercizio e = nuovoEsercizio(2012, c.natura);
        e.ctfattven = 12, e.ctfnonstd = 4, e.ctnoteven = 5, e.ctprotacq = 7, e.n2fnonstd = QStringLiteral("X");
        TestataPartita t;
        t.settore = c.settore, t.codspesa = c.codspesa, t.tipo = c.tipo, t.protocollo = c.protocollo;
        t.codpartita = QString::fromLatin1(c.codpartita);
        t.codocum = QString::fromLatin1(c.numero);
        t.num2 = QString::fromLatin1(c.lettera);
        const RitornoNumerazione r = ritornoNumerazione(t, e, c.stessanum);
        // The counters are checked on refused rows as well: a refusal must give back the year
        // exactly as it went in.
        EXPECT_EQ(r.rifiutata, c.rifiutata);
        EXPECT_EQ(r.esercizio.ctfattven, c.ctfattven);
        EXPECT_EQ(r.esercizio.num2fatt, QString::fromLatin1(c.num2fatt));
        EXPECT_EQ(r.esercizio.ctfnonstd, c.ctfnonstd);
        EXPECT_EQ(r.esercizio.ctnoteven, c.ctnoteven);
        EXPECT_EQ(r.esercizio.ctprotacq, c.ctprotacq);
        EXPECT_EQ(r.numerazione, c.numerazione);
    }
}

// When several documents share a number, the letter steps back before the number does: deleting
// 12/B leaves 12/A as the last, and deleting 12/A leaves plain 12, so ctfattven stays at 12 in all
// these rows. A letter before the counter's is refused, while one after it (B when the counter has
// none) is accepted and changes nothing.
TEST(RitornoNumerazione, LettereAllIndietro)
{
    struct Caso {
        const char *contatore, *lettera;
        bool rifiutata;
        int ctfattven;
        const char *dopo;
    } casi[] = {{"B", "B", false, 12, "A"}, {"B", "A", true, 12, "B"}, {"B", "", true, 12, "B"},
                {"A", "A", false, 12, ""},  {"", "B", false, 12, ""}};
    for (const Caso &c : casi) {
        Esercizio e = nuovoEsercizio(2012);
        e.ctfattven = 12;
        e.num2fatt = QString::fromLatin1(c.contatore);
        // The additional series is given a letter none of the rows use, otherwise A or B could be
        // taken for that series and ctfattven would not be the counter compared.
        e.n2fnonstd = QStringLiteral("X");
        TestataPartita t;
        t.settore = SETTORE_VENDITE, t.codspesa = CODSPESA_FATTURA;
        t.codocum = QStringLiteral("12");
        t.num2 = QString::fromLatin1(c.lettera);
        const RitornoNumerazione r = ritornoNumerazione(t, e, true);
        EXPECT_EQ(r.rifiutata, c.rifiutata) << c.contatore << c.lettera;
        EXPECT_EQ(r.esercizio.ctfattven, c.ctfattven) << c.contatore << c.lettera;
        EXPECT_EQ(r.esercizio.num2fatt, QString::fromLatin1(c.dopo)) << c.contatore << c.lettera;
    }
}

// Runs the deletions against a real test ledger prepared afresh for each test. The snapshots taken
// with istantanea() are the main tool: a deletion is right when the books equal the snapshot taken
// before the deleted entry was saved.
class Eliminazione : public ::testing::Test, public LibriSalvataggio {
protected:
    void SetUp() override { ASSERT_TRUE(prepara()) << "azienda di prova non pronta"; }

    // Saves a sales invoice of 1000 net, 1220 with VAT, with a single due item for the whole
    // amount thirty days later. The returned entry carries the registration number given by the
    // save, which the tests then use to delete it.
    Partita vendita(const QString &numero, const QDate &data, const QString &lettera = QString())
    {
        Partita p = fatturaVendita(numero, lettera, data, 1000, 0, data);
        p.testata.datascadf1 = data.addDays(30);
        p.testata.impscad1 = 1220;
        // EXPECT and not ASSERT, because a gtest ASSERT can only be used in a function that
        // returns void.
        EXPECT_TRUE(scrivipartita(p).registrata);
        return p;
    }
    // The document re-saved in mode 2 after a payment of `importo`.
    void pagata(Partita &fattura, double importo, const QDate &data)
    {
        // Saving a payment entry does not by itself bring the invoice up to date; this second save
        // does. The invoice is taken by reference, so its riscosso in memory follows (0 becomes
        // 400 after a payment of 400).
        OpzioniSalvataggio o;
        o.inaggiornamento = fattura.testata.numreg;
        o.modo = 2;
        o.datapagamento = data;
        o.importo = importo;
        EXPECT_TRUE(scrivipartita(fattura, o).registrata);
    }
};

// The check of what the invoice collected compares it rounded, and leaves the invoice's header as
// it was when it is not the payment's invoice.
TEST(RiallineaDopoPagamento, IlControlloNonArrotondaIlRiscossoDellaFattura)
{
    TestataPartita fattura;
    fattura.settore = SETTORE_VENDITE;
    fattura.codspesa = CODSPESA_FATTURA;
    fattura.valuta = VALUTA_EURO;
    fattura.codocum = QStringLiteral("7");
    fattura.datadocum = QDate(2012, 3, 1);
    fattura.riscosso = 100.004;
    // Copying the invoice's header gives the payment the same sector, number and date, the details
    // that tie the two together; changing codocum alone is enough to break the link.
    TestataPartita pagamento = fattura;
    pagamento.tipo = true;
    pagamento.importot = 100;
    pagamento.codocum = QStringLiteral("8");  // another invoice's payment
    // False means that the payment belongs to another invoice, which is a normal answer and
    // distinct from an empty optional.
    EXPECT_EQ(riallineaDopoPagamentoEliminato(fattura, pagamento), std::optional<bool>(false));
    EXPECT_DOUBLE_EQ(fattura.riscosso, 100.004);
    // Its own payment: 100.004 collected is 100.00 at the cent, the whole payment.
    pagamento.codocum = fattura.codocum;
    EXPECT_EQ(riallineaDopoPagamentoEliminato(fattura, pagamento), std::optional<bool>(true));
    // The tolerance is far below the 0.004 left by a plain 100.004 - 100, so the check fails if
    // the unrounded remainder stays on the invoice.
    EXPECT_NEAR(fattura.riscosso, 0, 1e-9);
    EXPECT_FALSE(fattura.saldato);
}

// Deletes two invoices from the last to the first, the only order the numbering allows, and
// compares the books with the snapshot taken before each of them was saved.
TEST_F(Eliminazione, UltimaFatturaTornaIndietroConLaDataDellaPrecedente)
{
    RisponditoreScriptato r;
    const auto vuoto = istantanea();
    vendita(QStringLiteral("1"), QDate(2012, 2, 1));
    const auto dopoUna = istantanea();
    const Partita dodici = vendita(QStringLiteral("2"), QDate(2012, 3, 5));
    // A reclassification row is put in by hand, tied to the invoice through indmadre, so that the
    // deletion has one to remove.
    ASSERT_TRUE(libro->esegui(QStringLiteral("INSERT INTO czelnor.partricl (id_part, indmadre, contoricl, importo) "
                                             "VALUES (1, ?, '401001', 1000)"),
                              {dodici.testata.numreg}));
    EXPECT_EQ(anno().ctfattven, 2);

    // An earlier number is refused: nothing changes.
    r.poi(QStringLiteral("S"), QStringLiteral("Il numero del documento 1 non consente l'eliminazione."));
    // The two invoices were saved one right after the other, so the first has the registration
    // number just before the second's.
    const int uno = dodici.testata.numreg - 1;
    EXPECT_TRUE(eliminarecord(uno).rifiutata);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 2);

    // The last one goes with its lines, due items, reclassification rows and totals.
    const EsitoEliminazione e = eliminarecord(dodici.testata.numreg);
    EXPECT_TRUE(e.eliminata);
    EXPECT_EQ(anno().ctfattven, 1);
    EXPECT_EQ(anno().lastdfven, QDate(2012, 2, 1));
    EXPECT_EQ(istantanea(), dopoUna);
    // The argument of conta is placed after the table prefix, so it can carry its own WHERE
    // clause.
    EXPECT_EQ(conta(QStringLiteral("partmovi WHERE numreg_id = %1").arg(dodici.testata.numreg)), 0);
    EXPECT_EQ(conta(QStringLiteral("scadenze WHERE numpartita = %1").arg(dodici.testata.numreg)), 0);
    EXPECT_EQ(conta(QStringLiteral("partricl")), 0);

    // Invoice 1 with the counter at 1: back to 0, the date the year's first day.
    EXPECT_TRUE(eliminarecord(uno).eliminata);
    EXPECT_EQ(anno().ctfattven, 0);
    EXPECT_EQ(anno().lastdfven, QDate(2012, 1, 1));
    EXPECT_EQ(istantanea(), vuoto);
}

// The additional series keeps its own counter and date, ctfnonstd and datafnstd. After 2/X is
// deleted the date must come from 1/X, 1 February, and not from the standard invoice of 10
// February, which is nearer in time but in another series.
TEST_F(Eliminazione, NumerazioneAggiuntivaTornaAllaDataDellaSuaPrecedente)
{
    RisponditoreScriptato r;
    r.accettaTutto();
    vendita(QStringLiteral("1"), QDate(2012, 2, 1), QStringLiteral("X"));
    vendita(QStringLiteral("1"), QDate(2012, 2, 10));  // the standard numbering, dated later
    const Partita seconda = vendita(QStringLiteral("2"), QDate(2012, 2, 12), QStringLiteral("X"));
    ASSERT_EQ(anno().ctfnonstd, 2);
    ASSERT_TRUE(eliminarecord(seconda.testata.numreg).eliminata);
    EXPECT_EQ(anno().ctfnonstd, 1);
    EXPECT_EQ(anno().datafnstd, QDate(2012, 2, 1));
}

// Documents 1, 1/A and 1/B share the number 1. Once 1/B is deleted the date must be that of 1/A, 3
// February: a search by number alone could return 9 February from the document being deleted, or 1
// February from the one without a letter.
TEST_F(Eliminazione, DocumentoConLetteraNonTrovaSeStesso)
{
    RisponditoreScriptato r;
    vendita(QStringLiteral("1"), QDate(2012, 2, 1));
    vendita(QStringLiteral("1"), QDate(2012, 2, 3), QStringLiteral("A"));
    const Partita b = vendita(QStringLiteral("1"), QDate(2012, 2, 9), QStringLiteral("B"));
    ASSERT_EQ(anno().num2fatt, QStringLiteral("B"));
    ASSERT_TRUE(eliminarecord(b.testata.numreg).eliminata);
    EXPECT_EQ(anno().ctfattven, 1);
    EXPECT_EQ(anno().num2fatt, QStringLiteral("A"));
    EXPECT_EQ(anno().lastdfven, QDate(2012, 2, 3));
}

TEST_F(Eliminazione, UnPagamentoRestituisceIlSuoImportoAllaFattura)
{
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("A-9"), QDate(2012, 3, 1), 1000);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    // Taken before the payment exists: the deletion must undo both the payment entry and the
    // amount the re-save wrote on the invoice.
    const auto soloFattura = istantanea();
    Partita pag = pagamentoAcquisto(QStringLiteral("A-9"), QDate(2012, 3, 1), QDate(2012, 4, 2), 400, fattura.testata.numreg);
    ASSERT_TRUE(scrivipartita(pag).registrata);
    pagata(fattura, 400, QDate(2012, 4, 2));
    ASSERT_DOUBLE_EQ(fattura.testata.riscosso, 400);
    const int protocolli = anno().ctprotacq;

    r.poi(QStringLiteral("S"), QStringLiteral("Controlla le modifiche automatiche alla situazione dei pagamenti."));
    const EsitoEliminazione e = eliminarecord(pag.testata.numreg);
    ASSERT_TRUE(e.eliminata);
    // The result carries the registration number of the invoice that was given its amount back, so
    // that the caller can open it next.
    EXPECT_EQ(e.lnrifprimanota, fattura.testata.numreg);
    EXPECT_TRUE(e.fatturaRiaperta);
    EXPECT_EQ(anno().ctprotacq, protocolli);  // a payment entry moves no counter
    // The invoice is given back its amount by the deletion itself, whatever is opened next.
    EXPECT_EQ(istantanea(), soloFattura);
    // With a null totals pointer the entry is opened without taking its lines out of any year
    // totals.
    const auto aperta = apriPartitaMemorizzata(fattura.testata.numreg, nullptr);
    ASSERT_TRUE(aperta);
    EXPECT_DOUBLE_EQ(aperta->partita.testata.riscosso, 0);
    EXPECT_FALSE(aperta->partita.testata.saldato);
    EXPECT_FALSE(aperta->partita.testata.datasaldo.isValid());
    EXPECT_TRUE(aperta->dasaldare);
}

TEST_F(Eliminazione, UnIncassoEliminatoRiapreLaFatturaAncheSeSiApreAltro)
{
    RisponditoreScriptato r;
    Partita fattura = vendita(QStringLiteral("1"), QDate(2012, 2, 1));
    const Partita altra = vendita(QStringLiteral("2"), QDate(2012, 2, 3));
    // A collection of the whole invoice settles it.
    Partita incasso = pagamentoAcquisto(QStringLiteral("1"), QDate(2012, 2, 1), QDate(2012, 3, 1), 1220,
                                        fattura.testata.numreg);
    // The helper builds a supplier payment, so sector, party and lines are replaced to make it a
    // collection: 1220 in debit on 101002 and in credit on 102001.
    incasso.testata.settore = SETTORE_VENDITE;
    incasso.testata.codcliforn = CLIENTE;
    incasso.righe = {LibroProva::riga(QStringLiteral("101002"), QStringLiteral("D"), 1220),
                     LibroProva::riga(QStringLiteral("102001"), QStringLiteral("A"), 1220)};
    ASSERT_TRUE(scrivipartita(incasso).registrata);
    // The re-save brings the collected amount to the full 1220, and the closing message this
    // raises is answered in advance.
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    pagata(fattura, 1220, QDate(2012, 3, 1));
    ASSERT_EQ(libro->leggi(QStringLiteral("SELECT saldato FROM czelnor.partcapo WHERE numreg = ?"), {fattura.testata.numreg})
                  .toInt(),
              1);

    r.poi(QStringLiteral("S"), QStringLiteral("Controlla le modifiche automatiche alla situazione dei pagamenti."));
    const EsitoEliminazione e = eliminarecord(incasso.testata.numreg);
    ASSERT_TRUE(e.eliminata);
    ASSERT_TRUE(e.fatturaRiaperta);
    // Another entry opened first: the invoice stays reopened.
    ASSERT_TRUE(apriPartitaMemorizzata(altra.testata.numreg, nullptr));
    // The header is read straight from the table, not through apriPartitaMemorizzata, so a
    // realignment done only while opening the invoice would not pass here.
    const auto riga = libro->leggi(QStringLiteral("SELECT riscosso FROM czelnor.partcapo WHERE numreg = ?"),
                                   {fattura.testata.numreg});
    EXPECT_DOUBLE_EQ(riga.toDouble(), 0);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT saldato FROM czelnor.partcapo WHERE numreg = ?"), {fattura.testata.numreg})
                  .toInt(),
              0);
    EXPECT_TRUE(libro->leggi(QStringLiteral("SELECT datasaldo FROM czelnor.partcapo WHERE numreg = ?"),
                             {fattura.testata.numreg})
                    .toDate()
                    .isNull());
}

TEST_F(Eliminazione, FatturaNonRiapribileLasciaIlPagamento)
{
    // The invoice's update fails: the payment entry is not deleted either.
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("A-9"), QDate(2012, 3, 1), 1000);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    Partita pag = pagamentoAcquisto(QStringLiteral("A-9"), QDate(2012, 3, 1), QDate(2012, 4, 2), 400, fattura.testata.numreg);
    ASSERT_TRUE(scrivipartita(pag).registrata);
    pagata(fattura, 400, QDate(2012, 4, 2));
    const auto prima = istantanea();
    // The trigger aborts updates of partcapo but not deletions, so the payment's own DELETE could
    // succeed. Only a deletion that undoes everything when the invoice's update fails leaves the
    // books unchanged. It is created last because the saves above need to update the table.
    ASSERT_TRUE(libro->esegui(QStringLiteral("CREATE TRIGGER czelnor.blocca BEFORE UPDATE ON partcapo "
                                             "BEGIN SELECT RAISE(ABORT, 'testate bloccate'); END")));
    r.poi(QStringLiteral("S"), QStringLiteral("Il database ha rifiutato l'operazione"));
    const EsitoEliminazione e = eliminarecord(pag.testata.numreg);
    EXPECT_FALSE(e.eliminata);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(conta(QStringLiteral("partcapo WHERE numreg = %1").arg(pag.testata.numreg)), 1);
}

// The two invoices differ only in the supplier. Although the payment was saved with the first
// one's registration number, its details match both, so the deletion goes through but no invoice
// is touched: the reference is 0 and nothing is reopened.
TEST_F(Eliminazione, DueFattureConGliStessiEstremiNessunPassaggio)
{
    RisponditoreScriptato r;
    Partita una = fatturaAcquisto(QStringLiteral("7"), QDate(2012, 3, 1), 100);
    Partita altra = fatturaAcquisto(QStringLiteral("7"), QDate(2012, 3, 1), 100);
    altra.testata.codcliforn = FORNITORE + 1;
    ASSERT_TRUE(scrivipartita(una).registrata);
    ASSERT_TRUE(scrivipartita(altra).registrata);
    Partita pag = pagamentoAcquisto(QStringLiteral("7"), QDate(2012, 3, 1), QDate(2012, 4, 2), 122, una.testata.numreg);
    ASSERT_TRUE(scrivipartita(pag).registrata);
    r.poi(QStringLiteral("S"), QStringLiteral("non é individuabile univocamente"));
    const EsitoEliminazione e = eliminarecord(pag.testata.numreg);
    EXPECT_TRUE(e.eliminata);
    EXPECT_EQ(e.lnrifprimanota, 0);
    EXPECT_FALSE(e.fatturaRiaperta);
}

TEST_F(Eliminazione, FatturaConTrePagamentiLiEliminaATotaliEsatti)
{
    RisponditoreScriptato r;
    const auto vuoto = istantanea();
    // 300 net is 366 with VAT, exactly the three payments of 122 saved below.
    Partita fattura = fatturaAcquisto(QStringLiteral("A-3"), QDate(2012, 3, 1), 300);
    ASSERT_TRUE(scrivipartita(fattura).registrata);
    // One payment dated in the next year posts to that year's totals and leaves them again.
    ASSERT_TRUE(annoSeguente());
    const QDate date[] = {QDate(2012, 4, 1), QDate(2012, 5, 1), QDate(2013, 1, 15)};
    for (const QDate &d : date) {
        Partita pag = pagamentoAcquisto(QStringLiteral("A-3"), QDate(2012, 3, 1), d, 122, fattura.testata.numreg);
        ASSERT_TRUE(scrivipartita(pag).registrata);
    }
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("201001"), QStringLiteral("darecompe"), 2013), 122);
    // Answering S to this message has the payments deleted together with their invoice.
    r.poi(QStringLiteral("S"), QStringLiteral("3 Pagamenti risultano riferiti alla fattura eliminata."));
    const EsitoEliminazione e = eliminarecord(fattura.testata.numreg);
    EXPECT_TRUE(e.eliminata);
    EXPECT_EQ(e.pagamentiTrovati, 3);
    EXPECT_EQ(e.pagamentiEliminati, 3);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 0);
    EXPECT_EQ(conta(QStringLiteral("partmovi")), 0);
    EXPECT_EQ(anno().ctprotacq, 0);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("201001"), QStringLiteral("totcompe"), 2013), 0);
    QStringList dopo = istantanea();
    // Opening 2013 added rows of that year which were not in the first snapshot. They stay after
    // the deletion, so they are dropped before comparing; the 2013 total was already checked to be
    // zero.
    dopo.erase(std::remove_if(dopo.begin(), dopo.end(), [](const QString &s) { return s.startsWith(u"2013"); }), dopo.end());
    EXPECT_EQ(dopo, vuoto);
}

TEST_F(Eliminazione, AperturaTogliLeRigheDaiTotaliInMemoriaSolo)
{
    RisponditoreScriptato r;
    Partita p = fatturaAcquisto(QStringLiteral("A-1"), QDate(2012, 3, 1), 100);
    p.testata.datascadf1 = QDate(2012, 4, 30);
    ASSERT_TRUE(scrivipartita(p).registrata);
    // A separate in-memory copy of the 2012 totals, which the opening changes while the stored
    // ones stay as they are.
    auto totali = apriTotaliAnno(2012);
    ASSERT_TRUE(totali);
    const auto aperta = apriPartitaMemorizzata(p.testata.numreg, totali.get());
    ASSERT_TRUE(aperta);
    EXPECT_EQ(aperta->scadpresenti, 1);
    EXPECT_EQ(aperta->datascad1, QDate(2012, 4, 30));
    EXPECT_DOUBLE_EQ(aperta->daCorrispondere, 122);
    EXPECT_EQ(aperta->partita.righe.size(), 3);
    ASSERT_TRUE(totali->primo());
    // Starts at -1 so that a missing row for account 301001 fails the check instead of passing as
    // a zero.
    double cancelleria = -1;
    for (int i = 0; i < totali->righe(); ++i)
        if (totali->testo(i, totali->indiceColonna(QStringLiteral("vocepianoc"))) == QLatin1String("301001"))
            cancelleria = totali->numero(i, totali->indiceColonna(QStringLiteral("darecompe")));
    // The same account is read twice: 0 in memory, since the opened entry's 100 was taken out, and
    // still 100 in the database.
    EXPECT_DOUBLE_EQ(cancelleria, 0);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("301001"), QStringLiteral("darecompe")), 100);

    // An unknown number opens nothing.
    r.poi(QStringLiteral("S"), QStringLiteral("La partita n. 999 non risulta registrata."));
    EXPECT_FALSE(apriPartitaMemorizzata(999, totali.get()));
}

// A missing invoice is only a warning at both steps: the payment is saved with reference 0, and
// later opened, after the user is told that no invoice matches.
TEST_F(Eliminazione, PagamentoDiAcquistoSenzaLaSuaFattura)
{
    RisponditoreScriptato r;
    Partita pag = pagamentoAcquisto(QStringLiteral("Z"), QDate(2012, 3, 1), QDate(2012, 4, 2), 50, 0);
    r.poi(QStringLiteral("S"), QStringLiteral("Non è indicato il riferimento"));
    ASSERT_TRUE(scrivipartita(pag).registrata);
    r.poi(QStringLiteral("S"), QStringLiteral(" Non risulta una fattura con gli estremi del pagamento."));
    EXPECT_TRUE(apriPartitaMemorizzata(pag.testata.numreg, nullptr));
}

} // namespace
