#pragma once
#include <QString>

namespace tavrin {

// The logged-in user; one instance, `outente`, made by the start-up.
class utente {
public:
    int id_utente = 0;
    QString nome;
    bool primoavvio = false;
    bool testok = false;
    bool rigenera = false;
    QString tavrinpath;

    // The supervisor is user 1: maintenance, restore, the table browser and the command prompt
    // are for the supervisor only.
    bool supervisore() const { return testok && id_utente == 1; }
};

extern utente *outente;

} // namespace tavrin
