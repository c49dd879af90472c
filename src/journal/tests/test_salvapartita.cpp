// The entry save: refusals and questions in order, numbering and counters in the save's
// transaction, totals as amounts added (an unchanged re-save changes nothing), due items,
// withholding and VAT totals, and a failed save that writes nothing.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "journal/core/salvapartita.h"
#include "ledger/core/esercizio.h"
#include "library/core/controllopartita.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "ledger/tests/libromotore.h"
#include "journal/tests/libroregistrazioni.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so prepara() runs again before every
// test here and counters such as ctprotacq can be expected to start from the same values. A test
// must not count on entries stored by another one.
class Salvataggio : public ::testing::Test, public LibriSalvataggio {
protected:
    // A fatal assertion in SetUp keeps the test body from running, which is why the bodies use
    // `libro`, `odbzelnor` and the counters without checking first that the company was opened.
    void SetUp() override { ASSERT_TRUE(prepara()) << "azienda di prova non pronta"; }
};

// Answers as scripted; when a message holding `testo` is shown, first runs `azione` once (what
// happens while the user reads it).
class RisponditoreCheAgisce : public RisponditoreScriptato {
public:
    // `testo` should be a distinctive part of the wanted message: an empty string is contained in
    // every text, so the action would run at the first message shown.
    RisponditoreCheAgisce(QString testo, std::function<void()> azione) : testo_(std::move(testo)), azione_(std::move(azione))
    {
    }
    // The action comes before the scripted answer is returned, so whatever it changes is already
    // in the database when the save receives the answer and goes on.
    QString rispondi(const QString &testo, int tipo, const QString &predefinito, bool grande) override
    {
        // std::exchange empties the member before the call is made. The action therefore cannot
        // run a second time, even if it causes a message with the same text itself, and the empty
        // function then makes the first condition false for later messages.
        if (azione_ && testo.contains(testo_))
            std::exchange(azione_, nullptr)();
        return RisponditoreScriptato::rispondi(testo, tipo, predefinito, grande);
    }

private:
    QString testo_;
    std::function<void()> azione_;
};

// Follows one new purchase invoice through every place a save writes: the object passed in, the
// year's counter, the lines, the account totals and the due items. The figures are net 100, VAT 22
// and 122 owed to the supplier, hence three lines.
TEST_F(Salvataggio, FatturaAcquistoNuovaPrendeIlProtocolloNellaTransazione)
{
    // The counter starts from 4 and not from 0, so that the expected 5 shows a protocol taken from
    // the stored counter plus one and not a fixed first number.
    ASSERT_TRUE(impostaAnno(QStringLiteral("ctprotacq = 4")));
    RisponditoreScriptato r;
    Partita p = fatturaAcquisto(QStringLiteral("A-17"), QDate(2012, 3, 10), 100);
    p.testata.datascadf1 = QDate(2012, 4, 30);
    p.testata.impscad1 = 122;
    const EsitoSalvataggio e = scrivipartita(p);
    ASSERT_TRUE(e.registrata);
    // A new entry leaves the form open but locked. Saving an entry again by its number gives
    // `chiudi` instead, as the re-save tests below expect.
    EXPECT_TRUE(e.blocca);
    EXPECT_FALSE(e.chiudi);
    EXPECT_GT(p.testata.numreg, 0);
    EXPECT_EQ(p.testata.protocollo, 5);
    EXPECT_EQ(anno().ctprotacq, 5);
    EXPECT_DOUBLE_EQ(p.testata.totiva, 22);
    EXPECT_DOUBLE_EQ(p.testata.ritirpef, 0);
    // `lastdatareg` is a global that the save moves to the entry's registration date; it outlives
    // the call, unlike the outcome returned.
    EXPECT_EQ(lastdatareg, QDate(2012, 3, 10));
    // scrivipartita works on the caller's object: the ids of the lines and the number of the entry
    // are written back into it, which is what lets a later save pass the same object as an update.
    for (const RigaPartita &riga : p.righe) {
        EXPECT_GT(riga.id_movi, 0);
        EXPECT_EQ(riga.numreg_id, p.testata.numreg);
    }
    EXPECT_EQ(conta(QStringLiteral("partmovi WHERE numreg_id = %1").arg(p.testata.numreg)), 3);
    // The amount posted on 301001 must also appear on 300000, so the save carries a line's amount
    // to both accounts. The supplier's side gets the gross 122.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("301001"), QStringLiteral("darecompe")), 100);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("300000"), QStringLiteral("totcompe")), 100);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("201001"), QStringLiteral("averecompe")), 122);
    // Not settled: no cash posting of the cost; the due item written with the entry.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("301001"), QStringLiteral("darecassa")), 0);
    EXPECT_EQ(conta(QStringLiteral("scadenze WHERE numpartita = %1 AND datascad = '2012-04-30' AND codelab = 101 "
                                   "AND importo = 122 AND descrscad = 'F. A-17: Cartoleria Rossi'")
                        .arg(p.testata.numreg)),
              1);
}

TEST_F(Salvataggio, ImportoOltreIlLimiteRifiutatoSenzaScrivereNulla)
{
    // 10^13 cannot be held to the cent: the entry is refused whole, never stored rounded.
    RisponditoreScriptato r;
    r.accettaTutto();
    // Snapshot and protocol counter are taken before the attempt, because a refusal has to leave
    // both as they were and not merely store no entry.
    const QStringList prima = istantanea();
    const int protocolli = anno().ctprotacq;
    Partita p = movimento(QDate(2012, 3, 10), 1e13);
    // The entry's check refuses it, among its findings (the form shows them).
    QStringList rilievi;
    // The setter returns the presenter that was in place, and it is put back after the save. The
    // lambda holds a reference to the local list, so it must not stay installed beyond this test;
    // the check in between is an EXPECT, which does not leave the function before the restore.
    const PresentatoreRilievi presentatore = impostaPresentatoreRilievi([&rilievi](const QString &t) { rilievi << t; });
    EXPECT_FALSE(scrivipartita(p).registrata);
    impostaPresentatoreRilievi(presentatore);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 0);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(anno().ctprotacq, protocolli);
    // The refusal may be told through the findings presenter or through a message, so both are
    // gathered in one list before looking for the text.
    bool detto = false;
    for (const AvvisoVisto &a : r.visti())
        rilievi << a.testo;
    for (const QString &t : rilievi)
        detto = detto || t.contains(QStringLiteral("non registrabile"));
    EXPECT_TRUE(detto);
    // Just below the limit it is stored to the cent.
    Partita q = movimento(QDate(2012, 3, 10), 9999999999999.99);
    ASSERT_TRUE(scrivipartita(q).registrata);
    // Compared with EXPECT_EQ and not EXPECT_DOUBLE_EQ: the value read back must be exactly the
    // same double, since a tolerance would weaken a check about cents at this size.
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT importo FROM czelnor.partmovi WHERE numreg_id = ? AND dareavere = 'D'"),
                           {q.testata.numreg})
                  .toDouble(),
              9999999999999.99);
}

// A new entry is only inserted: with the entries' counter behind the stored rows, the number it
// takes belongs to a stored entry, and the save fails instead of overwriting that entry.
TEST_F(Salvataggio, NuovaConIlContatoreIndietroNonSovrascriveUnaPartita)
{
    RisponditoreScriptato r;
    r.accettaTutto();
    Partita p = movimento(QDate(2012, 3, 10), 100);
    ASSERT_TRUE(scrivipartita(p).registrata);
    const QStringList prima = istantanea();
    // Sets the counter back to the number the first entry already has, so the next allocation
    // hands out that same number and the insert meets an existing key.
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = 'partcapo'"),
                              {p.testata.numreg}));
    Partita q = movimento(QDate(2012, 4, 2), 250);
    EXPECT_FALSE(scrivipartita(q).registrata);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
    // Header and lines are checked apart, because an overwrite could replace either. The two
    // entries differ in date, 10 March against 2 April, so the date read back tells which one is
    // stored.
    EXPECT_EQ(conta(QStringLiteral("partmovi WHERE numreg_id = %1").arg(p.testata.numreg)), int(p.righe.size()));
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT datareg FROM czelnor.partcapo WHERE numreg = ?"), {p.testata.numreg})
                  .toString(),
              QStringLiteral("2012-03-10"));
    EXPECT_EQ(istantanea(), prima);
}

// The due items' counter behind the stored ones: the new invoice is refused whole and the due
// item of the stored one is left as it was, never overwritten.
TEST_F(Salvataggio, ScadenzaNuovaConIlContatoreIndietroNonSovrascriveQuellaDiUnAltra)
{
    RisponditoreScriptato r;
    r.accettaTutto();
    // The entry's own number is free in this case and the conflict comes from the due item alone.
    // The refusal must then undo the header, the lines and the protocol as well.
    Partita p = fatturaAcquisto(QStringLiteral("A-1"), QDate(2012, 3, 10), 100);
    p.testata.datascadf1 = QDate(2012, 4, 30);
    p.testata.impscad1 = 122;
    ASSERT_TRUE(scrivipartita(p).registrata);
    const QString scadenza = QStringLiteral("SELECT scad_id, numpartita, datascad, importo FROM czelnor.scadenze");
    const QStringList scadenzePrima = righeLette(*odbzelnor, scadenza);
    ASSERT_EQ(scadenzePrima.size(), 1);
    const QStringList prima = istantanea();
    const int protocolli = anno().ctprotacq;
    // righeLette joins the columns with '|', so field 0 is scad_id as long as it stays first in
    // the SELECT above. With the counter put on that id, the second invoice's due item asks for a
    // key already in use.
    ASSERT_TRUE(impostaContatore(*odbzelnor, QStringLiteral("scadenze"), scadenzePrima.first().section(u'|', 0, 0).toInt()));
    Partita q = fatturaAcquisto(QStringLiteral("A-2"), QDate(2012, 3, 12), 200);
    q.testata.datascadf1 = QDate(2012, 5, 31);
    q.testata.impscad1 = 244;
    EXPECT_FALSE(scrivipartita(q).registrata);
    // The user is told of the duplicate key by a message, which accettaTutto() lets pass; the save
    // still has to report failure.
    EXPECT_TRUE(r.haVisto(QStringLiteral("Esiste già un dato con la stessa chiave")));
    EXPECT_EQ(righeLette(*odbzelnor, scadenza), scadenzePrima);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
    EXPECT_EQ(anno().ctprotacq, protocolli);
    EXPECT_EQ(istantanea(), prima);
}

// Five ways a save ends without storing anything. Each block has its own responder, so an answer
// left over from one case cannot serve the next, and the text given to poi() ties the answer to
// the message expected at that point.
TEST_F(Salvataggio, RifiutiEDomandeNellOrdine)
{
    // A locked form refuses and closes.
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Non sono accettate modifiche dopo la registrazione."));
        Partita p = fatturaAcquisto(QStringLiteral("1"), QDate(2012, 3, 10), 100);
        OpzioniSalvataggio o;
        o.bloccamodifiche = true;
        const EsitoSalvataggio e = scrivipartita(p, o);
        EXPECT_FALSE(e.registrata);
        EXPECT_TRUE(e.chiudi);
    }
    // A movement without settlement date: "No" stores nothing.
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("N"), QStringLiteral("Il movimento è privo della data saldo."));
        Partita p = movimento(QDate(2012, 2, 1), 50);
        // Only the settlement date is taken away from an otherwise good movement, so the question
        // about it is the one that stops the save.
        p.testata.datasaldo = QDate();
        EXPECT_FALSE(scrivipartita(p).registrata);
    }
    // The check refuses (an unbalanced entry): its findings, nothing stored.
    {
        RisponditoreScriptato r;
        QString rilievi;
        const auto prima = impostaPresentatoreRilievi([&](const QString &t) { rilievi = t; });
        Partita p = movimento(QDate(2012, 2, 1), 50);
        // One side becomes 49 against 50 on the other. The finding goes to the presenter and not
        // to the responder, so no answer is scripted here.
        p.righe[0].importo = 49;
        EXPECT_FALSE(scrivipartita(p).registrata);
        impostaPresentatoreRilievi(prima);
        EXPECT_TRUE(rilievi.contains(QStringLiteral("pareggio")));
    }
    // An opening entry not dated 1 January.
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Registrazione di apertura: richiede 1° gennaio"));
        Partita p = movimento(QDate(2012, 2, 1), 50);
        p.testata.diapertura = 1;
        EXPECT_FALSE(scrivipartita(p).registrata);
    }
    // A payment entry without its document's reference: "No" stores nothing.
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("N"), QStringLiteral("Non è indicato il riferimento alla fattura origine."));
        // The last argument is the number of the invoice being paid; 0 stands for no reference and
        // brings up the question. The other tests pass the number here or set `madrerata`
        // afterwards.
        Partita p = pagamentoAcquisto(QStringLiteral("9"), QDate(2012, 1, 5), QDate(2012, 2, 5), 122, 0);
        EXPECT_FALSE(scrivipartita(p).registrata);
    }
    // Checked once after the five blocks: since none of them may store, a single row in either
    // table means that one of the refusals wrote something.
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 0);
    EXPECT_EQ(conta(QStringLiteral("partmovi")), 0);
}

TEST_F(Salvataggio, DoppioneDiAcquistoRifiutatoMaNonIlPagamento)
{
    RisponditoreScriptato r;
    // The document is dated 20 December 2011 and registered on 10 January 2012. Keeping the two
    // dates apart shows that duplicates are looked for by the document's date.
    Partita prima = fatturaAcquisto(QStringLiteral("77"), QDate(2011, 12, 20), 100, QDate(2012, 1, 10));
    ASSERT_TRUE(scrivipartita(prima).registrata);
    // A credit note of the supplier with the same number and date counts too.
    r.poi(QStringLiteral("S"), QStringLiteral("Risultano fatture con gli stessi estremi."));
    // The spaces around the number and the registration two days later do not make it another
    // invoice: number without outer spaces, document date and supplier still match.
    Partita doppia = fatturaAcquisto(QStringLiteral(" 77 "), QDate(2011, 12, 20), 100, QDate(2012, 1, 12));
    EXPECT_FALSE(scrivipartita(doppia).registrata);
    // The count is per supplier: the same number and date under the next supplier code gives 0.
    EXPECT_EQ(ctrldoppioneacq(QDate(2011, 12, 20), QStringLiteral("77"), FORNITORE), 1);
    EXPECT_EQ(ctrldoppioneacq(QDate(2011, 12, 20), QStringLiteral("77"), FORNITORE + 1), 0);
    // Its payment entry is no duplicate and takes no protocol.
    Partita pag = pagamentoAcquisto(QStringLiteral("77"), QDate(2011, 12, 20), QDate(2012, 2, 1), 122, prima.testata.numreg);
    // Gives the payment a protocol it should not have, as a form filled from the invoice would.
    // The save must clear it to 0 and leave the counter at 1.
    pag.testata.protocollo = prima.testata.protocollo;
    ASSERT_TRUE(scrivipartita(pag).registrata);
    EXPECT_EQ(pag.testata.protocollo, 0);  // a new payment entry takes none
    EXPECT_EQ(anno().ctprotacq, 1);
    // The payment now stored has the same number, date and supplier as the invoice, yet the count
    // stays at 1, so payment entries are left out of the search.
    EXPECT_EQ(ctrldoppioneacq(QDate(2011, 12, 20), QStringLiteral("77"), FORNITORE), 1);
}

TEST_F(Salvataggio, ProtocolloFuoriSequenzaSoloConUnContatore)
{
    RisponditoreScriptato r;
    // With no protocol given yet no question.
    Partita tarda = fatturaAcquisto(QStringLiteral("1"), QDate(2012, 5, 10), 100);
    ASSERT_TRUE(scrivipartita(tarda).registrata);
    // An earlier one asks; "No" stores nothing, "Yes" takes the next protocol.
    r.poi(QStringLiteral("N"), QStringLiteral("Il protocollo andrebbe fuori sequenza."));
    // Dated 1 May after an invoice of 10 May already took protocol 1, so the next number would go
    // to an earlier date. The refused object is saved again below with the other answer, so a
    // refusal must leave it usable.
    Partita presto = fatturaAcquisto(QStringLiteral("2"), QDate(2012, 5, 1), 100);
    EXPECT_FALSE(scrivipartita(presto).registrata);
    EXPECT_EQ(anno().ctprotacq, 1);
    r.poi(QStringLiteral("S"), QStringLiteral("Il protocollo andrebbe fuori sequenza."));
    ASSERT_TRUE(scrivipartita(presto).registrata);
    EXPECT_EQ(presto.testata.protocollo, 2);
    // An "FC" movement takes a protocol too.
    Partita fc = movimento(QDate(2012, 6, 1), 10);
    // The code is recognised with a space in front of it. Its date, 1 June, follows the earlier
    // ones, so no sequence question is scripted for this save.
    fc.testata.codpartita = QStringLiteral(" FC");
    ASSERT_TRUE(scrivipartita(fc).registrata);
    EXPECT_EQ(fc.testata.protocollo, 3);
    EXPECT_EQ(anno().ctprotacq, 3);
}

// While the user reads the protocol question (after the check has read the year and the chart)
// the year's counter and a chart row change, by another workstation or by this one: the save
// numbers and posts by what the lock holds. Left alone, it takes the protocol that follows.
TEST_F(Salvataggio, CambiDuranteLaDomandaValgonoPerIlSalvataggio)
{
    {
        RisponditoreScriptato r;
        Partita tarda = fatturaAcquisto(QStringLiteral("1"), QDate(2012, 5, 10), 100);
        ASSERT_TRUE(scrivipartita(tarda).registrata);
    }
    // Two things the check has already read change together: the counter, so that the next
    // protocol is 41 instead of 2, and the class of the supplier's account, which decides whether
    // an unpaid invoice reaches its cash total.
    const QString cambi[] = {QStringLiteral("UPDATE czelnor.eserc SET ctprotacq = 40 WHERE id_anno = 2012"),
                             QStringLiteral("UPDATE czelnor.pconti SET classe = 'C' WHERE id = '201001'")};
    struct Caso {
        const char *nome;
        bool altraPostazione;  // else through the program's own link
        bool cambia;
        int protocollo;
    } casi[] = {
        {"nessun cambio", false, false, 2},
        {"un'altra postazione", true, true, 41},
        {"questa postazione", false, true, 41},
    };
    int numero = 1;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Counter and class go back to their starting values for each case. The counter must be at
        // least 1, because with no protocol given yet the question that triggers the change would
        // not be asked.
        ASSERT_TRUE(impostaAnno(QStringLiteral("ctprotacq = 1")));
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.pconti SET classe = 'P' WHERE id = '201001'")));
        // Earlier cases leave their postings on this account, so the cash total is measured as a
        // difference from here and not as an absolute value.
        const double cassaPrima = libro->totale(QStringLiteral("201001"), QStringLiteral("averecassa"));
        RisponditoreCheAgisce r(QStringLiteral("fuori sequenza"), [&] {
            if (!c.cambia)
                return;
            for (const QString &sql : cambi) {
                if (c.altraPostazione) {
                    // A query on the test's own connection plays the other workstation, while
                    // odbzelnor is the link the program itself uses. Both ways are tried because a
                    // value kept in memory could be refreshed for one and stay old for the other.
                    QSqlQuery q(libro->azienda.db());
                    EXPECT_TRUE(q.exec(sql)) << qPrintable(sql);
                } else {
                    EXPECT_TRUE(odbzelnor->eseguicomando(sql)) << qPrintable(sql);
                }
            }
        });
        r.poi(QStringLiteral("S"), QStringLiteral("Il protocollo andrebbe fuori sequenza."));
        // The number rises with each case, 2, 3 and 4, since an equal number, date and supplier
        // would be refused as a duplicate before the save got to the protocol.
        Partita presto = fatturaAcquisto(QString::number(++numero), QDate(2012, 5, 1), 100);
        ASSERT_TRUE(scrivipartita(presto).registrata);
        EXPECT_EQ(presto.testata.protocollo, c.protocollo);
        EXPECT_EQ(anno().ctprotacq, c.protocollo);
        EXPECT_TRUE(annoTenutoComeLetto(2012));
        // An account of the income statement reaches the cash basis when paid only.
        EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("201001"), QStringLiteral("averecassa")) - cassaPrima,
                         c.cambia ? 0 : 122);
    }
}

// Between two saves another workstation takes protocols: the next save numbers after them, and
// the year row the program keeps is the stored one after each save.
TEST_F(Salvataggio, ProtocolliPresiDaUnAltraPostazioneTraDueSalvataggi)
{
    RisponditoreScriptato r;
    r.accettaTutto();
    Partita prima = fatturaAcquisto(QStringLiteral("1"), QDate(2012, 5, 10), 100);
    ASSERT_TRUE(scrivipartita(prima).registrata);
    EXPECT_EQ(prima.testata.protocollo, 1);
    EXPECT_TRUE(annoTenutoComeLetto(2012));
    {
        QSqlQuery q(libro->azienda.db());
        // The stored counter jumps to 70 while the year row kept by the program still says 1.
        // Numbering from the kept row would give 2; the expected 71 needs a fresh read within the
        // save.
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE czelnor.eserc SET ctprotacq = 70 WHERE id_anno = 2012")));
    }
    Partita seconda = fatturaAcquisto(QStringLiteral("2"), QDate(2012, 5, 11), 100);
    ASSERT_TRUE(scrivipartita(seconda).registrata);
    EXPECT_EQ(seconda.testata.protocollo, 71);
    EXPECT_EQ(anno().ctprotacq, 71);
    EXPECT_TRUE(annoTenutoComeLetto(2012));
    // Nothing changed meanwhile: the next protocol follows.
    Partita terza = fatturaAcquisto(QStringLiteral("3"), QDate(2012, 5, 12), 100);
    ASSERT_TRUE(scrivipartita(terza).registrata);
    EXPECT_EQ(terza.testata.protocollo, 72);
    EXPECT_TRUE(annoTenutoComeLetto(2012));
}

TEST_F(Salvataggio, ContatoriDelleVendite)
{
    // Each case gives the counters before, the invoice number typed, and the counters after. From
    // 11 the number 12 moves the main counter to 12; from 12/A the number 12/B moves only the
    // letter; 4/X follows the additional counter at 3 and leaves the main one at 12; 12 again
    // after 12 is refused and changes nothing.
    struct Caso {
        const char *nome;
        int ctfattven;
        const char *num2fatt;
        int ctfnonstd;
        const char *numero, *lettera;
        bool registrata;
        int attesoFatt;
        const char *attesaLettera;
        int attesoNonStd;
    } casi[] = {
        {"successivo senza lettera", 11, "", 0, "12", "", true, 12, "", 0},
        {"stesso numero lettera successiva", 12, "A", 0, "12", "B", true, 12, "B", 0},
        {"numerazione aggiuntiva", 12, "", 3, "4", "X", true, 12, "", 4},
        {"numero gia preso", 12, "", 0, "12", "", false, 12, "", 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Both dates are emptied along with setting the counters, so a date found after the save
        // was written by that save and not by the case before.
        ASSERT_TRUE(impostaAnno(QStringLiteral("ctfattven = %1, num2fatt = '%2', ctfnonstd = %3, lastdfven = '', "
                                               "datafnstd = ''")
                                    .arg(c.ctfattven)
                                    .arg(QString::fromLatin1(c.num2fatt))
                                    .arg(c.ctfnonstd)));
        RisponditoreScriptato r;
        QString rilievi;
        const auto prima = impostaPresentatoreRilievi([&](const QString &t) { rilievi = t; });
        // Document date 2 April and registration date 5 April differ on purpose, so the check
        // below can tell which of them is stored with the number.
        Partita p = fatturaVendita(QString::fromLatin1(c.numero), QString::fromLatin1(c.lettera), QDate(2012, 4, 2), 1000,
                                   0, QDate(2012, 4, 5));
        const bool registrata = scrivipartita(p).registrata;
        impostaPresentatoreRilievi(prima);
        EXPECT_EQ(registrata, c.registrata) << qPrintable(rilievi);
        const Esercizio e = anno();
        EXPECT_EQ(e.ctfattven, c.attesoFatt);
        EXPECT_EQ(e.num2fatt, QString::fromLatin1(c.attesaLettera));
        EXPECT_EQ(e.ctfnonstd, c.attesoNonStd);
        // The date stored with the number is the document's date.
        if (c.registrata && c.attesoNonStd == 0) {
            EXPECT_EQ(e.lastdfven, QDate(2012, 4, 2));
        }
        if (c.attesoNonStd > 0) {
            EXPECT_EQ(e.datafnstd, QDate(2012, 4, 2));
        }
        // The year row the program keeps is the one stored, counters, dates and letters.
        EXPECT_TRUE(annoTenutoComeLetto(2012));
    }
}

TEST_F(Salvataggio, RitenutaIvaEIncassoContestuale)
{
    RisponditoreScriptato r;
    // 1,220.00 with withholding 200.00, settled at registration: collected 1,020.00.
    Partita p = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1));
    p.testata.pagcontest = true;
    p.testata.saldato = true;
    p.testata.datasaldo = p.testata.datareg;
    // The money goes straight to this account, so the line is moved away from the customer. The
    // amount to collect is 1,000 + 220 VAT - 200 withheld = 1,020, which leaves a residue of 0.
    p.righe[0].gruppo = 1, p.righe[0].conto = 1, p.righe[0].sotto = 2;  // the bank, not the customer
    const EsitoSalvataggio e = scrivipartita(p);
    ASSERT_TRUE(e.registrata);
    EXPECT_DOUBLE_EQ(p.testata.ritirpef, 200);
    EXPECT_TRUE(p.testata.conritirpe);
    EXPECT_DOUBLE_EQ(p.testata.totiva, 220);
    EXPECT_TRUE(p.testata.pagcontest);
    EXPECT_DOUBLE_EQ(p.testata.riscosso, 1020);
    EXPECT_DOUBLE_EQ(p.testata.residuo(), 0);
    // Settled: no due item, the revenue reaches the cash basis.
    EXPECT_EQ(conta(QStringLiteral("scadenze")), 0);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("401001"), QStringLiteral("averecassa")), 1000);

    // An unsettled invoice whose customer lines do not make its amount: warned with its number, stored.
    Partita incoerente = fatturaVendita(QStringLiteral("2"), QString(), QDate(2012, 3, 2), 1000, 0, QDate(2012, 3, 2));
    // The customer's line drops to 1,000 and the other 220 goes to 103001. Debit is still 1,220,
    // so the entry balances and passes the check; only the comparison of customer lines with the
    // invoice amount finds a difference, and that warns without refusing.
    incoerente.righe[0].importo = 1000;
    incoerente.righe.insert(1, LibroProva::riga(QStringLiteral("103001"), QStringLiteral("D"), 220));
    r.poi(QStringLiteral("S"), QStringLiteral("Possibile incoerenza tra importo operazione e contropartite."));
    const EsitoSalvataggio i = scrivipartita(incoerente);
    ASSERT_TRUE(i.registrata);
    // The message carries the entry's number, which a new entry has only once it has been
    // assigned, so the number is compared with the one in the outcome.
    EXPECT_EQ(r.visti().last().testo, QStringLiteral("Rif. 1° nota n. %1 - Possibile incoerenza tra importo operazione e "
                                                     "contropartite. Controllare.")
                                          .arg(i.numreg));
}

TEST_F(Salvataggio, CambioDallaTabellaDelleValute)
{
    RisponditoreScriptato r;
    struct Caso {
        int valutaorig;
        double cambio, atteso;
    } casi[] = {{3, 0, 1.5}, {3, 1.2, 1.2}, {2, 1.7, 0}, {0, 1.7, 0}};
    // A rate of 0 on currency 3 is filled with 1.5 and a typed 1.2 is kept. For codes 2 and 0 the
    // typed 1.7 is cleared to 0, so a rate left from another choice is not stored.
    for (const Caso &c : casi) {
        Partita p = movimento(QDate(2012, 2, 1), 10);
        p.testata.valutaorig = c.valutaorig;
        p.testata.cambio = c.cambio;
        ASSERT_TRUE(scrivipartita(p).registrata);
        EXPECT_DOUBLE_EQ(p.testata.cambio, c.atteso) << c.valutaorig << " " << c.cambio;
    }
}

TEST_F(Salvataggio, RisalvataggioInvariatoNonCambiaITotali)
{
    RisponditoreScriptato r;
    // Four kinds of entry are used because they post differently: a settled movement, a sale
    // collected at once with withholding, an open purchase with two due items, and the payment of
    // that purchase.
    Partita mov = movimento(QDate(2012, 2, 1), 50);
    Partita contestuale = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1));
    contestuale.testata.pagcontest = true;
    contestuale.testata.saldato = true;
    contestuale.testata.datasaldo = contestuale.testata.datareg;
    contestuale.righe[0].conto = 1, contestuale.righe[0].sotto = 2;  // collected on the bank
    r.accettaTutto();  // the coherence warning
    Partita aperta = fatturaAcquisto(QStringLiteral("5"), QDate(2012, 3, 2), 300);
    aperta.testata.datascadf1 = QDate(2012, 5, 31), aperta.testata.impscad1 = 200;
    aperta.testata.datascadf2 = QDate(2012, 6, 30), aperta.testata.impscad2 = 166;
    Partita pag = pagamentoAcquisto(QStringLiteral("5"), QDate(2012, 3, 2), QDate(2012, 4, 1), 366, 0);
    for (Partita *p : {&mov, &contestuale, &aperta})
        ASSERT_TRUE(scrivipartita(*p).registrata);
    // The invoice's number exists only after its save, so the payment is tied to it here and
    // stored after the loop.
    pag.testata.madrerata = aperta.testata.numreg;
    ASSERT_TRUE(scrivipartita(pag).registrata);
    const auto prima = istantanea();
    const int scadenze = conta(QStringLiteral("scadenze"));
    // Still two items after the payment entry is stored: saving that entry does not by itself
    // remove the due items of the invoice it refers to.
    EXPECT_EQ(scadenze, 2);
    for (Partita *p : {&mov, &contestuale, &aperta, &pag}) {
        OpzioniSalvataggio o;
        // The number marks the save as an update of that entry. The old lines must then be taken
        // out of the totals as the new ones go in: if the 366 of the purchase were simply added
        // again, its supplier's total would double and the snapshot differ.
        o.inaggiornamento = p->testata.numreg;
        o.dasaldare = p->testata.documento() && !p->testata.saldato;
        const EsitoSalvataggio e = scrivipartita(*p, o);
        ASSERT_TRUE(e.registrata);
        EXPECT_TRUE(e.chiudi);
        EXPECT_EQ(istantanea(), prima) << p->testata.numreg;
    }
    // Unchanged due dates: no new item.
    EXPECT_EQ(conta(QStringLiteral("scadenze")), scadenze);
}

TEST_F(Salvataggio, ScadenzaCambiataSostituitaSvuotataRimossa)
{
    RisponditoreScriptato r;
    Partita p = fatturaAcquisto(QStringLiteral("5"), QDate(2012, 3, 2), 300);
    p.testata.datascadf1 = QDate(2012, 5, 31), p.testata.impscad1 = 200;
    p.testata.datascadf2 = QDate(2012, 6, 30), p.testata.impscad2 = 166;
    ASSERT_TRUE(scrivipartita(p).registrata);
    OpzioniSalvataggio o;
    o.inaggiornamento = p.testata.numreg;
    // The first item moves from 31 May to 15 May and the second is emptied. One row is left with
    // the new date, so the old row is replaced and an empty date removes its item.
    p.testata.datascadf1 = QDate(2012, 5, 15);
    p.testata.datascadf2 = QDate();
    p.testata.impscad2 = 0;
    ASSERT_TRUE(scrivipartita(p, o).registrata);
    EXPECT_EQ(conta(QStringLiteral("scadenze")), 1);
    EXPECT_EQ(conta(QStringLiteral("scadenze WHERE datascad = '2012-05-15' AND importo = 200")), 1);
    // Due items from payment terms, a third one included.
    ScadenzePartita s{QDate(2012, 4, 30), 122, QDate(2012, 5, 31), 122, QDate(2012, 6, 30), 122};
    // Due items given in the options win over those in the header: the second date becomes 31 May
    // in the header as well. Three items of 122 make the 366 of the invoice, and the item of 15
    // May must go because it is in none of them.
    o.scadenze = s;
    ASSERT_TRUE(scrivipartita(p, o).registrata);
    EXPECT_EQ(p.testata.datascadf2, QDate(2012, 5, 31));
    EXPECT_EQ(conta(QStringLiteral("scadenze")), 3);
    EXPECT_EQ(conta(QStringLiteral("scadenze WHERE datascad = '2012-05-15'")), 0);
    EXPECT_EQ(conta(QStringLiteral("scadenze WHERE datascad = ''")), 0);
}

TEST_F(Salvataggio, ScadenzeSpostateSullaDataDellAltraNonSiPerdono)
{
    struct Caso {
        const char *nome;
        QDate data1;
        double importo1;
        QDate data2;
        double importo2;
    };
    // In these cases the new date of one item is the old date of the other, or both share one. If
    // rows were matched by date alone, replacing the first item could remove or overwrite the
    // second: moving 200 from 31 May to 30 June lands on the row of 166.
    const Caso casi[] = {
        {"la prima sulla data della seconda", QDate(2012, 6, 30), 200, QDate(2012, 7, 31), 166},
        {"le due date scambiate", QDate(2012, 6, 30), 166, QDate(2012, 5, 31), 200},
        {"la seconda sulla data della prima", QDate(2012, 4, 30), 200, QDate(2012, 5, 31), 166},
        {"stessa data, cambia un importo", QDate(2012, 5, 31), 150, QDate(2012, 5, 31), 166},
    };
    RisponditoreScriptato r;
    int numero = 20;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Partita p = fatturaAcquisto(QString::number(numero++), QDate(2012, 3, 2), 300);
        p.testata.datascadf1 = QDate(2012, 5, 31), p.testata.impscad1 = 200;
        // The case with two equal dates must start from equal dates too, as it changes the first
        // amount from 200 to 150 and nothing else.
        p.testata.datascadf2 = c.data1 == c.data2 ? QDate(2012, 5, 31) : QDate(2012, 6, 30);
        p.testata.impscad2 = 166;
        ASSERT_TRUE(scrivipartita(p).registrata);
        OpzioniSalvataggio o;
        o.inaggiornamento = p.testata.numreg;
        p.testata.datascadf1 = c.data1, p.testata.impscad1 = c.importo1;
        p.testata.datascadf2 = c.data2, p.testata.impscad2 = c.importo2;
        ASSERT_TRUE(scrivipartita(p, o).registrata);
        // Entries of the earlier cases remain stored, each under its own invoice number, so the
        // count is limited to this entry.
        const QString della = QStringLiteral("scadenze WHERE numpartita = %1").arg(p.testata.numreg);
        EXPECT_EQ(conta(della), 2);
        // Date and amount are looked for together. After the swap both dates exist in any event,
        // and only the pairing shows that 166 went to 30 June and 200 to 31 May.
        for (const auto &[data, importo] : {std::pair{c.data1, c.importo1}, std::pair{c.data2, c.importo2}})
            EXPECT_EQ(conta(della + QStringLiteral(" AND datascad = '%1' AND importo = %2")
                                        .arg(data.toString(Qt::ISODate))
                                        .arg(importo)),
                      1)
                << data.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(Salvataggio, Modo2ChiudeLaFatturaEEliminaLeScadenzeNellaTransazione)
{
    // `risposta` is the answer to the question asked when the invoice closes, whether its due
    // items are to be deleted; nullptr means that no question is expected. With an allowance, 300
    // + 0.5 closes the invoice of 366 although the sum is lower, while 100 without one leaves it
    // open.
    struct Caso {
        const char *nome;
        double importo, abbuono;
        bool chiusa;
        const char *risposta;
        int scadenzeRimaste;
    } casi[] = {
        {"pagamento intero, scadenze eliminate", 366, 0, true, "S", 0},
        {"pagamento intero, scadenze tenute", 366, 0, true, "N", 2},
        {"parziale con abbuono", 300, 0.5, true, "S", 0},
        {"parziale", 100, 0, false, nullptr, 2},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Every case registers invoice 5 with the same date, which would be refused as a duplicate
        // if the previous one were still in the journal.
        ASSERT_TRUE(svuotaGiornale());
        RisponditoreScriptato r;
        Partita p = fatturaAcquisto(QStringLiteral("5"), QDate(2012, 3, 2), 300);
        p.testata.datascadf1 = QDate(2012, 5, 31), p.testata.impscad1 = 200;
        p.testata.datascadf2 = QDate(2012, 6, 30), p.testata.impscad2 = 166;
        ASSERT_TRUE(scrivipartita(p).registrata);
        const auto prima = istantanea();
        if (c.risposta)
            r.poi(QString::fromLatin1(c.risposta), QStringLiteral("La partita è chiusa."));
        OpzioniSalvataggio o;
        o.inaggiornamento = p.testata.numreg;
        o.modo = 2;
        o.datapagamento = QDate(2012, 6, 1);
        o.importo = c.importo;
        o.abbuono = c.abbuono;
        ASSERT_TRUE(scrivipartita(p, o).chiudi);
        EXPECT_EQ(p.testata.saldato, c.chiusa);
        EXPECT_EQ(p.testata.datasaldo, c.chiusa ? QDate(2012, 6, 1) : QDate());
        // `riscosso` takes the amount paid without the allowance: 300 in the third case, not
        // 300.5.
        EXPECT_DOUBLE_EQ(p.testata.riscosso, c.importo);
        EXPECT_EQ(conta(QStringLiteral("scadenze")), c.scadenzeRimaste);
        EXPECT_EQ(istantanea(), prima);  // the document's lines stay posted once
    }
}

TEST_F(Salvataggio, UnFallimentoNonScriveNullaEIlSecondoRegistraPostaUnaVolta)
{
    RisponditoreScriptato r;
    Partita p = fatturaAcquisto(QStringLiteral("5"), QDate(2012, 3, 2), 300);
    p.testata.datascadf1 = QDate(2012, 5, 31), p.testata.impscad1 = 366;
    ASSERT_TRUE(scrivipartita(p).registrata);
    const auto prima = istantanea();
    const Esercizio annoPrima = anno();

    // The schedule refuses the write: the whole save rolls back, the form keeps its values.
    ASSERT_TRUE(libro->esegui(QStringLiteral("CREATE TRIGGER czelnor.blocca BEFORE INSERT ON scadenze "
                                             "BEGIN SELECT RAISE(ABORT, 'scadenze bloccate'); END")));
    OpzioniSalvataggio o;
    o.inaggiornamento = p.testata.numreg;
    Partita cambiata = p;
    cambiata.righe[0].importo = 400;
    cambiata.righe[1].importo = 88;
    cambiata.righe[2].importo = 488;
    cambiata.testata.importot = 488;
    cambiata.testata.datascadf1 = QDate(2012, 6, 30);
    cambiata.testata.impscad1 = 488;
    // The failed save and the repeated one use the same object, as a form does when the user
    // presses the button twice, so the first attempt must not leave traces in it that alter the
    // second.
    Partita tentativo = cambiata;
    r.poi(QStringLiteral("S"));  // the engine's error
    EXPECT_FALSE(scrivipartita(tentativo, o).registrata);
    EXPECT_DOUBLE_EQ(tentativo.righe[0].importo, 400);
    EXPECT_EQ(istantanea(), prima);
    // The old due item is back although the update was replacing it, so its removal belongs to the
    // same transaction as the insert that failed.
    EXPECT_EQ(conta(QStringLiteral("scadenze WHERE datascad = '2012-05-31'")), 1);
    const auto letta = leggiPartita(*odbzelnor, p.testata.numreg);
    ASSERT_TRUE(letta);
    EXPECT_DOUBLE_EQ(letta->righe[0].importo, 300);

    // The second "Registra" posts the change once.
    ASSERT_TRUE(libro->esegui(QStringLiteral("DROP TRIGGER czelnor.blocca")));
    ASSERT_TRUE(scrivipartita(tentativo, o).registrata);
    // Expected 400, the old 300 plus a difference of 100. A failed attempt that had left its
    // postings would show 500, and adding the whole new amount to the old would show 700.
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("301001"), QStringLiteral("darecompe")), 400);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("201001"), QStringLiteral("averecompe")), 488);
    EXPECT_EQ(conta(QStringLiteral("scadenze")), 1);
    EXPECT_EQ(anno().ctprotacq, annoPrima.ctprotacq);

    // A new entry that fails takes no protocol and leaves no row.
    ASSERT_TRUE(libro->esegui(QStringLiteral("CREATE TRIGGER czelnor.blocca BEFORE INSERT ON partmovi "
                                             "BEGIN SELECT RAISE(ABORT, 'righe bloccate'); END")));
    r.poi(QStringLiteral("S"));
    Partita nuova = fatturaAcquisto(QStringLiteral("6"), QDate(2012, 3, 3), 10);
    EXPECT_FALSE(scrivipartita(nuova).registrata);
    // The number must go back to 0 in the object too. Otherwise the form would hold the number of
    // an entry that was not stored.
    EXPECT_EQ(nuova.testata.numreg, 0);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 1);
    EXPECT_EQ(anno().ctprotacq, annoPrima.ctprotacq);
}

TEST_F(Salvataggio, UnaPartitaEliminataNelFrattempoNonVieneRiscritta)
{
    RisponditoreScriptato r;
    Partita p = movimento(QDate(2012, 2, 1), 50);
    ASSERT_TRUE(scrivipartita(p).registrata);
    // Plays another user deleting the entry while it is open for change. The update must notice
    // that the header is gone and stop, not insert it again under its old number.
    ASSERT_TRUE(libro->esegui(QStringLiteral("DELETE FROM czelnor.partcapo")));
    r.poi(QStringLiteral("S"), QStringLiteral("non risulta più registrata"));
    OpzioniSalvataggio o;
    o.inaggiornamento = p.testata.numreg;
    EXPECT_FALSE(scrivipartita(p, o).registrata);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 0);
}

TEST_F(Salvataggio, UnIdZeroFermaIlSalvataggioPrimaDiScrivere)
{
    RisponditoreScriptato r;
    r.accettaTutto();  // the allocator's own messages
    // Without its row in `ids` the lines' table has no counter to draw from, while the entry and
    // the due items still have theirs. The save must stop on the lines' id before using any of the
    // others, so number, protocol and totals all stay at 0.
    ASSERT_TRUE(libro->esegui(QStringLiteral("DELETE FROM czelnor.ids WHERE tabella = 'partmovi'")));
    Partita p = fatturaAcquisto(QStringLiteral("5"), QDate(2012, 3, 2), 300);
    p.testata.datascadf1 = QDate(2012, 5, 31), p.testata.impscad1 = 366;
    EXPECT_FALSE(scrivipartita(p).registrata);
    EXPECT_EQ(p.testata.numreg, 0);
    EXPECT_EQ(conta(QStringLiteral("partcapo")), 0);
    EXPECT_EQ(conta(QStringLiteral("scadenze")), 0);
    EXPECT_EQ(anno().ctprotacq, 0);
    EXPECT_EQ(libro->totale(QStringLiteral("301001"), QStringLiteral("darecompe")), 0);
}

// Uses no shared fixture: the body opens its own book on the engine given by the parameter,
// because the same text has to come out equal from both.
class TestiSuMotore : public ::testing::TestWithParam<Motore> {};

// A NUL or a lone surrogate in a typed or imported text never reaches the books: the text is
// stored without them (SQLite cut it at the NUL, PostgreSQL refused it), a surrogate pair is
// kept, and a search with a NUL finds what the text without it finds.
TEST_P(TestiSuMotore, NulESurrogatiSoliTolti)
{
    RisponditoreScriptato r;
    LibroMotore libro;
    ASSERT_TRUE(libro.apri(GetParam(), 2)) << qPrintable(libro.errore());
    const QString chiave = QString::fromUtf8("\xF0\x9F\x94\x91");  // a character outside the BMP: a pair
    Partita p = libro.partita(900, QDate(2012, 3, 1), CODSPESA_MOVIMENTO);
    // The key character is the pair D83D DD11. D800 before it is followed by another high half,
    // and DC00 after it has a complete pair in front, so both are alone although they touch a
    // valid pair. A filter that looked at neighbours carelessly would break the key.
    p.testata.causale = QStringLiteral("Affitto") + QChar(0) + QStringLiteral(" marzo") + QChar(0xD800) + chiave +
                        QChar(0xDC00);
    p.righe << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 100)
            << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("A"), 100);
    p.testata.denom = QStringLiteral("Studio") + QChar(0) + QStringLiteral("Rossi");
    ASSERT_TRUE(libro.registra(p, true));
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT causale FROM czelnor.partcapo WHERE numreg = 900")).toString(),
              QStringLiteral("Affitto marzo") + chiave);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT denom FROM czelnor.partcapo WHERE numreg = 900")).toString(),
              QStringLiteral("StudioRossi"));
    // A search goes through the link as the program's do.
    const auto conta = [&](const QString &cercato) {
        // A failed query gives -1, so it cannot be mistaken for a search that found nothing, which
        // the first check below expects as 0.
        const auto n = odbzelnor->eseguiquery2(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE causale LIKE ?"),
                                               {cercato});
        return n ? int(n->intero(0, 0)) : -1;
    };
    // Cut at the NUL the pattern would be a bare "%" and match the stored entry. With the NUL
    // taken out it is "%Nolo%", which matches nothing.
    EXPECT_EQ(conta(QStringLiteral("%") + QChar(0) + QStringLiteral("Nolo%")), 0);  // never "everything"
    EXPECT_EQ(conta(QStringLiteral("Aff") + QChar(0) + QStringLiteral("itto%")), 1);
}

// Runs the test once per engine, with nomeMotore supplying the suffix that tells the two runs
// apart in the results.
INSTANTIATE_TEST_SUITE_P(Motori, TestiSuMotore, ::testing::Values(Motore::SQLite, Motore::PostgreSQL), nomeMotore);

} // namespace
