#pragma once
#include <QString>

namespace tavrin {

// The logged-in user; one instance, `outente`, made by the start-up. Its login prepares the
// user's local database, shows the login form over the company list and, at the form's OK,
// finds the company's folder, connects both databases and checks the password.
class utente {
public:
    int id_utente = 0;
    QString nome;
    bool primoavvio = false;
    bool testok = false;
    bool rigenera = false;
    bool pwerrata = false;  // the last check refused the user name or the password
    QString tavrinpath;  // the company list file

    // The supervisor is user 1: maintenance, restore, the table browser and the command prompt
    // are for the supervisor only.
    bool supervisore() const { return testok && id_utente == 1; }

    // True when a user has logged in and both databases are connected; false when the program
    // is to end (after the forced release when the local database or the company list cannot
    // be used).
    bool login();
    void release();
    // Checks the password for the company of that id (below 1: a new company is appended);
    // true when accepted. The user's login is compared exactly, the password with its hash.
    bool verificapw(const QString &login, const QString &password, int azienda);
    // Connects the links that are not connected yet; false when either fails.
    bool connettidatabase();
    // Deletes the files of the local folder and builds a new local database.
    bool ricrealocale();

private:
    // Opens the local database (preparing it first, re-creating it once when it is unusable).
    bool apriLocale();
    void mantieniMisc(int &ultimaAzienda);
};

extern utente *outente;

class database_link;
// Disconnects and deletes a process-wide link, leaving the pointer null.
void rilasciaLink(database_link *&link);

} // namespace tavrin
