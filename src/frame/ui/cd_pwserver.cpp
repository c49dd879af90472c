/*
 * Prompts for a server password under a text given by the caller, which wraps to fit the dialog.
 * The typed text leaves the box through primadiok on OK, and the box is emptied there and again on
 * destruction.
 */
#include "frame/ui/cd_pwserver.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"

#include <QVBoxLayout>

namespace tavrin {

CD_PWSERVER::CD_PWSERVER(const QString &testo, QWidget *parent)
    : chiededato(parent), Testo(new label_base), Password(new textedit_base)
{
    setObjectName(QStringLiteral("CD_PWSERVER"));
    setWindowTitle(QStringLiteral("Parola chiave del server"));
    Testo->setObjectName(QStringLiteral("Testo"));
    Testo->setText(testo);
    Testo->setWordWrap(true);
    Testo->setMinimumWidth(360);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    auto *l = new QVBoxLayout(corpo());
    l->addWidget(Testo);
    l->addWidget(Password);
    Password->setFocus();
}

// Covers the exits that skip primadiok, such as Annulla; the box is a child widget, so it still
// exists here.
CD_PWSERVER::~CD_PWSERVER() { Password->clear(); }

void CD_PWSERVER::primadiok()
{
    // The copy comes first: after the clear there would be no text left to return.
    risposta = Password->text();
    Password->clear();
}

} // namespace tavrin
