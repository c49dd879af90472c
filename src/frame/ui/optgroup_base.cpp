#include "frame/ui/optgroup_base.h"

#include <QVBoxLayout>

namespace tavrin {

optgroup_base::optgroup_base(QWidget *parent) : QFrame(parent), gruppo_(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    aggiungiopzione(QStringLiteral("Opzione1"));
    aggiungiopzione(QStringLiteral("Opzione2"));
    impostavalore(1);
}

QRadioButton *optgroup_base::aggiungiopzione(const QString &testo)
{
    const int n = static_cast<int>(gruppo_->buttons().size()) + 1;
    auto *b = new QRadioButton(testo, this);
    b->setObjectName(QStringLiteral("Opzione%1").arg(n));
    gruppo_->addButton(b, n);
    layout()->addWidget(b);
    return b;
}

QRadioButton *optgroup_base::opzione(int n) const { return qobject_cast<QRadioButton *>(gruppo_->button(n)); }

int optgroup_base::valore() const { return gruppo_->checkedId() < 0 ? 0 : gruppo_->checkedId(); }

void optgroup_base::impostavalore(int n)
{
    if (QAbstractButton *b = gruppo_->button(n))
        b->setChecked(true);
}

} // namespace tavrin
