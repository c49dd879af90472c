/*
 * Keeps the logged-in user's id in one process-wide variable from which the supervisor tests are
 * answered; an id of 0 or less, such as -3, is stored as 0.
 */
#include "frame/core/sessione.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"

namespace tavrin {

namespace {
int collegato = 0;
} // namespace

void impostaUtenteCollegato(int id_utente) { collegato = id_utente > 0 ? id_utente : 0; }

int utenteCollegato() { return collegato; }

bool supervisoreCollegato() { return collegato == 1; }

bool richiediSupervisore()
{
    if (supervisoreCollegato())
        return true;
    FaMyAlert(msg(QStringLiteral("msg_solosupervisore")), 0);
    return false;
}

} // namespace tavrin
