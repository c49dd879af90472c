/*
 * Holds one process-wide source pointer, null until installed; the setter returns the old one for
 * later restoring.
 */
#include "frame/core/fonteinformazioni.h"

namespace tavrin {

namespace {
FonteInformazioni *g_fonte = nullptr;
}

FonteInformazioni *impostaFonteInformazioni(FonteInformazioni *fonte)
{
    FonteInformazioni *prima = g_fonte;
    g_fonte = fonte;
    return prima;
}

FonteInformazioni *fonteInformazioni() { return g_fonte; }

} // namespace tavrin
