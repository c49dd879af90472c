#pragma once
#include "frame/core/sequenzaaccesso.h"

#include <QString>

namespace tavrin {

class RitardoAccesso;

// The logged-in user; one instance, `outente`, made by the start-up. Its login runs the login
// sequence (SequenzaAccesso) with its forms: the login form over the company list and, when the
// supervisor asked for it, the maintenance form; the application object takes the company chosen.
class utente : public SequenzaAccesso {
public:
    // True when a user has logged in and both databases are connected; false when the program
    // is to end (after the forced release when the local database or the company list cannot
    // be used).
    bool login();
    // Checks the password for the company of that id (below 1: a new company is appended);
    // true when accepted. The maintenance request of the application object holds for this
    // attempt only.
    bool verificapw(const QString &login, const QString &password, int azienda);
    // The login form's attempt: as verificapw, unchecked while the wait after the form's wrong
    // passwords runs.
    bool verificapw(RitardoAccesso &ritardo, const QString &login, const QString &password, int azienda);

private:
    bool concludi(const EsitoVerifica &esito);
};

extern utente *outente;

} // namespace tavrin
