/*
 * Ties form names to functions that build the forms, so that a form can be created from its name
 * and a list of arguments. Some builders turn the list into the form's own parameter structure
 * through parametriForm, while the budget forms ignore it.
 */
#include "ledger/ui/formledger.h"
#include "frame/ui/registroform.h"
#include "ledger/ui/agpianoc.h"
#include "ledger/ui/cd_budg.h"
#include "ledger/ui/cd_conti.h"
#include "ledger/ui/clibudge.h"
#include "ledger/ui/ctlbudge.h"
#include "ledger/ui/pconti.h"
#include "ledger/ui/skconto.h"

namespace tavrin {

void registraFormLedger()
{
    // The structure named in parametriForm must be the one the form's constructor accepts. Each
    // builder returns a new form without a parent, as a plain pointer.
    registraForm(QStringLiteral("AGPIANOC"),
                 [](const QVariantList &a) { return new AGPIANOC(parametriForm<ParametriRigaPiano>(a)); });
    registraForm(QStringLiteral("PCONTI"),
                 [](const QVariantList &a) { return new PCONTI(parametriForm<ParametriPianoConti>(a)); });
    registraForm(QStringLiteral("SKCONTO"),
                 [](const QVariantList &a) { return new SKCONTO(parametriForm<ParametriSchedaConto>(a)); });
    registraForm(QStringLiteral("CD_CONTI"),
                 [](const QVariantList &a) { return new CD_CONTI(parametriForm<ParametriCdConti>(a)); });
    // The budgets: their entry for the current year, their control and the budget by customer;
    // all opened without arguments.
    registraForm(QStringLiteral("CD_BUDG"), [](const QVariantList &) { return new CD_BUDG; });
    registraForm(QStringLiteral("CTLBUDGE"), [](const QVariantList &) { return new CTLBUDGE; });
    registraForm(QStringLiteral("CLIBUDGE"), [](const QVariantList &) { return new CLIBUDGE; });
}

} // namespace tavrin
