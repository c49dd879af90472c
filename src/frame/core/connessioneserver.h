#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

// A libpq service as the program reads it from the service files, to name the server of a
// company kept on PostgreSQL and to check the credentials around it. The connection itself is
// always libpq's: the program keeps no server parameter and no password of its own.
struct ServizioPostgres {
    QString nome;
    QString file;      // the service file that defines it
    QString host;      // "" for libpq's default
    QString porta;
    QString database;
    QString utente;
    QString filePassword;  // the section's "passfile", "" when it names none
    bool conPassword = false;  // the section itself holds a password
};

// A service name that can be handed to libpq as it is: letters, digits, "_", "." and "-".
bool nomeServizioValido(const QString &nome);

// The service files libpq reads, in its order: the user's (PGSERVICEFILE, else
// ~/.pg_service.conf), then the system's (PGSYSCONFDIR/pg_service.conf, else the one of the
// installed libpq). Files that do not exist are left out.
QStringList fileServizi();

// The section of the service in the first file that defines it; nullopt when none does.
std::optional<ServizioPostgres> leggiServizio(const QString &nome);

// The password file libpq reads for the service: its "passfile", else PGPASSFILE, else ~/.pgpass.
QString filePasswordDi(const ServizioPostgres &servizio);

// Warnings, in Italian, about where the service's credentials are kept: a service file holding
// a password that other users can read, a password file that other users can read (libpq then
// ignores it). Each names its file; empty when there is nothing to say.
QStringList avvisiCredenziali(const ServizioPostgres &servizio);

// A message of libpq or of the server about a connection, in Italian.
QString testoLibpqItaliano(const QString &testo);

// How an attempt to connect to the service went.
struct ProvaServer {
    bool connesso = false;
    bool mancaPassword = false;  // the server asks for a password and libpq has none
    bool passwordRifiutata = false;  // a password was given and refused
    QString errore;  // libpq's message in Italian, when not connected
};

// The password the user gave for a service in this run: kept in the process's memory only
// (never written, never logged) and handed to libpq for each new connection of the service,
// until the server refuses it. nullopt when none was given or it was let go.
std::optional<QString> passwordDelServizio(const QString &servizio);
void conservaPasswordServizio(const QString &servizio, const QString &password);
// Lets the kept password go (refused by the server), its memory overwritten.
void dimenticaPasswordServizio(const QString &servizio);

// Where libpq took the password that it gave for the service on its own, in Italian: "data
// dalla variabile d'ambiente PGPASSWORD", "scritta nel file dei servizi F" or "scritta nel file
// delle parole chiave F".
QString originePassword(const ServizioPostgres &servizio);

// Connects to the service through libpq (with the password, when one is given, for this
// attempt only) and closes the connection again.
ProvaServer provaServer(const QString &servizio, const QString &password = QString());

// How a company on a PostgreSQL server was made ready.
enum class EsitoArchivioServer {
    Creato,     // the database was empty: the company's tables and its supervisor are there now
    Aperto,     // the database already held a company, which the service's user can write
    Rifiutato,  // nothing was changed on the server
};

struct RisultatoArchivioServer {
    EsitoArchivioServer esito = EsitoArchivioServer::Rifiutato;
    // Rifiutato: why, in Italian; "" when the connection's own message has been shown already.
    QString messaggio;
};

// "servizio X (database D su H, utente U)": the service as the messages name it.
QString descrizioneServizio(const QString &nome);

} // namespace tavrin
