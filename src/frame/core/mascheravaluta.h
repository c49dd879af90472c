#pragma once
#include <QString>

namespace tavrin {

// The input mask of an amount in a currency: lire (1) "999,999,999,999", any other currency
// "9,999,999,999.99"; without separators "999999999999" and "9999999999.99". "9" is a digit
// position, "," the thousands separator and "." the decimal point.
QString GetMaskValuta(int idValuta = 1, bool senzaSeparatori = false);

// Decimals of an amount in the currency: 0 for lire, 2 for any other.
int decimaliValuta(int idValuta);

// The amount as a money box shows it: with separators "1.234.567" (lire) or "1.234,56" (euro),
// without them "1234567" or "1234,56". The value is rounded to the currency's decimals.
QString testoValuta(double valore, int idValuta, bool separatori);

// Reads an amount typed or shown in a money box: "." thousands separators are dropped, ","
// is the decimal point. False when the text is no amount; "" reads as 0.
bool leggiValuta(const QString &testo, double &valore);

// The text of a box in editing: the separators of the display mask dropped.
QString testoModificaValuta(const QString &visualizzato, int idValuta);

// The text of a box when it is left: the typed amount under the display mask.
QString testoVisualizzaValuta(const QString &modifica, int idValuta);

} // namespace tavrin
