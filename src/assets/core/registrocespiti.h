#pragma once
#include <QString>

#include <memory>

namespace tavrin {

class Risultato;

// The span of the register: the plan rows of the years `primo` to `ultimo` (both included), the
// rows of the current year `esercur` scaled to `mesi` months when they are 1 to 11.
struct PeriodoRegistro {
    int primo = 0;
    int ultimo = 0;
    int mesi = 12;
    int esercur = 0;
};

// The register of the depreciable assets: every field of the plan rows with every field of
// their cards and `quotaded` (the deductible part of the quota), by year, category code and
// asset, with a category total row ("----Totale Categoria") after each category, and after each
// year a separator ("----------------"), the year's total ("    TOTALE ESERCIZIO") and a blank
// row. Rows of a sold asset after its last year of depreciation are left out. An empty result
// when the span holds no plan row; null when the query failed.
std::unique_ptr<Risultato> registrocespiti(const PeriodoRegistro &periodo);

// The register's spreadsheet: `beni` the assets' rows, `totali` the category and year totals
// (the print's separators and blank rows left out), so that a column of the assets adds up to
// the print's totals.
struct FogliRegistro {
    std::unique_ptr<Risultato> beni, totali;
};
FogliRegistro fogliRegistro(const Risultato &registro);

// The columns of the register's spreadsheet export.
extern const char *const colonneregistro[17];
// The columns of the asset list's spreadsheet export.
extern const char *const colonneelenco[9];

} // namespace tavrin
