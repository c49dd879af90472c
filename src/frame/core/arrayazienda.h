#pragma once
#include "frame/core/utilita.h"

namespace tavrin {

class Risultato;

// The VAT arrays `array_codiva` and `arr_codiva_partita` (declared with the company data): one
// row per VAT code in stored order, `codice`, the trimmed description, `perc` and `indetr`, and
// the per-entry breakdown row for row, the code, five amounts at 0 and the nature "--"; with no
// code the single rows "--", "<nessuno disponibile>", 0, 0 and "--", 0, 0, 0, 0, 0, "------".

// Builds both VAT arrays together from a result with `codice`, `descr`, `perc`, `indetr`.
void costruisciarraycodiva(const Risultato &codici);
// Reads the VAT codes (the family's `codiva` for the kinds 0 and 1, the company's `fcodiva`
// otherwise) and rebuilds both arrays; false, with the arrays unchanged, when the read failed.
bool caricaarraycodiva(int qualecont);

} // namespace tavrin
