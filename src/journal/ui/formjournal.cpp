#include "journal/ui/formjournal.h"
#include "frame/ui/registroform.h"
#include "frame/ui/parametriform.h"
#include "journal/ui/cd_giroiva.h"
#include "journal/ui/eserc.h"
#include "journal/ui/ricerche.h"

namespace tavrin {

void registraFormJournal()
{
    // Opened by the frame's opener or directly, without parameters.
    registraForm(QStringLiteral("RICERCHE"),
                 [](const QVariantList &a) { return new RICERCHE(parametriForm<ParametriRicerche>(a), true); });
    // The VAT settlement transfer; in mode 2 it only asks a date.
    registraForm(QStringLiteral("GIROIVA"),
                 [](const QVariantList &a) { return new CD_GIROIVA(parametriForm<ParametriGiroIva>(a)); });
    // The fiscal years, modal and without arguments.
    registraForm(QStringLiteral("ESERC"), [](const QVariantList &) { return new ESERC; });
}

} // namespace tavrin
