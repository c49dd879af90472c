#pragma once

// The events of the entry header on the form's state, without widgets: the sector and kind
// switches, the dates and document number left, the settlement and payments-block boxes. The
// form calls them and shows the state again.

namespace tavrin {

class StatoPartita;

// "Acquisti" (1) / "Vendite" (2): the payments command and page 3's title follow the sector.
void cambiaSettore(StatoPartita &s, int settore);
// "Movimento Contabile" (1), "Fattura" (2), "Nota di Credito" (3).
void cambiaTipoDocumento(StatoPartita &s, int codspesa);
// The registration date, document date and document number (with its letter) were left.
void lasciaDataRegistrazione(StatoPartita &s);
void lasciaDataDocumento(StatoPartita &s);
void lasciaNumeroDocumento(StatoPartita &s);
// "Saldo contestuale alla reg.ne" clicked, now `spuntato`.
void cliccaSaldoContestuale(StatoPartita &s, bool spuntato);
// "Blocco dei pag.ti" clicked, now `spuntato`: true when the user confirmed (position 1 of the
// entry code follows the box), false when the box goes back.
bool cliccaBloccoPagamenti(StatoPartita &s, bool spuntato);
// A stored sales document (invoice or credit note, or its collection entry).
bool documentoVenditaMemorizzato(const StatoPartita &s);

} // namespace tavrin
