/*
 * Collects the criteria of a check list and hands them over as a RichiestaControllo, leaving the
 * search and its output to the caller. prepara resets the movement filter and its date for a given
 * nature; richiesta then reads the controls as they stand, so the list option and the type code
 * carry over from one showing to the next. compatta is separate: it runs at once from its own
 * button and uses none of these criteria.
 */
#include "registry/ui/paginacontrolli.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/core/controllianagrafe.h"
#include "schema/ui/controlliform.h"

#include <QGridLayout>
#include <QRadioButton>

namespace tavrin {

PaginaControlli::PaginaControlli(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaControlli"));
    auto *g = new QGridLayout(this);
    L_archivio_ = etichetta(this, QStringLiteral("L_archivio"), QStringLiteral("Archivio in linea:"));
    g->addWidget(L_archivio_, 0, 0, 1, 3);
    OG1_ = new optgroup_base(this);
    OG1_->setObjectName(QStringLiteral("OG1"));
    OG1_->opzione(1)->setText(captioncontrollo(1));
    OG1_->opzione(2)->setText(captioncontrollo(2));
    // The group already has options 1 and 2, so only 3 to 7 are added; all seven must exist before
    // their signals are connected below.
    for (int i = 3; i <= 7; ++i)
        OG1_->aggiungiopzione(captioncontrollo(i));
    OG1_->impostavalore(1);
    g->addWidget(etichetta(this, QStringLiteral("L1"), QStringLiteral("Controllo della codifica fiscale:")), 1, 0, 1, 3);
    g->addWidget(OG1_, 2, 0, 1, 3);
    CB1_ = new combo_base(this);
    CB1_->setObjectName(QStringLiteral("CB1"));
    for (const QVariantList &v : arraytipoanag)
        CB1_->addItem(v.value(0).toString(), v.value(1).toString());
    CB1_->setCurrentIndex(-1);
    g->addWidget(etichetta(this, QStringLiteral("lbl_CB1"), QStringLiteral("Codice tipo:")), 3, 0);
    g->addWidget(CB1_, 3, 1);
    CK1_ = spunta(this, QStringLiteral("CK1"), QStringLiteral("Cerca solo soggetti con movimenti - Dal"));
    TE1_ = casella(this, QStringLiteral("TE1"));
    TE1_->impostaTipo(textedit_base::Tipo::Data);
    TE1_->setMaximumWidth(100);
    g->addWidget(CK1_, 4, 0, 1, 2);
    g->addWidget(TE1_, 4, 2);
    // The start date can be edited only while the movement filter is ticked.
    connect(CK1_, &QCheckBox::toggled, TE1_, &QWidget::setEnabled);
    for (int i = 1; i <= 7; ++i)
        connect(OG1_->opzione(i), &QRadioButton::toggled, this, [this, i](bool scelta) {
            // A change of option toggles two buttons, the one left and the one chosen; only the
            // chosen one may act, or leaving option 1 could undo the new state.
            if (!scelta)
                return;
            // Option 1 takes no movement filter: the tick is removed, which also disables the date
            // through the connection above, and the box is turned off. Options 2 to 7 turn it back
            // on, unticked until the user ticks it.
            if (i == 1)
                CK1_->setChecked(false);
            CK1_->setEnabled(i != 1);
        });
    auto *L4 = etichetta(this, QStringLiteral("L4"),
                         QStringLiteral("Premendo STAMPA o ESPORTA viene effettuata la ricerca e inviata in stampa "
                                        "o in un file Excel"));
    L4->setWordWrap(true);
    g->addWidget(L4, 5, 0, 1, 3);
    auto *C1 = bottone(this, QStringLiteral("C1"), QStringLiteral("Controllo e compattazione dei codici Tipo"));
    connect(C1, &QPushButton::clicked, this, &PaginaControlli::compatta);
    g->addWidget(C1, 6, 0);
    g->setRowStretch(7, 1);
    g->setColumnStretch(2, 1);
}

void PaginaControlli::prepara(int natura, const QDate &dal)
{
    L_archivio_->setText(QStringLiteral("Archivio in linea: ") + (natura == 1 ? QStringLiteral("CLIENTI") : QStringLiteral("FORNITORI")));
    CK1_->setChecked(false);
    CK1_->setEnabled(false);
    // Needed even after the tick is removed: a box that was already unticked emits no toggled
    // signal, so the date would keep its earlier state.
    TE1_->setEnabled(false);
    TE1_->setText(formatoData(dal));
    CB1_->setEnabled(true);
}

QDate PaginaControlli::data_da() const { return leggiData(TE1_->text()); }

RichiestaControllo PaginaControlli::richiesta(int natura) const
{
    RichiestaControllo r;
    // A group with no choice counts as option 1.
    r.opzione = std::max(1, OG1_->valore());
    r.natura = natura;
    // No type selected gives an empty string. The date is passed even when the filter is off, so
    // movimenti has to be read before dal.
    r.tipo = CB1_->currentIndex() >= 0 ? CB1_->currentData().toString() : QString();
    r.movimenti = CK1_->isChecked();
    r.dal = data_da();
    return r;
}

void PaginaControlli::compatta()
{
    WaitStart(QStringLiteral("Operazione in corso."));
    const std::optional<int> n = compattatipi();
    // The wait ends before the error is shown. Only a missing result is a failure; a result of
    // zero still counts as success.
    WaitEnd();
    if (!n)
        IOErr();
}

} // namespace tavrin
