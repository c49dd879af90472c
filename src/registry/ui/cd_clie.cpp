/*
 * Asks for one address-book number and packs it with the party's nature into a single signed
 * integer. Init resets the answer and the boxes, and the magnifier only writes its pick into TE1.
 * The answer is formed when primadiok reads TE1 and OG1 together, so a change made after the pick
 * still counts.
 */
#include "registry/ui/cd_clie.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/ui/cd_clifo.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QPushButton>

namespace tavrin {

// Any natura other than 2 is taken as 1, so one of the two options is always preselected by Init.
CD_CLIE::CD_CLIE(int natura, QWidget *parent)
    : chiededato(parent), natura_(natura == 2 ? 2 : 1), TE1(new textedit_base(corpo())),
      C1(new QPushButton(QStringLiteral("Lente"), corpo())), OG1(new optgroup_base(corpo()))
{
    setObjectName(QStringLiteral("CD_CLIE"));
    setWindowTitle(QStringLiteral("Importazione dati anagrafici"));
    TE1->setObjectName(QStringLiteral("TE1"));
    TE1->impostaTipo(textedit_base::Tipo::Numero);
    // Nine digits at most, so the number fits an int with either sign.
    TE1->setValidator(new QIntValidator(0, 999999999, TE1));
    C1->setObjectName(QStringLiteral("C1"));
    // Otherwise Enter in the number box could press the magnifier.
    C1->setAutoDefault(false);
    OG1->setObjectName(QStringLiteral("OG1"));
    OG1->opzione(1)->setText(QStringLiteral("Importazione di un Cliente"));
    OG1->opzione(2)->setText(QStringLiteral("Importazione di un Fornitore"));
    cercapondra = [](int n) { return sceglisoggetto(n, 2); };

    auto *g = new QGridLayout(corpo());
    auto *l1 = new label_base(QStringLiteral("Comunica il codice Pondra del soggetto da importare."), corpo());
    l1->setObjectName(QStringLiteral("L1"));
    g->addWidget(l1, 0, 0, 1, 3);
    g->addWidget(TE1, 1, 0);
    g->addWidget(C1, 1, 1);
    auto *l2 = new label_base(QStringLiteral("La lente permette la ricerca sull'archivio Pondra"), corpo());
    l2->setObjectName(QStringLiteral("L2"));
    g->addWidget(l2, 1, 2);
    g->addWidget(OG1, 2, 0, 1, 3);

    connect(C1, &QPushButton::clicked, this, [this] {
        // The search follows the option chosen at the moment of the click, not the initial
        // natura_. A pick of 0 leaves the typed number alone.
        const int n = cercapondra ? cercapondra(OG1->valore() == 2 ? 2 : 1) : 0;
        if (n != 0)
            TE1->setText(QString::number(n));
    });
}

bool CD_CLIE::Init()
{
    if (!chiededato::Init())
        return false;
    cod_scelto = 0;
    TE1->setText(QStringLiteral("0"));
    OG1->impostavalore(natura_);
    TE1->setFocus();
    TE1->selectAll();
    return true;
}

void CD_CLIE::primadiok()
{
    // Empty or unreadable text becomes 0, which has no sign and stands for no party; 42 with the
    // supplier option gives -42.
    const int numero = std::max(TE1->text().trimmed().toInt(), 0);
    cod_scelto = OG1->valore() == 2 ? -numero : numero;
}

// Ctrl+W keeps the number with its sign, so a supplier never comes back as a customer.
void CD_CLIE::primadichiuderesubito() { primadiok(); }

void CD_CLIE::reject()
{
    cod_scelto = 0;
    chiededato::reject();
}

} // namespace tavrin
