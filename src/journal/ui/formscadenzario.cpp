#include "journal/ui/formscadenzario.h"
#include "frame/ui/registroform.h"
#include "journal/ui/condpag.h"

namespace tavrin {

void registraFormScadenzario()
{
    registraForm(QStringLiteral("CONDPAG"), [](const QVariantList &a) { return new CONDPAG(!a.isEmpty() && a[0].toBool()); });
}

} // namespace tavrin
