#pragma once

namespace tavrin {

// Registers the transaction types' forms: CAUSALI (the editor), CD_CAUS (the picker), PARTCAU
// (the entry from a type) with GETAUTOM and EXTRACOM.
void registraFormCausali();

} // namespace tavrin
