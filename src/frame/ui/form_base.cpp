/*
 * Settles the current record before the form leaves it, and reaches the data through the virtual
 * cursor and list operations that a derived form supplies. Registra, Precedente, Successivo,
 * Elimina and Chiudi lead to save, skiprecord, eliminarecord and close; moving, starting a new
 * record and closing through QueryUnload first pass through chiudirecord. That flushes the focused
 * control, looks for changes and asks what to do with them. The steps share modificato, cleared
 * once the record is written or reverted, and rigaElenco_, the place in the list between moves.
 */
#include "frame/ui/form_base.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/disattivatore.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/listbox_base.h"
#include "frame/ui/spinner_base.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/zelshape.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Shows the busy pointer for as long as it lives.
struct PuntatoreOccupato {
    PuntatoreOccupato() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PuntatoreOccupato() { QApplication::restoreOverrideCursor(); }
};

// The input controls that the read-only switch turns on and off: these classes exactly, not
// the ones derived from them (grid text boxes, lookup buttons).
bool controlloDiInput(const QWidget *w)
{
    // A derived class with Q_OBJECT has its own staticMetaObject, so comparing addresses matches
    // the exact class, where qobject_cast would also accept subclasses.
    const QMetaObject *m = w->metaObject();
    return m == &QRadioButton::staticMetaObject || m == &textedit_base::staticMetaObject ||
           m == &editbox_base::staticMetaObject || m == &check_base::staticMetaObject ||
           m == &combo_base::staticMetaObject || m == &spinner_base::staticMetaObject ||
           m == &butt_base::staticMetaObject || m == &listbox_base::staticMetaObject;
}

} // namespace

// cornice_ is declared before S1 to L2 and so is built first; their pointers are copied from it.
form_base::form_base(bool llmodal, QWidget *parent)
    : finestra_base(llmodal, parent), cornice_(this, QStringLiteral("Titolo"), QStringLiteral(".")), S1(cornice_.S1),
      S2(cornice_.S2), S3(cornice_.S3), L1(cornice_.L1), L2(cornice_.L2)
{
    struct Comando {
        const char *nome;
        void (form_base::*azione)();
    };
    const Comando comandi[] = {{"Precedente", &form_base::precedente}, {"Successivo", &form_base::successivo},
                              {"Stampa", &form_base::stamp},          {"Aiuti", nullptr},
                              {"Elimina", &form_base::elimina},       {"Registra", &form_base::registra},
                              {"Chiudi", &form_base::chiudi}};
    for (const Comando &c : comandi) {
        const QString nome = QString::fromLatin1(c.nome);
        label_cmd *l = cornice_.aggiungicomando(nome, nome);
        if (c.azione) {
            // The pointer is copied out of the table, which ends with the constructor while the
            // label keeps the lambda.
            auto azione = c.azione;
            l->impostaClic([this, azione] { (this->*azione)(); });
        }
        if (nome == QLatin1String("Aiuti"))
            cornice_.aggiungispazio();
    }
    comando(QStringLiteral("Aiuti"))->setEnabled(false);
    comando(QStringLiteral("Aiuti"))->hide();
}

label_cmd *form_base::comando(const QString &nome) const { return cornice_.comando(nome); }

QString form_base::chiediregistra()
{
    // A failed save turns "S" into "A", so that chiudirecord, which tests for "A", keeps the form
    // on the record.
    QString risposta = FaMyAlert(chiediregistramsg, 2, QStringLiteral("S"));
    if (risposta == QLatin1String("S")) {
        if (!save())
            risposta = QStringLiteral("A");
    } else if (risposta == QLatin1String("N")) {
        restore();
    }
    return risposta;
}

bool form_base::save()
{
    if (!hacursore())
        return true;
    PuntatoreOccupato occupato;
    // The focused control may hold a value that has not reached the record yet, so it is flushed
    // before the write.
    writebuffer();
    if (!cursoresalva())
        return false;  // the record stays as edited
    modificato = false;
    return true;
}

void form_base::restore()
{
    if (!hacursore())
        return;
    cursoreripristina();
    modificato = false;
    // The controls are not bound to the record: redrawing means setting them again.
    impostacontrolli();
    update();
}

bool form_base::nuovorecord()
{
    if (!hacursore())
        return true;
    if (!chiudirecord())
        return false;
    return cursorenuovo();
}

bool form_base::chiudirecord()
{
    if (!hacursore())
        return true;
    // A read-only form has nothing to save: whatever is buffered is dropped without a question.
    if (readonly_) {
        restore();
        return true;
    }
    // The flush comes before the test, or an edit still in the focused control would go unnoticed
    // and be lost in the restore() below.
    writebuffer();
    if (modificato || cursorecambiato())
        return chiediregistra() != QLatin1String("A");
    restore();
    return true;
}

bool form_base::eliminarecord()
{
    if (!hacursore())
        return true;
    if (!cursoreelimina() || !cursoresalva()) {
        // The deletion was not written: the row comes back as it is stored and the form stays
        // open on it, so nothing deleted is shown as if it were still there or saved later.
        restore();
        return false;
    }
    modificato = false;
    chiudisubito();
    return true;
}

void form_base::writebuffer()
{
    QWidget *fuoco = focusWidget();
    if (!fuoco)
        return;
    if (disattivatore::grigliaDi(fuoco))
        disattivatore::attiva(this);
    else
        scrivicontrollo(fuoco);
}

QVariant form_base::getiddaelenco(int riga, int campo)
{
    if (elenco.isEmpty() || !elencoaperto())
        return 0;
    // skiprecord relies on this side effect: it is what records the new position.
    rigaElenco_ = riga;
    return campoelenco(riga, campo);
}

void form_base::setreadonly(bool flag, bool force)
{
    // With force the state is applied again even if unchanged, which also reaches controls added
    // since the last call.
    if (readonly_ == flag && !force)
        return;
    mylockscreen();
    comando(QStringLiteral("Registra"))->setEnabled(!flag);
    comando(QStringLiteral("Elimina"))->setEnabled(!flag);
    for (QWidget *w : findChildren<QWidget *>()) {
        if (controlloDiInput(w))
            w->setEnabled(!flag);
    }
    readonly_ = flag;
    myunlockscreen();
}

void form_base::skiprecord(int passo)
{
    if (elenco.isEmpty() || !elencoaperto()) {
        elenco.clear();
        return;
    }
    if (!chiudirecord())
        return;
    const int righe = righeelenco();
    if (righe <= 0)
        return;
    // The remembered row may lie outside the list. With 5 rows, row 9 becomes 5 and a passo of -2
    // then leads to 3; from row 4 a passo of 3 stops at 5.
    int riga = std::clamp(rigaElenco_, 1, righe);
    const int direzione = passo < 0 ? -1 : 1;
    for (int i = 0; i < std::abs(passo); ++i) {
        if (riga + direzione < 1 || riga + direzione > righe)
            break;
        riga += direzione;
    }
    // At either end of the list the same row is read again.
    cursoreleggi(getiddaelenco(riga, 1));
    impostacontrolli();
    update();
}

bool form_base::QueryUnload()
{
    // The grid is looked up before chiudirecord, which may save, revert and redraw, but it loses
    // its model only once the close is allowed. A refusal also clears inchiusura, since the form
    // stays open.
    QAbstractItemView *griglia = disattivatore::grigliaDi(focusWidget());
    if (!chiudirecord()) {
        globals.inchiusura = false;
        return false;
    }
    if (griglia)
        griglia->setModel(nullptr);
    return true;
}

void form_base::precedente()
{
    mylockscreen();
    skiprecord(-1);
    myunlockscreen();
}

void form_base::successivo()
{
    mylockscreen();
    skiprecord(1);
    myunlockscreen();
}

// Without a record cursor eliminarecord succeeds without closing anything, and the form is closed
// here; with one it has already called chiudisubito itself.
void form_base::elimina()
{
    if (FaMyAlert(eliminamsg, 1, QStringLiteral("N")) != QLatin1String("S"))
        return;
    // A deletion that was not written leaves the form open on the record.
    if (eliminarecord() && isVisible())
        chiudisubito();
}

void form_base::registra() { save(); }

void form_base::chiudi()
{
    mylockscreen();
    close();
    // A refused close leaves the form visible, so just the lock taken above is undone.
    if (isVisible())
        myunlockscreen();
    else
        sbloccatutto();
}

bool form_base::tastopremuto(QKeyEvent *e)
{
    // The key goes through the label, so a disabled or hidden Registra saves nothing, yet the key
    // still counts as handled. The modifiers must match exactly: Ctrl+Shift+R passes to the base
    // class.
    if (e->key() == Qt::Key_R && e->modifiers() == Qt::ControlModifier) {
        label_cmd *r = comando(QStringLiteral("Registra"));
        if (r->isEnabled() && r->isVisibleTo(this))
            r->clic();
        return true;
    }
    return finestra_base::tastopremuto(e);
}

void form_base::primadichiuderesubito()
{
    // Ctrl+W and a written deletion close without the question: whatever is unsaved goes.
    if (hacursore())
        cursoreripristina();
    modificato = false;
}

} // namespace tavrin
