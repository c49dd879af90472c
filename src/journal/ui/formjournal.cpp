#include "journal/ui/formjournal.h"
#include "frame/ui/registroform.h"
#include "journal/ui/eserc.h"
#include "journal/ui/ricerche.h"

namespace tavrin {

void registraFormJournal()
{
    // Opened by the frame's opener (five arguments) or directly, without arguments.
    registraForm(QStringLiteral("RICERCHE"), [](const QVariantList &a) { return new RICERCHE(a, true); });
    // The fiscal years, modal and without arguments.
    registraForm(QStringLiteral("ESERC"), [](const QVariantList &) { return new ESERC; });
}

} // namespace tavrin
