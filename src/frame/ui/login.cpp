/*
 * Asks for user, password and company, and gives its result through risposta_, which Unload()
 * returns. Init() fills the company list, and the first showEvent() opens the list editor if there
 * are no companies. ok() hands the entries to outente->verificapw: a refusal reloads the list and
 * keeps the form open, an acceptance sets risposta_ and closes it. manutenzione() ends in the same
 * ok(), so it passes the same password check.
 */
#include "frame/ui/login.h"
#include "frame/core/password.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/immagini.h"
#include "frame/ui/label_base.h"
#include "frame/ui/newpiva.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/utente.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>

namespace tavrin {

LOGIN::LOGIN(const QString &elenco, int ultima, QWidget *parent)
    : finestra_base(true, parent), elenco_(elenco), ultima_(ultima), Utente(new textedit_base),
      Password(new textedit_base), Piva(new combo_base), OK(new butt_base(QStringLiteral("&OK"))),
      Esci(new butt_base(QStringLiteral("&Esci"))), Modifica(new butt_base(QStringLiteral("Modifica"))),
      manu(new butt_base)
{
    setObjectName(QStringLiteral("LOGIN"));
    setWindowTitle(QStringLiteral("Procedura di Identificazione"));
    // With these hints the window has a title but no close button, which leaves OK and Esci as the
    // visible ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    impostaCentrata(true);

    Utente->setObjectName(QStringLiteral("Utente"));
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown for each letter typed.
    Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    Password->setMaxLength(LUNGHEZZA_MAX_PASSWORD);
    Piva->setObjectName(QStringLiteral("Piva"));
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    OK->setAutoDefault(true);
    Esci->setObjectName(QStringLiteral("Esci"));
    Modifica->setObjectName(QStringLiteral("Modifica"));
    manu->setObjectName(QStringLiteral("manu"));
    manu->setIcon(immagine(QStringLiteral("hammer.bmp")));
    manu->hide();

    auto etichetta = [](const QString &testo, QWidget *compagno) {
        auto *l = new label_base;
        l->setText(testo);
        l->setBuddy(compagno);
        return l;
    };
    auto *griglia = new QGridLayout(this);
    griglia->addWidget(etichetta(QStringLiteral("&Nome Utente"), Utente), 0, 0);
    griglia->addWidget(Utente, 0, 1);
    griglia->addWidget(etichetta(QStringLiteral("&Parola chiave"), Password), 1, 0);
    griglia->addWidget(Password, 1, 1);
    griglia->addWidget(etichetta(QStringLiteral("Partita &IVA"), Piva), 2, 0);
    griglia->addWidget(Piva, 2, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(manu);
    pulsanti->addStretch();
    pulsanti->addWidget(OK);
    pulsanti->addWidget(Esci);
    pulsanti->addWidget(Modifica);
    griglia->addLayout(pulsanti, 3, 0, 1, 2);
    // The size is fixed only now because the hint depends on the finished layout. The width is at
    // least 420 pixels and the height is what the layout asks for.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    connect(OK, &QPushButton::clicked, this, &LOGIN::ok);
    connect(Esci, &QPushButton::clicked, this, &LOGIN::esci);
    connect(Modifica, &QPushButton::clicked, this, &LOGIN::modifica);
    connect(manu, &QPushButton::clicked, this, &LOGIN::manutenzione);
    // The answer is false from the start, so only an accepted password can make it true.
    risposta_ = false;
}

bool LOGIN::Init()
{
    if (!finestra_base::Init())
        return false;
    Utente->setFocus();
    caricapopup(ultima_);
    return true;
}

void LOGIN::showEvent(QShowEvent *e)
{
    finestra_base::showEvent(e);
    // A form can be shown more than once; the focus and the opening of the editor belong to the
    // first time only.
    if (aperta_)
        return;
    aperta_ = true;
    Utente->setFocus();
    // With an empty company list the list editor opens at once, once the form is on screen.
    if (Piva->count() == 0)
        QMetaObject::invokeMethod(this, &LOGIN::modifica, Qt::QueuedConnection);
}

void LOGIN::caricapopup(int azienda)
{
    QList<Azienda> aziende;
    ElencoAziende(elenco_).leggi(aziende);
    Piva->clear();
    for (const Azienda &a : aziende)
        Piva->addItem(a.nome.trimmed(), a.id);
    // The id stored with each entry is searched, not the company's name.
    const int trovata = Piva->findData(azienda);
    // With ids 3, 5 and 8, asking for 5 selects index 1 and asking for 99 selects index 0. A
    // single company is selected whatever id is asked for, and an empty list gives -1, which
    // aziendaScelta() reports as 0.
    Piva->setCurrentIndex(aziende.size() >= 2 && trovata >= 0 ? trovata : (aziende.isEmpty() ? -1 : 0));
}

int LOGIN::aziendaScelta() const { return Piva->currentIndex() < 0 ? 0 : Piva->currentData().toInt(); }

void LOGIN::ok()
{
    // Without a user object nothing can be checked, so the form stays open and unanswered.
    if (!outente)
        return;
    // Blanks around the name and the password do not count. ritardo_ belongs to the form, so the
    // same object serves all the attempts made in it.
    const bool accettato =
        outente->verificapw(ritardo_, Utente->text().trimmed(), Password->text().trimmed(), aziendaScelta());
    if (!accettato) {
        // A new company may have been appended meanwhile: show it.
        const int scelta = aziendaScelta();
        // The choice is read before this call, which clears the list; passing it back keeps the
        // user's company selected if it is still there.
        caricapopup(scelta);
        return;
    }
    risposta_ = true;
    chiudisubito();
}

void LOGIN::esci()
{
    risposta_ = false;
    chiudisubito();
}

void LOGIN::modifica()
{
    NEWPIVA form(elenco_);
    form.esegui();
    // The editor may have changed the list, so it is read again. The earlier choice is not kept:
    // unless a company has id 0, the first one is selected.
    caricapopup(0);
}

void LOGIN::manutenzione()
{
    if (FaMyAlert(msg(QStringLiteral("msg_manutenzione")), 1, QStringLiteral("N")) != QLatin1String("S"))
        return;
    // The flag is set before ok() because ok() may close the form, and whoever opened it must then
    // find the flag in place.
    if (otavrin)
        otavrin->manutenzione = true;
    ok();
}

void LOGIN::mousePressEvent(QMouseEvent *e)
{
    // Nothing hides the button again, so after one such click it stays visible as long as the form
    // exists.
    if (e->modifiers() & Qt::ControlModifier)
        manu->show();
    finestra_base::mousePressEvent(e);
}

} // namespace tavrin
