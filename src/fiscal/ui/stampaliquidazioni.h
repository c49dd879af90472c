#pragma once

namespace tavrin {

// Registers the handlers of the periodic (kind 4) and annual (kind 5) VAT settlements and of the
// data for the annual VAT communication (kind 6) of the fiscal print form.
void registraStampeLiquidazioni();

} // namespace tavrin
