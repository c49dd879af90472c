// The payments page of the journal entry form driven through its named controls: an invoice
// paid in part shown with its related entries (screenshot), a payment and a closing credit note
// written from the page, the search that matches the whole document number, opening a related
// entry with the question about unsaved changes, the write-off computation, the collection kinds
// of a sales invoice, and the payment dialog with its balance check. Set TAVRIN_SCHERMATE to a
// folder to keep the screenshot.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/pagamentopartita.h"
#include "journal/core/salvapartita.h"
#include "journal/core/statopartita.h"
#include "journal/tests/libroregistrazioni.h"
#include "journal/ui/formpartite.h"
#include "journal/ui/getrata.h"
#include "journal/ui/paginapagamenti.h"
#include "journal/ui/partite.h"
#include "journal/ui/vedipag.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/digitazione.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Account codes have six digits, which the page spreads over three boxes: 101002 is typed as 1, 01
// and 002. The two codes here differ in the last box alone, so a change of account between them
// shows up in TE5.
const QString BANCA = QStringLiteral("101002");
const QString SBF = QStringLiteral("101003");

// Tests share no state through this fixture: GoogleTest builds a new object for each test, so the
// recorded dialogs and the prepared answers start out empty.
class PaginaPagamentiForm : public ::testing::Test, public LibriSalvataggio {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp() skips the rest of it and the test body, so a book that
        // could not be prepared does not lead to misleading failures further on. TearDown() still
        // runs.
        ASSERT_TRUE(prepara()) << "azienda di prova non pronta";
        ASSERT_TRUE(preparaPagamenti());
        // Both columns get the code held in BANCA, once as text and once as a number. The row is
        // changed before caricadatigen() is called, and the order must stay so for the new values
        // to be in place by then.
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET optconto4 = '101002', optnum6 = 101002")));
        odatigen->caricadatigen();
        // The entries stored by the tests are dated 2012, so the working year has to match them.
        odatigen->puntaesercizio(2012);
        registraFormPartite();
    }
    // The form is destroyed here by hand because members die in reverse order of declaration: f,
    // declared first, would go last, after the lists that its apripicker callback writes to
    // through the captured fixture.
    void TearDown() override { f.reset(); }

    // The entry is taken by value, so the number assigned on writing lands in this copy and the
    // caller's object stays as it was. Callers must use the returned number.
    int registrata(Partita p)
    {
        EXPECT_TRUE(scrivipartita(p).registrata);
        return p.testata.numreg;
    }
    // Opens the stored entry as the search does, and goes to its payments page.
    void apri(int numreg)
    {
        f = std::make_unique<PARTITE>(ParametriApertura::memorizzata(numreg));
        // Replaces the opening of dialogs: the name and arguments are recorded and the next
        // prepared answer is handed back. With no answer left the result is an invalid QVariant.
        // It is set before apri() so that dialogs asked for during opening are caught too.
        f->apripicker = [this](const QString &nome, const QVariantList &a) {
            picker << nome;
            argomenti << a;
            return risposte.isEmpty() ? QVariant() : risposte.takeFirst();
        };
        // ASSERT_ macros return from the function they stand in, without a value, so this helper
        // has to stay void.
        ASSERT_TRUE(f->apri());
        f->show();
        // Keyboard focus needs an active window, and the activation arrives through the event
        // loop. The focus check on TE1 depends on these two calls.
        f->activateWindow();
        QApplication::processEvents();
        // Pages count from 0, so index 2 is the third page, reached with LC3. The click is skipped
        // when the form has already opened there by itself.
        if (f->Pageframe1->currentIndex() != 2)
            f->findChild<label_cmd *>(QStringLiteral("LC3"))->clic();
        ASSERT_EQ(f->Pageframe1->currentIndex(), 2);
        // This pointer belongs to the form's widget tree and is valid only as long as f holds that
        // form. It is looked up again at each opening.
        pagina = f->findChild<PaginaPagamenti *>();
        ASSERT_NE(pagina, nullptr);
    }
    // The search matches both the object name and the class, so a control with the right name but
    // another type is reported as missing. Text boxes are the default because they are asked for
    // most often.
    template <class T = textedit_base> T *c(const char *nome)
    {
        auto *w = pagina->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    QString testo(const char *nome) { return c<label_base>(nome)->text(); }
    // The qualified name is needed: inside the class a plain digita would find this member and
    // hide the free function of the same name.
    void digita(const char *nome, const QString &t) { test::digita(c(nome), t); }
    // Qt ignores click() on a disabled button, so a test that expects an effect from here also
    // relies on the button being enabled.
    void premi(const char *nome) { c<QPushButton>(nome)->click(); }
    // The tests read its columns as 0 date, 1 amount, 2 entry number and 3 description.
    QTableWidget *elenco() { return c<QTableWidget>("Grid1"); }
    // The bank as payment account, typed.
    void impostaBanca()
    {
        // Together the three boxes give 1 + 01 + 002 = 101002, the value of BANCA.
        digita("TE3", QStringLiteral("1"));
        digita("TE4", QStringLiteral("01"));
        digita("TE5", QStringLiteral("002"));
    }
    static TestataPartita testata(int numreg) { return testataRegistrata(numreg); }
    // A purchase invoice of 122 with a first payment of 61 written by the engine.
    int fatturaConRata()
    {
        // This responder lives only until the helper returns. The tests that call the helper
        // create their own afterwards.
        RisponditoreScriptato r;
        Partita fattura = fatturaAcquisto(QStringLiteral("12"), QDate(2012, 3, 1), 100);
        EXPECT_TRUE(scrivipartita(fattura).registrata);
        DatiPagamento d;
        d.data = QDate(2012, 4, 2);
        // Half of 122, so the part paid and the part still due are both 61.
        d.importo = 61;
        d.conto = BANCA;
        d.dovuto = 122;
        EXPECT_TRUE(creascritpag(PAGAMENTO_INCASSO, fattura, d).registrato);
        return fattura.testata.numreg;
    }

    std::unique_ptr<PARTITE> f;
    PaginaPagamenti *pagina = nullptr;
    // Names and arguments are appended together, one pair for each dialog, while the answers are
    // taken from the front. Nothing empties the lists between two steps of a test unless the test
    // does it itself.
    QStringList picker;
    QList<QVariantList> argomenti;
    QVariantList risposte;
};

TEST_F(PaginaPagamentiForm, FatturaPagataInParteConLeOperazioni)
{
    const int numreg = fatturaConRata();
    // A later purchase document whose number only begins with the invoice's is not related.
    RisponditoreScriptato r;
    // Same supplier helper and same date as invoice 12, so the document number is what tells the
    // two apart. The single row found after C1 shows that 123 was left out.
    registrata(fatturaAcquisto(QStringLiteral("123"), QDate(2012, 3, 1), 10));
    apri(numreg);
    EXPECT_EQ(testo("L1"), QStringLiteral("FATTURE: Registrazione dei pagamenti"));
    EXPECT_EQ(c("TE6")->text(), QStringLiteral("61,00"));
    EXPECT_EQ(c("TE2")->text(), QStringLiteral("61,00"));
    EXPECT_EQ(c("TE3")->text(), QStringLiteral("1"));
    EXPECT_EQ(c("TE4")->text(), QStringLiteral("01"));
    EXPECT_EQ(c("TE5")->text(), QStringLiteral("002"));
    EXPECT_EQ(testo("L7"), QStringLiteral("Normale conto di pagamento"));
    EXPECT_EQ(c("TE8")->text(), QStringLiteral("61,00"));
    EXPECT_FALSE(c("TE8")->isEnabled());
    EXPECT_FALSE(c<check_base>("CK1")->isChecked());
    // The advance button and the choice of collection kind have no place on a purchase invoice. A
    // sales invoice marked for bank receipt shows the choice.
    EXPECT_FALSE(c<QPushButton>("C7")->isVisible());
    EXPECT_FALSE(c<optgroup_base>("OG2")->isVisible());
    // Paid in part: no credit note.
    EXPECT_FALSE(c<QWidget>("GruppoNota")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), c("TE1"));

    premi("C1");
    ASSERT_EQ(elenco()->rowCount(), 1);
    EXPECT_EQ(testo("L17"), QStringLiteral("Scritture: 1"));
    EXPECT_EQ(elenco()->item(0, 0)->text(), QStringLiteral("02-04-2012"));
    EXPECT_EQ(elenco()->item(0, 1)->text(), QStringLiteral("61,00"));
    EXPECT_EQ(elenco()->item(0, 3)->text(), QStringLiteral("Rata : Cancelleria"));
    // The number is read from the list and then used to load the stored entry, whose madrerata
    // must point back to the invoice. This ties the row on screen to the written link.
    const int pagamento = elenco()->item(0, 2)->text().toInt();
    EXPECT_EQ(testata(pagamento).madrerata, numreg);
    const QString cartella = cartellaSchermate();
    // With no folder given the picture goes to the temporary directory, so saving it is exercised
    // on every run.
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella.isEmpty() ? QDir::tempPath() : cartella)
                                            .filePath(QStringLiteral("partite_pagina3_pagamenti.png")),
                               {QStringLiteral("Grid1"), QStringLiteral("TE9"), QStringLiteral("C8")}));

    // "Apri per controllo" and a double click on the amount open the entry read-only.
    premi("C6");
    // Emitting the signal directly takes the place of a mouse double click on row 0, column 1.
    elenco()->cellDoubleClicked(0, 1);
    EXPECT_EQ(picker, (QStringList{QStringLiteral("VEDIPAG"), QStringLiteral("VEDIPAG")}));
    EXPECT_EQ(argomenti.value(0), (QVariantList{pagamento}));
    f->findChild<label_cmd *>(QStringLiteral("Chiudi"))->clic();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(PaginaPagamentiForm, SaldoRegistratoDallaPagina)
{
    const int numreg = fatturaConRata();
    RisponditoreScriptato r;
    apri(numreg);
    // Both date boxes show one date.
    digita("TE1", QStringLiteral("03-05-2012"));
    EXPECT_EQ(c("TE14")->text(), QStringLiteral("03-05-2012"));
    EXPECT_EQ(pagina->dataratamask(), QDate(2012, 5, 3));
    // 60 with a write-off of 1 "In meno" computed by "(Calcola)".
    digita("TE2", QStringLiteral("60"));
    c<check_base>("CK3")->click();
    EXPECT_TRUE(c("TE9")->isEnabled());
    premi("C2");
    // The amount due is 61 and 60 is being paid, so 61 - 60 = 1 is written off, and choice 1
    // stands for a payment below the amount due.
    EXPECT_EQ(c("TE9")->text(), QStringLiteral("1,00"));
    EXPECT_EQ(c<optgroup_base>("OG1")->valore(), 1);
    // Each poi() queues a reply together with the message it is meant for. It must come before the
    // click that raises the message, and rimasti() at 0 afterwards proves that the question was
    // really asked.
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    premi("C3");
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_FALSE(f->isVisible());
    // After the page has written the payment and closed the form, Unload() hands back the number
    // of the new entry.
    const int nuova = f->Unload().toInt();
    ASSERT_GT(nuova, numreg);
    EXPECT_EQ(testata(nuova).madrerata, numreg);
    const TestataPartita doc = testata(numreg);
    EXPECT_TRUE(doc.saldato);
    // The write-off is not counted as money: 61 + 60 = 121, and yet the invoice of 122 is settled
    // because the missing 1 was written off.
    EXPECT_DOUBLE_EQ(doc.riscosso, 121);
    EXPECT_EQ(doc.datasaldo, QDate(2012, 5, 3));
}

TEST_F(PaginaPagamentiForm, NotaDiCreditoChiudeLaFattura)
{
    RisponditoreScriptato r;
    const int numreg = registrata(fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1)));
    apri(numreg);
    EXPECT_EQ(testo("L1"), QStringLiteral("FATTURE: Registrazione degli incassi"));
    EXPECT_EQ(testo("L7"), QStringLiteral("Normale conto d'incasso"));
    ASSERT_TRUE(c<QWidget>("GruppoNota")->isVisible());
    ASSERT_TRUE(c<QPushButton>("C5")->isEnabled());
    // Without a date nothing is written and the form stays open.
    r.poi(QStringLiteral("S"), QStringLiteral("Scrittura senza data."));
    premi("C5");
    EXPECT_TRUE(f->isVisible());
    digita("TE1", QStringLiteral("09-05-2012"));
    EXPECT_EQ(c("TE14")->text(), QStringLiteral("09-05-2012"));
    // Typed in the second box this time, to show that the copying between the two date boxes works
    // in both directions.
    digita("TE14", QStringLiteral("10-05-2012"));
    EXPECT_EQ(c("TE1")->text(), QStringLiteral("10-05-2012"));
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    // Pressing C5 raises two messages, and they are queued in the order in which they are
    // expected.
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare sequenza del protocollo, Nota n.: "));
    premi("C5");
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_FALSE(f->isVisible());
    const int nota = f->Unload().toInt();
    ASSERT_GT(nota, numreg);
    EXPECT_EQ(testata(nota).codspesa, CODSPESA_NOTA);
    EXPECT_TRUE(testata(numreg).saldato);
    // No payment was written in this test, so the whole 1020 comes from the credit note.
    EXPECT_DOUBLE_EQ(testata(numreg).riscosso, 1020);
}

TEST_F(PaginaPagamentiForm, ApriPerOperareChiedeDelleModifiche)
{
    const int numreg = fatturaConRata();
    RisponditoreScriptato r;
    apri(numreg);
    // Without a list: a wrong selection.
    r.poi(QStringLiteral("S"), QStringLiteral("Errore nella selezione."));
    premi("C8");
    EXPECT_TRUE(f->isVisible());
    premi("C1");
    ASSERT_EQ(elenco()->rowCount(), 1);
    const int pagamento = elenco()->item(0, 2)->text().toInt();
    // The settlement data changed by hand: the entry has unsaved changes.
    c<check_base>("CK2")->click();
    ASSERT_TRUE(c("TE8")->isEnabled());
    digita("TE8", QStringLiteral("50"));
    // The typed value is held in the state of the open form. The stored entry keeps its 61, as the
    // last check of this test confirms.
    EXPECT_DOUBLE_EQ(f->stato().testata.riscosso, 50);
    // "Annulla" keeps the form and its changes.
    r.poi(QStringLiteral("A"), QStringLiteral("Vuoi registrare le modifiche?"));
    premi("C8");
    EXPECT_TRUE(f->isVisible());
    EXPECT_DOUBLE_EQ(f->stato().testata.riscosso, 50);
    // "Non Registrare" drops them and opens the related entry.
    r.poi(QStringLiteral("N"), QStringLiteral("Vuoi registrare le modifiche?"));
    premi("C8");
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_FALSE(f->isVisible());
    // The form does not open the related entry itself: it closes and returns that entry's number
    // through Unload().
    EXPECT_EQ(f->Unload().toInt(), pagamento);
    EXPECT_DOUBLE_EQ(testata(numreg).riscosso, 61);
}

TEST_F(PaginaPagamentiForm, CercaSenzaEsito)
{
    RisponditoreScriptato r;
    const int numreg = registrata(fatturaAcquisto(QStringLiteral("12"), QDate(2012, 3, 1), 100));
    registrata(fatturaAcquisto(QStringLiteral("123"), QDate(2012, 3, 1), 10));
    apri(numreg);
    // Nothing has been paid yet, so the credit note is offered, unlike on the invoice paid in
    // part.
    EXPECT_TRUE(c<QWidget>("GruppoNota")->isVisible());
    r.poi(QStringLiteral("S"), QStringLiteral("La ricerca non ha prodotto risultati."));
    premi("C1");
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_EQ(elenco()->rowCount(), 0);
    // With no rows the counter label stays empty and does not show a count of 0.
    EXPECT_TRUE(testo("L17").isEmpty());
    f->findChild<label_cmd *>(QStringLiteral("Chiudi"))->clic();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(PaginaPagamentiForm, CalcolaAbbuono)
{
    RisponditoreScriptato r;
    apri(registrata(fatturaAcquisto(QStringLiteral("9"), QDate(2012, 3, 1), 100)));
    EXPECT_FALSE(c("TE9")->isEnabled());
    c<check_base>("CK3")->click();
    ASSERT_TRUE(c("TE9")->isEnabled());
    struct Caso {
        const char *pagato;
        const char *abbuono;
        int segno;
    };
    // The invoice amounts to 122. Paying 100 leaves 22,00 with sign 1, and paying 130,50 exceeds
    // it by 8,50 with sign 2. The exact amount comes last so that the sign has to return from 2 to
    // 1 for a difference of zero.
    const Caso casi[] = {{"100", "22,00", 1}, {"130,50", "8,50", 2}, {"122", "0,00", 1}};
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.pagato);
        digita("TE2", QString::fromLatin1(k.pagato));
        premi("C2");
        EXPECT_EQ(c("TE9")->text(), QString::fromLatin1(k.abbuono));
        EXPECT_EQ(c<optgroup_base>("OG1")->valore(), k.segno);
    }
    // Unticked: the write-off goes back to 0.
    c<check_base>("CK3")->click();
    EXPECT_DOUBLE_EQ(c("TE9")->importo(), 0);
    EXPECT_FALSE(c<QPushButton>("C2")->isEnabled());
}

TEST_F(PaginaPagamentiForm, ScelteDiIncassoConRiba)
{
    RisponditoreScriptato r;
    Partita fattura = fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1));
    // The R sits in the fourth position, after three blanks, and the blanks must be kept. With it
    // the page opens on the advance.
    fattura.testata.codpartita = QStringLiteral("   R");
    apri(registrata(fattura));
    // Collected by bank receipt: the advance first, no write-off group.
    ASSERT_TRUE(c<optgroup_base>("OG2")->isVisible());
    EXPECT_TRUE(c<optgroup_base>("OG2")->isEnabled());
    // Choice 1 is the collection, 2 the advance and 3 the collection subject to final payment. C7
    // goes with choice 2 and C3 with choices 1 and 3, so the two buttons are not enabled together.
    EXPECT_EQ(c<optgroup_base>("OG2")->valore(), 2);
    EXPECT_TRUE(c<QPushButton>("C7")->isEnabled());
    EXPECT_FALSE(c<QPushButton>("C3")->isEnabled());
    EXPECT_FALSE(c<check_base>("CK3")->isVisible());
    EXPECT_DOUBLE_EQ(c("TE2")->importo(), 0);
    EXPECT_TRUE(c<QWidget>("GruppoNota")->isVisible());
    const QString cartella = cartellaSchermate();
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella.isEmpty() ? QDir::tempPath() : cartella)
                                            .filePath(QStringLiteral("partite_pagina3_incassi_riba.png")),
                               {QStringLiteral("C7"), QStringLiteral("C5"), QStringLiteral("GruppoNota")}));
    // "Incasso": the payment with its write-off group.
    c<optgroup_base>("OG2")->opzione(1)->click();
    EXPECT_FALSE(c<QPushButton>("C7")->isEnabled());
    EXPECT_TRUE(c<QPushButton>("C3")->isEnabled());
    EXPECT_TRUE(c<check_base>("CK3")->isVisible());
    // "Incasso a Buon Fine": the advance account as payment account, no amount.
    c<optgroup_base>("OG2")->opzione(3)->click();
    EXPECT_FALSE(c<QPushButton>("C7")->isEnabled());
    EXPECT_TRUE(c<QPushButton>("C3")->isEnabled());
    // Last part of 101003, the code held in SBF, put there by the choice and not typed.
    EXPECT_EQ(c("TE5")->text(), QStringLiteral("003"));
    EXPECT_EQ(testo("L7"), QStringLiteral("Banca c/anticipi SBF"));
    EXPECT_DOUBLE_EQ(c("TE2")->importo(), 0);
    // The advance from the page: a movement from the advance account to the bank.
    c<optgroup_base>("OG2")->opzione(2)->click();
    digita("TE1", QStringLiteral("02-04-2012"));
    digita("TE2", QStringLiteral("500"));
    // Choice 3 left the advance account in the boxes, so the bank is typed again before the
    // advance is written.
    impostaBanca();
    premi("C7");
    EXPECT_EQ(r.rimasti(), 0);
    // The number of the written advance is read from the invoice's state, not from Unload().
    const int anticipo = f->stato().lnrifprimanota;
    ASSERT_GT(anticipo, 0);
    EXPECT_EQ(testata(anticipo).codspesa, CODSPESA_MOVIMENTO);
    // The credit side of 101003 must carry the 500, since the money moves out of the advance
    // account.
    EXPECT_DOUBLE_EQ(libro->totale(SBF, QStringLiteral("averecompe")), 500);
}

TEST_F(PaginaPagamentiForm, MarcaRibaCambiataAltroveRiportataAlRientro)
{
    RisponditoreScriptato r;
    apri(registrata(fatturaVendita(QStringLiteral("1"), QString(), QDate(2012, 3, 1), 1000, 200, QDate(2012, 3, 1))));
    EXPECT_FALSE(c<optgroup_base>("OG2")->isEnabled());
    EXPECT_EQ(c<optgroup_base>("OG2")->valore(), 1);
    EXPECT_TRUE(c<QPushButton>("C3")->isEnabled());
    // The due-dates page ticks the bank receipt: back on this page the advance comes first.
    f->findChild<label_cmd *>(QStringLiteral("LC1"))->clic();
    // The mark is changed directly in the shared state while another page is in front. The
    // payments page must therefore take it up when LC3 brings it back, and not rely on what it
    // showed before.
    f->stato().impostaRiba(true);
    f->findChild<label_cmd *>(QStringLiteral("LC3"))->clic();
    EXPECT_TRUE(c<optgroup_base>("OG2")->isEnabled());
    EXPECT_EQ(c<optgroup_base>("OG2")->valore(), 2);
    EXPECT_TRUE(c<QPushButton>("C7")->isEnabled());
    EXPECT_FALSE(c<QPushButton>("C3")->isEnabled());
    EXPECT_FALSE(c<check_base>("CK3")->isVisible());
}

TEST_F(PaginaPagamentiForm, SpesaAggiuntivaEControlliDeiConti)
{
    RisponditoreScriptato r;
    // The account is created before its totals are set up for 2012, because the end of the test
    // reads a total from it.
    ASSERT_TRUE(libro->conto(QStringLiteral("301004"), QStringLiteral("Spese bancarie"), QStringLiteral("C")));
    ASSERT_TRUE(libro->righeTotali(2012));
    const int numreg = registrata(fatturaAcquisto(QStringLiteral("10"), QDate(2012, 3, 1), 100));
    apri(numreg);
    // A year before 1990 is questioned, the date kept.
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare l'anno indicato"));
    digita("TE1", QStringLiteral("02-04-1989"));
    EXPECT_EQ(pagina->dataratamask(), QDate(1989, 4, 2));
    digita("TE1", QStringLiteral("02-04-2012"));
    // A payment account that does not exist empties its description.
    r.poi(QStringLiteral("S"), QStringLiteral("Il conto: 109009, è inesistente"));
    digita("TE3", QStringLiteral("1"));
    digita("TE4", QStringLiteral("09"));
    digita("TE5", QStringLiteral("009"));
    EXPECT_FALSE(c<label_base>("L7")->isVisible());
    // "Piano dei conti" with the expense ticked but no payment sub-account fills the payment
    // account; with one, the expense account.
    c<check_base>("CK4")->click();
    EXPECT_TRUE(c("TE10")->isEnabled());
    r.poi(QStringLiteral("S"), QStringLiteral("Il conto: 109000, è inesistente"));
    // A 0 in the last box stands for no sub-account. The code becomes 109000, which raises the
    // message again and leaves the payment account open to be filled by C4.
    digita("TE5", QStringLiteral("0"));
    // One answer for each press of C4. The first fills the payment account, and as that now has a
    // sub-account the second goes to the expense account.
    risposte << BANCA << QStringLiteral("301004");
    premi("C4");
    EXPECT_EQ(c("TE5")->text(), QStringLiteral("002"));
    EXPECT_EQ(testo("L7"), QStringLiteral("Banca c/c"));
    premi("C4");
    EXPECT_EQ(c("TE13")->text(), QStringLiteral("004"));
    EXPECT_EQ(testo("L14"), QStringLiteral("Spese bancarie"));
    // An expense account outside the costs asks; "No" keeps the description.
    r.poi(QStringLiteral("N"), QStringLiteral("Sei sicuro di utilizzare un conto non rientrante nei costi?"));
    // The boxes give 401001, while the cost accounts used here begin with 3. TE12 keeps its 01, so
    // changing the other two boxes afterwards is enough to get back to 301004.
    digita("TE11", QStringLiteral("4"));
    digita("TE12", QStringLiteral("01"));
    digita("TE13", QStringLiteral("001"));
    EXPECT_EQ(testo("L14"), QStringLiteral("Spese bancarie"));
    digita("TE11", QStringLiteral("3"));
    digita("TE13", QStringLiteral("004"));
    digita("TE10", QStringLiteral("5"));
    // Both entries are previewed in the payment dialog, then written with the invoice's update.
    digita("TE2", QStringLiteral("122"));
    // The two previews are confirmed in turn. These answers go to the dialogs opened through
    // apripicker, while the ones queued in r go to the messages.
    risposte << true << true;
    r.poi(QStringLiteral("N"), QStringLiteral("La partita è chiusa."));
    r.poi(QStringLiteral("S"), QStringLiteral("Scrittura di pagamento creata con successo."));
    r.poi(QStringLiteral("S"), QStringLiteral("Scrittura di spesa creata con successo."));
    // Only the names are cleared. The arguments still hold the two calls made by C4, so the
    // previews are found at positions 2 and 3 and the total is 4.
    picker.clear();
    premi("C3");
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_EQ(picker, (QStringList{QStringLiteral("VEDIPAG"), QStringLiteral("VEDIPAG")}));
    ASSERT_EQ(argomenti.size(), 4);
    // The preview receives the whole entry and not a number, unlike the opening of an entry
    // already stored.
    EXPECT_TRUE(argomenti.at(2).value(0).canConvert<Partita>());
    EXPECT_EQ(argomenti.at(3).value(1).toInt(), 2);
    EXPECT_FALSE(f->isVisible());
    // Here 0 is returned although entries were written, whereas the payment without an expense
    // returned the number of the new entry.
    EXPECT_EQ(f->Unload().toInt(), 0);
    EXPECT_TRUE(testata(numreg).saldato);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("301004"), QStringLiteral("darecassa")), 5);
}

TEST_F(PaginaPagamentiForm, PagamentiBloccati)
{
    RisponditoreScriptato r;
    Partita fattura = fatturaAcquisto(QStringLiteral("11"), QDate(2012, 3, 1), 100);
    OpzioniSalvataggio o;
    o.bloccoPagamenti = true;
    ASSERT_TRUE(scrivipartita(fattura, o).registrata);
    // The message appears while the page is being opened, so its reply has to be queued before
    // apri().
    r.poi(QStringLiteral("S"), QStringLiteral("I pagamenti sono bloccati."));
    apri(fattura.testata.numreg);
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_FALSE(c<QPushButton>("C3")->isEnabled());
    // The credit note is not blocked.
    EXPECT_TRUE(c<QPushButton>("C5")->isEnabled());
    f->findChild<label_cmd *>(QStringLiteral("Chiudi"))->clic();
}

TEST_F(PaginaPagamentiForm, RichiamoDellaScritturaSullaPaginaDeiPagamenti)
{
    RisponditoreScriptato r;
    const int numreg = registrata(fatturaAcquisto(QStringLiteral("13"), QDate(2012, 3, 1), 100));
    // "Annulla" closes without opening anything.
    QList<ParametriApertura> aperture;
    GETRATA annullata(numreg, QString());
    annullata.apripartita = [&](const ParametriApertura &a) { aperture << a; };
    annullata.show();
    // An empty description creates no label at all, so L3 has to be tested for null before use.
    EXPECT_EQ(annullata.L3, nullptr);
    annullata.findChild<QPushButton *>(QStringLiteral("Annulla"))->click();
    EXPECT_TRUE(aperture.isEmpty());
    // "OK" opens the entry modally in the entry form, which goes straight to its payments page.
    GETRATA g(numreg, QStringLiteral("  Fattura n. 13  "));
    g.apripartita = [&](const ParametriApertura &a) {
        aperture << a;
        // The callback opens the entry through the fixture, so the form and its page can be
        // checked after the click on OK returns.
        apri(a.lnaggiorna);
    };
    g.show();
    ASSERT_NE(g.L3, nullptr);
    EXPECT_EQ(g.L3->text(), QStringLiteral("Fattura n. 13"));
    g.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    ASSERT_EQ(aperture.size(), 1);
    EXPECT_TRUE(aperture.first() == ParametriApertura::memorizzata(numreg));
    EXPECT_FALSE(g.isVisible());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Pageframe1->currentIndex(), 2);
    // This value is shared by the whole program, so it must be back at 0 once the entry has been
    // opened.
    EXPECT_EQ(odatigen->pagedaopenpartita, 0);
}

TEST_F(PaginaPagamentiForm, DialogoDellaScritturaEBilancio)
{
    RisponditoreScriptato r;
    const int numreg = registrata(fatturaAcquisto(QStringLiteral("8"), QDate(2012, 3, 1), 100));
    // A stored entry, read-only.
    VEDIPAG vista(numreg);
    vista.show();
    EXPECT_EQ(vista.windowTitle(), QStringLiteral("Scrittura di pagamento"));
    EXPECT_FALSE(vista.findChild<QPushButton *>(QStringLiteral("OK"))->isVisible());
    EXPECT_EQ(vista.findChild<QPushButton *>(QStringLiteral("Annulla"))->text(), QStringLiteral("Chiudi"));
    EXPECT_EQ(vista.L1->text(), QStringLiteral("01-03-2012   Cancelleria"));
    // The supplier is on the third row, with the side in column 5 and the amount in column 6. Its
    // credit of 122,00 is the invoice total.
    ASSERT_EQ(vista.Grid1->rowCount(), 3);
    EXPECT_EQ(vista.Grid1->item(2, 3)->text(), QStringLiteral("Fornitori"));
    EXPECT_EQ(vista.Grid1->item(2, 5)->text(), QStringLiteral("A"));
    EXPECT_EQ(vista.Grid1->item(2, 6)->text(), QStringLiteral("122,00"));

    // Previews: the balance of the balance-sheet and income-statement accounts.
    struct Caso {
        const char *nome;
        QList<RigaPartita> righe;
        const char *errore;
    };
    // The check is debits minus credits, shown without sign. The first case gives 100 - 100 = 0
    // and no text, the second 100 - 60 = 40, and the third has no credit, so 100 + 100 = 200.
    const Caso casi[] = {
        {"banca contro cliente",
         {LibroProva::riga(BANCA, QStringLiteral("D"), 100), LibroProva::riga(QStringLiteral("102001"), QStringLiteral("A"), 100)},
         ""},
        {"costo contro banca minore",
         {LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 100), LibroProva::riga(BANCA, QStringLiteral("A"), 60)},
         "ERRORE: Stato patrimoniale e Conto economico non bilanciano per:40,00\n"},
        {"due addebiti senza accredito",
         {LibroProva::riga(BANCA, QStringLiteral("D"), 100), LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 100)},
         "ERRORE: Stato patrimoniale e Conto economico non bilanciano per:200,00\n"},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.nome);
        Partita p;
        p.righe = k.righe;
        VEDIPAG anteprima(p, 2);
        anteprima.show();
        EXPECT_EQ(anteprima.L1->text(), QString::fromUtf8(k.errore));
        EXPECT_EQ(anteprima.Grid1->rowCount(), 2);
        anteprima.findChild<QPushButton *>(QStringLiteral("OK"))->click();
        // The balance error is a warning and does not block: OK returns true in the two unbalanced
        // cases as well.
        EXPECT_TRUE(anteprima.Unload().toBool());
    }
    Partita p;
    // The balanced rows are used again, so the false result can come only from the button pressed.
    p.righe = casi[0].righe;
    VEDIPAG annullata(p, 2);
    annullata.show();
    annullata.findChild<QPushButton *>(QStringLiteral("Annulla"))->click();
    EXPECT_FALSE(annullata.Unload().toBool());
}

} // namespace

