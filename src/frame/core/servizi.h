#pragma once
#include <functional>

namespace tavrin {

// Services of higher subsystems that the frame calls. Each is filled by the subsystem that
// builds it when its library registers at start; an empty one does nothing.
struct ServiziContabili {
    // Rebuilds the running account totals of a fiscal year from its entries (ledger).
    std::function<bool(int anno)> ricostruisciSaldi;
    // The link wizard of a company linked to the family's archives (registry); false when cancelled.
    std::function<bool()> collegamentoArchivi;
};

ServiziContabili &servizi();

} // namespace tavrin
