#include "journal/ui/formcausali.h"
#include "frame/ui/registroform.h"
#include "journal/ui/causali.h"
#include "journal/ui/cd_caus.h"
#include "journal/ui/extracom.h"
#include "journal/ui/getautom.h"
#include "journal/ui/partcau.h"

namespace tavrin {

void registraFormCausali()
{
    // The editor from the menu, without arguments; the picker with the party's code and nature.
    registraForm(QStringLiteral("CAUSALI"), [](const QVariantList &) { return new CAUSALI; });
    registraForm(QStringLiteral("CD_CAUS"),
                 [](const QVariantList &a) { return new CD_CAUS(parametriForm<ParametriCdCaus>(a)); });
    // The entry from a type (the opener and F2), the menu's choice before it, the rate of a
    // third currency with its rate and name.
    registraForm(QStringLiteral("PARTCAU"), [](const QVariantList &) { return new PARTCAU; });
    registraForm(QStringLiteral("GETAUTOM"), [](const QVariantList &) { return new GETAUTOM; });
    registraForm(QStringLiteral("EXTRACOM"),
                 [](const QVariantList &a) { return new EXTRACOM(parametriForm<ParametriExtracom>(a)); });
}

} // namespace tavrin
