/*
 * Drives a two-page form: a grid of users, and a card bound to the record in cw_utenti_. Init
 * opens the view, puts the supercursor utente_ over it and fills the list; the page commands then
 * move between the pages, and impostacontrolli copies the record to the boxes. Typing in the name
 * and login boxes writes to the record at once, while the password stays in its boxes until
 * cursoresalva has checked and hashed it. The cursor overrides are the steps by which a card is
 * read, created, restored and saved.
 */
#include "frame/ui/ute.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/password.h"
#include "frame/core/utenti.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/utente.h"
#include "frame/ui/zelshape.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The login box selects its whole text on entry.
class TestoSelezionato : public textedit_base {
public:
    using textedit_base::textedit_base;

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        textedit_base::focusInEvent(e);
        selectAll();
    }
};

textedit_base *casella(textedit_base *t, const char *nome, bool parolaChiave)
{
    t->setObjectName(QString::fromLatin1(nome));
    t->setMaxLength(parolaChiave ? LUNGHEZZA_MAX_PASSWORD : 10);
    if (parolaChiave) {
        t->setEchoMode(QLineEdit::Password);
        // 42 is the Unicode code of the asterisk, which hides the characters typed.
        t->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    return t;
}

const QString Nome = QStringLiteral("nome");
const QString Login = QStringLiteral("login");
const QString Id = QStringLiteral("id_utente");

} // namespace

UTE::UTE(bool llmodal, bool llreadonly, bool llnuovo, QWidget *parent)
    : form_base_tabs(llmodal, parent), nuovoAllAvvio_(llnuovo), soloLettura_(llreadonly), griglia_(new QTableWidget(0, 1)),
      denom_(new textedit_base), login_(casella(new TestoSelezionato, "login", false)),
      pw_(casella(new textedit_base, "pw", true)), controllo_(casella(new textedit_base, "controllo", true)),
      sv_(new check_base)
{
    // The controls are created without a parent; adding them to the layouts below gives them one,
    // so Qt deletes them with the form.
    setObjectName(QStringLiteral("UTE"));
    setWindowTitle(QStringLiteral("Archivio Utenti"));
    L1->setText(QStringLiteral("Utenti"));
    L2->setText(QStringLiteral("Creazione e Modifica Utenti"));
    chiediregistramsg = QStringLiteral("Vuoi registrare le modifiche a questo Utente?");

    aggiungicomandopagina(QStringLiteral("Elenco"), [this] { return mostraelenco(); });
    aggiungicomandopagina(QStringLiteral("Visualizza"), [this] { return visualizza(); });
    aggiungicomandopagina(QStringLiteral("Nuovo"), [this] { return nuovo(); });
    comando(QStringLiteral("Elimina"))->setEnabled(false);
    // The users' archive has no print: its command is shown disabled, not left doing nothing.
    comando(QStringLiteral("Stampa"))->setEnabled(false);
    // The page indicator holds the longest page caption.
    S4->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("  Visualizza  ")) + 40);

    // The list page.
    griglia_->setObjectName(QStringLiteral("Grid1"));
    griglia_->setHorizontalHeaderLabels({QStringLiteral("Nome completo")});
    griglia_->horizontalHeader()->setStretchLastSection(true);
    griglia_->verticalHeader()->hide();
    griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia_->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *l1 = new QVBoxLayout(pagina(1));
    l1->addWidget(griglia_);
    connect(griglia_, &QTableWidget::cellDoubleClicked, this, [this] { visualizza(); });

    // The card page.
    denom_->setObjectName(QStringLiteral("denom"));
    denom_->setMaxLength(30);
    sv_->setObjectName(QStringLiteral("sv"));
    sv_->setText(QStringLiteral("Supervisore"));
    sv_->setEnabled(false);
    auto *cornice = new QGroupBox(QStringLiteral("  Identificazione  "));
    cornice->setObjectName(QStringLiteral("Identificazione"));
    auto *g = new QGridLayout(cornice);
    g->addWidget(new label_base(QStringLiteral("Nome completo")), 0, 0);
    g->addWidget(denom_, 0, 1, 1, 2);
    g->addWidget(new label_base(QStringLiteral("Nome Utente")), 1, 0);
    g->addWidget(login_, 1, 1);
    g->addWidget(new label_base(QStringLiteral("(max 10 caratteri)")), 1, 2);
    g->addWidget(new label_base(QStringLiteral("Parola chiave")), 2, 0);
    g->addWidget(pw_, 2, 1);
    g->addWidget(new label_base(QStringLiteral("(max %1 caratteri)").arg(LUNGHEZZA_MAX_PASSWORD)), 2, 2);
    g->addWidget(new label_base(QStringLiteral("Verifica parola chiave")), 3, 0);
    g->addWidget(controllo_, 3, 1);
    g->addWidget(sv_, 4, 1);
    auto *l2 = new QVBoxLayout(pagina(2));
    l2->addWidget(cornice);
    l2->addStretch(1);

    // The bound fields go into the record as they are typed; typing the verification marks the
    // card changed, typing the password alone does not.
    connect(denom_, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (cw_utenti_ && !cw_utenti_->eof())
            cw_utenti_->imposta(Nome, t.trimmed());
    });
    // textEdited comes from typing and not from setText, so impostacontrolli can fill the boxes
    // without marking the record changed.
    connect(login_, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (cw_utenti_ && !cw_utenti_->eof())
            cw_utenti_->imposta(Login, t.trimmed());
    });
    connect(controllo_, &QLineEdit::textEdited, this, [this] { modificato = true; });
}

UTE::~UTE() = default;

bool UTE::Init()
{
    if (!form_base_tabs::Init() || !odbzelnor)
        return false;
    cw_utenti_ = CursoreVista::apri(QStringLiteral("W_UTENTI"), QStringLiteral("cw_utenti"));
    if (!cw_utenti_ || !cw_utenti_->leggiStruttura(*odbzelnor))
        return false;
    // utente_ is given a bare pointer to the view. cw_utenti_ is declared before utente_, so it is
    // destroyed after it and the pointer stays valid to the end.
    utente_ = creasupercursor(odbzelnor, QStringLiteral("sc_utente"), cw_utenti_.get());
    if (!utente_)
        return false;
    caricaelenco();
    mostrapagina(1);
    impostacontrolli();
    if (nuovoAllAvvio_)
        nuovo();
    if (soloLettura_)
        setreadonly(true);
    comando(QStringLiteral("Elimina"))->setEnabled(false);
    return true;
}

int UTE::idscheda() const
{
    // 0 means either a new user or no row at all; cursoresalva therefore tests eof before it reads
    // 0 as new.
    return cw_utenti_ && !cw_utenti_->eof() ? cw_utenti_->valore(Id).toInt() : 0;
}

int UTE::paginacorrente() const { return Pageframe1->currentIndex() + 1; }

void UTE::mostrapagina(int n)
{
    Pageframe1->setCurrentIndex(n - 1);
    if (auto *lc = findChild<label_cmd *>(QStringLiteral("LC%1").arg(n == 1 ? 1 : 2)))
        Qualepag->setstringa(lc->text());
    const bool scheda = n == 2;
    comando(QStringLiteral("Precedente"))->setEnabled(scheda);
    comando(QStringLiteral("Successivo"))->setEnabled(scheda);
    comando(QStringLiteral("Registra"))->setEnabled(scheda && !getreadonly());
}

// Grid row i shows row i of elenco_, and visualizza relies on this match to find the user. The
// name is column 1 of the result, counted from 0. A reload puts the selection back on the first
// user.
void UTE::caricaelenco()
{
    elenco_ = odbzelnor ? elencoUtenti(*odbzelnor) : nullptr;
    elenco = elenco_ ? elenco_->nome() : QString();
    const int righe = elenco_ ? elenco_->righe() : 0;
    griglia_->setRowCount(righe);
    for (int i = 0; i < righe; ++i)
        griglia_->setItem(i, 0, new QTableWidgetItem(elenco_->testo(i, 1).trimmed()));
    impostarigaelenco(1);
    if (righe > 0)
        griglia_->setCurrentCell(0, 0);
}

bool UTE::mostraelenco()
{
    // When chiudirecord refuses, the card stays open and the list is not reloaded.
    if (paginacorrente() == 2 && !chiudirecord())
        return false;
    mostrapagina(1);
    caricaelenco();
    return true;
}

bool UTE::visualizza()
{
    if (paginacorrente() != 1)
        return false;
    const int riga = griglia_->currentRow();
    if (!elenco_ || riga < 0 || riga >= elenco_->righe())
        return false;
    // Pending changes and the changed mark are cleared first, so the card starts as unmodified.
    cursoreripristina();
    modificato = false;
    // Grid rows count from 0 and list rows from 1: the third user, row 2 in the grid, is asked for
    // as row 3.
    cursoreleggi(getiddaelenco(riga + 1, 1));
    impostacontrolli();
    mostrapagina(2);
    return true;
}

bool UTE::nuovo()
{
    if (!nuovorecord())
        return false;
    impostacontrolli();
    mostrapagina(2);
    return true;
}

bool UTE::cursoreleggi(const QVariant &id)
{
    return static_cast<sc_utente *>(utente_.get())->leggirecord(0, id.toInt());
}

bool UTE::cursorenuovo()
{
    auto *u = static_cast<sc_utente *>(utente_.get());
    // The new row is added only after the read with id 0 has succeeded.
    return u->leggirecord(0, 0) && u->nuovorecord();
}

void UTE::cursoreripristina()
{
    if (utente_)
        utente_->restorerecord();
}

bool UTE::cursorecambiato() const { return cw_utenti_ && cw_utenti_->qualcosaCambiato(); }

bool UTE::elencoaperto() const { return elenco_ != nullptr; }
int UTE::righeelenco() const { return elenco_ ? elenco_->righe() : 0; }
// Rows and fields count from 1 and are shifted for elenco_, so (1, 2) reads row 0, column 1: the
// first user's name. A position out of range, or a list that is not open, gives an invalid
// QVariant.
QVariant UTE::campoelenco(int riga, int campo) const
{
    if (!elenco_ || riga < 1 || riga > elenco_->righe() || campo < 1 || campo > elenco_->numeroColonne())
        return QVariant();
    return elenco_->valore(riga - 1, campo - 1);
}

// Copies the record to the controls. With no row the name and login are emptied and the boxes
// disabled. Both password boxes get the placeholder, so they match each other and cursoresalva
// takes the password as unchanged until one is typed.
void UTE::impostacontrolli()
{
    const bool riga = cw_utenti_ && !cw_utenti_->eof();
    const int id = idscheda();
    denom_->setText(riga ? cw_utenti_->valore(Nome).toString().trimmed() : QString());
    login_->setText(riga ? cw_utenti_->valore(Login).toString().trimmed() : QString());
    pw_->setText(segnaposto());
    controllo_->setText(segnaposto());
    sv_->setChecked(id == 1);
    const bool modificabile = riga && !getreadonly() && puomodificare(id);
    for (QWidget *w : {static_cast<QWidget *>(denom_), static_cast<QWidget *>(login_), static_cast<QWidget *>(pw_),
                       static_cast<QWidget *>(controllo_)})
        w->setEnabled(modificabile);
}

bool UTE::puomodificare(int id)
{
    // outente starts as null, so it is tested before testok is read.
    return outente && outente->testok && puoSalvareUtente(id);
}

// Checks the boxes, writes the hash into the record and lets the supercursor save it. False means
// the card was not saved and the boxes keep what was typed; true also covers the cases with
// nothing to write.
bool UTE::cursoresalva()
{
    if (!cw_utenti_ || cw_utenti_->eof())
        return true;
    // Spaces at either end are not part of the password: both boxes are trimmed before they are
    // compared, and the trimmed text is what gets hashed.
    const QString pw = pw_->text().trimmed();
    if (pw != controllo_->text().trimmed()) {
        FaMyAlert(QStringLiteral("La Parola Chiave e quella di Controllo non coincidono!"));
        return false;
    }
    const int id = idscheda();
    const bool nuova = id == 0;
    // Card 5 with the placeholder left in both boxes and a new name gives nuovaParola false and
    // cursorecambiato true: the record is saved without a new hash being set.
    const bool nuovaParola = pw != segnaposto();
    if (!nuova && !nuovaParola && !cursorecambiato())
        return true;  // nothing to write
    // Who may save which card, and a login used once, are the user save's own rules (sc_utente);
    // the rights are asked first, before anything about the password is said.
    if (!puoSalvareUtente(id)) {
        FaMyAlert(msg(QStringLiteral("msg_utentesolosupervisore")));
        return false;
    }
    // A user without a password could never log in.
    if ((nuova && !nuovaParola) || (nuovaParola && pw.isEmpty())) {
        // A new card needs a password typed; an existing one may keep the placeholder, but its
        // boxes may not be emptied.
        FaMyAlert(msg(QStringLiteral("msg_utentesenzapw")));
        return false;
    }
    if (nuovaParola && !passwordAccettabile(pw)) {
        FaMyAlert(msg(QStringLiteral("msg_pwcorta")));
        return false;
    }
    if (nuovaParola) {
        const QString hash = hashPassword(pw);
        // An empty hash stops the save before it reaches the record, so the stored password is not
        // overwritten.
        if (hash.isEmpty())
            return false;
        cw_utenti_->imposta(QStringLiteral("pw"), hash);
    }
    if (!utente_->salvarecord())
        return false;
    caricaelenco();
    return true;
}

} // namespace tavrin
