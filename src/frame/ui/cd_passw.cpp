/*
 * Asks for a password in a modal prompt with a masked box, built on the area that chiededato
 * provides. Pressing OK in the base runs primadiok, which copies the typed text into the answer; a
 * cancel empties that answer instead. chiedi wraps the whole exchange in one call on a local
 * dialog.
 */
#include "frame/ui/cd_passw.h"
#include "frame/core/password.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"

#include <QVBoxLayout>

namespace tavrin {

CD_PASSW::CD_PASSW(QWidget *parent) : chiededato(parent), TE1_(new textedit_base)
{
    setObjectName(QStringLiteral("CD_PW"));
    auto *l1 = new label_base;
    l1->setObjectName(QStringLiteral("L1"));
    l1->setText(QStringLiteral("Archivio anagrafico:   Procedura  Opzionale personalizzata"));
    auto *l2 = new label_base;
    l2->setObjectName(QStringLiteral("L2"));
    l2->setText(QStringLiteral("IMMETTI  LA  PASSWORD"));
    TE1_->setObjectName(QStringLiteral("TE1"));
    TE1_->setEchoMode(QLineEdit::Password);
    TE1_->setMaxLength(LUNGHEZZA_MAX_PASSWORD);
    // 42 is the character code of the asterisk, shown for each typed character.
    TE1_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    auto *l = new QVBoxLayout(corpo());
    l->addWidget(l1);
    l->addWidget(l2);
    l->addWidget(TE1_);
}

QString CD_PASSW::chiedi()
{
    CD_PASSW d;
    return d.esegui().toString();
}

void CD_PASSW::primadiok() { risposta = TE1_->text(); }

} // namespace tavrin
