#pragma once
#include <QString>

#include <optional>

// The arithmetic of the transaction types' amount formulas, evaluated by a parser of our own:
// numbers (digits with one "." or "," as decimal point), "+", "-" (also unary), "*", "/" and
// parentheses, blanks ignored. Any other character, a malformed expression, a division by zero
// or a result that is not a finite number makes the evaluation fail; nothing else is ever run.

namespace tavrin {

struct EsitoFormula {
    std::optional<double> valore;  // empty when the text is not a valid expression
    QString errore;                // why, for the message
    bool valida() const { return valore.has_value(); }
};

// Evaluates an expression of numbers, + - * / and parentheses.
EsitoFormula valutaEspressione(const QString &testo);

// The formula of a transaction-type line made ready for valutaEspressione: "I" replaced by the
// operation amount, "A" to "H" by the registers (each written as number text in the currency,
// without thousands points, zero written), every "%" by "/100*" ("/100.00*" for currencies other
// than the lira) and every "," by ".". Other letters stay, so that the evaluation refuses them.
QString sostituisciFormula(const QString &formula, double operazione, const double (&registri)[8], int valuta);

} // namespace tavrin
