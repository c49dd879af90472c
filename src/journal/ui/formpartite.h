#pragma once

namespace tavrin {

// Registers the journal entry form PARTITE with its dialogs (CD_NATMV, CD_CLIVA) and installs
// the VAT preview dialog of the entry's state.
void registraFormPartite();

} // namespace tavrin
