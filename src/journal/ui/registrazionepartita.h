#pragma once

// The save behind the entry form's "Registra": the one place where the form hands its entry to
// the engine that stores it. The form reads the answer only: stored or not, close or stay open
// locked.

namespace tavrin {

class StatoPartita;

struct EsitoRegistrazione {
    bool registrata = false;  // the entry was stored
    bool chiudi = false;      // the form closes
    bool blocca = false;      // the form stays open on the stored entry, locked
    int numreg = 0;
};

// Saves the entry of the form's state (mode 1). Refusals and failures are shown here and leave
// the state as it was typed (`registrata` false, the form stays open). On success the state holds
// the stored entry (number, protocol, line ids) as its unchanged state.
EsitoRegistrazione registraPartita(StatoPartita &stato);

} // namespace tavrin
