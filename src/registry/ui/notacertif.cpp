/*
 * Shows a one-line text prompt and returns what was typed; chiedi runs it on a local dialog, and
 * the answer travels through risposta, which primadiok fills.
 */
#include "registry/ui/notacertif.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"

#include <QVBoxLayout>

namespace tavrin {

NOTACERTIF::NOTACERTIF(QWidget *parent) : chiededato(parent), TE1_(new textedit_base)
{
    setObjectName(QStringLiteral("NOTACERTIF"));
    auto *l1 = new label_base;
    l1->setObjectName(QStringLiteral("L1"));
    l1->setText(QStringLiteral("Comunica il testo da aggiungere al certificato"));
    TE1_->setObjectName(QStringLiteral("TE1"));
    TE1_->setMinimumWidth(360);
    auto *l = new QVBoxLayout(corpo());
    l->addWidget(l1);
    l->addWidget(TE1_);
}

QString NOTACERTIF::chiedi()
{
    NOTACERTIF d;
    return d.esegui().toString();
}

// The text is taken as typed, spaces included, and an empty box answers an empty string.
void NOTACERTIF::primadiok() { risposta = TE1_->text(); }

} // namespace tavrin
