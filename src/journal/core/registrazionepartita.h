#pragma once

// The save behind the entry form's "Registra": the one place where the form hands its entry to
// the engine that stores it. The form reads the answer only: stored or not, close or stay open
// locked.

namespace tavrin {

class StatoPartita;
struct OpzioniSalvataggio;

struct EsitoRegistrazione {
    bool registrata = false;  // the entry was stored
    bool chiudi = false;      // the form closes
    bool blocca = false;      // the form stays open on the stored entry, locked
    int numreg = 0;
};

// The save options of the form's state as they stand (mode 1); the payments page fills the
// payment fields of mode 2 through the engine that writes the payment.
OpzioniSalvataggio opzioniRegistrazione(const StatoPartita &stato);

// Saves the entry of the form's state (mode 1). Refusals and failures are shown here and leave
// the state as it was typed (`registrata` false, the form stays open). On success the state holds
// the stored entry (number, protocol, line ids) as its unchanged state.
EsitoRegistrazione registraPartita(StatoPartita &stato);

// The delete behind the entry form's "Elimina" on a stored entry: after "Sei sicuro di voler
// eliminare questa scheda?" answered Si, the entry goes with its totals and the year's numbering
// rolled back (`eliminarecord`), and the form's answer becomes the invoice of a deleted payment.
// True when the form closes (the question was answered Si, whatever the outcome).
bool eliminaPartita(StatoPartita &stato);

} // namespace tavrin
