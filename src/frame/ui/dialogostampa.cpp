#include "frame/ui/dialogostampa.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"
#include "frame/ui/stamp_dove.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

void preparaFinestraStampa(QDialog &d)
{
    d.setWindowTitle(QString());
    const QString icona = cartellaShare() + QStringLiteral("/bitmaps/zelnor.ico");
    if (QFileInfo::exists(icona))
        d.setWindowIcon(QIcon(icona));
    d.setModal(true);
}

QPushButton *aggiungiPulsantiStampa(QDialog &d, QVBoxLayout &layout)
{
    auto *chiudi = new QPushButton(QStringLiteral("&Chiudi"), &d);
    chiudi->setObjectName(QStringLiteral("Chiudi"));
    chiudi->setAutoDefault(false);
    auto *stampa = new QPushButton(QStringLiteral("&Stampa"), &d);
    stampa->setObjectName(QStringLiteral("Stampa"));
    stampa->setDefault(true);
    auto *riga = new QHBoxLayout;
    riga->addStretch();
    riga->addWidget(chiudi);
    riga->addWidget(stampa);
    layout.addLayout(riga);
    QObject::connect(chiudi, &QPushButton::clicked, &d, &QDialog::reject);
    return stampa;
}

DialogoStampa::DialogoStampa(reportenv &env, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("stampa"));
    preparaFinestraStampa(*this);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Dove vuoi che sia diretta la Stampa?"), this));
    auto *dove = new stamp_dove(env, this);
    dove->setObjectName(QStringLiteral("dove"));
    l->addWidget(dove);
    auto *stampa = aggiungiPulsantiStampa(*this, *l);
    connect(stampa, &QPushButton::clicked, this, [this] {
        confermato_ = true;
        accept();
    });
}

} // namespace tavrin
