#pragma once
#include "schema/core/ambientebackup.h"

#include <QDate>
#include <QString>

namespace tavrin {

struct ParametriBackup {
    // The folder saved: the parent of the data folder; for a company on a PostgreSQL server its
    // own folder of local files ("" when it has none), never the folders around it.
    QString pathbase;
    int qualecont = 0;  // the kind of accounting: 2 to 8 choose the folder each time
    bool clientserver = false;  // a PostgreSQL company: only its local files are saved
    QDate giorno;  // the day in the archive's name; null for today
    QString servizio{};  // a PostgreSQL company's libpq service, named in the note on saving its data
};

struct RisultatoBackup {
    EsitoOperazione esito = EsitoOperazione::Annullato;
    QString archivio;  // the archive written, when the backup succeeded
    bool riaperta = true;  // false when the company could not be opened again (the user was told): end the program
};

// The backup of the company: one zip archive named after the day with every file under
// `pathbase`, but for libpq's service and password files, which hold the way into a server
// and stay with the user who owns them. Each SQLite database is taken from a consistent copy made with SQLite's online
// backup, so other workstations may go on writing; other files are stored as they are.
class Backup {
public:
    explicit Backup(AmbienteBackup &ambiente)
        : ambiente_(ambiente)
    {
    }

    // The whole operation from the menu: the question, the target folder, the company closed,
    // the archive written and checked, the company opened again.
    RisultatoBackup esegui(const ParametriBackup &parametri);

    // "baktavrin(dd-mm-yyyy).zip".
    static QString nomeArchivio(const QDate &giorno);

    // Writes the archive of every file under `pathbase` at `archivio`, replacing an archive of
    // that name. It is built under a temporary name in the same folder, read back and checked,
    // and takes its name only when complete. False with the error; nothing is left behind.
    static bool scriviArchivio(const QString &pathbase, const QString &archivio, ErroreArchivio &errore);

private:
    AmbienteBackup &ambiente_;
};

}  // namespace tavrin
