#include "frame/ui/stamp_dove.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {
QIcon figura(const QString &nome)
{
    const QString file = cartellaShare() + QStringLiteral("/bitmaps/") + nome;
    return QFileInfo::exists(file) ? QIcon(file) : QIcon();
}
} // namespace

stamp_dove::stamp_dove(reportenv &env, QWidget *parent) : QWidget(parent), env_(env)
{
    auto *og1 = new QWidget(this);
    og1->setObjectName(QStringLiteral("OG1"));
    stampante_ = new QRadioButton(QStringLiteral("Stampante"), og1);
    stampante_->setObjectName(QStringLiteral("Option1"));
    stampante_->setIcon(figura(QStringLiteral("print.bmp")));
    video_ = new QRadioButton(QStringLiteral("Video"), og1);
    video_->setObjectName(QStringLiteral("Option2"));
    video_->setIcon(figura(QStringLiteral("screen.bmp")));
    auto *gruppo = new QButtonGroup(og1);
    gruppo->addButton(stampante_, 1);
    gruppo->addButton(video_, 2);
    auto *righe = new QVBoxLayout(og1);
    righe->setContentsMargins(0, 0, 0, 0);
    righe->addWidget(stampante_);
    righe->addWidget(video_);

    sceglistampante_ = new QCheckBox(QStringLiteral("Scegli Stampante"), this);
    sceglistampante_->setObjectName(QStringLiteral("CK1"));
    sceglistampante_->setChecked(env_.param_sceglistampante);

    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(og1);
    l->addWidget(sceglistampante_);

    stampante_->setChecked(true);
    env_.param_dove = 1;
    aggiorna();
    connect(gruppo, &QButtonGroup::idClicked, this, [this](int id) {
        env_.param_dove = id;
        aggiorna();
    });
    connect(sceglistampante_, &QCheckBox::toggled, this, [this](bool si) { env_.param_sceglistampante = si; });
}

void stamp_dove::aggiorna() { sceglistampante_->setEnabled(env_.param_dove == 1); }

} // namespace tavrin
