#pragma once
#include "frame/core/aperturapartita.h"
#include "frame/ui/base.h"
#include "frame/ui/registroform.h"

namespace tavrin {

// Opens the journal entry form through the application object's opener (which reopens a
// modal entry's answer), or by name when there is no application object.
inline void apriFormPartita(const ParametriApertura &parametri)
{
    if (otavrin)
        otavrin->faipartita(parametri);
    else
        apriFormCon(QStringLiteral("PARTITE"), parametri, parametri.llmodal);
}

} // namespace tavrin
