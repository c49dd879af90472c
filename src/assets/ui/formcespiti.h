#pragma once

namespace tavrin {

// Registers the forms of the fixed assets: CESPITI (the archive, opened from the menu without
// arguments) and its category picker CATBENI.
void registraFormCespiti();

} // namespace tavrin
