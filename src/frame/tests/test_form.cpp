/*
 * Drives the record forms and dialogs with simulated clicks and keys, over an archive held in
 * memory. form_base decides when to ask, save, revert or move, and SchedaProva carries this out on
 * a buffer of one row, so the tests can compare the text box, the buffer and the archive at each
 * step. A RisponditoreScriptato answers the questions and must be alive, with its answer queued,
 * before the action that asks. The function key lock bloccotastifunz and globals.inchiusura are
 * shared by the whole program, so the tests set them before relying on them.
 */
#include "frame/core/globali.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/butt_lampo.h"
#include "frame/ui/check_base.h"
#include "frame/ui/chiededato.h"
#include "frame/ui/elenco2.h"
#include "frame/ui/form_base.h"
#include "frame/ui/form_base_tabs.h"
#include "frame/ui/form_generica.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/percorso.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/semaforo.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/txtedit_grid.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"

#include <QApplication>
#include <QMap>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::RisponditoreScriptato;

namespace {

// A table of names kept in memory, and what its writes should do.
struct Archivio {
    // The ids run from 1 without gaps, so at the start a row number in the list equals its id and
    // the next new id is 4.
    QMap<int, QString> righe{{1, QStringLiteral("Alfa")}, {2, QStringLiteral("Beta")}, {3, QStringLiteral("Gamma")}};
    // Makes cursoresalva() refuse before it changes anything, as a busy archive would.
    bool scritturaFallisce = false;
    // Counts the writes that succeeded, deletions included.
    int scritture = 0;
};

// A record form over one row of the archive, buffered as a record cursor buffers it.
class SchedaProva : public form_base {
public:
    // With conCursore false the form says it has no cursor, and the base must then succeed without
    // calling the other hooks.
    explicit SchedaProva(Archivio &a, bool llmodal = false, bool conCursore = true)
        : form_base(llmodal), archivio_(a), conCursore_(conCursore)
    {
        setObjectName(QStringLiteral("PROVA"));
        nome = new textedit_base;
        nome->setObjectName(QStringLiteral("nome"));
        // This box and the button below belong to derived classes, which setreadonly() must leave
        // enabled.
        cella = new txtedit_grid;
        cella->setObjectName(QStringLiteral("cella"));
        lente = new butt_lampo;
        lente->setObjectName(QStringLiteral("lente"));
        attivo = new check_base;
        attivo->setObjectName(QStringLiteral("attivo"));
        auto *l = new QVBoxLayout(corpo());
        l->addWidget(nome);
        l->addWidget(cella);
        l->addWidget(lente);
        l->addWidget(attivo);
        // The box writes its value into the record when the user leaves it.
        connect(nome, &QLineEdit::editingFinished, this, [this] { scrivicontrollo(nome); });
        // Moving along the list needs a name here; with an empty one the form stays where it is.
        elenco = QStringLiteral("elenco_prova");
        // Comes last because it fills nome, which must already exist.
        leggi(1);
    }
    // The dialog hides as it is destroyed, and the box then loses the focus: by then this
    // form is gone, so its handler must not run.
    ~SchedaProva() override { nome->disconnect(this); }

    // Rows count from 1 while indexOf counts from 0, so id 1 gives row 1. An unknown id gives an
    // empty name and row 0.
    void leggi(int id)
    {
        buffer_ = {id, archivio_.righe.value(id), false, false};
        impostarigaelenco(static_cast<int>(archivio_.righe.keys().indexOf(id)) + 1);
        impostacontrolli();
    }
    int idCorrente() const { return buffer_.id; }
    bool nuovo() const { return buffer_.nuovo; }

    textedit_base *nome;
    txtedit_grid *cella;
    butt_lampo *lente;
    check_base *attivo;

protected:
    bool hacursore() const override { return conCursore_; }
    // Turns the buffer into a change of the archive: a marked record is removed, any other is
    // stored under its id. On failure it returns before touching either side, so the typed changes
    // survive for another try.
    bool cursoresalva() override
    {
        if (archivio_.scritturaFallisce)
            return false;
        ++archivio_.scritture;
        if (buffer_.eliminata)
            archivio_.righe.remove(buffer_.id);
        else
            archivio_.righe[buffer_.id] = buffer_.nome;
        // Once stored, the record is compared with its row in the archive like any other.
        buffer_.nuovo = false;
        return true;
    }
    // Drops the changes. A new record has no stored row to go back to, so its buffer is emptied
    // and the id becomes 0; otherwise the name is read again and a deletion mark is cleared. The
    // text box is not touched here.
    void cursoreripristina() override
    {
        if (buffer_.nuovo)
            buffer_ = {};
        else
            buffer_ = {buffer_.id, archivio_.righe.value(buffer_.id), false, false};
    }
    // The keys of a QMap are sorted, so the last one is the highest: 1, 2, 3 gives 4, and an empty
    // archive gives 1. The archive itself does not change until the save.
    bool cursorenuovo() override
    {
        const int id = archivio_.righe.isEmpty() ? 1 : archivio_.righe.lastKey() + 1;
        buffer_ = {id, QString(), true, false};
        impostacontrolli();
        return true;
    }
    // Only marks the record. The row goes away in cursoresalva(), so a deletion that fails can
    // still be undone by cursoreripristina().
    bool cursoreelimina() override
    {
        buffer_.eliminata = true;
        return true;
    }
    // A new record counts as changed once it has a name, so an untouched one can be dropped
    // without a question. A stored one is compared with the archive, so typing the same name again
    // is no change. Text still in the box is not seen until scrivicontrollo() has run.
    bool cursorecambiato() const override
    {
        if (buffer_.nuovo)
            return !buffer_.nome.isEmpty();
        return buffer_.eliminata || buffer_.nome != archivio_.righe.value(buffer_.id);
    }
    // Fills only the buffer; unlike leggi() it sets neither the row number nor the text box.
    bool cursoreleggi(const QVariant &id) override
    {
        buffer_ = {id.toInt(), archivio_.righe.value(id.toInt()), false, false};
        return true;
    }
    bool elencoaperto() const override { return true; }
    int righeelenco() const override { return static_cast<int>(archivio_.righe.size()); }
    // Field 1 is the id. Row 2 reads keys()[1], that is 2; a row outside the list gives 0, the
    // default of QList::value().
    QVariant campoelenco(int riga, int campo) const override
    {
        return campo == 1 ? QVariant(archivio_.righe.keys().value(riga - 1)) : QVariant();
    }
    void impostacontrolli() override { nome->setText(buffer_.nome); }
    // Ignores a record marked for deletion, so leaving the box afterwards cannot alter the buffer.
    void scrivicontrollo(QWidget *controllo) override
    {
        if (controllo == nome && !buffer_.eliminata)
            buffer_.nome = nome->text();
    }

private:
    struct Riga {
        int id = 0;
        QString nome;
        bool nuovo = false;
        bool eliminata = false;
    };
    // Held by reference, so the archive must outlive the form.
    Archivio &archivio_;
    bool conCursore_;
    Riga buffer_;
};

// Each test starts with a fresh archive and an open form showing record 1, "Alfa", with the focus
// in its name box.
class FormRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both flags are global and a previous test may have left them set.
        globals.inchiusura = false;
        bloccotastifunz = false;
        scheda = new SchedaProva(archivio);
        ASSERT_TRUE(scheda->apri());
        // A widget gets the focus only in the active window, and the box hands over its text by
        // losing the focus.
        QApplication::setActiveWindow(scheda);
        scheda->nome->setFocus();
    }
    void TearDown() override { delete scheda; }
    // A fresh archive and form, for the next case of a table.
    void ricomincia()
    {
        // The form refers to the archive, so it is deleted before the archive is replaced. The new
        // archive also has scritturaFallisce off, so a case that wants failing writes must set it
        // after this call.
        TearDown();
        archivio = Archivio();
        SetUp();
    }
    // Types into the name box without leaving it.
    void scrivi(const QString &testo)
    {
        // With the old text selected the first key replaces it, giving "Delta" and not
        // "AlfaDelta". No editingFinished follows, so the buffer still holds the old name.
        scheda->nome->selectAll();
        QTest::keyClicks(scheda->nome, testo);
    }
    void premi(const char *comando) { QTest::mouseClick(scheda->comando(QString::fromLatin1(comando)), Qt::LeftButton); }

    Archivio archivio;
    SchedaProva *scheda = nullptr;
};

} // namespace

TEST_F(FormRecord, MembriDellaScheda)
{
    // Asserted, since the checks below use these pointers without testing them.
    for (const char *nome : {"Precedente", "Successivo", "Stampa", "Aiuti", "Elimina", "Registra", "Chiudi"})
        ASSERT_NE(scheda->comando(QString::fromLatin1(nome)), nullptr) << nome;
    EXPECT_EQ(scheda->comando(QStringLiteral("Registra"))->text(), QStringLiteral(" Registra "));
    EXPECT_FALSE(scheda->comando(QStringLiteral("Aiuti"))->isEnabled());
    EXPECT_TRUE(scheda->comando(QStringLiteral("Aiuti"))->isHidden());
    EXPECT_EQ(scheda->findChild<QLabel *>(QStringLiteral("L1"))->text(), QStringLiteral("Titolo"));
    EXPECT_EQ(scheda->findChild<QLabel *>(QStringLiteral("L2"))->text(), QStringLiteral("."));
    EXPECT_FALSE(scheda->isModal());
    EXPECT_TRUE(scheda->isVisible());
    EXPECT_FALSE(scheda->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(scheda->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(scheda->chiediregistramsg, QStringLiteral("Vuoi registrare le modifiche?"));
    EXPECT_EQ(scheda->eliminamsg, QStringLiteral("Sei sicuro di voler eliminare questa scheda?"));
}

TEST_F(FormRecord, ChiusuraConModificheETreRisposte)
{
    struct Caso {
        const char *risposta;
        bool chiusa;
        const char *archiviato;
        const char *mostrato;
    };
    // S stores "Delta" and closes. N closes too, but puts "Alfa" back in the box. A leaves the
    // form open with "Delta" typed and "Alfa" still in the archive.
    const Caso casi[] = {{"S", true, "Delta", "Delta"}, {"N", true, "Alfa", "Alfa"}, {"A", false, "Alfa", "Delta"}};
    for (const Caso &c : casi) {
        ricomincia();
        scrivi(QStringLiteral("Delta"));
        {
            RisponditoreScriptato r;
            r.poi(QString::fromLatin1(c.risposta), QStringLiteral("Vuoi registrare le modifiche?"));
            premi("Chiudi");
            // Must hold before visti()[0] is read. Here S is the preset answer, whereas the
            // question before a deletion presets N.
            ASSERT_EQ(r.visti().size(), 1);
            EXPECT_EQ(r.visti()[0].tipo, 2);
            EXPECT_EQ(r.visti()[0].predefinito, QStringLiteral("S"));
        }
        EXPECT_EQ(!scheda->isVisible(), c.chiusa) << c.risposta;
        EXPECT_EQ(archivio.righe.value(1), QString::fromLatin1(c.archiviato)) << c.risposta;
        EXPECT_EQ(scheda->nome->text(), QString::fromLatin1(c.mostrato)) << c.risposta;
        // Whatever the answer, each lock of the screen must have been undone, or the form would
        // stop repainting.
        EXPECT_EQ(scheda->lockscreenlevel(), 0);
    }
}

TEST_F(FormRecord, IlTastoDiChiusuraDellaFinestraChiede)
{
    scrivi(QStringLiteral("Delta"));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("A"));
    // close() returns false when the user stays, so the window's own button asks just as the
    // Chiudi command does.
    EXPECT_FALSE(scheda->close());
    EXPECT_TRUE(scheda->isVisible());
    r.poi(QStringLiteral("S"));
    EXPECT_TRUE(scheda->close());
    EXPECT_EQ(archivio.righe.value(1), QStringLiteral("Delta"));
}

TEST_F(FormRecord, RegistraCheFallisceTieneApertaLaSchedaConLeModifiche)
{
    archivio.scritturaFallisce = true;
    scrivi(QStringLiteral("Delta"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"));
        premi("Chiudi");
    }
    // A save that fails keeps the form open after the answer S, with the typed text still in the
    // box; closing would have lost it.
    EXPECT_TRUE(scheda->isVisible());
    EXPECT_EQ(scheda->nome->text(), QStringLiteral("Delta"));
    EXPECT_EQ(archivio.righe.value(1), QStringLiteral("Alfa"));
    // Once the archive is free again the same changes can be saved.
    archivio.scritturaFallisce = false;
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"));
    // Nothing is typed again: the changes kept from the first try are the ones saved.
    premi("Chiudi");
    EXPECT_FALSE(scheda->isVisible());
    EXPECT_EQ(archivio.righe.value(1), QStringLiteral("Delta"));
}

TEST_F(FormRecord, ChiusuraDuranteLaFineDelProgramma)
{
    globals.inchiusura = true;
    scrivi(QStringLiteral("Delta"));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("A"));
    EXPECT_FALSE(scheda->close());
    // Answering A stops the end of the program too, not just the closing of this form, so the
    // global flag is cleared.
    EXPECT_FALSE(globals.inchiusura);

    // Set again because the refused closing cleared it; after N the form closes and the flag
    // stays.
    globals.inchiusura = true;
    r.poi(QStringLiteral("N"));
    EXPECT_TRUE(scheda->close());
    EXPECT_TRUE(globals.inchiusura);
}

TEST_F(FormRecord, RegistraSalvaIlValoreAncoraNellaCasella)
{
    scrivi(QStringLiteral("Delta"));
    // Shows that the name has not left the box yet, so the save has to bring it into the buffer
    // before writing.
    EXPECT_TRUE(scheda->nome->hasFocus());
    premi("Registra");
    EXPECT_EQ(archivio.righe.value(1), QStringLiteral("Delta"));
    EXPECT_TRUE(scheda->isVisible());
    EXPECT_FALSE(scheda->modificato);
}

TEST_F(FormRecord, CtrlRRegistraECtrlWChiudeSenzaDomanda)
{
    scrivi(QStringLiteral("Delta"));
    QTest::keyClick(scheda->nome, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(archivio.righe.value(1), QStringLiteral("Delta"));
    EXPECT_TRUE(scheda->isVisible());

    scrivi(QStringLiteral("Epsilon"));
    // Marks the record as changed beyond doubt, so the missing question comes from Ctrl+W and not
    // from a lack of changes. "Epsilon" is dropped and the archive keeps "Delta".
    scheda->modificato = true;
    QTest::keyClick(scheda->nome, Qt::Key_W, Qt::ControlModifier);  // no question: no responder needed
    EXPECT_FALSE(scheda->isVisible());
    EXPECT_EQ(archivio.righe.value(1), QStringLiteral("Delta"));
    EXPECT_FALSE(scheda->modificato);
}

TEST_F(FormRecord, CtrlRNonRegistraQuandoRegistraEDisabilitato)
{
    scheda->setreadonly(true);
    scrivi(QStringLiteral("Delta"));
    // The shortcut does not pass through the command's button, so it has to respect the disabled
    // state by itself.
    QTest::keyClick(scheda->nome, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(archivio.scritture, 0);
}

TEST_F(FormRecord, NuovaSchedaIntattaSiChiudeSenzaDomanda)
{
    // The new record has id 4 and an empty name, which cursorecambiato() reports as unchanged. No
    // responder is set up because nothing should ask, and the archive still has three rows at the
    // end.
    ASSERT_TRUE(scheda->nuovorecord());
    EXPECT_TRUE(scheda->nuovo());
    EXPECT_EQ(scheda->nome->text(), QString());
    premi("Chiudi");
    EXPECT_FALSE(scheda->isVisible());
    EXPECT_EQ(archivio.righe.size(), 3);
}

TEST_F(FormRecord, NuovaSchedaDopoUnaModificaChiedePrima)
{
    scrivi(QStringLiteral("Delta"));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("A"));
    // With A the form stays on record 1 and no new record is begun.
    EXPECT_FALSE(scheda->nuovorecord());
    EXPECT_FALSE(scheda->nuovo());
    r.poi(QStringLiteral("S"));
    // With S the change goes to record 1 first; only then does the buffer pass to the new record,
    // whose id is 3 + 1 = 4.
    EXPECT_TRUE(scheda->nuovorecord());
    EXPECT_TRUE(scheda->nuovo());
    EXPECT_EQ(archivio.righe.value(1), QStringLiteral("Delta"));
    scrivi(QStringLiteral("Zeta"));
    premi("Registra");
    EXPECT_EQ(archivio.righe.value(4), QStringLiteral("Zeta"));
}

TEST_F(FormRecord, EliminaChiedeEScrive)
{
    struct Caso {
        const char *risposta;
        bool fallisce;
        bool chiusa;
        int righe;
    };
    // N leaves all three rows and the form open. S removes one and closes. S with a failing write
    // leaves three rows and the form open, so the deletion mark must have been undone.
    const Caso casi[] = {{"N", false, false, 3}, {"S", false, true, 2}, {"S", true, false, 3}};
    for (const Caso &c : casi) {
        ricomincia();
        archivio.scritturaFallisce = c.fallisce;
        {
            RisponditoreScriptato r;
            r.poi(QString::fromLatin1(c.risposta), QStringLiteral("Sei sicuro di voler eliminare questa scheda?"));
            premi("Elimina");
            ASSERT_EQ(r.visti().size(), 1);
            EXPECT_EQ(r.visti()[0].tipo, 1);
            EXPECT_EQ(r.visti()[0].predefinito, QStringLiteral("N"));
        }
        EXPECT_EQ(!scheda->isVisible(), c.chiusa) << c.risposta << c.fallisce;
        EXPECT_EQ(archivio.righe.size(), c.righe) << c.risposta << c.fallisce;
        if (!c.chiusa) {
            // Still on the record as stored; closing asks nothing.
            EXPECT_EQ(scheda->nome->text(), QStringLiteral("Alfa"));
            // Writes work again from here, so a deletion mark left in the buffer would show up as
            // a question or as only two rows.
            archivio.scritturaFallisce = false;
            premi("Chiudi");
            EXPECT_FALSE(scheda->isVisible());
            EXPECT_EQ(archivio.righe.size(), 3);
        }
    }
}

TEST_F(FormRecord, SuccessivoEPrecedenteLungoLElenco)
{
    premi("Successivo");
    EXPECT_EQ(scheda->idCorrente(), 2);
    EXPECT_EQ(scheda->nome->text(), QStringLiteral("Beta"));
    premi("Successivo");
    premi("Successivo");  // past the last row: stays on the last and reads it again
    EXPECT_EQ(scheda->idCorrente(), 3);
    EXPECT_EQ(scheda->rigaelenco(), 3);
    EXPECT_EQ(scheda->nome->text(), QStringLiteral("Gamma"));
    // From row 3 a step of -5 stops at row 1 instead of being refused; Precedente on the first row
    // then stays there.
    scheda->skiprecord(-5);
    EXPECT_EQ(scheda->idCorrente(), 1);
    premi("Precedente");
    EXPECT_EQ(scheda->idCorrente(), 1);
    scheda->skiprecord(2);
    EXPECT_EQ(scheda->idCorrente(), 3);
    EXPECT_EQ(scheda->lockscreenlevel(), 0);
}

TEST_F(FormRecord, SpostarsiConModificheChiedePrima)
{
    struct Caso {
        const char *risposta;
        int id;
        const char *archiviato;
    };
    // A stays on record 1. N moves to record 2 and loses "Delta". S stores it under id 1 before
    // moving.
    const Caso casi[] = {{"A", 1, "Alfa"}, {"N", 2, "Alfa"}, {"S", 2, "Delta"}};
    for (const Caso &c : casi) {
        ricomincia();
        scrivi(QStringLiteral("Delta"));
        {
            RisponditoreScriptato r;
            r.poi(QString::fromLatin1(c.risposta));
            premi("Successivo");
        }
        EXPECT_EQ(scheda->idCorrente(), c.id) << c.risposta;
        EXPECT_EQ(archivio.righe.value(1), QString::fromLatin1(c.archiviato)) << c.risposta;
        // Only after A is the typed text still in the box; the other two cases have loaded record
        // 2.
        if (c.id == 1) {
            EXPECT_EQ(scheda->nome->text(), QStringLiteral("Delta"));
        }
    }
}

TEST_F(FormRecord, SenzaElencoNonSiMuove)
{
    // The rows are still there, but without a list name the form neither moves nor gives an id:
    // row 2 answers 0.
    scheda->elenco.clear();
    premi("Successivo");
    EXPECT_EQ(scheda->idCorrente(), 1);
    EXPECT_EQ(scheda->getiddaelenco(2), QVariant(0));
}

TEST_F(FormRecord, SolaLettura)
{
    // Enabled first, so that finding it disabled later is the work of setreadonly().
    scheda->attivo->setEnabled(true);
    scheda->setreadonly(true);
    EXPECT_TRUE(scheda->getreadonly());
    EXPECT_FALSE(scheda->comando(QStringLiteral("Registra"))->isEnabled());
    EXPECT_FALSE(scheda->comando(QStringLiteral("Elimina"))->isEnabled());
    EXPECT_FALSE(scheda->nome->isEnabled());
    EXPECT_FALSE(scheda->attivo->isEnabled());
    // Derived classes and the other commands keep their state.
    EXPECT_TRUE(scheda->cella->isEnabled());
    EXPECT_TRUE(scheda->lente->isEnabled());
    EXPECT_TRUE(scheda->comando(QStringLiteral("Successivo"))->isEnabled());
    EXPECT_TRUE(scheda->comando(QStringLiteral("Chiudi"))->isEnabled());
    EXPECT_EQ(scheda->lockscreenlevel(), 0);

    // Changes made anyway are reverted on moving and on closing, without a question.
    scheda->nome->setText(QStringLiteral("Delta"));
    // setText() does not emit editingFinished, so the buffer knows nothing of "Delta"; the flag is
    // what makes the form treat the record as changed.
    scheda->modificato = true;
    premi("Successivo");
    EXPECT_EQ(scheda->idCorrente(), 2);
    scheda->nome->setText(QStringLiteral("Delta"));
    scheda->modificato = true;
    premi("Chiudi");
    EXPECT_FALSE(scheda->isVisible());
    // Record 2 was the one shown when "Delta" was set the second time.
    EXPECT_EQ(archivio.righe.value(2), QStringLiteral("Beta"));

    // A second call with the same flag does nothing unless forced.
    scheda->nome->setEnabled(true);
    // The box was enabled by hand just before: finding it still enabled proves that the repeated
    // call did no work, while the forced one below disables it again.
    scheda->setreadonly(true);
    EXPECT_TRUE(scheda->nome->isEnabled());
    scheda->setreadonly(true, true);
    EXPECT_FALSE(scheda->nome->isEnabled());
    scheda->setreadonly(false);
    EXPECT_TRUE(scheda->nome->isEnabled());
    EXPECT_TRUE(scheda->comando(QStringLiteral("Registra"))->isEnabled());
}

TEST_F(FormRecord, UnaCellaInModificaArrivaPrimaDellaDomanda)
{
    auto *griglia = new QTableView;
    griglia->setObjectName(QStringLiteral("griglia"));
    QStandardItemModel modello(1, 1);
    griglia->setModel(&modello);
    scheda->corpo()->layout()->addWidget(griglia);
    const QModelIndex cella = modello.index(0, 0);
    griglia->setCurrentIndex(cella);
    griglia->edit(cella);
    // While a cell is being edited, indexWidget() returns its editor. What is typed there is not
    // in the model until the view commits it.
    auto *editor = qobject_cast<QLineEdit *>(griglia->indexWidget(cella));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("42"));
    // Gives the closing something to ask about, since the model is not tied to the record.
    scheda->modificato = true;
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"));
    premi("Chiudi");
    // Closing has to commit the open editor, or the last cell typed would be missing from what is
    // saved.
    EXPECT_EQ(modello.data(cella).toString(), QStringLiteral("42"));
    EXPECT_FALSE(scheda->isVisible());
}

TEST_F(FormRecord, SenzaCursoreTuttoRiesce)
{
    // No cursor here, so each operation returns true and leaves the archive alone, as the count of
    // writes shows at the end.
    SchedaProva vuota(archivio, false, false);
    vuota.modificato = true;
    EXPECT_TRUE(vuota.save());
    EXPECT_TRUE(vuota.chiudirecord());
    EXPECT_TRUE(vuota.nuovorecord());
    // Shown only now, so that being hidden at the end proves that elimina() closed it.
    vuota.show();
    // Asks nothing, as no responder exists yet; elimina() is the one that puts the question.
    EXPECT_TRUE(vuota.eliminarecord());
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"));
    vuota.elimina();
    EXPECT_FALSE(vuota.isVisible());
    EXPECT_EQ(archivio.scritture, 0);
}

TEST(Blocchi, ContatoreDelBloccoDelloSchermo)
{
    // mylockscreen() tells whether the screen was already locked, myunlockscreen() whether there
    // was a lock to release. The level goes 1, 2, 1, 0 and then stays at 0. Updates come back only
    // at 0, so nested calls do not repaint too early.
    form_generica f;
    EXPECT_FALSE(f.mylockscreen());
    EXPECT_TRUE(f.mylockscreen());
    EXPECT_FALSE(f.updatesEnabled());
    EXPECT_TRUE(f.myunlockscreen());
    EXPECT_FALSE(f.updatesEnabled());
    EXPECT_EQ(f.lockscreenlevel(), 1);
    EXPECT_TRUE(f.myunlockscreen());
    EXPECT_TRUE(f.updatesEnabled());
    EXPECT_FALSE(f.myunlockscreen());
    EXPECT_EQ(f.lockscreenlevel(), 0);
}

namespace {

// A modal dialog with a text box, closed in one of its ways.
class DialogoProva : public form_generica {
public:
    DialogoProva() : form_generica(true)
    {
        auto *l = new QVBoxLayout(this);
        casella = new textedit_base;
        casella->setObjectName(QStringLiteral("casella"));
        l->addWidget(casella);
        ok = new butt_base(QStringLiteral("OK"));
        ok->setObjectName(QStringLiteral("OK"));
        l->addWidget(ok);
        // OK leaves through accept(), a different way out from Escape and close(), and the lock
        // has to be released on each of them.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    textedit_base *casella;
    butt_base *ok;
};

} // namespace

TEST(Blocchi, IlBloccoDeiTastiFunzioneSiLiberaInOgniUscita)
{
    // The ways out, numbered from 0 in the failure messages: Escape, the OK button, close() and
    // Ctrl+W.
    const std::function<void(DialogoProva &)> uscite[] = {
        [](DialogoProva &d) { QTest::keyClick(d.casella, Qt::Key_Escape); },
        [](DialogoProva &d) { QTest::mouseClick(d.ok, Qt::LeftButton); },
        [](DialogoProva &d) { d.close(); },
        [](DialogoProva &d) { QTest::keyClick(d.casella, Qt::Key_W, Qt::ControlModifier); },
    };
    int n = 0;
    for (const auto &esci : uscite) {
        bloccotastifunz = false;
        DialogoProva d;
        ASSERT_TRUE(d.Init());
        d.show();
        QApplication::setActiveWindow(&d);
        // The lock is taken when the dialog is shown; ctrltastifunz() tells whether this dialog is
        // the one holding it.
        EXPECT_TRUE(bloccotastifunz) << n;
        EXPECT_TRUE(d.ctrltastifunz()) << n;
        esci(d);
        EXPECT_FALSE(d.isVisible()) << n;
        EXPECT_FALSE(bloccotastifunz) << n;
        ++n;
    }
    // Destroyed while open.
    bloccotastifunz = false;
    {
        // No way out is used here, so the destructor has to release the lock.
        DialogoProva d;
        d.show();
        EXPECT_TRUE(bloccotastifunz);
    }
    EXPECT_FALSE(bloccotastifunz);
}

TEST(Blocchi, UnDialogoAnnidatoNonLiberaIlBloccoCheNonHaPreso)
{
    bloccotastifunz = false;
    DialogoProva esterno;
    esterno.show();
    ASSERT_TRUE(esterno.ctrltastifunz());
    {
        DialogoProva interno;
        interno.show();
        // The lock was already taken, so the inner dialog does not own it and must leave it set on
        // closing. Otherwise the function keys would come back while the outer dialog is still
        // open.
        EXPECT_FALSE(interno.ctrltastifunz());
        QTest::keyClick(interno.casella, Qt::Key_Escape);
        EXPECT_FALSE(interno.isVisible());
        EXPECT_TRUE(bloccotastifunz);
    }
    EXPECT_TRUE(bloccotastifunz);
    esterno.close();
    EXPECT_FALSE(bloccotastifunz);
}

TEST(Blocchi, UnaFormNonModaleNonPrendeIlBlocco)
{
    bloccotastifunz = false;
    // Declared before both forms because they refer to it until they are destroyed.
    Archivio a;
    SchedaProva scheda(a, false);
    ASSERT_TRUE(scheda.apri());
    EXPECT_TRUE(scheda.isVisible());
    EXPECT_FALSE(bloccotastifunz);
    // The same form made modal takes the lock, so it depends on llmodal and not on the class.
    SchedaProva modale(a, true);
    modale.show();
    EXPECT_TRUE(bloccotastifunz);
    QTest::keyClick(modale.nome, Qt::Key_Escape);  // nothing changed: no question
    EXPECT_FALSE(modale.isVisible());
    EXPECT_FALSE(bloccotastifunz);
}

TEST(AltreForm, PercorsoATrePagine)
{
    percorso p;
    // Set before Init(), so that the pages and their lights are there when it ends.
    p.impostapagine(3);
    ASSERT_TRUE(p.Init());
    p.show();
    // Gives the number of the page whose light is red, 0 if none is and -1 if more than one is.
    // With lights 1 and 3 red, n goes from 1 to -1, so a light left on behind the current page is
    // noticed.
    auto rosso = [&p] {
        int n = 0;
        for (int i = 1; i <= 3; ++i) {
            if (p.findChild<semaforo *>(QStringLiteral("Semaforo%1").arg(i))->colore() == QColor(255, 0, 0))
                n = n ? -1 : i;
        }
        return n;
    };
    label_cmd *avanti = p.comando(QStringLiteral("Avanti"));
    label_cmd *indietro = p.comando(QStringLiteral("Indietro"));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Percorso Guidato"));
    ASSERT_NE(p.findChild<QLabel *>(QStringLiteral("L_3")), nullptr);
    EXPECT_EQ(p.findChild<QLabel *>(QStringLiteral("L_2"))->text(), QStringLiteral("Fase 2"));
    EXPECT_FALSE(indietro->isEnabled());
    EXPECT_FALSE(p.comando(QStringLiteral("Aiuti"))->isEnabled());
    EXPECT_EQ(rosso(), 1);
    QTest::mouseClick(avanti, Qt::LeftButton);
    EXPECT_EQ(p.paginacorrente(), 2);
    EXPECT_TRUE(indietro->isEnabled());
    EXPECT_EQ(rosso(), 2);
    QTest::mouseClick(avanti, Qt::LeftButton);
    // On the last page the same command becomes the one that finishes; going back gives it its old
    // text again.
    EXPECT_EQ(avanti->text(), QStringLiteral(" Fine "));
    EXPECT_EQ(rosso(), 3);
    QTest::mouseClick(indietro, Qt::LeftButton);
    EXPECT_EQ(avanti->text(), QStringLiteral(" Avanti "));
    EXPECT_EQ(rosso(), 2);
    p.indietro(5);  // before page 1: nothing
    EXPECT_EQ(p.paginacorrente(), 2);
    QTest::mouseClick(indietro, Qt::LeftButton);
    EXPECT_FALSE(indietro->isEnabled());
    EXPECT_EQ(rosso(), 1);
    // Moves two pages at once, from 1 to 3, where the next click finishes and closes.
    p.avanti(2);
    EXPECT_EQ(p.paginacorrente(), 3);
    QTest::mouseClick(avanti, Qt::LeftButton);  // Fine
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.lockscreenlevel(), 0);
}

TEST(AltreForm, PercorsoAnnullato)
{
    bloccotastifunz = false;
    percorso p;
    ASSERT_TRUE(p.Init());
    p.show();
    // The guided path takes the function key lock when shown, so cancelling has to release it as
    // finishing would.
    EXPECT_TRUE(bloccotastifunz);
    QTest::mouseClick(p.comando(QStringLiteral("Annulla")), Qt::LeftButton);
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(bloccotastifunz);
}

namespace {

class DomandaProva : public chiededato {
public:
    DomandaProva()
    {
        auto *l = new QVBoxLayout(corpo());
        valore = new textedit_base;
        l->addWidget(valore);
    }
    textedit_base *valore;

protected:
    // Runs when OK is pressed, before the dialog closes, and is the only place where the reply is
    // set. After Annulla it has not run, so the reply stays empty.
    void primadiok() override { risposta = valore->text(); }
};

} // namespace

TEST(AltreForm, DialogoPiccolo)
{
    struct Caso {
        const char *bottone;
        const char *risposta;
    };
    const Caso casi[] = {{"OK", "42"}, {"Annulla", ""}};
    for (const Caso &c : casi) {
        DomandaProva d;
        ASSERT_TRUE(d.Init());
        d.show();
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("OK"))->isDefault());
        // The same text is typed in both cases, so the empty reply after Annulla shows that it was
        // discarded.
        QTest::keyClicks(d.valore, QStringLiteral("42"));
        QTest::mouseClick(d.findChild<QPushButton *>(QString::fromLatin1(c.bottone)), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        // The dialog is hidden but not destroyed, so its reply can still be read.
        EXPECT_EQ(d.Unload().toString(), QString::fromLatin1(c.risposta));
    }
}

TEST(AltreForm, ElencoRispondeZero)
{
    elenco2 e;
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Elenco"));
    EXPECT_EQ(e.comando(QStringLiteral("Tutto"))->text(), QStringLiteral(" Elenco Completo "));
    EXPECT_EQ(e.comando(QStringLiteral("Cancella"))->text(), QStringLiteral(" Vuota "));
    EXPECT_FALSE(e.comando(QStringLiteral("Aiuti"))->isEnabled());
    e.show();
    QTest::mouseClick(e.comando(QStringLiteral("Chiudi")), Qt::LeftButton);
    EXPECT_FALSE(e.isVisible());
    // Closing without a choice answers 0, which is not the id of any record.
    EXPECT_EQ(e.Unload(), QVariant(0));
}

TEST(AltreForm, SchedaAPagineEIndicatore)
{
    form_base_tabs f;
    f.impostapagine(3);
    // Commands are added before Init() and named in order, LC1 and then LC2. Each action changes
    // the page itself and returns true. The third page has no command here.
    f.aggiungicomandopagina(QStringLiteral("Dati"), [&f] {
        f.Pageframe1->setCurrentIndex(0);
        return true;
    });
    f.aggiungicomandopagina(QStringLiteral("Note"), [&f] {
        f.Pageframe1->setCurrentIndex(1);
        return true;
    });
    ASSERT_TRUE(f.Init());
    EXPECT_EQ(f.Pageframe1->count(), 3);
    // The first page is already the current one after Init(), before the form is shown.
    EXPECT_EQ(f.Qualepag->stringa(), QStringLiteral(" Dati "));
    f.show();
    QTest::mouseClick(f.findChild<label_cmd *>(QStringLiteral("LC2")), Qt::LeftButton);
    EXPECT_EQ(f.Pageframe1->currentIndex(), 1);
    EXPECT_EQ(f.Qualepag->stringa(), QStringLiteral(" Note "));
    ASSERT_NE(f.findChild<QWidget *>(QStringLiteral("S4")), nullptr);
    // The page shown is marked on its own command, never repeated beside an empty box.
    EXPECT_FALSE(f.Qualepag->isVisible());
    EXPECT_TRUE(f.findChild<label_cmd *>(QStringLiteral("LC2"))->font().bold());
    EXPECT_FALSE(f.findChild<label_cmd *>(QStringLiteral("LC1"))->font().bold());
    // Measured while LC1 is in plain type, to be compared once it is bold. Bold text is wider, so
    // the room for it must be reserved beforehand.
    const int larghezza = f.findChild<label_cmd *>(QStringLiteral("LC1"))->width();
    QTest::mouseClick(f.findChild<label_cmd *>(QStringLiteral("LC1")), Qt::LeftButton);
    EXPECT_TRUE(f.findChild<label_cmd *>(QStringLiteral("LC1"))->font().bold());
    EXPECT_FALSE(f.findChild<label_cmd *>(QStringLiteral("LC2"))->font().bold());
    EXPECT_EQ(f.findChild<label_cmd *>(QStringLiteral("LC1"))->width(), larghezza);  // the column does not move
}

TEST(AltreForm, UnaGrigliaConIlFuocoVieneStaccataAllaChiusura)
{
    form_generica f(false);
    auto *l = new QVBoxLayout(&f);
    auto *griglia = new QTableView;
    QStandardItemModel modello(1, 1);
    griglia->setModel(&modello);
    l->addWidget(griglia);
    f.show();
    QApplication::setActiveWindow(&f);
    // The grid has to hold the focus at the moment of closing, which is the case under test.
    griglia->setFocus();
    ASSERT_TRUE(griglia->hasFocus());
    EXPECT_TRUE(f.close());
    // Closing takes the model away from the grid, so the view no longer reads it while the form is
    // going away.
    EXPECT_EQ(griglia->model(), nullptr);
}
