/*
 * Compares the year's budget of each account with its result, adjusted to a date typed by the
 * user. Init shows the current year, proposes today's date and sets the depreciation box; the base
 * class then calls carica when the user proceeds and parametriStampa when the user prints. carica
 * hands the date and the box to caricabudget and passes the cursor on to the base class, which
 * keeps it.
 */
#include "ledger/ui/ctlbudge.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/core/budget.h"
#include "library/core/tipocontabilita.h"

#include <QGridLayout>

namespace tavrin {

// The field names and headings fill Intestazioni by position. They are all strings, so the
// compiler would not notice two of them swapped. The final true turns on the chart's colours.
CTLBUDGE::CTLBUDGE(QWidget *parent)
    : ConfrontoBudget(QStringLiteral("CTLBUDGE"), QStringLiteral("Controllo del Budget"),
                      {QStringLiteral("id"), QStringLiteral("Conto"), QStringLiteral("descr"), QStringLiteral("Descrizione"),
                       QStringLiteral("codbilcee"), QStringLiteral("Ricl."), QStringLiteral("budganno"),
                       QStringLiteral("Budget anno"), QStringLiteral("totcompe"), true},
                      QStringLiteral("Controllo del budget"), colonneEsportazioneBudget(), 1, parent),
      esercizio_(new label_base(this)), data_(new textedit_base(this)), cespiti_(new check_base(this))
{
    esercizio_->setObjectName(QStringLiteral("esercizio"));
    data_->setObjectName(QStringLiteral("dataregmask"));
    data_->impostaTipo(textedit_base::Tipo::Data);
    cespiti_->setObjectName(QStringLiteral("cespiti"));
    cespiti_->setText(QStringLiteral("Tieni conto dei cespiti"));
    QGridLayout *g = criteri();
    g->addWidget(new label_base(QStringLiteral("Competenza dell'Esercizio:"), this), 0, 0);
    g->addWidget(esercizio_, 0, 1);
    g->addWidget(new label_base(QStringLiteral("Con adeguamento alla data del:"), this), 1, 0);
    g->addWidget(data_, 1, 1);
    g->addWidget(cespiti_, 2, 0, 1, 2);
}

bool CTLBUDGE::Init()
{
    if (!ConfrontoBudget::Init())
        return false;
    esercizio_->setText(odatigen ? QString::number(odatigen->esercur) : QString());
    data_->setText(formatoData(QDate::currentDate()));
    // Only a starting value: carica reads the box again, so the user's own choice counts.
    cespiti_->setChecked(qualecont() == 9);
    return true;
}

QDate CTLBUDGE::dataregmask() const { return leggiData(data_->text()); }

std::unique_ptr<Risultato> CTLBUDGE::carica(int &lntrovati)
{
    auto r = caricabudget(dataregmask(), cespiti_->isChecked(), lntrovati);
    // Only a count of exactly zero gets the message here; other failures return quietly. Returning
    // null makes procedi leave the form as it was.
    if (!r || lntrovati <= 0) {
        // A failed rebuild or query has shown its own message.
        if (lntrovati == 0)
            FaMyAlert(QStringLiteral("Non risulta predisposto il Budget."));
        return nullptr;
    }
    return r;
}

void CTLBUDGE::parametriStampa()
{
    oreportenv->esercizio = odatigen ? odatigen->esercur : 0;
    oreportenv->data_a = dataregmask();
}

} // namespace tavrin
