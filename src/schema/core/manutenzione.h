#pragma once
#include "frame/core/errori.h"
#include "frame/core/marcamanutenzione.h"
#include "schema/core/ambientebackup.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

class database_link;

// What the maintenance operations need from the running program. The program implements it
// with the application object's close and reopen, its pickers and the raw table browser;
// tests script it.
class AmbienteManutenzione {
public:
    virtual ~AmbienteManutenzione() = default;

    // Closes the company (`otavrin.end` without force): forms, global objects, database links.
    // False when the close is refused: the operation then does nothing.
    virtual bool chiudiAzienda() { return true; }
    // Opens the company again (`otavrin.start`). False when it could not be opened: the
    // program must end (terminaProgramma follows).
    virtual bool riapriAzienda() { return true; }
    // Ends the program by force (`otavrin.release` with force, then the end of the run).
    virtual void terminaProgramma() {}
    // The table picker of the raw browser over the names given: the chosen one, "" when none.
    virtual QString scegliTabella(const QStringList &tabelle)
    {
        Q_UNUSED(tabelle);
        return QString();
    }
    // The raw browser over one table of the open link; returns when the user closes it.
    virtual void sfogliaTabella(database_link &link, const QString &tabella, bool esclusivo)
    {
        Q_UNUSED(link);
        Q_UNUSED(tabella);
        Q_UNUSED(esclusivo);
    }
};

// Where the operations work; by default the run's own folders and mode.
struct ParametriManutenzione {
    QString pathdat;  // the company's data folder, holding czelnor.db
    QString localpath2;  // the user's local folder, holding clocale.db
    bool clientserver = false;  // the company's tables are on a PostgreSQL server

    static ParametriManutenzione correnti();
    QString fileAzienda() const;
    QString fileLocale() const;
};

// What the maintenance error handler decides about a failed step.
enum class AzioneErrore {
    Riprova,  // the step is run again
    Fallisci,  // the operation stops, rolled back, and is reported as failed
    Termina,  // the program ends by force
};

// The regeneration of the local views (run by option 1 of the maintenance form), filled by the
// code that builds it; empty does nothing.
std::function<void(bool llrifaistart)> &rigenerazioneLocale();

// The archive maintenance operations, for the supervisor only (anyone else is refused with
// msg_solosupervisore before anything happens). Each runs inside one bracket: its confirmation, the
// company closed, the databases opened for exclusive use with the maintenance mark beside the
// company's database (so that workstations arriving later find the archive busy), the work, and
// the company opened again when `llrifaistart` is true. A step that fails goes to ManutenzErr:
// a busy archive may be retried; otherwise the operation stops at once, what it had begun is
// rolled back, and it is reported as failed.
class Manutenzione {
public:
    Manutenzione(AmbienteManutenzione &ambiente, ParametriManutenzione parametri = ParametriManutenzione::correnti());

    // Compaction and index rebuild: every table of the local and (in file mode) the company's
    // database reindexed (MyReindex), each database compacted (VACUUM).
    EsitoOperazione Compattarchivi(bool llrifaistart);
    // Validation: the local database checked; in file mode the diagnosis (and repair) of the
    // company's database, which is then opened for exclusive use and checked again.
    EsitoOperazione Validarchivi(bool llrifaistart);
    // The definition files of the company's database written again in `pathdat`.
    EsitoOperazione GeneraDEF(bool llrifaistart);
    // The raw table browser, for the supervisor only.
    EsitoOperazione ModificaTabella(bool llrifaistart, bool llexclusive);

    // The integrity check of every table of the company's database and of the database as a
    // whole, its findings shown; on errors the question of the repair and the repair; the
    // definition files written after a repair, or when some are missing. Runs inside the
    // caller's bracket. False when a step failed. `riparato` (the repair's own answer) stays false:
    // the repair builds the database again with every index, so no compaction follows.
    bool Diagnosi(bool &riparato);

    // Reindexes every table of the open database and compacts it. False when a step failed.
    bool PackTables(database_link &link);

    // The maintenance error handler for a failed step of the procedure `lcprogram`: 1705 shows
    // msg_archivioinuso and fails the operation; 108 and 109 ask msg_archoccupato and retry
    // on "Si"; any other error (or "No") is the general report (msg_errno, the number, the
    // engine's message, the procedure) and ends the program.
    static AzioneErrore ManutenzErr(const ErroreMotore &errore, const QString &lcprogram = QString());

    // True once the program has been ended by force (terminaProgramma was called).
    bool terminato() const { return terminato_; }
    // What the last operation did and found, for the closing message of a successful one.
    const QString &resoconto() const { return resoconto_; }

    // The file list of the diagnosis and of the definitions: the tables of the company's
    // database, then the database itself.
    QStringList elencoFile(bool *ok = nullptr) const;

private:
    template <typename Lavoro>
    EsitoOperazione parentesi(bool llrifaistart, const QString &conferma, const QString &attesa, Lavoro lavoro);
    // Runs a step; a failure goes to ManutenzErr. True when the step (or a retry) succeeded.
    bool passo(const QString &procedura, const std::function<bool()> &f);
    // ManutenzErr for the last error: true when the step is to be run again.
    bool riprova(const QString &procedura);
    // Fails the step with an error of the maintenance itself.
    bool fallisci(const QString &procedura, int numero, const QString &messaggio, const QString &parametro = QString());
    bool apri(database_link &link, const QString &file, bool esclusivo = true);
    EsitoOperazione nonSulServer(const QString &perche);
    bool prendiMarca();
    bool scriviDefinizioni();

    AmbienteManutenzione &ambiente_;
    ParametriManutenzione parametri_;
    bool terminato_ = false;
    QString resoconto_;
    MarcaManutenzione marca_;
};

} // namespace tavrin
