#pragma once
#include "frame/ui/base.h"
#include "frame/ui/registroform.h"

#include <QVariantList>

namespace tavrin {

// Opens the journal entry form through the application object's opener (which reopens a
// modal entry's answer), or by name when there is no application object.
inline void apriPartita(const QVariantList &argomenti)
{
    if (otavrin)
        otavrin->faipartita(argomenti);
    else
        apriForm(QStringLiteral("PARTITE"), argomenti, !argomenti.isEmpty() && argomenti.first().toBool());
}

} // namespace tavrin
