/*
 * Lays out a form in three stacked bands: a heading, a body that takes the spare height, and a
 * command row filled later. The constructor must run first, since it creates the row layout that
 * aggiungicomando and aggiungispazio append to, in call order from the left.
 */
#include "frame/ui/cornice.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/zelshape.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

// The parts are created without a parent; the layouts hand them to the form, which deletes them.
// This object only keeps pointers, so they are valid no longer than the form, and the form must
// not already have a layout.
cornice::cornice(QWidget *form, const QString &testoL1, const QString &testoL2)
    : S1(new zelshape), S2(new zelshape), S3(new zelshape), L1(new label_base), L2(new label_base), corpo(new QWidget)
{
    S1->setObjectName(QStringLiteral("S1"));
    S2->setObjectName(QStringLiteral("S2"));
    S3->setObjectName(QStringLiteral("S3"));
    L1->setObjectName(QStringLiteral("L1"));
    L1->setText(testoL1);
    L2->setObjectName(QStringLiteral("L2"));
    L2->setText(testoL2);
    corpo->setObjectName(QStringLiteral("corpo"));

    auto *testa = new QHBoxLayout(S1);
    testa->addWidget(L1);
    testa->addWidget(L2, 1);
    auto *centro = new QVBoxLayout(S2);
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addWidget(corpo);
    comandi_ = new QHBoxLayout(S3);

    auto *principale = new QVBoxLayout(form);
    principale->addWidget(S1);
    principale->addWidget(S2, 1);
    principale->addWidget(S3);
}

label_cmd *cornice::aggiungicomando(const QString &nome, const QString &caption)
{
    auto *l = new label_cmd(nome, caption, S3);
    comandi_->addWidget(l);
    return l;
}

// The stretch takes the free width, pushing commands added after it to the right.
void cornice::aggiungispazio() { comandi_->addStretch(1); }

// Searches by object name below S3 and returns null when no command label carries that name.
label_cmd *cornice::comando(const QString &nome) const { return S3->findChild<label_cmd *>(nome); }

} // namespace tavrin
