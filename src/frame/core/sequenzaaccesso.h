#pragma once
#include <QString>

#include <optional>

namespace tavrin {

class database_link;
class RitardoAccesso;

// What a password check answered, beyond accepted or not.
struct EsitoVerifica {
    bool accettato = false;
    // The company the application holds as chosen: its id when accepted, 0 when the company's
    // database refused the attempt (wrong password, delay still running, users unreadable);
    // nothing when the attempt stopped before (company not found, folder cancelled, a database
    // that did not open), and the choice stays as it was.
    std::optional<int> azienda;
    // Maintenance was asked for with the attempt and the supervisor has logged in: the caller
    // opens it.
    bool manutenzione = false;
};

// The login sequence without its forms: the user's local database prepared and its settings
// kept, the company list made, and at each attempt of the login form the company's folder found
// (asked for through the responder), both databases connected, the company's database brought to
// the program's layout and the password checked. Every question and message goes through the
// responder (FaMyAlert, FaChiediCartella).
class SequenzaAccesso {
public:
    int id_utente = 0;
    QString nome;
    bool primoavvio = false;
    bool testok = false;
    bool rigenera = false;
    bool pwerrata = false;  // the last check refused the user name or the password
    QString tavrinpath;     // the company list file

    // The supervisor is user 1: maintenance, restore, the table browser and the command prompt
    // are for the supervisor only.
    bool supervisore() const { return testok && id_utente == 1; }

    // Before the login form: sets the local folder, opens the local database (re-creating it once
    // when it is unusable), keeps its settings ("avvio", "prgvers", "tavrin", "rigen"), closes it
    // and makes the company list when missing. Answers the id of the company chosen last time (0:
    // none); nothing when the program is to end (the reason has been shown).
    std::optional<int> prepara();

    // Checks the password for the company of that id (below 1: a new company is appended). The
    // user's login is compared exactly, the password with its hash. `manutenzione`, a
    // maintenance request, holds for this attempt only and is cleared whichever way it ends.
    EsitoVerifica verifica(const QString &login, const QString &password, int azienda, bool &manutenzione);
    // An attempt of the login form, whose wrong passwords make its next attempts wait: while the
    // wait runs the attempt is refused with msg_pwattesa and not checked (the maintenance request
    // kept for the next one); otherwise `verifica`, and the wait counts its outcome.
    EsitoVerifica tenta(RitardoAccesso &ritardo, const QString &login, const QString &password, int azienda,
                        bool &manutenzione);

    // After the login form accepted: opens the local database again (maintenance run from the
    // form may have closed it) and remembers the company `azienda` as the last chosen.
    bool ricordaAzienda(int azienda);

    // Connects the links that are not connected yet; false when either fails.
    bool connettidatabase();
    // Deletes the files of the local folder and builds a new local database.
    bool ricrealocale();
    // Nobody logged in.
    void release();

private:
    bool apriLocale();
    int mantieniMisc();
};

// Disconnects and deletes a process-wide link, leaving the pointer null.
void rilasciaLink(database_link *&link);

} // namespace tavrin
