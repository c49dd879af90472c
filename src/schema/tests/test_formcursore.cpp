// The record-form protocol over a real record cursor on a temporary company.
#include "aziendaprova.h"
#include "frame/core/globali.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/form_base.h"
#include "frame/ui/textedit_base.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// A chart-of-accounts card: one row of `pconti` through its record cursor.
class SchedaConto : public form_base {
public:
    // The record is read before impostacontrolli(), which copies the view's current row into the
    // box. From then on, leaving the box writes its text back to the view through editingFinished.
    SchedaConto(database_link *link, const QString &id) : form_base(false)
    {
        setObjectName(QStringLiteral("SCHEDACONTO"));
        descr = new textedit_base;
        descr->setObjectName(QStringLiteral("descr"));
        auto *l = new QVBoxLayout(corpo());
        l->addWidget(descr);
        connect(descr, &QLineEdit::editingFinished, this, [this] { scrivicontrollo(descr); });
        vista_ = CursoreVista::apri(QStringLiteral("W_PCONTI"));
        cursore_ = creasupercursor(link, QStringLiteral("sc_pconti"), vista_.get());
        static_cast<sc_pconti *>(cursore_.get())->leggirecord(0, id);
        impostacontrolli();
    }

    textedit_base *descr;

protected:
    // Tells form_base that a record stands behind the form. The hooks below only forward to the
    // cursor, so what closing asks, saves or keeps is decided by form_base together with the
    // cursor.
    bool hacursore() const override { return true; }
    bool cursoresalva() override { return cursore_->salvarecord(); }
    void cursoreripristina() override { cursore_->restorerecord(); }
    bool cursorenuovo() override { return cursore_->nuovorecord(); }
    bool cursoreelimina() override { return cursore_->eliminarecord(); }
    bool cursorecambiato() const override { return cursore_->datachanged(); }
    void impostacontrolli() override { descr->setText(vista_->valore(QStringLiteral("descr")).toString()); }
    // Changes only the view's row; the table keeps its old value until salvarecord(). At end of
    // file there is no row to write to, so the text is ignored.
    void scrivicontrollo(QWidget *controllo) override
    {
        if (controllo == descr && !vista_->eof())
            vista_->imposta(QStringLiteral("descr"), descr->text());
    }

private:
    // Declared before the cursor, which is given a raw pointer to it: members are destroyed in
    // reverse order, so the cursor goes first.
    std::unique_ptr<CursoreVista> vista_;
    std::unique_ptr<supercursor> cursore_;
};

class FormSuCursore : public AziendaCursori {
protected:
    void SetUp() override
    {
        AziendaCursori::SetUp();
        // Both flags are process-wide, so they are reset here in case an earlier test left them
        // set.
        globals.inchiusura = false;
        bloccotastifunz = false;
        esegui("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr) VALUES (?, ?, ?, ?, ?, ?)",
               {QStringLiteral("101001"), QStringLiteral("A"), 1, 1, 1, QStringLiteral("Cassa")});
    }
    // Reads the table and not the card, so it shows what was really saved.
    QString descrizione() { return leggi("SELECT descr FROM czelnor.pconti WHERE id = '101001'").toString(); }
    // The box must have the focus already, since clearFocus() on a box without it ends no editing
    // and nothing would reach the record. Selecting all first makes the typed text replace the old
    // one.
    void scrivi(SchedaConto &s, const QString &testo)
    {
        s.descr->selectAll();
        QTest::keyClicks(s.descr, testo);
        s.descr->clearFocus();  // leaving the box writes it into the record
    }
};

} // namespace

TEST_F(FormSuCursore, ChiusuraConModificheRegistraONonRegistra)
{
    struct Caso {
        const char *risposta;
        const char *archiviato;
    };
    // The refusal has to come first: it leaves "Cassa" in the table, which the second round
    // expects to find when its card opens.
    for (const Caso &c : {Caso{"N", "Cassa"}, Caso{"S", "Cassa contanti"}}) {
        SchedaConto s(link.get(), QStringLiteral("101001"));
        ASSERT_TRUE(s.apri());
        // Qt gives keyboard focus only inside the active window, and scrivi() depends on that
        // focus.
        QApplication::setActiveWindow(&s);
        s.descr->setFocus();
        EXPECT_EQ(s.descr->text(), QStringLiteral("Cassa"));
        scrivi(s, QStringLiteral("Cassa contanti"));
        RisponditoreScriptato r;
        r.poi(QString::fromLatin1(c.risposta), QStringLiteral("Vuoi registrare le modifiche?"));
        EXPECT_TRUE(s.close());
        EXPECT_EQ(descrizione(), QString::fromLatin1(c.archiviato)) << c.risposta;
    }
}

// A save that cannot get the file must not lose the typing: close() is refused, the card stays
// open with its text, and a later close() saves it.
TEST_F(FormSuCursore, RegistraCheFallissePerArchivioOccupatoTieneLeModifiche)
{
    // A short wait for the lock.
    const int attesa = database_link::attesaOccupatoMs;
    // The wait is shortened only while this connection is opened and put back at once, so the
    // second workstation opens with the usual one.
    database_link::attesaOccupatoMs = 50;
    auto breve = apriAziendaSQLite(file());
    database_link::attesaOccupatoMs = attesa;
    SchedaConto s(breve.get(), QStringLiteral("101001"));
    ASSERT_TRUE(s.apri());
    QApplication::setActiveWindow(&s);
    s.descr->setFocus();
    scrivi(s, QStringLiteral("Cassa contanti"));

    // Another workstation holds the company file.
    auto altra = altraPostazione();
    QSqlQuery blocco(altra->connessioneSql());
    // Taken after the card has read its record, because an exclusive SQLite lock can keep readers
    // out as well as writers. For the same reason the table is checked only after the rollback.
    ASSERT_TRUE(blocco.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Vuoi registrare le modifiche?"));
        // Answers the message that follows the failed save, whatever its text. Without this entry
        // the script would have no answer for it.
        r.poi(QStringLiteral("N"));
        EXPECT_FALSE(s.close());
    }
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.descr->text(), QStringLiteral("Cassa contanti"));
    ASSERT_TRUE(blocco.exec(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(descrizione(), QStringLiteral("Cassa"));

    // Once the file is free again the same changes are saved.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"));
    EXPECT_TRUE(s.close());
    EXPECT_EQ(descrizione(), QStringLiteral("Cassa contanti"));
}
