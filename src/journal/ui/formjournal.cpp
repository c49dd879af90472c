#include "journal/ui/formjournal.h"
#include "frame/ui/registroform.h"
#include "journal/ui/cd_giroiva.h"
#include "journal/ui/eserc.h"
#include "journal/ui/ricerche.h"

namespace tavrin {

void registraFormJournal()
{
    // Opened by the frame's opener (five arguments) or directly, without arguments.
    registraForm(QStringLiteral("RICERCHE"), [](const QVariantList &a) { return new RICERCHE(a, true); });
    // The VAT settlement transfer; with the argument 2 it only asks a date.
    registraForm(QStringLiteral("GIROIVA"), [](const QVariantList &a) { return new CD_GIROIVA(a.value(0).toInt()); });
    // The fiscal years, modal and without arguments.
    registraForm(QStringLiteral("ESERC"), [](const QVariantList &) { return new ESERC; });
}

} // namespace tavrin
