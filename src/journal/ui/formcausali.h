#pragma once

namespace tavrin {

// Registers the transaction types' forms: CAUSALI (the editor) and CD_CAUS (the picker).
void registraFormCausali();

} // namespace tavrin
