#pragma once

namespace tavrin {

// Who is logged in, as the engine sees it: set by the login once the password is accepted and
// cleared when the user is released or refused. The engine's routines that are for the
// supervisor (user 1) check it themselves, whoever calls them.
void impostaUtenteCollegato(int id_utente);
// The logged-in user's id; 0 when nobody is logged in.
int utenteCollegato();
// True when the supervisor is logged in.
bool supervisoreCollegato();
// True when the supervisor is logged in; otherwise shows msg_solosupervisore and answers false.
bool richiediSupervisore();

} // namespace tavrin
