/*
 * Writes the user's choice of output straight into the report environment, with no confirming
 * step. The environment is held by reference, so it must outlive this widget. Creating the box
 * already changes it: the destination becomes 1, while the printer-choice flag is only read.
 */
#include "frame/ui/stamp_dove.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"
#include "frame/ui/check_base.h"
#include "frame/ui/optgroup_base.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>

namespace tavrin {

namespace {
// A missing bitmap gives an empty icon, leaving the option with its text alone.
QIcon figura(const QString &nome)
{
    const QString file = cartellaShare() + QStringLiteral("/bitmaps/") + nome;
    return QFileInfo::exists(file) ? QIcon(file) : QIcon();
}
} // namespace

stamp_dove::stamp_dove(reportenv &env, QWidget *parent) : QWidget(parent), env_(env)
{
    og1_ = new optgroup_base(this);
    og1_->setObjectName(QStringLiteral("OG1"));
    og1_->setFrameShape(QFrame::NoFrame);
    og1_->opzione(1)->setText(QStringLiteral("Stampante"));
    og1_->opzione(1)->setIcon(figura(QStringLiteral("print.bmp")));
    og1_->opzione(2)->setText(QStringLiteral("Video"));
    og1_->opzione(2)->setIcon(figura(QStringLiteral("screen.bmp")));

    ck1_ = new check_base(this);
    ck1_->setObjectName(QStringLiteral("CK1"));
    ck1_->setText(QStringLiteral("Scegli Stampante"));
    ck1_->setChecked(env_.param_sceglistampante);

    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(og1_);
    l->addWidget(ck1_);

    // The starting option is set by hand on both sides: the group shows 1, and scegli writes it to
    // the environment and enables the check box.
    og1_->impostavalore(1);
    scegli(1);
    for (int n : {1, 2})
        connect(og1_->opzione(n), &QAbstractButton::clicked, this, [this, n] { scegli(n); });
    connect(ck1_, &QCheckBox::toggled, this, [this](bool si) { env_.param_sceglistampante = si; });
}

void stamp_dove::scegli(int dove)
{
    env_.param_dove = dove;
    // Disabling keeps the tick, so going to 2 and back to 1 finds the printer choice as it was.
    ck1_->setEnabled(dove == 1);
}

} // namespace tavrin
