/*
 * Compares the customers' budgets with their results between two dates typed by the user. Init
 * proposes the dates, and the base class then drives the form: its procedi calls carica, which
 * checks the dates and asks caricabudgetclienti for the rows, and its stamp calls parametriStampa
 * to pass the dates to the report. The base class owns the resulting cursor and shows it.
 */
#include "ledger/ui/clibudge.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/core/budget.h"
#include "ledger/core/elencoconti.h"

#include <QGridLayout>

namespace tavrin {

CLIBUDGE::CLIBUDGE(QWidget *parent)
    : ConfrontoBudget(QStringLiteral("CLIBUDGE"), QStringLiteral("Budget Clienti"),
                      {QStringLiteral("codcateg"), QStringLiteral("Categ."), QStringLiteral("denomcli"),
                       QStringLiteral("Descrizione"), QStringLiteral("codcli"), QStringLiteral("Cod.Cli"),
                       QStringLiteral("budgbase"), QStringLiteral("Budget"), QStringLiteral("risultato"), false},
                      QStringLiteral("Budget dei clienti"), colonneEsportazioneBudgetClienti(), 2, parent),
      da_(new textedit_base(this)), a_(new textedit_base(this))
{
    da_->setObjectName(QStringLiteral("data_da"));
    a_->setObjectName(QStringLiteral("data_a"));
    for (textedit_base *t : {da_, a_})
        t->impostaTipo(textedit_base::Tipo::Data);
    QGridLayout *g = criteri();
    g->addWidget(new label_base(QStringLiteral("A decorrere dall'esercizio:"), this), 0, 0);
    g->addWidget(da_, 0, 1);
    g->addWidget(new label_base(QStringLiteral("Con adeguamento alla data del:"), this), 1, 0);
    g->addWidget(a_, 1, 1);
    g->addWidget(new label_base(QStringLiteral("Se si parte da un precedente esercizio i budget assegnati vengono moltiplicati"),
                                this),
                 2, 0, 1, 2);
    g->addWidget(new label_base(QStringLiteral("per il numero degli esercizi interessati."), this), 3, 0, 1, 2);
}

bool CLIBUDGE::Init()
{
    if (!ConfrontoBudget::Init())
        return false;
    a_->setText(formatoData(QDate::currentDate()));
    da_->setText(formatoData(odatigen ? odatigen->esercinit : QDate()));
    return true;
}

QDate CLIBUDGE::data_da() const { return leggiData(da_->text()); }
QDate CLIBUDGE::data_a() const { return leggiData(a_->text()); }

std::unique_ptr<Risultato> CLIBUDGE::carica(int &lntrovati)
{
    // Cleared before the date check, so that the early return also leaves a zero count.
    lntrovati = 0;
    const QDate da = data_da();
    const QDate a = data_a();
    if (!da.isValid() || !a.isValid()) {
        FaMyAlert(testoDatiInsufficienti());
        return nullptr;
    }
    // The third argument counts the calendar years touched, both ends included: from a date in
    // 2022 to one in 2024 it is 2024 - 2022 + 1 = 3, and within one year it is 1.
    auto r = caricabudgetclienti(da, a, a.year() - da.year() + 1, lntrovati);
    if (!r || lntrovati <= 0) {
        // A failed rebuild or query has shown its own message.
        if (lntrovati == 0)
            FaMyAlert(QStringLiteral("Il Budget clienti non risulta impostato."));
        return nullptr;
    }
    return r;
}

void CLIBUDGE::parametriStampa()
{
    // stamp has already checked oreportenv for null and reset it, so the dates set here are not
    // wiped before printing.
    oreportenv->data_da = data_da();
    oreportenv->data_a = data_a();
}

} // namespace tavrin
