/*
 * Ties three form names to factories that ignore the argument list and create a new form at each
 * call, passing no parent.
 */
#include "assets/ui/formcespiti.h"
#include "assets/ui/cespiti.h"
#include "frame/ui/registroform.h"

namespace tavrin {

void registraFormCespiti()
{
    registraForm(QStringLiteral("CESPITI"), [](const QVariantList &) { return new CESPITI; });
    registraForm(QStringLiteral("CATBENI"), [](const QVariantList &) { return new CATBENI; });
    registraForm(QStringLiteral("PRNTCESP"), [](const QVariantList &) { return new PRNTCESP; });
}

} // namespace tavrin
