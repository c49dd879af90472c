/*
 * Hands every caller the same service table.
 */
#include "frame/core/servizi.h"

namespace tavrin {

ServiziContabili &servizi()
{
    // Built on first call, so early registration finds it ready.
    static ServiziContabili s;
    return s;
}

} // namespace tavrin
