/*
 * Runs the program from start to exit. Init loads the texts, claims the single instance and logs
 * the user in, then start opens the database, the company data and the first form. Going back, end
 * closes the forms and releases what start created, and release calls end and then frees the user
 * and stops the event loop. The flag avviato_ links the two halves: it is set once the company
 * data is loaded, and the window title and the closing of forms depend on it.
 */
#include "frame/ui/base.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/cursoriaperti.h"
#include "frame/core/database_link.h"
#include "frame/core/databaselocale.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"
#include "frame/ui/disattivatore.h"
#include "frame/ui/finestra_base.h"
#include "frame/ui/finestraprincipale.h"
#include "frame/ui/fonteprogramma.h"
#include "frame/ui/gesterr.h"
#include "frame/ui/istanzaunica.h"
#include "frame/ui/mainmenu.h"
#include "frame/ui/registroform.h"
#include "frame/ui/tastifunzione.h"
#include "frame/ui/utente.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>

namespace tavrin {

// Set by Init and cleared by the destructor of the object it points to.
base *otavrin = nullptr;

namespace {

// The open forms of the program, in the order they were opened.
QList<finestra_base *> formAperte()
{
    QList<finestra_base *> forms;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<finestra_base *>(w); f && f->isVisible())
            forms.append(f);
    return forms;
}

} // namespace

base::base(QObject *parent) : QObject(parent) {}

base::~base()
{
    // Another object may have put itself here through its own Init; its pointer must survive.
    if (otavrin == this)
        otavrin = nullptr;
}

// Nothing is shown on failure; the reason is kept in erroreAvvio for the caller. The full
// qualification is needed because the method hides the function of the same name.
bool base::caricastringhe()
{
    QString errore;
    if (::tavrin::caricastringhe(cartellaShare() + QStringLiteral("/stringhe.tsv"), errore))
        return true;
    erroreAvvio = errore;
    return false;
}

// Stops with false at the first step that fails. The texts are loaded early because the window
// title set further down comes from them.
bool base::Init()
{
    otavrin = this;
    lnskcontopercassa = 0;
    localpath = cartellaShare() + QLatin1Char('/');
    pathmacwin = localpath;
    if (!caricastringhe())
        return false;
    globals = Globals{};
    database_link::attesaOccupatoMs = 10000;
    impostaGestoreErrori(GestErr);
    impostaGestoreEsc(GestEsc);

    // One running program per user and computer: a second start brings the first forward.
    if (istanzaUnica) {
        istanza_ = std::make_unique<IstanzaUnica>(cartellaLocale());
        if (!istanza_->acquisisci()) {
            // The failed claim is dropped before the message, which waits for the user.
            istanza_.reset();
            FaMyAlert(QStringLiteral("Il programma è già in esecuzione su questo computer per questo utente: "
                                     "la sua finestra è stata portata in primo piano."),
                      0);
            return false;
        }
        connect(istanza_.get(), &IstanzaUnica::primoPiano, this, &base::portainprimopiano);
    }
    if (QMainWindow *finestra = finestraPrincipale())
        finestra->setWindowTitle(msg(QStringLiteral("msg_nomeprog")));

    if (!outente)
        outente = new utente;
    if (!outente->login()) {
        // A failed login leaves no user object behind, so a later Init starts with a new one. If
        // start fails instead, the user stays until release.
        delete outente;
        outente = nullptr;
        return false;
    }
    if (!start())
        return false;
    mainmenu();
    return true;
}

// Needs a logged-in user. The order matters: the cursors need the open link, and the title, arrays
// and registration date need the company data.
bool base::start()
{
    if (!outente || !outente->connettidatabase())
        return false;
    WaitStart(QStringLiteral("  Avvio in corso...  "));
    ocodfiscali = std::make_unique<codfisc_partiva>();
    // From WaitStart to the WaitEnd below, each way out has to end the wait itself, as this one
    // does.
    if (!creaOcursorid(odbzelnor)) {
        WaitEnd();
        return false;
    }
    creaReportenv();
    // Static because its address is handed over and must stay valid after start returns; another
    // start uses the same object again.
    static FonteProgramma fonte;  // the about box reads the open company through it
    impostaFonteInformazioni(&fonte);
    WaitEnd();
    if (!datigen())
        return false;
    // Set before the title is refreshed, since titolo gives just the program name while this is
    // false.
    avviato_ = true;
    aggiornatitolo();
    odatigen->partitaprecsuc.clear();
    odatigen->skcontoprecsuc.clear();
    caricaarrays();
    bloccotastifunz = false;
    apriForm(QStringLiteral("FONDO"));
    const QDate oggi = QDate::currentDate();
    // Registrations start from today, or from the last day of the financial year if that has
    // passed: a year ended on 31 December and opened in March gives 31 December. Without a valid
    // end date it is today.
    lastdatareg = odatigen->esercend.isValid() && odatigen->esercend < oggi ? odatigen->esercend : oggi;
    if (odatigen->impostazione(QStringLiteral("scadsino")).toInt() == 1)
        apriscadenzario({.llmodal = true});
    // The definition files are written when a company is made; a server keeps its own.
    if (!_clientserver && !QFileInfo::exists(pathdat + QStringLiteral("datigen.def")))
        FaMyAlert(QStringLiteral("ATTENZIONE!\n\nE' necessario attivare la funzione di Diagnosi Archivi.\n\n"
                                 "Scegli la voce \"Manutenzione Archivi\" dal menu \"Archivio\", quindi clicca su "
                                 "\"Diagnosi Archivi\" e poi sul pulsante \"Procedi\"."),
                  3, QStringLiteral("S"), true);
    // The function keys are connected last, when the data and the first form they may act on
    // exist.
    legatastifunzione();
    return true;
}

// Goes from the end of the list to its start and does not stop at a refusal, so the other forms
// are still asked to close. The result is true if none refused, and inchiusura then stays set.
// With force no form is asked.
bool base::chiuditutteleform(bool force)
{
    globals.inchiusura = true;
    QList<finestra_base *> forms = formAperte();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        finestra_base *f = *it;
        if (force) {
            f->chiudisubito();
        } else if (!f->close()) {
            globals.inchiusura = false;
        } else if (f->isVisible()) {
            // A form can accept the close and still be on screen; that counts as a refusal.
            globals.inchiusura = false;
        }
    }
    return globals.inchiusura;
}

// False means that nothing has been released yet, either because a form refused or because a grid
// was being edited. The local flag formAperte hides the function of the same name in here.
bool base::end(bool force, bool quitting)
{
    // A forced end reverts the open cursors before the forms close; a normal one does it after
    // they have all agreed.
    if (force)
        revertall();
    // Before the first start (maintenance run from the login) the only form is the login's own,
    // which must stay open for the login to finish: only the links and the objects are released.
    const bool formAperte = avviato_ || quitting;
    // A grid being edited hands over its cell first; the close comes again from the event loop.
    if (QWidget *attiva = formAperte ? QApplication::activeWindow() : nullptr) {
        if (QAbstractItemView *griglia = disattivatore::grigliaDi(attiva->focusWidget())) {
            Q_UNUSED(griglia);
            disattivatore::attiva(attiva);
            if (!force) {
                // The pending close is sent again as the shortcut it stands for, Ctrl+Q to quit
                // and Ctrl+W otherwise. It runs after this call has returned and the grid has
                // finished with its cell.
                const int tasto = quitting ? Qt::Key_Q : Qt::Key_W;
                QCoreApplication::postEvent(attiva, new QKeyEvent(QEvent::KeyPress, tasto, Qt::ControlModifier));
                QCoreApplication::postEvent(attiva, new QKeyEvent(QEvent::KeyRelease, tasto, Qt::ControlModifier));
                return false;
            }
        }
    }
    // With force the forms are still closed, but the outcome is ignored and the release goes on.
    if (formAperte && !chiuditutteleform(force) && !force)
        return false;
    if (force) {
        // From here errors of a forced end go to DummyError and no longer to GestErr.
        impostaGestoreErrori(DummyError);
        impostaGestoreEsc({});
    }
    // Users go before what they use: the information source, the reports and the cursors are
    // released first, the database links last.
    impostaFonteInformazioni(nullptr);
    rilasciaReportenv();
    rilasciaOcursorid();
    revertall();
    rilasciaLink(odblocale);
    rilasciaLink(odbzelnor);
    avviato_ = false;
    aggiornatitolo();
    return true;
}

// If end refuses, nothing else is touched and the program carries on. The link odbpondra is
// released here and not in end, so it stays open when only the company is closed.
bool base::release(bool force)
{
    if (!end(force, true))
        return false;
    if (outente) {
        outente->release();
        delete outente;
        outente = nullptr;
    }
    impostaGestoreErrori({});
    impostaGestoreEsc({});
    slegatastifunzione();
    rilasciaLink(odbpondra);
    ocodfiscali.reset();
    istanza_.reset();
    // Comes last, once everything is freed; the exit code is 1 after a forced release and 0
    // otherwise.
    terminaCicloEventi(force ? 1 : 0);
    return true;
}

void base::revertall() { ripristinaCursoriAperti(); }

// Goes by the exact object name, and a form that exists but is hidden does not count as open.
bool base::finestraaperta(const QString &nome) const
{
    for (finestra_base *f : formAperte())
        if (f->objectName() == nome)
            return true;
    return false;
}

// Does nothing if no visible form has that name.
void base::bringtofront(const QString &nome)
{
    for (finestra_base *f : formAperte()) {
        if (f->objectName() == nome) {
            f->raise();
            f->activateWindow();
            return;
        }
    }
}

void base::portainprimopiano()
{
    QWidget *w = finestraPrincipale();
    if (!w)
        w = QApplication::activeWindow();
    if (!w)
        return;
    // Raising a minimized window would not restore it, so it is restored first.
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
    // The forms over it come forward with it, the last opened on top.
    for (finestra_base *f : formAperte())
        f->raise();
    // With no open forms the index is -1, for which value returns a null pointer, and the window
    // activated above keeps the focus.
    if (QWidget *attiva = formAperte().value(formAperte().size() - 1))
        attiva->activateWindow();
}

// Adds each part only if it has a value: the company, then " - Utente: " and the name, then for
// example " - Esercizio 2024". A year of 0 is left out.
QString base::titolo() const
{
    QString t = msg(QStringLiteral("msg_nomeprog"));
    if (!avviato_ || !odatigen)
        return t;
    const QString azienda = odatigen->denom.trimmed();
    if (!azienda.isEmpty())
        t += QStringLiteral(" - ") + azienda;
    if (outente && !outente->nome.isEmpty())
        t += QStringLiteral(" - Utente: ") + outente->nome;
    if (odatigen->esercur > 0)
        t += QStringLiteral(" - Esercizio ") + QString::number(odatigen->esercur);
    return t;
}

void base::aggiornatitolo()
{
    if (QMainWindow *finestra = finestraPrincipale())
        finestra->setWindowTitle(titolo());
}

// The last argument is false when there is no user, so the call also works before login.
bool base::datigen(bool force)
{
    return caricaDatiAzienda(force, qualecont, outente && outente->primoavvio);
}

// The qualified call reaches the function outside the class; without the qualification this method
// would call itself without end.
void base::caricaarrays()
{
    ::tavrin::caricaarrays();
    caricaarrayvalute();
    caricaarraycondpag();
}

// The currencies are rebuilt for the current qualecont, while the payment conditions take no
// argument.
void base::caricaarrayvalute() { ricostruisciArrayValute(qualecont); }
void base::caricaarraycondpag() { ricostruisciArrayCondpag(); }

} // namespace tavrin
