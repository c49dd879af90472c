#pragma once

namespace tavrin {

// Registers the forms of the journal: RICERCHE and GIROIVA.
void registraFormJournal();

} // namespace tavrin
