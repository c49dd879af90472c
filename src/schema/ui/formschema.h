#pragma once

namespace tavrin {

// Registers the forms of the archive schema subsystem: IMPGEN, CD_CODIV, CD_VAL, DATIPIVA,
// CD_CODIVA.
void registraFormSchema();

} // namespace tavrin
