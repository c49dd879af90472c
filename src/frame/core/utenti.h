#pragma once
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class database_link;
class Risultato;

// The users of the company (table `utenti`) as the engine keeps them: the login check and the
// rules of a user's card, applied where the data are read and saved, whoever calls.

// The user whose login and password match: id and name.
struct UtenteRiconosciuto {
    int id_utente = 0;
    QString nome;
};
struct EsitoAccesso {
    bool letturaFallita = false;               // the users could not be read (the error recorded)
    std::optional<UtenteRiconosciuto> utente;  // nothing: no user with that login and password
    int secondiDiAttesa = 0;                   // > 0: the attempt came too early and was not checked
};
// The login check. The delay after wrong passwords (RitardoAccesso::ritardo) is kept per user in
// the company's database (`errate`, `attesa` of `utenti`), so that it holds on every
// workstation and across restarts: an attempt for a user whose delay runs at `adesso` is not
// checked (secondiDiAttesa); a wrong password counts one more and sets the next delay; the
// right one clears both.
// `adesso` invalid: the time of orologioAccessi.
EsitoAccesso verificaAccesso(database_link &link, const QString &login, const QString &password,
                             const QDateTime &adesso = QDateTime());
// The clock of the login's delay: the system's (UTC) unless replaced (a test's).
std::function<QDateTime()> &orologioAccessi();

// Whether the logged-in user (utenteCollegato) may save the card of user `id_utente` (0: a new
// user): the supervisor (user 1) any card, every other user only their own.
bool puoSalvareUtente(int id_utente);

// Why the logged-in user (utenteCollegato) may not save this card of `utenti`: "" when they may.
// The supervisor (user 1) saves any card, every other user only their own; a card must keep a
// password hash and a login that no other user has. A lookup that failed refuses (the error
// recorded) with nothing in `motivo`'s place but the failure's own text.
struct RifiutoUtente {
    bool letturaFallita = false;
    QString motivo;  // the message to show; "" when the card may be saved
};
RifiutoUtente rifiutoSchedaUtente(database_link &link, int id_utente, const QString &login, const QString &hashPw);

// The users for the list of the users' form: `id_utente` and `nome`, by name; null when the
// read failed (the error recorded).
std::unique_ptr<Risultato> elencoUtenti(database_link &link);

} // namespace tavrin
