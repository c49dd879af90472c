/*
 * Builds the question about the entry just saved and, on OK, stores the entry number in the global
 * odatigen before handing the same number to apripartita.
 */
#include "journal/ui/getrata.h"
#include "frame/core/datigen.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"

#include <QVBoxLayout>

namespace tavrin {

GETRATA::GETRATA(int numreg, const QString &testo, QWidget *parent) : chiededato(parent), numreg_(numreg)
{
    setObjectName(QStringLiteral("GETRATA"));
    setWindowTitle(QStringLiteral("Scrittura registrata"));
    apripartita = [](const ParametriApertura &a) {
        if (otavrin)
            otavrin->faipartita(a);
    };
    auto *v = new QVBoxLayout(corpo());
    auto *l1 = new label_base(QStringLiteral("Vuoi richiamare, per controllo o modifica,"));
    l1->setObjectName(QStringLiteral("L1"));
    auto *l2 = new label_base(QStringLiteral("la scrittura appena registrata?"));
    l2->setObjectName(QStringLiteral("L2"));
    v->addWidget(l1);
    v->addWidget(l2);
    const QString nota = testo.trimmed();
    // A note of blanks adds no label, so L3 stays null and needs a test before use.
    if (!nota.isEmpty()) {
        L3 = new label_base(nota);
        L3->setObjectName(QStringLiteral("L3"));
        v->addWidget(L3);
    }
    OK->setFocus();
}

void GETRATA::primadiok()
{
    // The form opened on this entry goes straight to its payments page.
    if (odatigen)
        odatigen->pagedaopenpartita = numreg_;
    // The number has to be stored by now: the modal form returns here after it has closed.
    apripartita(ParametriApertura::memorizzata(numreg_));
}

} // namespace tavrin
