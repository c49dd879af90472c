/*
 * Plugs two ledger functions into the frame's service object as callbacks.
 */
#include "ledger/core/serviziledger.h"
#include "frame/core/servizi.h"
#include "ledger/core/ricostruzionetotali.h"

namespace tavrin {

void registraServiziLedger()
{
    // Held by reference, since a copy would lose both assignments on return.
    ServiziContabili &s = servizi();
    s.ricostruisciSaldi = [](int anno) { return ricostruisciAnno(anno); };
    s.ctrlindiciconti2 = [] { return ctrlindiciconti2(); };
}

} // namespace tavrin
