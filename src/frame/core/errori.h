#pragma once
#include <QString>

namespace tavrin {

// Error numbers of the data layer, shared by every handler.
enum NumeroErrore : int {
    ERR_NESSUNO = 0,
    ERR_FILEMANCANTE = 1,         // file missing
    ERR_MEMO = 41,                // memo file missing or invalid
    ERR_DISCOPIENO = 56,          // no space left on the disk (or the server's storage)
    ERR_FILEINUSO = 108,          // file in use by another user
    ERR_RECORDINUSO = 109,        // record in use by another user
    ERR_RECORDNONBLOCCATO = 130,  // record not locked
    ERR_CONTINUA = 1001,          // shown, execution goes on
    ERR_SERVER = 1526,            // error reported by a database server
    ERR_CONFLITTO = 1585,         // update conflict
    ERR_CONFLITTO2 = 1595,        // update conflict (table buffering)
    ERR_ACCESSONEGATO = 1705,     // file access denied
    ERR_INDICEUNIVOCO = 1884,     // unique index violated
};

inline bool erroreOccupato(int numero)
{
    return numero == ERR_FILEINUSO || numero == ERR_RECORDINUSO || numero == ERR_RECORDNONBLOCCATO;
}
inline bool erroreConflitto(int numero) { return numero == ERR_CONFLITTO || numero == ERR_CONFLITTO2; }

// The most recent engine error, as the data layer recorded it.
struct ErroreMotore {
    int numero = ERR_NESSUNO;
    QString messaggio;      // the engine's message
    QString parametro;      // file, field or index name; empty when the error has none
    bool haParametro = false;
    QString nativo;         // the server's own error number or SQLSTATE (error 1526)
    QString testoServer;    // the server's own message (error 1526)
    QString operazione{};   // what failed: "eseguiquery", "salvarecord", "commit", ...
    QString oggetto{};      // what it worked on: the tables, or the database file or service
    bool dalDriver = false; // messaggio is the database driver's own text, not for the user
    bool detto = false;     // already shown to the user: IOErr does not show it again
};

// What failed, in Italian, for the user: the program's own message, or for an error the database
// driver reported a description of its kind (the driver's text never shown).
QString descrizioneErrore(const ErroreMotore &errore);

// The line of an error's message that names what failed: "Operazione <operazione> su
// <oggetto>"; "" when the error names neither.
QString contestoErrore(const ErroreMotore &errore);

void impostaErrore(const ErroreMotore &errore);
void impostaErrore(int numero, const QString &messaggio, const QString &parametro = QString());
const ErroreMotore &ultimoErrore();
void azzeraErrore();

// Shows the most recent error with FaMyAlert, unless it has been shown already, and returns its
// number.
int IOErr();
// The number of the most recent error; shows nothing.
int ErrNum();

} // namespace tavrin
