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

// How a number typed in a box reads.
enum class EsitoNumero { Valido, NonNumero, TroppiDecimali, TroppoGrande };

// Reads a number typed in an amount, rate or quantity box. "," is the decimal point and "." the
// thousands separator ("1.509,12"); with no "," a "." is the decimal point ("1509.12") unless the
// text is made of thousands groups ("1.509", "12.345.678"). Anything else is no number: nothing
// is dropped or cut. Decimals beyond `decimali` (trailing zeros aside) are refused, none counted
// when `decimali` is negative; more than `interi` integer digits are refused. "" and "-" read
// as 0. The value is left untouched unless the text is valid.
EsitoNumero leggiNumeroDigitato(const QString &testo, int decimali, double &valore, int interi = 15);
// The message that refuses a typed number, in Italian.
QString avvisoNumeroDigitato(const QString &testo, EsitoNumero esito, int decimali, int interi = 15);

// Reads an amount typed or shown in a money box under the rules above, any number of decimals.
// False when the text is no amount; "" reads as 0.
bool leggiValuta(const QString &testo, double &valore);

// The text of a box in editing: the separators of the display mask dropped.
QString testoModificaValuta(const QString &visualizzato, int idValuta);

// The text of a box when it is left: the typed amount under the display mask.
QString testoVisualizzaValuta(const QString &modifica, int idValuta);

} // namespace tavrin
