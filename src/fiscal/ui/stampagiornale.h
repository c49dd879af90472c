#pragma once

namespace tavrin {

// Registers the handlers of the journal book or cash chronological register (kind 3) and of
// the receipts and payments register (kind 7) of the fiscal print form.
void registraStampeGiornale();

} // namespace tavrin
