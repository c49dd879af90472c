#pragma once

namespace tavrin {

// Registers the forms and dialogs of the fiscal prints and the handlers of their kinds.
void registraFormFiscal();

} // namespace tavrin
