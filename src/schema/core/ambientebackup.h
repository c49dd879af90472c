#pragma once
#include <QString>

#include <optional>

namespace tavrin {

// What the backup and the restore need from the running program. The program implements it
// with its pickers and the company's close and reopen; tests script it.
class AmbienteBackup {
public:
    virtual ~AmbienteBackup() = default;

    // A folder picker: the chosen folder, "" when none was chosen.
    virtual QString scegliCartella() = 0;
    // A file picker offering zip files under the caption given: the chosen file, "" when none.
    virtual QString scegliArchivio(const QString &titolo) = 0;
    // The field `bak_path` of the first row of `prefs` in the family's database, as stored
    // ("" when the table has no row); nullopt when the family's database cannot be read.
    virtual std::optional<QString> percorsoBackupFamiglia() = 0;

    // Closes the company before a backup (`otavrin.end` without force). False when the close
    // is refused: the backup then does nothing.
    virtual bool chiudiAzienda() { return true; }
    // Opens the company again (`otavrin.start`) after a backup. False when the company could
    // not be opened: the backup says so and the caller ends the program.
    virtual bool riapriAzienda() { return true; }
};

// How a backup or a restore ended.
enum class EsitoOperazione {
    Annullato,  // declined, cancelled or refused before anything was written
    Riuscito,
    Fallito,  // an error was reported; nothing half-written is left behind
};

// An error of the archive routines: a code and its Italian description.
struct ErroreArchivio {
    int codice = 0;
    QString descrizione;
};

// Error codes of the archive routines (shown as "#1" of msg_erroredibackup).
enum CodiceErroreArchivio : int {
    ERRZIP_NESSUNO = 0,
    ERRZIP_CARTELLA = 1,  // the destination or restore folder is missing
    ERRZIP_LAVORO = 2,  // the temporary work folder cannot be made
    ERRZIP_DATABASE = 3,  // the consistent copy of a database failed
    ERRZIP_LETTURA = 4,  // a file to be saved cannot be read
    ERRZIP_SCRITTURA = 5,  // the archive cannot be written
    ERRZIP_VERIFICA = 6,  // the archive just written does not read back
    ERRZIP_NOME = 7,  // the finished archive cannot take its name
    ERRZIP_APERTURA = 8,  // the archive to restore cannot be opened
    ERRZIP_VOCE = 9,  // an entry of the archive is not allowed
    ERRZIP_ESTRAZIONE = 10,  // an entry cannot be extracted
    ERRZIP_COLLOCAZIONE = 11,  // the extracted files cannot be moved into place
    ERRZIP_ORIGINE = 12,  // the folder to be saved is missing
    ERRZIP_SPAZIO = 13,  // the restore folder's disk has not room for the expanded archive
    ERRZIP_FAMIGLIA = 14,  // the backup folder of the family's database cannot be read
    ERRZIP_INUSO = 15,  // an entry would write over a file of the archives in use
    ERRZIP_ANNULLATO = 16,  // the user declined to replace another company
};

// Fills the error, the detail (a library's own text) on a line of its own; returns false.
bool impostaErroreArchivio(
    ErroreArchivio &errore, int codice, const QString &testo, const QString &dettaglio = QString());

// The progress of an archive routine in the wait message: its prefix, then the percentage
// ("Backup in corso: 42%"), shown again only when the percentage changes.
class AvanzamentoAttesa {
public:
    explicit AvanzamentoAttesa(const QString &prefisso)
        : prefisso_(prefisso)
    {
    }
    void mostra(double frazione);

private:
    QString prefisso_;
    int ultimo_ = -1;
};

// Shows the error with msg_erroredibackup, "#1" replaced by the code and "#2" by the description.
void mostraErroreArchivio(const ErroreArchivio &errore);

}  // namespace tavrin
