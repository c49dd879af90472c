#pragma once
#include "journal/core/archiviocausali.h"
#include "journal/core/statopartita.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The entry from a transaction type without widgets: the type loaded with its lines, the checks
// of "Annota la scrittura" and the arguments with which the journal entry form then opens, the
// exchange rate of a third currency, and the list of types to print.

namespace tavrin {

class Risultato;

// A type of the list made ready for the entry form: its header and its lines on accounts of the
// chart, in line order. Nothing when the lines could not be read.
std::optional<Causale> caricaCausale(const TipoCausale &tipo);

// The company option that makes the document date follow the registration date (the third
// character of `optswstr` is "T").
bool dataDocumentoDaRegistrazione();
// With that option on, a type whose code does not begin with "P" copies the registration date
// into the document date.
bool copiaDataDocumento(const QString &settore);

// The rate and name of a currency of arrayvaluta by id (rate 0 and no name when it is missing).
struct ValutaDocumento {
    double cambio = 0;
    QString nome;
};
ValutaDocumento valutaDocumento(int id);

// The inverse of a typed rate: nothing when it is not above 0 (no division by zero).
std::optional<double> cambioInverso(double controeuro);
// A rate the entry may use: above 0.
bool cambioValido(double cambio);

// What the user typed in the form of the entry from a type.
struct DatiScritturaCausale {
    std::optional<Causale> caricata;  // the type loaded, with its lines
    int numcauCorrente = 0;           // the type on the list's current row; 0 none
    QDate datareg;
    double importo = 0;
    int valuta = 0;  // document currency id: 1 lire, 2 euro, above 2 a third currency
    QString numdoc;
    QDate datadoc;
    int codanag = 0;  // "Ev. Codice Anag."
};

// Asked for the rate of a third currency (its table rate and name): the rate confirmed, or a
// value not above 0 to stop.
using ChiediCambio = std::function<double(double cambio, const QString &nome)>;

// "Annota la scrittura": the checks in their order, each failure shown with its message (the
// payment-entry question asked), and the rate asked for a third currency. Answers the
// parameters of the journal entry form; nothing when the entry is not to open. A loaded type
// that is not the one on the current row counts as no type loaded.
std::optional<ParametriApertura> parametriScritturaCausale(const DatiScritturaCausale &d, const ChiediCambio &chiedi);

// True for the operation codes of documents: invoices, credit notes, payment entries ("F", "N",
// "P" first); the others are movements.
bool documentoDaCausale(const QString &settore);
// The parameters of the journal entry form for a type, without the checks: for a movement a
// modal new entry, no card, the type with its header and lines, registration date, amount,
// document number and date; for a document also `tipomov` as settled at registration, the
// document currency, the rate and the party typed (0 none).
ParametriApertura parametriPartitaCausale(const Causale &c, const DatiScritturaCausale &d, double cambio);

// The list of types to print, in the order given: every type with its lines on accounts of the
// chart (a row per line: the header's and the line's fields, the account's description).
// Nothing when the query failed.
std::unique_ptr<Risultato> elencoCausaliDaStampare(OrdineCausali ordine);
// The title of that print.
QString titoloElencoCausali(OrdineCausali ordine);

} // namespace tavrin
