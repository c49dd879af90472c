#pragma once
#include "journal/core/salvapartita.h"
#include "library/core/partita.h"

#include <QDate>

// The closing credit note of an unpaid invoice: a new credit-note entry that mirrors the
// invoice line by line with debit and credit swapped (amounts, withholdings included, converted
// to the currency of the note's year), then the invoice's own outstanding amount recorded as
// paid, which closes it.
//
// One write transaction holds everything: the note with its ids, the purchase protocol of the
// note's year, the note's totals in its own year, and the invoice's update with its totals (the
// entry save in its payment mode, nested in the same transaction). Any failure leaves the books
// as they were and the caller's fiscal year current again.

namespace tavrin {

struct EsitoNotaCredito {
    bool registrata = false;     // the transaction was committed
    int lnrifprimanota = 0;      // the note: the entry the opener shows next (0 when none)
    int protocollo = 0;          // the note's purchase protocol (0 for sales)
    EsitoSalvataggio documento;  // the invoice's update
};

// Creates the note dated `data` for the stored invoice `fattura` (as the form holds it, unsaved
// changes included; on success it holds the invoice as re-saved). `opzioniDocumento` are the
// form's save options; the payment fields are filled here. Refusals and messages go through
// FaMyAlert. Nothing happens for an entry that is not a stored, unpaid, open invoice.
EsitoNotaCredito creanotacredito(Partita &fattura, const QDate &data, OpzioniSalvataggio opzioniDocumento = {});

} // namespace tavrin
