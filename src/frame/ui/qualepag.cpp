/*
 * Shows the current page's caption beside a shape 8 pixels wide and emits the signal each time the
 * caption is set, even to the same text.
 */
#include "frame/ui/qualepag.h"
#include "frame/ui/label_base.h"
#include "frame/ui/zelshape.h"

#include <QHBoxLayout>

#include <algorithm>

namespace tavrin {

qualepag::qualepag(QWidget *parent) : QFrame(parent), L_(new label_base), S_(new zelshape)
{
    setFrameStyle(QFrame::NoFrame);
    L_->setObjectName(QStringLiteral("L"));
    L_->setText(QStringLiteral("."));
    S_->setObjectName(QStringLiteral("S"));
    S_->setToolTip(QStringLiteral("Indica ciò che viene visualizzato sulla destra"));
    S_->setFixedWidth(8);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(S_);
    l->addWidget(L_, 1);
}

void qualepag::setstringa(const QString &testo)
{
    L_->setText(testo);
    emit cambiata(testo);
}

QString qualepag::stringa() const { return L_->text(); }

// The reserved width only grows: a caption 80 pixels wide with margin 2 asks for 80 + 4 + 4 = 88,
// while a minimum already at 100 stays 100.
void qualepag::riservaPer(const QString &testo)
{
    const int larghezza = L_->fontMetrics().horizontalAdvance(testo) + 2 * L_->margin() + 4;
    L_->setMinimumWidth(std::max(L_->minimumWidth(), larghezza));
}

} // namespace tavrin
