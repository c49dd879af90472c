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
    registraForm(QStringLiteral("AGPIANOC"), [](const QVariantList &a) {
        return new AGPIANOC(a.isEmpty() ? QString() : a[0].toString());
    });
    registraForm(QStringLiteral("PCONTI"), [](const QVariantList &a) { return new PCONTI(a.value(0).toBool()); });
    registraForm(QStringLiteral("SKCONTO"), [](const QVariantList &a) { return new SKCONTO(a); });
    // Arguments: only sub-accounts, class letter, ledger mode, starting search text.
    registraForm(QStringLiteral("CD_CONTI"), [](const QVariantList &a) {
        return new CD_CONTI(a.value(0).toBool(), a.value(1).toString(), a.value(2).toBool(), a.value(3).toString());
    });
    // The budgets: their entry for the current year, their control and the budget by customer;
    // all opened without arguments.
    registraForm(QStringLiteral("CD_BUDG"), [](const QVariantList &) { return new CD_BUDG; });
    registraForm(QStringLiteral("CTLBUDGE"), [](const QVariantList &) { return new CTLBUDGE; });
    registraForm(QStringLiteral("CLIBUDGE"), [](const QVariantList &) { return new CLIBUDGE; });
}

} // namespace tavrin
