#pragma once
#include "frame/core/utilita.h"

namespace tavrin {

class Risultato;

// The VAT codes of the open company: one row per code in stored order, `codice`, the trimmed
// description, `perc` and `indetr`; with no code the single row "--", "<nessuno disponibile>",
// 0, 0.
extern Matrice array_codiva;
// The per-entry VAT breakdown, row for row with array_codiva: the code, five amounts (posted,
// deductible tax, taxable, computed tax, non-deductible part) and the nature code; built with
// the amounts at 0 and the nature "--"; with no code the single row "--", 0, 0, 0, 0, 0, "------".
extern Matrice arr_codiva_partita;

// Builds both VAT arrays together from a result with `codice`, `descr`, `perc`, `indetr`.
void costruisciarraycodiva(const Risultato &codici);
// Reads the VAT codes (the family's `codiva` for the kinds 0 and 1, the company's `fcodiva`
// otherwise) and rebuilds both arrays; false, with the arrays unchanged, when the read failed.
bool caricaarraycodiva(int qualecont);
// Reads the currencies (the family's `valute` for the kinds 0 and 1, the company's `fvalute`
// otherwise) into arrayvaluta: name trimmed, symbol, rate, id. With no currency, or when the
// read failed, arrayvaluta keeps its content; false when the read failed.
bool caricaarrayvalute(int qualecont);

} // namespace tavrin
