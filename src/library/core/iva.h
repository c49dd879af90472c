#pragma once
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"

// The VAT arithmetic of the program and the breakdown of a journal line, or of a whole entry,
// per VAT code into taxable amount, VAT, deductible VAT and the non-deductible VAT contained in
// a cost line.
//
// The breakdown lives in `arr_codiva_partita` (frame/core/datigen.h), one row per VAT code in
// the order of `array_codiva`, so a row number found in one indexes the other. Columns,
// counting from 1 as the callers do:
//   1 the VAT code
//   2 VAT booked: the signed amount of a line on a VAT account (`ivaven`, `ivaacq`, `optconto1`)
//   3 deductible VAT: the computed VAT less its non-deductible share
//   4 taxable amount
//   5 VAT computed on the taxable amount
//   6 non-deductible VAT contained in the cost line
//   7 the line's nature code (text)
// Amounts are rounded to the current year's currency (`valutaeser`).

namespace tavrin {

// Column numbers of arr_codiva_partita, counting from 1.
enum ColonnaIvaPartita : int {
    IVAP_CODICE = 1,
    IVAP_REGISTRATA = 2,
    IVAP_DETRAIBILE = 3,
    IVAP_IMPONIBILE = 4,
    IVAP_CALCOLATA = 5,
    IVAP_INDETRAIBILE = 6,
    IVAP_NATURA = 7,
};

// The five formulas; not rounded (callers round with Arrotonda, VAT in lire with ArrotondaIva).
double CalcImponib(double lordo, double aliquota);                       // gross ÷ (1 + rate ÷ 100)
double CalcIva(double imponibile, double aliquota);                      // taxable × rate ÷ 100
double CalcIvaDetr(double imponibile, double aliquota, double indetr);   // VAT − VAT × indetr ÷ 100
double CalcIvaInDetr(double imponibile, double aliquota, double indetr); // VAT × indetr ÷ 100
double CalcIvaInDetr2(double iva, double indetr);                        // VAT × indetr ÷ 100

// The breakdown of one line of an entry of the side (2 sales: a credit line is positive; any
// other side purchases: a debit line is positive): every amount column is cleared first, so the
// array then describes this line only. Answers the row of the line's VAT code (counting from 1),
// 0 when the line has no code or one that is not in the array.
// Also 0 when the settings' accounts cannot be read.
int IvaControPartita(const RigaPartita &riga, int settore);
// The currency of the open year that the breakdown works in (euro when the year gives none).
int valutaCorrente();
// The settings that breakdown reads (the VAT accounts `ivaven`, `ivaacq`, `optconto1` of the
// settings' accounts, the year's currency), read once for the many lines of a list: the same
// breakdown with them. Nothing when the settings' accounts cannot be read.
struct ImpostazioniIva : ContiImpostazioni {
    int valuta = 0;
};
std::optional<ImpostazioniIva> impostazioniIva();
int IvaControPartita(const RigaPartita &riga, int settore, const ImpostazioniIva &impostazioni);
// The same with the accounts and the currency given apart.
int IvaControPartita(const RigaPartita &riga, int settore, const ContiImpostazioni &conti, int valuta);

// The breakdown of the stored entry, its lines added up per code: 0 when for every code the VAT
// booked equals the deductible VAT computed, else the entry number (also when the entry could
// not be read, so that an unread entry is never reported consistent). Nothing is written.
int IvaPartita(int numreg);

} // namespace tavrin
