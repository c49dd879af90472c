#include "journal/ui/formjournal.h"
#include "frame/ui/registroform.h"
#include "journal/ui/ricerche.h"

namespace tavrin {

void registraFormJournal()
{
    // Opened by the frame's opener (five arguments) or directly, without arguments.
    registraForm(QStringLiteral("RICERCHE"), [](const QVariantList &a) { return new RICERCHE(a, true); });
}

} // namespace tavrin
