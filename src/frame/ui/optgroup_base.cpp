/*
 * Keeps radio buttons in a button group under ids that count from 1 in the order they are added.
 * Each added option and each new choice sets the focus policies again, so that Tab stops on one
 * button of the group.
 */
#include "frame/ui/optgroup_base.h"

#include <QVBoxLayout>

namespace tavrin {

namespace {

// Tab enters the group on its chosen option (the first when none is chosen); the arrow keys
// move among the options.
void aggiornafuoco(QButtonGroup *gruppo)
{
    // checkedId is -1 when nothing is chosen, so the first option then takes the Tab stop.
    const int scelta = gruppo->checkedId() > 0 ? gruppo->checkedId() : 1;
    for (QAbstractButton *b : gruppo->buttons())
        b->setFocusPolicy(gruppo->id(b) == scelta ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

optgroup_base::optgroup_base(QWidget *parent) : QFrame(parent), gruppo_(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    aggiungiopzione(QStringLiteral("Opzione1"));
    aggiungiopzione(QStringLiteral("Opzione2"));
    impostavalore(1);
    connect(gruppo_, &QButtonGroup::idToggled, this, [this](int, bool scelto) {
        if (scelto)
            aggiornafuoco(gruppo_);
    });
}

QRadioButton *optgroup_base::aggiungiopzione(const QString &testo)
{
    // Counted before addButton: with two options present the next one gets id 3 and the name
    // Opzione3.
    const int n = static_cast<int>(gruppo_->buttons().size()) + 1;
    auto *b = new QRadioButton(testo, this);
    b->setObjectName(QStringLiteral("Opzione%1").arg(n));
    gruppo_->addButton(b, n);
    layout()->addWidget(b);
    aggiornafuoco(gruppo_);
    return b;
}

QRadioButton *optgroup_base::opzione(int n) const { return qobject_cast<QRadioButton *>(gruppo_->button(n)); }

int optgroup_base::valore() const { return gruppo_->checkedId() < 0 ? 0 : gruppo_->checkedId(); }

void optgroup_base::impostavalore(int n)
{
    // A number with no button leaves the choice as it was.
    if (QAbstractButton *b = gruppo_->button(n))
        b->setChecked(true);
}

} // namespace tavrin
