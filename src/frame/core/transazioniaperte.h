#pragma once

namespace tavrin {

// The write transactions open in the process (of the database links and the bare connections),
// counted by their owners (`chi`, the link or the connection's guard): `transazioneIniziata`
// when the outermost level has begun, `transazioneTerminata` when it has ended, however.
//
// No message waits on screen while one is open: a message of FaMyAlert that asks nothing
// (types 0 and 3), given by a step inside one, is kept, answered with its default at once, and
// shown when the last open transaction has ended (committed or rolled back), in the order
// given. A question is asked outside any transaction.
void transazioneIniziata(const void *chi);
void transazioneTerminata(const void *chi);
int transazioniAperte();

// For tests that play another workstation in this process: the transactions of `chi` (a link
// with none open) are that workstation's and are not counted, until `dimenticaTransazioni`
// (which a link calls when it is destroyed).
void transazioniAltrui(const void *chi);
void dimenticaTransazioni(const void *chi);

} // namespace tavrin
