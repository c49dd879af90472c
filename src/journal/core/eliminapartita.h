#pragma once
#include "ledger/core/esercizio.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"

#include <QString>

// The deletion of a stored journal entry with the roll-back of the year's numbering: in a normal
// year only the last document of a sales numbering and the last purchase protocol may go, and
// their deletion moves the counter back one step. The entry, its lines, its due items, its
// reclassification rows, its totals and the year row are changed in one transaction, and in the
// same one a deleted payment entry hands its amount back to its invoice. Afterwards the payment
// entries of a deleted document may be deleted too, each in a transaction of its own with its
// lines taken out of its own year's totals.

namespace tavrin {

struct EsitoEliminazione {
    bool eliminata = false;  // the entry is gone
    bool rifiutata = false;  // the numbering refused the deletion
    // The invoice that the opener reopens (a deleted payment whose invoice was found once); 0 none.
    int lnrifprimanota = 0;
    bool fatturaRiaperta = false;  // that invoice was given back the payment's amount
    int pagamentiTrovati = 0;
    int pagamentiEliminati = 0;
};

// The numbering part of a deletion, a pure rule: whether the entry may go in a year whose row
// is `e` and, when it may, the row with its counters moved back (dates untouched).
struct RitornoNumerazione {
    bool rifiutata = false;
    Esercizio esercizio;
    // The sales numbering that moved back, for its last date: 0 none, 1 standard, 2 additional,
    // 3 credit notes numbered apart.
    int numerazione = 0;
};
RitornoNumerazione ritornoNumerazione(const TestataPartita &t, const Esercizio &e, bool stessanum);

// Deletes the stored entry `numreg` of the current fiscal year (`odatigen->esercur`). Messages
// and the question about its payment entries go through FaMyAlert; the form closes afterwards
// whatever the outcome.
EsitoEliminazione eliminarecord(int numreg);

// The invoice of a deleted payment entry given back what the payment paid: when it is a document
// that is not a payment entry, with the payment's document date, number and letter, and it has
// collected at least the payment's amount (converted into the invoice's currency), its
// `riscosso` is lowered by the amount and it is un-settled (`saldato` false, `datasaldo` empty).
// True when the header was changed; nothing, with the error recorded, without the rate.
std::optional<bool> riallineaDopoPagamentoEliminato(TestataPartita &fattura, const TestataPartita &pagamento);

// Deletes one entry with its lines, due items and reclassification rows, and takes its lines
// out of the totals of the year of its date (posted with the settings' accounts `conti`), in the
// caller's open transaction (the entry as given is the one stored). False on failure (the error
// recorded or shown).
bool eliminaPartitaConTotali(Transazione &t, const ContiImpostazioni &conti, const Partita &partita);

} // namespace tavrin
