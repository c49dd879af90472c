#pragma once
#include <QString>

#include <memory>

namespace tavrin {

class CursoreVista;
class Risultato;
class supercursor;

// The checks of the company's own VAT codes and currencies, and the save of their lists.

// The VAT codes as the pickers list them: `codice`, `descr`, `perc` and `indetr` of every row, in
// stored order, from the family's table `codiva` (`famiglia`) or from the company's `fcodiva`.
// Null when that link is not open or the read failed (the error is recorded by the link).
std::unique_ptr<Risultato> elencocodiciiva(bool famiglia);

// "" when the VAT code may be stored in row `riga` of the list (the list's other rows, deleted
// ones aside, are compared for a repeated code); otherwise the message that refuses it.
QString controllacodiva(const CursoreVista &lista, int riga, const QString &codice, double perc, double indetr);
// "" when the exchange rate may be stored; otherwise the message that refuses it.
QString controllavaluta(double cambio);

// Checks every pending row of the list, then saves it through its record cursor; a fault is
// shown and nothing is saved. After a successful save the VAT arrays (`codiva`) or the
// currency array are rebuilt from the stored rows of the given kind of accounting.
bool salvacodiva(supercursor &sc, int qualecont);
bool salvavalute(supercursor &sc, int qualecont);

} // namespace tavrin
