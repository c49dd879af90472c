#pragma once
#include <QString>

namespace tavrin {

class CursoreVista;
class supercursor;

// The checks of the company's own VAT codes and currencies, and the save of their lists.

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
