#pragma once
#include <QString>

namespace tavrin {

// The checks of a fiscal code or a VAT number typed where the tax agency will read it.

// A fiscal code: 16 letters and digits whose last is the check letter of the others
// (`consistenza`), or the 11 digits of a legal person's code whose last is their check digit
// (`checkpartiva`). Letters in either case.
bool codicefiscalevalido(const QString &codfisc);

// A VAT number: 11 digits whose last is the check digit of the others.
bool partitaivavalida(const QString &partiva);

} // namespace tavrin
