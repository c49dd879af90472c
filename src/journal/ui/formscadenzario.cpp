#include "journal/ui/formscadenzario.h"
#include "frame/ui/registroform.h"
#include "journal/ui/condpag.h"
#include "journal/ui/gestscad.h"

namespace tavrin {

void registraFormScadenzario()
{
    registraForm(QStringLiteral("CONDPAG"), [](const QVariantList &a) { return new CONDPAG(!a.isEmpty() && a[0].toBool()); });
    // Opened by the application object's opener with the modal flag alone, or with the entry
    // number, the code and the description of a new item for that entry.
    registraForm(QStringLiteral("GESTSCAD"), [](const QVariantList &a) {
        return new GESTSCAD(a.value(0).toBool(), a.value(1).toInt(), a.value(2).toInt(), a.value(3).toString());
    });
}

} // namespace tavrin
