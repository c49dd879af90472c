#include "journal/ui/formcausali.h"
#include "frame/ui/registroform.h"
#include "journal/ui/causali.h"
#include "journal/ui/cd_caus.h"

namespace tavrin {

void registraFormCausali()
{
    // The editor from the menu, without arguments; the picker with the party's code and nature.
    registraForm(QStringLiteral("CAUSALI"), [](const QVariantList &) { return new CAUSALI; });
    registraForm(QStringLiteral("CD_CAUS"),
                 [](const QVariantList &a) { return new CD_CAUS(a.value(0).toInt(), a.value(1).toInt()); });
}

} // namespace tavrin
