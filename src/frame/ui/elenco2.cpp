#include "frame/ui/elenco2.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/zelshape.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

elenco2::elenco2(bool llmodal, QWidget *parent)
    : finestra_base(llmodal, parent), S1(new zelshape), S2(new zelshape), S3(new zelshape), L1(new label_base),
      L2(new label_base), corpo_(new QWidget)
{
    setWindowTitle(QStringLiteral("Elenco"));
    S1->setObjectName(QStringLiteral("S1"));
    S2->setObjectName(QStringLiteral("S2"));
    S3->setObjectName(QStringLiteral("S3"));
    L1->setObjectName(QStringLiteral("L1"));
    L1->setText(QStringLiteral("___"));
    L2->setObjectName(QStringLiteral("L2"));
    L2->setText(QStringLiteral("___"));
    corpo_->setObjectName(QStringLiteral("corpo"));

    auto *testa = new QHBoxLayout(S1);
    testa->addWidget(L1);
    testa->addWidget(L2, 1);
    auto *centro = new QVBoxLayout(S2);
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addWidget(corpo_);
    auto *comandi = new QHBoxLayout(S3);
    const QPair<const char *, const char *> elenco[] = {
        {"Cerca", "Cerca"}, {"Tutto", "Elenco Completo"}, {"Cancella", "Vuota"}, {"Apri", "Apri"},
        {"Stampa", "Stampa"}, {"Aiuti", "Aiuti"},          {"Chiudi", "Chiudi"}};
    for (const auto &c : elenco) {
        if (qstrcmp(c.first, "Stampa") == 0)
            comandi->addStretch(1);
        comandi->addWidget(new label_cmd(QString::fromLatin1(c.first), QString::fromLatin1(c.second), S3));
    }
    comando(QStringLiteral("Stampa"))->impostaClic([this] { stamp(); });
    comando(QStringLiteral("Aiuti"))->setEnabled(false);
    comando(QStringLiteral("Chiudi"))->impostaClic([this] { close(); });

    auto *principale = new QVBoxLayout(this);
    principale->addWidget(S1);
    principale->addWidget(S2, 1);
    principale->addWidget(S3);
}

label_cmd *elenco2::comando(const QString &nome) const { return S3->findChild<label_cmd *>(nome); }

} // namespace tavrin
