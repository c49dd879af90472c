#pragma once

namespace tavrin {

// Registers the handlers of the fees or sales VAT register (kind 1) and of the purchase VAT
// register (kind 2) of the fiscal print form.
void registraStampeRegistriIva();

} // namespace tavrin
