// The registry form driven through its named controls. Set TAVRIN_SCHERMATE to a folder to keep
// the screenshots of its pages.
#include "frame/core/codfisc_partiva.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/ui/base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "registry/ui/anagforn.h"
#include "registry/ui/cf.h"
#include "registry/ui/formregistry.h"
#include "schema/ui/grigliarisultato.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;

namespace {

// Gives each test its own company and message script. The forms are locals of the test bodies, so
// they are destroyed before TearDown releases `ocodfiscali`, and `amb`, a member, outlives both.
class Anagrafico : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no form is opened on a
        // company that was not created.
        ASSERT_TRUE(amb.valido());
        // The year must be the one `amb` was built with, 2012.
        odatigen->puntaesercizio(2012);
        ocodfiscali = std::make_unique<codfisc_partiva>();
    }
    void TearDown() override { ocodfiscali.reset(); }
    // Nature 2 is the supplier and 1 the customer. With code 0 the form starts on the list, while
    // a code that exists opens that party's card directly.
    std::unique_ptr<ANAGFORN> apri(int natura = 2, int codice = 0)
    {
        auto f = std::make_unique<ANAGFORN>(false, natura, codice);
        EXPECT_TRUE(f->apri());
        return f;
    }
    // A party stored straight into the table.
    void soggetto(int natura, int codice, const QString &denom, const QString &codfisc = QString(),
                  const QString &partiva = QString(), const QString &filler = QString())
    {
        // The id is built from nature and code so that a supplier and a customer may share a code:
        // supplier 7 gets 2007 and customer 7 gets 1007. This holds for codes below 1000.
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, codfisc, "
                                              "partiva, filler, tipoclifo) VALUES (?, ?, ?, ?, ?, ?, ?, 'F')"),
                               {natura * 1000 + codice, natura, codice, denom, codfisc, partiva, filler}));
    }
    // The search is limited to one page because control names repeat: "C2" starts the search on
    // page 1 and opens the fiscal-code form on page 2. A wrong name or type is reported with the
    // name sought.
    template <class T = textedit_base> T *c(ANAGFORN &f, int pagina, const char *nome)
    {
        auto *w = f.pagina(pagina)->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // Commands are looked up over the whole form, with no page to give.
    static label_cmd *cmd(ANAGFORN &f, const char *nome)
    {
        auto *l = f.findChild<label_cmd *>(QString::fromLatin1(nome));
        EXPECT_TRUE(l) << nome;
        return l;
    }
    // The same label serves both pages: it shows "N° : 2" for a list of two parties and "Cod. : 7"
    // for the card of party 7.
    static QString contatore(ANAGFORN &f) { return f.findChild<label_base *>(QStringLiteral("L2"))->text(); }
    // The index counts from 0, so the result is 1 for the list and 2 for the card.
    static int pagina(ANAGFORN &f) { return f.Pageframe1->currentIndex() + 1; }
    static void lascia(QWidget *w)
    {
        // Sent straight to the control, the event runs its leave handling before `lascia` returns,
        // without the window having to be active or the control focused.
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &uscita);
    }
    // The list's search by the name field and Enter.
    void cercanome(ANAGFORN &f, const QString &testo)
    {
        c(f, 1, "TE1")->setText(testo);
        QTest::keyClick(c(f, 1, "TE1"), Qt::Key_Return);
    }
    QVariant leggi(const QString &sql, const QVariantList &v = {}) { return amb.leggi(sql, v); }
    int righeLista(ANAGFORN &f) { return c<GrigliaRisultato>(f, 1, "Grid1")->rowCount(); }

    AmbienteAzienda amb{2, 2012};
    // Answers are queued with `poi` before the action that shows the message, since the message
    // comes up during the click. The text given may be just a part of the message, as with the two
    // forms of the deletion question below.
    RisponditoreScriptato avvisi;
};

// Follows `cosafare` through a save: 2 while a new supplier is open, 1 for a new customer, back to
// 0 once stored. The two natures draw their codes from one counter, so a customer saved right
// after supplier n gets n + 1.
TEST_F(Anagrafico, UnFornitoreSenzaNomeRifiutatoEPoiFornitoreEClienteHannoCodiciConsecutivi)
{
    auto f = apri();
    EXPECT_EQ(pagina(*f), 1);
    cmd(*f, "LC6")->clic();
    EXPECT_EQ(pagina(*f), 2);
    EXPECT_EQ(f->cosafare, 2);
    EXPECT_EQ(c(*f, 2, "TE16")->text(), QStringLiteral("0"));
    // `isHidden` reads the control's own state, whether or not its parents are on screen; the same
    // tick must be hidden on a customer's card.
    EXPECT_FALSE(c<check_base>(*f, 2, "CK1")->isHidden());
    // A supplier with no name is refused: the card stays open and nothing is stored.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Indicare la denominazione del fornitore"));
    cmd(*f, "Registra")->clic();
    EXPECT_EQ(pagina(*f), 2);
    EXPECT_EQ(f->cosafare, 2);
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf")).toInt(), 0);
    c<editbox_base>(*f, 2, "TE2")->setPlainText(QStringLiteral("Fornitore Nuovo"));
    cmd(*f, "Registra")->clic();
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(f->cosafare, 0);
    const int fornitore = leggi(QStringLiteral("SELECT codclifo FROM czelnor.anagcf WHERE natclifo = 2")).toInt();
    // A missing row would read as 0, so this also shows that the supplier was stored.
    EXPECT_GT(fornitore, 0);
    // One number serves as both id and code for a new party.
    EXPECT_EQ(leggi(QStringLiteral("SELECT anag_id FROM czelnor.anagcf WHERE natclifo = 2")).toInt(), fornitore);
    EXPECT_EQ(leggi(QStringLiteral("SELECT valsitprec FROM czelnor.anagcf WHERE natclifo = 2")).toInt(), 2);

    cmd(*f, "LC5")->clic();
    EXPECT_EQ(f->cosafare, 1);
    EXPECT_TRUE(c<check_base>(*f, 2, "CK1")->isHidden());
    c<editbox_base>(*f, 2, "TE2")->setPlainText(QStringLiteral("Cliente Nuovo"));
    // The key goes to the form itself, not to a field, so the shortcut is tested apart from where
    // the focus is.
    QTest::keyClick(f.get(), Qt::Key_R, Qt::ControlModifier);  // Ctrl+R saves
    EXPECT_EQ(leggi(QStringLiteral("SELECT codclifo FROM czelnor.anagcf WHERE natclifo = 1")).toInt(), fornitore + 1);
    EXPECT_EQ(leggi(QStringLiteral("SELECT denom FROM czelnor.anagcf WHERE natclifo = 1")).toString(),
              QStringLiteral("Cliente Nuovo"));
}

// `filler` packs four values by position: "RMITAX123" is "RM" in characters 1-2, "ITA" in 3-5, the
// exclusion tick "X" in 6 and "123" from 7 on. Each must reach its own control and go back to the
// same place.
TEST_F(Anagrafico, CambioDiUnaSchedaConIDatiImpaccati)
{
    soggetto(2, 7, QStringLiteral("ROSSI MARIO"), QString(), QString(), QStringLiteral("RMITAX123"));
    auto f = apri();
    // The lower-case text finds "ROSSI MARIO", so the search by name ignores case.
    cercanome(*f, QStringLiteral("rossi"));
    ASSERT_EQ(pagina(*f), 2);  // one party found: its card at once
    EXPECT_EQ(contatore(*f), QStringLiteral("Cod. : 7"));
    EXPECT_EQ(c(*f, 2, "TE35")->text(), QStringLiteral("RM"));
    EXPECT_EQ(c(*f, 2, "TE36")->text(), QStringLiteral("ITA"));
    EXPECT_TRUE(c<check_base>(*f, 2, "CK2")->isChecked());
    EXPECT_EQ(c(*f, 2, "TE40")->text(), QStringLiteral("123"));
    EXPECT_EQ(f->no_elcliforn, QStringLiteral("X"));

    // Unchanged, the card asks nothing and stores the same ten characters.
    cmd(*f, "Registra")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT filler FROM czelnor.anagcf WHERE codclifo = 7")).toString(),
              QStringLiteral("RMITAX123"));

    cercanome(*f, QStringLiteral("ROSSI"));
    c(*f, 2, "TE13")->setText(QStringLiteral("mario@rossi.it"));
    c(*f, 2, "TE31")->setText(QStringLiteral("rossi"));
    EXPECT_EQ(c(*f, 2, "TE31")->text(), QStringLiteral("ROSSI"));  // upper case
    // Clearing the tick must leave a blank in the sixth place. Were the character dropped instead,
    // "123" would move to the left and be read back wrongly.
    c<check_base>(*f, 2, "CK2")->setChecked(false);
    cmd(*f, "Registra")->clic();
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(leggi(QStringLiteral("SELECT email FROM czelnor.anagcf WHERE codclifo = 7")).toString(),
              QStringLiteral("mario@rossi.it"));
    EXPECT_EQ(leggi(QStringLiteral("SELECT cognome FROM czelnor.anagcf WHERE codclifo = 7")).toString(),
              QStringLiteral("ROSSI"));
    EXPECT_EQ(leggi(QStringLiteral("SELECT filler FROM czelnor.anagcf WHERE codclifo = 7")).toString(),
              QStringLiteral("RMITA 123"));

    // A new supplier after a card with packed data starts with the four values empty.
    cmd(*f, "LC6")->clic();
    EXPECT_EQ(c(*f, 2, "TE35")->text(), QString());
    EXPECT_FALSE(c<check_base>(*f, 2, "CK2")->isChecked());
}

// The tick is stored inside `filler` and has no column of its own, so the check for changes has to
// cover it too. The same change is tried with two answers: No on the way to the list keeps the
// card, Yes on closing stores it and lets the form close.
TEST_F(Anagrafico, LeSoleSpuntaDiEsclusioneContaComeModificaESiRegistraAllaChiusura)
{
    soggetto(2, 7, QStringLiteral("ROSSI MARIO"));
    auto f = apri();
    cercanome(*f, QStringLiteral("rossi"));
    c<check_base>(*f, 2, "CK2")->setChecked(true);
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Le modifiche non registrate"));
    cmd(*f, "LC1")->clic();
    EXPECT_EQ(pagina(*f), 2);  // No: the card stays as it is
    EXPECT_TRUE(c<check_base>(*f, 2, "CK2")->isChecked());
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Vuoi registrare"));
    cmd(*f, "Chiudi")->clic();
    EXPECT_FALSE(f->isVisible());
    // Five blanks hold the places of the empty province and state, so the "X" still falls in the
    // sixth.
    EXPECT_EQ(leggi(QStringLiteral("SELECT filler FROM czelnor.anagcf WHERE codclifo = 7")).toString(),
              QStringLiteral("     X"));
}

// The stored tick is set while the card loads, and that must not count as a change by the user. No
// answer is scripted, because no question is expected.
TEST_F(Anagrafico, UnaSchedaInvariataNonChiedeNulla)
{
    soggetto(2, 7, QStringLiteral("ROSSI MARIO"), QString(), QString(), QStringLiteral("     X"));
    auto f = apri(2, 7);
    ASSERT_EQ(pagina(*f), 2);
    EXPECT_TRUE(c<check_base>(*f, 2, "CK2")->isChecked());
    cmd(*f, "LC1")->clic();  // nothing changed: no question
    EXPECT_EQ(pagina(*f), 1);
}

// The parties come in pairs that a wildcard or a badly quoted search would confuse: "100% Sicuro"
// with "1000 Sicuro", and "Dell'Orto" with "Dello Orto".
TEST_F(Anagrafico, RicercheENomiConCaratteriSpeciali)
{
    soggetto(2, 1, QStringLiteral("ROSSI MARIO"), QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("12345678903"));
    soggetto(2, 2, QStringLiteral("Studio Rossi"), QStringLiteral("01114601006"));
    soggetto(2, 3, QStringLiteral("100% Sicuro"));
    soggetto(2, 4, QStringLiteral("1000 Sicuro"));
    soggetto(2, 5, QStringLiteral("Dell'Orto"));
    soggetto(2, 6, QStringLiteral("Dello Orto"));
    soggetto(1, 8, QStringLiteral("Rossi cliente"));
    auto f = apri();
    cercanome(*f, QStringLiteral("ross"));
    EXPECT_EQ(pagina(*f), 1);
    // Three parties contain "ross", but code 8 is a customer and the form is on suppliers.
    EXPECT_EQ(f->anagtrovati, 2);  // the customer is of the other nature
    EXPECT_EQ(contatore(*f), QStringLiteral("N° : 2"));
    auto *griglia = c<GrigliaRisultato>(*f, 1, "Grid1");
    EXPECT_EQ(griglia->testo(0, 0), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(griglia->testo(1, 0), QStringLiteral("Studio Rossi"));

    struct Caso {
        const char *campo;
        const char *testo;
        int codice;  // the one party found (its card opens), 0 none
    };
    // "100%" must find just party 3; with "%" as a wildcard it would match "1000 Sicuro" too. The
    // VAT number and the fiscal code are compared whole: "1234567890", one digit short of party
    // 1's number, and "RSSMRA80", the start of its fiscal code, find nothing.
    const Caso casi[] = {{"TE1", "100%", 3},  {"TE1", "l'o", 5},          {"TE2", "1234567890", 0},
                         {"TE2", "12345678903", 1}, {"TE4", "01114601006", 2}, {"TE4", "RSSMRA80", 0},
                         {"TE1", "%", 3}};
    for (const Caso &k : casi) {
        // A case that found its party left the card open, while one that found none stayed on the
        // list, so going back depends on the page.
        if (pagina(*f) != 1)
            cmd(*f, "LC1")->clic();
        // Text left by the case before would still take part in the search, for instance "l'o" in
        // the name field when the VAT number is tried.
        for (const char *campo : {"TE1", "TE2", "TE3", "TE4"})
            c(*f, 1, campo)->clear();
        if (k.codice == 0)
            avvisi.poi(QString(), QStringLiteral("La ricerca non ha prodotto risultati."));
        c(*f, 1, k.campo)->setText(QString::fromUtf8(k.testo));
        QTest::keyClick(c(*f, 1, k.campo), Qt::Key_Return);
        if (k.codice == 0) {
            EXPECT_EQ(f->anagtrovati, 0) << k.testo;
            EXPECT_EQ(pagina(*f), 1) << k.testo;
        } else {
            EXPECT_EQ(pagina(*f), 2) << k.testo;
            // The page alone shows that one party was found; the code in the label tells which.
            EXPECT_EQ(contatore(*f), QStringLiteral("Cod. : %1").arg(k.codice)) << k.testo;
        }
    }
    // "Cerca" with empty fields lists the whole archive of the nature, by name or by code.
    if (pagina(*f) != 1)
        cmd(*f, "LC1")->clic();
    c<QPushButton>(*f, 1, "C2")->click();
    // Six of the seven parties are suppliers. The test does not clear the "%" of the last case, so
    // the count also requires that the form no longer applies it.
    EXPECT_EQ(f->anagtrovati, 6);
    // The button is sought inside its group because the names "Opzione1" and "Opzione2" are local
    // to a group: OG1 selects the nature and OG2 the order.
    f->pagina(1)->findChild<QWidget *>(QStringLiteral("OG2"))->findChild<QRadioButton *>(QStringLiteral("Opzione2"))->click();
    c<QPushButton>(*f, 1, "C2")->click();
    // Column 1 holds the code, so codes 1 and 6 in the first and last rows show the numeric order.
    EXPECT_EQ(griglia->testo(0, 1), QStringLiteral("1"));
    EXPECT_EQ(griglia->testo(5, 1), QStringLiteral("6"));
}

// Walks the list 1, 2, 3 from the card. A step beyond either end returns to the list with the last
// party shown still the current row, which is why "Apri" then reopens code 3 at one end and code 1
// at the other.
TEST_F(Anagrafico, PrecedenteESuccessivoLungoLElenco)
{
    soggetto(2, 1, QStringLiteral("Alfa"));
    soggetto(2, 2, QStringLiteral("Beta"));
    soggetto(2, 3, QStringLiteral("Gamma"));
    auto f = apri();
    c<QPushButton>(*f, 1, "C2")->click();
    ASSERT_EQ(righeLista(*f), 3);
    auto *griglia = c<GrigliaRisultato>(*f, 1, "Grid1");
    // Emitting the signal takes the place of a double click on the first row, with no need for its
    // position on screen.
    emit griglia->cellDoubleClicked(0, 0);
    ASSERT_EQ(pagina(*f), 2);
    EXPECT_EQ(f->codanag, 1);
    cmd(*f, "Successivo")->clic();
    EXPECT_EQ(contatore(*f), QStringLiteral("Cod. : 2"));
    cmd(*f, "Successivo")->clic();
    EXPECT_EQ(contatore(*f), QStringLiteral("Cod. : 3"));
    cmd(*f, "Successivo")->clic();
    EXPECT_EQ(pagina(*f), 1);  // past the last: the list
    EXPECT_EQ(f->Qualepag->stringa().trimmed(), QStringLiteral("Elenco"));
    cmd(*f, "Aiuti")->clic();  // "Apri" on the current row
    EXPECT_EQ(contatore(*f), QStringLiteral("Cod. : 3"));
    // From code 3, two steps back reach code 1; the third, below, leaves the card for the list.
    cmd(*f, "Precedente")->clic();
    cmd(*f, "Precedente")->clic();
    EXPECT_EQ(contatore(*f), QStringLiteral("Cod. : 1"));
    cmd(*f, "Precedente")->clic();
    EXPECT_EQ(pagina(*f), 1);
    // A change asks first; No stays on the card.
    cmd(*f, "Aiuti")->clic();
    c(*f, 2, "TE12")->setText(QStringLiteral("06 123"));
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Le modifiche non registrate"));
    cmd(*f, "Successivo")->clic();
    EXPECT_EQ(contatore(*f), QStringLiteral("Cod. : 1"));
    EXPECT_EQ(c(*f, 2, "TE12")->text(), QStringLiteral("06 123"));
}

// Entries are matched on code and side together: `settore` 1 is the supplier's side, so the three
// rows with code 7 hold back supplier 7 and not customer 7. The row with a `codpartita` and the
// two without count alike, which gives the 3 in the message.
TEST_F(Anagrafico, LEliminazioneERifiutataFinchePartiteNominanoIlSoggetto)
{
    soggetto(2, 7, QStringLiteral("Fornitore con partite"));
    soggetto(1, 7, QStringLiteral("Cliente senza partite"));
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, settore, codcliforn, codpartita) "
                                              "VALUES (?, 1, 7, ?)"),
                               {n, n == 3 ? QStringLiteral("X1") : QStringLiteral("")}));
    auto f = apri(2, 7);
    ASSERT_EQ(pagina(*f), 2);
    // With No as the answer the deletion stops at the question, and the entries are not mentioned.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Eliminazione di un  Fornitore. Procedi?"));
    cmd(*f, "Elimina")->clic();
    // After Yes come two messages in this order: the question, then the refusal with the count.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Eliminazione di un  Fornitore."))
        .poi(QString(), QStringLiteral("Esistono 3 partite riferite alla scheda"));
    cmd(*f, "Elimina")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE natclifo = 2")).toInt(), 1);
    EXPECT_EQ(pagina(*f), 2);

    // The customer of the same code has no entries of its side: it goes.
    cmd(*f, "LC1")->clic();
    // OG1 changes the nature searched to customers; code 7 then finds a single party, and its card
    // opens by itself.
    f->pagina(1)->findChild<QWidget *>(QStringLiteral("OG1"))->findChild<QRadioButton *>(QStringLiteral("Opzione1"))->click();
    c(*f, 1, "TE3")->setText(QStringLiteral("7"));
    c<QPushButton>(*f, 1, "C2")->click();
    ASSERT_EQ(pagina(*f), 2);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Eliminazione di un  Cliente. Procedi?"));
    cmd(*f, "Elimina")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE natclifo = 1")).toInt(), 0);
    EXPECT_EQ(pagina(*f), 1);
}

// A failed save must lose nothing: the card stays in new-customer mode with the typed name, and
// the table gets no new row.
TEST_F(Anagrafico, UnSalvataggioFallitoLasciaLaSchedaApertaConLeModifiche)
{
    // The next id of the counter already belongs to a party: the save fails.
    const int prossimo = leggi(QStringLiteral("SELECT nextid FROM czelnor.ids WHERE tabella = 'anagcf'")).toInt();
    // Occupying the number on either side of the counter as well makes the save collide whether it
    // takes the stored value, the one before or the one after.
    for (int id : {prossimo - 1, prossimo, prossimo + 1})
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo) VALUES (?, 1, ?)"),
                               {id, id}));
    auto f = apri();
    cmd(*f, "LC5")->clic();
    c<editbox_base>(*f, 2, "TE2")->setPlainText(QStringLiteral("Non registrato"));
    // The wording of the failure is not fixed here, so any message is accepted for this one click,
    // and the strict script is restored right after it.
    avvisi.accettaTutto();
    cmd(*f, "Registra")->clic();
    avvisi.accettaTutto(false);
    EXPECT_FALSE(avvisi.visti().isEmpty());  // the failure was shown
    EXPECT_EQ(pagina(*f), 2);
    EXPECT_EQ(f->cosafare, 1);
    EXPECT_EQ(c<editbox_base>(*f, 2, "TE2")->toPlainText(), QStringLiteral("Non registrato"));
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE denom = 'Non registrato'")).toInt(), 0);
}

// Leaving the fiscal-code field copies an eleven-digit code into the VAT number. The date and code
// checks warn without changing what was typed.
TEST_F(Anagrafico, CodiceFiscaleNumericoEDataDiNascita)
{
    auto f = apri();
    cmd(*f, "LC6")->clic();
    struct Caso {
        const char *codice;
        const char *partiva;
    };
    // The order matters, as the cases share one card. The first fills the VAT number; the second,
    // all zeros, and the third, with letters, must then leave "01114601006" in place.
    const Caso casi[] = {{"01114601006", "01114601006"}, {"00000000000", "01114601006"}, {"RSSMRA80A01H501U", "01114601006"}};
    for (const Caso &k : casi) {
        c(*f, 2, "TE9")->setText(QString::fromLatin1(k.codice));
        lascia(c(*f, 2, "TE9"));
        EXPECT_EQ(c(*f, 2, "TE10")->text(), QString::fromLatin1(k.partiva)) << k.codice;
    }
    c(*f, 2, "TE14")->setText(QStringLiteral("31-12-1899"));
    avvisi.poi(QString(), QStringLiteral("Controllare l'anno indicato"));
    lascia(c(*f, 2, "TE14"));
    EXPECT_EQ(c(*f, 2, "TE14")->text(), QStringLiteral("31-12-1899"));
    // The code checks warn only.
    c(*f, 2, "TE9")->setText(QStringLiteral("RSSMRA80A01H501X"));
    c(*f, 2, "TE10")->setText(QStringLiteral("12345678901"));
    // Three messages come in a fixed order: fiscal code, VAT number, duplicates. The archive is
    // empty, so the last one reports none.
    avvisi.poi(QString(), QStringLiteral("Codice Fiscale probabilmente invalido."))
        .poi(QString(), QStringLiteral("Partita IVA probabilmente invalida."))
        .poi(QString(), QStringLiteral("Non risultano codici duplicati"));
    c<QPushButton>(*f, 2, "C1")->click();
    // The fiscal-code form's answer replaces the code.
    DatiCF passati;
    // The replaced hook stands for the fiscal-code form: it keeps the data handed over and returns
    // a code as if the user had accepted it. `passati` is captured by reference and has to live
    // until the click below.
    f->apricf = [&](const DatiCF &a) {
        passati = a;
        return QStringLiteral("RSSMRA80A01H501U");
    };
    c(*f, 2, "TE31")->setText(QStringLiteral("Rossi"));
    c<QPushButton>(*f, 2, "C2")->click();
    // Typed as "Rossi", the surname is passed on in the upper case that the field gives it.
    EXPECT_EQ(passati.cognome, QStringLiteral("ROSSI"));
    EXPECT_EQ(c(*f, 2, "TE9")->text(), QStringLiteral("RSSMRA80A01H501U"));
}

// The hook records the address instead of opening a browser. The size is asserted first because
// the lines after it read the first element.
TEST_F(Anagrafico, IlServizioIvaApreSoloLIndirizzoFisso)
{
    auto f = apri();
    cmd(*f, "LC6")->clic();
    QList<QUrl> aperti;
    f->apriindirizzo = [&](const QUrl &u) {
        aperti << u;
        return true;
    };
    c<QPushButton>(*f, 2, "Image1")->click();
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(aperti[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(aperti[0], ANAGFORN::indirizzoVIES);
}

// The start screen leaves a request in `arraybutfondo[13]`. Opening the form consumes it and lists
// the customers, even though `apri()` asks for nature 2. Used modally, the form answers through
// `Unload` with the code of the row chosen, or 0 before a choice.
TEST_F(Anagrafico, RispostaModaleEAvvioDallaSchermataIniziale)
{
    soggetto(1, 4, QStringLiteral("Cliente"));
    soggetto(1, 5, QStringLiteral("Cliente due"));
    arraybutfondo[13] = true;  // "Clienti": the customer archive listed
    auto f = apri();
    EXPECT_FALSE(arraybutfondo[13]);
    EXPECT_EQ(f->anagtrovati, 2);
    auto *griglia = c<GrigliaRisultato>(*f, 1, "Grid1");
    f->setModal(true);
    EXPECT_EQ(f->Unload().toInt(), 0);
    // Item views receive the mouse on their viewport, so the click is sent there, at the centre of
    // the second row, which holds code 5.
    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, griglia->visualItemRect(griglia->item(1, 0)).center());
    EXPECT_EQ(f->Unload().toInt(), 5);
    registraFormRegistry();
    EXPECT_TRUE(formRegistrato(QStringLiteral("ANAGFORN")));
}

// Kept at namespace scope so that the registered factory can write here without capturing a local
// of the test.
std::optional<ParametriSchedaConto> argomentiScheda;

// The account sheet is replaced by a factory that stores its parameters and creates no window. The
// supplier's account exists in the chart and the customers' does not, so one click has to deliver
// parameters and the other just a message.
TEST_F(Anagrafico, SchedaContabileDelSoggetto)
{
    registraForm(QStringLiteral("SKCONTO"), [](const QVariantList &a) -> finestra_base * {
        argomentiScheda = parametriForm<ParametriSchedaConto>(a);
        return nullptr;
    });
    ASSERT_TRUE(amb.conto(QStringLiteral("401001"), QStringLiteral("Fornitori diversi")));
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.datigen SET contoforn = '401001', contocli = '199999'")));
    // The accounts were changed directly in the table, so the copy held by `odatigen` has to be
    // read again before a form uses it.
    odatigen->caricadatigen();
    soggetto(2, 7, QStringLiteral("Carta e Penne S.r.l."));
    soggetto(1, 7, QStringLiteral("Cliente"));
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.anagcf SET sitdebprec = -12.5 WHERE natclifo = 2")));
    auto f = apri(2, 7);
    // Emptied before the click, so a value found afterwards can come only from it.
    argomentiScheda.reset();
    cmd(*f, "LC11")->clic();
    ASSERT_TRUE(argomentiScheda);
    const ParametriSchedaConto &scheda = *argomentiScheda;
    ASSERT_TRUE(scheda.soggetto);
    ASSERT_TRUE(scheda.soggetto->valutariporto);
    EXPECT_TRUE(scheda.llmodal);
    EXPECT_EQ(scheda.conto, QStringLiteral("401001"));
    // The title joins the account's description, the side, the code and the name of the party.
    EXPECT_EQ(scheda.titolo, QStringLiteral("Fornitori diversi - F. 7: Carta e Penne S.r.l."));
    EXPECT_EQ(scheda.soggetto->codice, 7);
    EXPECT_EQ(scheda.soggetto->natura, 2);
    // The carried-over balance comes from `sitdebprec`, with its sign kept.
    EXPECT_DOUBLE_EQ(scheda.soggetto->riporto, -12.5);
    EXPECT_EQ(scheda.soggetto->anni, 1);
    EXPECT_EQ(*scheda.soggetto->valutariporto,
              leggi(QStringLiteral("SELECT valsitprec FROM czelnor.anagcf WHERE natclifo = 2")).toInt());
    // The customers' account is missing from the chart: nothing opens.
    cmd(*f, "LC1")->clic();
    auto g = apri(1, 7);
    argomentiScheda.reset();
    avvisi.poi(QString(), QStringLiteral("Conto errato o disabilitato."));
    cmd(*g, "LC11")->clic();
    EXPECT_FALSE(argomentiScheda);
}

// Opening with nothing listed starts a search, which reports that it found nothing and leaves the
// form on the list. The label of LC5 depends on `qualecont` at opening time, so the second form is
// created after the change.
TEST_F(Anagrafico, ApriSuUnElencoVuotoELeContabilitaCollegate)
{
    auto f = apri();
    avvisi.poi(QString(), QStringLiteral("La ricerca non ha prodotto risultati."));
    cmd(*f, "Aiuti")->clic();
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_TRUE(cmd(*f, "LC6")->isEnabled());
    EXPECT_EQ(cmd(*f, "LC5")->text().trimmed(), QStringLiteral("Nuovo Cliente"));
    otavrin->qualecont = 0;
    auto g = apri();
    EXPECT_EQ(cmd(*g, "LC5")->text().trimmed(), QStringLiteral("Importa da Pondra"));
    EXPECT_TRUE(cmd(*g, "LC5")->isEnabled());  // the address-book import
}

TEST_F(Anagrafico, SchermateDellElencoEDellaScheda)
{
    // The temporary folder is deleted with this object, so it has to live until the images have
    // been read back at the end.
    QTemporaryDir temporanea;
    const QString cartella = test::cartellaSchermate().isEmpty() ? temporanea.path() : test::cartellaSchermate();
    soggetto(2, 1, QStringLiteral("ROSSI MARIO"), QStringLiteral("RSSMRA80A01H501U"), QString(),
             QStringLiteral("RMITAX123"));
    soggetto(2, 2, QStringLiteral("Studio Bianchi & Associati"), QStringLiteral("01114601006"),
             QStringLiteral("01114601006"));
    auto f = apri();
    c<QPushButton>(*f, 1, "C2")->click();
    const QString elenco = cartella + QStringLiteral("/ANAGFORN_elenco.png");
    ASSERT_TRUE(test::salvaSchermata(f.get(), elenco));
    cmd(*f, "Aiuti")->clic();
    ASSERT_EQ(pagina(*f), 2);
    const QString scheda = cartella + QStringLiteral("/ANAGFORN_scheda.png");
    ASSERT_TRUE(test::salvaSchermata(f.get(), scheda));
    // The card fits the window: no horizontal scrollbar, so no label is cut at the right edge.
    auto *area = f->findChild<QScrollArea *>(QStringLiteral("AreaPagine"));
    ASSERT_TRUE(area);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    for (const QString &file : {elenco, scheda}) {
        const QImage immagine(file);
        // An image that cannot be loaded has width 0, so this fails for a missing or unreadable
        // file as well as for a page drawn too narrow.
        EXPECT_GT(immagine.width(), 400) << qPrintable(file);
    }
}

} // namespace
