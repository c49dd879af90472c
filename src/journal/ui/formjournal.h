#pragma once

namespace tavrin {

// Registers the forms of the journal: RICERCHE.
void registraFormJournal();

} // namespace tavrin
