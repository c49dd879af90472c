#pragma once

namespace tavrin {

class Risultato;

// Fills the party columns of rows of entries from the party registry `anagcf`: `indirizzo`
// (street and number), `citta`, `cap`, `prov`, `codfisc`, `partiva`, `luogonasc`, `datanasc`,
// those of them the rows have, where a row leaves them empty. A row's party is its `codcliforn`,
// a customer when its `settore` is sales, a supplier otherwise; each party is read once. The
// rows must be writable. False when a query failed (the rows filled so far stay filled).
bool completaDatiParti(Risultato &righe);

} // namespace tavrin
