#pragma once
#include <memory>

namespace tavrin {

class database_link;
class Risultato;

// The tables the settings form shows, read whole in the order it lists them; each null when the
// read failed (the error recorded).

// The chart of accounts (`pconti`), every field, by id.
std::unique_ptr<Risultato> pianoCompleto(database_link &link);
// The lines of the reclassified income statement (`econricl`), every field, by code.
std::unique_ptr<Risultato> righeEconomicoRiclassificato(database_link &link);
// The family's VAT codes: `codice`, `descr`, `perc`, `indetr`.
std::unique_ptr<Risultato> codiciIvaFamiglia(database_link &link);
// The firm's own identity row (`pivadati`), every field.
std::unique_ptr<Risultato> datiPartitaIva(database_link &link);

} // namespace tavrin
