#include "ledger/ui/formledger.h"
#include "frame/ui/registroform.h"
#include "ledger/ui/agpianoc.h"

namespace tavrin {

void registraFormLedger()
{
    registraForm(QStringLiteral("AGPIANOC"), [](const QVariantList &a) {
        return new AGPIANOC(a.isEmpty() ? QString() : a[0].toString());
    });
}

} // namespace tavrin
