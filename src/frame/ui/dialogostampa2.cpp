/*
 * Lets the user pick a report layout and its destination in one dialog. The rows of the given list
 * become titles in the same order, so a position in the list box is also a position in
 * array_reports. The chosen row is recorded when "Stampa" is pressed, while the letterhead setting
 * goes straight to the caller's reportenv, which must outlive the dialog.
 */
#include "frame/ui/dialogostampa2.h"
#include "frame/report/reportenv.h"
#include "frame/ui/dialogostampa.h"
#include "frame/ui/stamp_dove.h"

#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/listbox_base.h"

#include <QVBoxLayout>

namespace tavrin {

DialogoStampa2::DialogoStampa2(reportenv &env, const QList<QStringList> &lista, QWidget *parent)
    : finestra_base(true, parent), array_reports(lista)
{
    setObjectName(QStringLiteral("stampa2"));
    preparaFinestraStampa(*this);
    auto *l = new QVBoxLayout(this);
    l->addWidget(etichettaStampa(QStringLiteral("Dove vuoi che sia diretta la Stampa?"), this));
    auto *dove = new stamp_dove(env, this);
    dove->setObjectName(QStringLiteral("dove"));
    l->addWidget(dove);
    l->addWidget(etichettaStampa(QStringLiteral("Scegli un formato tra quelli disponibili:"), this));
    lista_ = new listbox_base(this);
    lista_->setObjectName(QStringLiteral("listareports"));
    // A row without columns still adds an entry, with an empty title; skipping it would shift the
    // numbers of the rows after it.
    for (const QStringList &riga : array_reports)
        lista_->addItem(riga.value(0));
    lista_->setCurrentRow(0);
    l->addWidget(lista_);
    auto *carta = new check_base(this);
    carta->setText(QStringLiteral("stampa su carta preintestata"));
    carta->setObjectName(QStringLiteral("carta_inte"));
    carta->setChecked(env.param_carta_inte);
    // Connected after the initial setChecked, so only later changes are written. They take effect
    // at once, whichever button closes the dialog.
    connect(carta, &QCheckBox::toggled, this, [&env](bool si) { env.param_carta_inte = si; });
    l->addWidget(carta);
    auto *stampa = aggiungiPulsantiStampa(*this, *l);
    connect(stampa, &butt_base::clicked, this, [this] {
        // The list box counts from 0: its third row is 2 and gives 3. With an empty list the
        // current row is -1, which gives 0, the same as no choice.
        scelta_ = lista_->currentRow() + 1;
        accept();
    });
    // A double click presses the button itself, so it follows the same path as "Stampa".
    connect(lista_, &QListWidget::itemDoubleClicked, stampa, &butt_base::click);
}

} // namespace tavrin
