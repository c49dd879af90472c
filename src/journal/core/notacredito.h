#pragma once
#include "journal/core/salvapartita.h"
#include "library/core/importi.h"
#include "library/core/partita.h"

#include <QDate>

#include <optional>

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

// The conversion of the invoice's amounts into the note's currency, every amount with the same
// rate: amount times the invoice currency's rate divided by the note's, rounded to the note's
// currency (between equal currencies the amount rounded).
struct CambioNota {
    int valutaDoc = VALUTA_EURO;
    int valutaNota = VALUTA_EURO;
    double cambioDoc = 1;   // the rates of the currencies table, used when the two differ
    double cambioNota = 1;
    double converti(double importo) const;
};

// The invoice's lines that have an account, in their order, with debit and credit swapped and
// each amount converted; `differenza` is debit less credit after the conversion, rounded to the
// note's currency (not 0 when the conversion left the lines a cent apart).
struct RigheStornate {
    QList<RigaPartita> righe;
    double differenza = 0;
};
RigheStornate righeStornate(const QList<RigaPartita> &fattura, const CambioNota &cambio);

// The note's lines as stored: the write-off line first when there is one, then the swapped
// lines; every amount rounded to the currency, every line dated `data` and without nature code.
QList<RigaPartita> righeDellaNota(const QList<RigaPartita> &stornate, const std::optional<RigaPartita> &abbuono,
                                  const QDate &data, int valuta);

// Creates the note dated `data` for the stored invoice `fattura` (as the form holds it, unsaved
// changes included; on success it holds the invoice as re-saved). `opzioniDocumento` are the
// form's save options; the payment fields are filled here. Refusals and messages go through
// FaMyAlert. Nothing happens for an entry that is not a stored, unpaid, open invoice.
EsitoNotaCredito creanotacredito(Partita &fattura, const QDate &data, OpzioniSalvataggio opzioniDocumento = {});

} // namespace tavrin
