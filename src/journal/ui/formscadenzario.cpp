/*
 * Binds two form names to factories that take a variant list; CONDPAG gets its first item as a
 * boolean, false when the list is empty, GESTSCAD a parameter struct.
 */
#include "journal/ui/formscadenzario.h"
#include "frame/ui/registroform.h"
#include "journal/ui/condpag.h"
#include "journal/ui/gestscad.h"

namespace tavrin {

void registraFormScadenzario()
{
    registraForm(QStringLiteral("CONDPAG"), [](const QVariantList &a) { return new CONDPAG(!a.isEmpty() && a[0].toBool()); });
    // Opened by the application object's opener.
    registraForm(QStringLiteral("GESTSCAD"),
                 [](const QVariantList &a) { return new GESTSCAD(parametriForm<ParametriScadenzario>(a)); });
}

} // namespace tavrin
