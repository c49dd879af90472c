/*
 * Runs the maintenance jobs on the company's SQLite database and on this computer's local one:
 * compacting with index rebuild, diagnosis and repair, definition files, table browser. The jobs
 * hand their work as a lambda to `parentesi`, which asks, closes the company, runs it, releases
 * the mark and reopens. Inside, steps go through `passo`, which on failure lets `ManutenzErr`
 * choose between trying again, failing the job and ending the program; the last choice travels
 * back in `terminato_`. Work that needs the company to itself takes the mark first, then opens its
 * links. For a server company at most the local database is opened.
 */
#include "schema/core/manutenzione.h"
#include "frame/core/sessione.h"
#include "frame/core/database_link.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "schema/core/definizioniarchivio.h"
#include "schema/core/myreindex.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/riparazione.h"
#include "schema/core/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace tavrin {

namespace {

const QString FILE_LOCALE = QStringLiteral("clocale.db");
const QString ATTESA_OPERAZIONE = QStringLiteral("    Operazione in corso.    \n    Attendere...    ");

QString posizione(const QString &titolo, const QString &nome, int i, int n)
{
    return titolo + QStringLiteral("\nFile: ") + nome + QLatin1Char('\n') + QString::number(i) + QLatin1Char('/') +
           QString::number(n);
}

// The rows that stop a unique index, for the message: at most 20, one a line.
QString descriviRighe(const QList<QVariantMap> &righe, const QStringList &campi)
{
    QStringList linee;
    for (qsizetype i = 0; i < righe.size() && i < 20; ++i) {
        QStringList valori;
        for (const QString &c : campi)
            valori << c + QStringLiteral(" = ") + righe.at(i).value(c).toString();
        linee << valori.join(QStringLiteral(", "));
    }
    if (righe.size() > 20)
        linee << QStringLiteral("... e altre %1 righe").arg(righe.size() - 20);
    return linee.join(QLatin1Char('\n'));
}

} // namespace

// Holds one program-wide function that others set through the returned reference. It is empty
// until then, and calling an empty std::function throws, so test it first.
std::function<void(bool)> &rigenerazioneLocale()
{
    static std::function<void(bool)> f;
    return f;
}

// Copies the globals, so a job keeps to the same folders even if they change while it runs.
ParametriManutenzione ParametriManutenzione::correnti()
{
    ParametriManutenzione p;
    p.pathdat = tavrin::pathdat;
    p.localpath2 = tavrin::localpath2;
    p.clientserver = _clientserver;
    return p;
}

QString ParametriManutenzione::fileAzienda() const { return QDir(pathdat).filePath(FILE_AZIENDA); }
QString ParametriManutenzione::fileLocale() const { return QDir(localpath2).filePath(FILE_LOCALE); }

Manutenzione::Manutenzione(AmbienteManutenzione &ambiente, ParametriManutenzione parametri)
    : ambiente_(ambiente), parametri_(std::move(parametri))
{
}

// Shows the error and picks what follows. A denied access fails the job but leaves the program
// running; a busy file or record offers a retry. Answering anything but "S" to that offer falls
// through to the general message and ends the program, as the remaining errors do.
AzioneErrore Manutenzione::ManutenzErr(const ErroreMotore &errore, const QString &lcprogram)
{
    if (errore.numero == ERR_ACCESSONEGATO) {
        FaMyAlert(msg(QStringLiteral("msg_archivioinuso")), 0);
        return AzioneErrore::Fallisci;
    }
    if ((errore.numero == ERR_FILEINUSO || errore.numero == ERR_RECORDINUSO) &&
        FaMyAlert(msg(QStringLiteral("msg_archoccupato")), 1) == QLatin1String("S"))
        return AzioneErrore::Riprova;
    QString testo = msg(QStringLiteral("msg_errno")) + QLatin1Char(' ') + QString::number(errore.numero) +
                    QLatin1Char('\n') + errore.messaggio;
    if (!lcprogram.isEmpty())
        testo += QStringLiteral("\n  ") + lcprogram;
    FaMyAlert(testo, 0);
    return AzioneErrore::Termina;
}

// Reads the error the failed step left behind, so a step should record one before it answers
// false. A step that recorded none is treated as a server error, which ends the program.
bool Manutenzione::riprova(const QString &procedura)
{
    ErroreMotore e = ultimoErrore();
    if (e.numero == ERR_NESSUNO)
        e.numero = ERR_SERVER;
    switch (ManutenzErr(e, procedura)) {
    case AzioneErrore::Riprova:
        return true;
    case AzioneErrore::Fallisci:
        return false;
    case AzioneErrore::Termina:
        terminato_ = true;
        return false;
    }
    return false;
}

// Repeats the step until it succeeds or `riprova` says to stop. The error is cleared before each
// try, so that the judgement is on this attempt and not on a stale number; the step itself must be
// fit to run more than once.
bool Manutenzione::passo(const QString &procedura, const std::function<bool()> &f)
{
    for (;;) {
        azzeraErrore();
        if (f())
            return true;
        if (!riprova(procedura))
            return false;
    }
}

// Sends a failure found by the code itself down the same path as an engine error, by running a
// step that records it and fails. It answers false in the end, so callers return its value
// directly. The number decides the outcome: ERR_ACCESSONEGATO only fails the job, ERR_SERVER ends
// the program.
bool Manutenzione::fallisci(const QString &procedura, int numero, const QString &messaggio, const QString &parametro)
{
    return passo(procedura, [&]() {
        impostaErrore(numero, messaggio, parametro);
        return false;
    });
}

// The frame around a job. A user who is not the supervisor, a refusal, or a company that will not
// close gives Annullato before any work starts. An empty `conferma` skips the question and an
// empty `attesa` the wait message.
template <typename Lavoro>
EsitoOperazione Manutenzione::parentesi(bool llrifaistart, const QString &conferma, const QString &attesa, Lavoro lavoro)
{
    // Maintenance is the supervisor's, whoever calls it.
    if (!richiediSupervisore())
        return EsitoOperazione::Annullato;
    resoconto_.clear();
    // On a server company the operations that open databases for exclusive use open only this
    // computer's local one: the question does not ask the other users to leave.
    const QString domanda =
        parametri_.clientserver && conferma == QLatin1String("msg_manutenzione2")
            ? QStringLiteral("Confermi l'operazione sull'archivio locale di questo computer?\nLe tabelle dell'azienda "
                             "sul server non sono toccate: gli altri utenti possono continuare a lavorare.")
        : conferma.isEmpty() ? QString()
                             : msg(conferma);
    if (!domanda.isEmpty() && FaMyAlert(domanda, 1, QStringLiteral("N")) != QLatin1String("S"))
        return EsitoOperazione::Annullato;
    if (!ambiente_.chiudiAzienda())
        return EsitoOperazione::Annullato;
    if (!attesa.isEmpty())
        WaitStart(attesa);
    const bool ok = lavoro();
    // The links are locals of the work and are gone by now, so the mark outlasts them; it is given
    // up when the work fails too.
    marca_.rilascia();
    WaitEnd();
    // Ending the program comes first: the company is not reopened and the general failure message
    // is left out, as `ManutenzErr` has already shown the cause.
    if (terminato_) {
        ambiente_.terminaProgramma();
        return EsitoOperazione::Fallito;
    }
    if (!ok)
        FaMyAlert(msg(QStringLiteral("msg_manutenzionefallita")), 0);
    if (llrifaistart && !ambiente_.riapriAzienda()) {
        terminato_ = true;
        ambiente_.terminaProgramma();
    }
    return ok ? EsitoOperazione::Riuscito : EsitoOperazione::Fallito;
}

// The company's database is marked as in maintenance before the work begins; a mark held by
// another workstation means that the archive is in use there.
bool Manutenzione::prendiMarca()
{
    if (parametri_.clientserver || marca_.presa())
        return true;
    const QString file = parametri_.fileAzienda();
    if (marca_.prendi(file))
        return true;
    return fallisci(QStringLiteral("manutenzione"), ERR_ACCESSONEGATO, QStringLiteral("Archivio in manutenzione"), file);
}

// Opens a database for maintenance: exclusive use (the engine's exclusive lock is taken at the
// open, so a database in use elsewhere is refused with 1705), then the quick check of its
// catalogue: a check that cannot run stops the operation (a damaged archive still opens: its
// findings are the diagnosis's and the repair's to report).
bool Manutenzione::apri(database_link &link, const QString &file, bool esclusivo)
{
    if (file == parametri_.fileLocale())
        link.impostaNomedatabase(SCHEMA_LOCALE);
    if (!passo(QStringLiteral("connettidatabase"), [&]() { return link.connettidatabase(file, esclusivo, false); }))
        return false;
    QSqlQuery q(link.connessioneSql());
    if (!q.exec(QStringLiteral("PRAGMA %1.quick_check").arg(link.schema())) || !q.next())
        return fallisci(QStringLiteral("quick_check"), ERR_SERVER,
                        QStringLiteral("Controllo dell'archivio non eseguito: ") + q.lastError().text(), file);
    return true;
}

// Rebuilds the indexes table by table and then compacts the file. The names are gathered in full
// first and their query is closed by its block, because SQLite refuses VACUUM while another
// statement is active on the connection.
bool Manutenzione::PackTables(database_link &link)
{
    QSqlDatabase db = link.connessioneSql();
    QStringList tabelle;
    {
        QSqlQuery q(db);
        if (!passo(QStringLiteral("PackTables"), [&]() {
                tabelle.clear();
                // In LIKE an underscore matches any character, so it is escaped: this leaves out
                // SQLite's own tables, such as sqlite_sequence, but keeps one called "sqlitedati".
                if (!q.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                           "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                                .arg(link.schema()))) {
                    impostaErrore(link.mappaErrore(q.lastError()));
                    return false;
                }
                while (q.next())
                    tabelle << q.value(0).toString();
                return true;
            }))
            return false;
    }
    for (const QString &tabella : tabelle) {
        const QString nome = tabella.trimmed().toLower();
        // This loop stands in for `passo` because a rebuild has more outcomes than done or failed:
        // an unknown table is passed over, duplicate keys stop the job at once since trying again
        // would find the same rows, and other failures go to `riprova`.
        for (;;) {
            azzeraErrore();
            const EsitoReindex esito = MyReindex(db, link.schema(), nome);
            // A table whose keys are not known has had its message and keeps what it has.
            if (esito.riuscito || !esito.tabellaNota)
                break;
            if (!esito.righeDuplicate.isEmpty()) {
                // The table keeps its old indexes; the rows holding the duplicate key are named
                // and the operation fails.
                FaMyAlert(QStringLiteral("Chiave duplicata nella tabella ") + nome + QStringLiteral(" (indice ") +
                              esito.indice + QStringLiteral("): righe con lo stesso valore di ") +
                              esito.campi.join(QStringLiteral(", ")) + QStringLiteral(":\n") +
                              descriviRighe(esito.righeDuplicate, esito.campi) +
                              QStringLiteral("\n\nLa tabella conserva gli indici che aveva."),
                          0, QStringLiteral("S"), true);
                // Stops with `terminato_` unset, so the program goes on: tables earlier in the
                // list have had their turn, later ones are untouched and VACUUM is not reached.
                return false;
            }
            if (!riprova(QStringLiteral("MyReindex")))
                return false;
        }
    }
    return passo(QStringLiteral("PackTables"),
                 [&]() { return link.eseguicomando(QStringLiteral("VACUUM ") + link.schema()); });
}

// The database's own name is put last, after the tables. `Diagnosi` and `ModificaTabella` rely on
// that place, and the entry is there even when the tables could not be read.
QStringList Manutenzione::elencoFile(bool *ok) const
{
    QStringList nomi;
    QString errore;
    const bool letto = Riparazione::tabelle(parametri_.fileAzienda(), nomi, errore);
    if (ok)
        *ok = letto;
    nomi << FILE_AZIENDA;
    return nomi;
}

bool Manutenzione::scriviDefinizioni()
{
    QString errore;
    QStringList falliti;
    bool letto = true;
    bool tutte = false;
    if (!passo(QStringLiteral("GeneraDEF"), [&]() {
            errore.clear();
            falliti.clear();
            tutte = scriviDefinizioniArchivio(parametri_.fileAzienda(), parametri_.pathdat, errore, &falliti,
                                              [](int i, int n, const QString &nome) {
                                                  WaitStart(posizione(QStringLiteral("Generazione files DEF in corso....."),
                                                                      nome, i, n));
                                              });
            // Two failures look alike in the return value. With names in `falliti` the definitions
            // were read and only some files failed, so the step counts as done and the files are
            // reported below; with none the read itself failed, and the error goes through
            // `riprova`.
            letto = tutte || !falliti.isEmpty();
            if (letto)
                return true;
            impostaErrore(ERR_SERVER, errore, parametri_.fileAzienda());
            return false;
        }))
        return false;
    WaitEnd();
    for (const QString &f : falliti)
        FaMyAlert(QStringLiteral("Errore nel file ") + f, 0);
    return tutte;
}

bool Manutenzione::Diagnosi(bool &riparato)
{
    riparato = false;
    const QString file = parametri_.fileAzienda();
    const QStringList elenco = elencoFile();
    const QDir cartella(parametri_.pathdat);
    // Counted before the check: one file is expected for each entry, so 12 tables and the database
    // need 13, and with 12 found a diagnosis without errors writes them all again.
    int definizioni = 0;
    for (const QString &nome : elenco)
        definizioni += QFileInfo::exists(cartella.filePath(Riparazione::nomeDefinizione(nome))) ? 1 : 0;

    QStringList visti;
    bool errori = false;
    for (qsizetype i = 0; i < elenco.size(); ++i) {
        const QString &nome = elenco.at(i);
        const bool contenitore = i == elenco.size() - 1;
        WaitStart(posizione(QStringLiteral("Diagnosi Archivi in corso....."), nome, int(i + 1), int(elenco.size())));
        // An empty table name asks for the check of the whole database. It comes last, so that
        // `visti` already holds the findings of the tables and only new ones are shown for it.
        QStringList difetti = Riparazione::controlla(file, contenitore ? QString() : nome);
        if (contenitore) {
            for (const QString &v : visti)
                difetti.removeAll(v);  // reported already with its table
        }
        if (difetti.isEmpty())
            continue;
        errori = true;
        visti << difetti;
        // Ten findings at most are shown: 13 give ten lines and "... e altri 3". `visti` has kept
        // them all, so the hidden ones are not raised again with the database.
        QStringList mostrati = difetti.mid(0, 10);
        if (difetti.size() > 10)
            mostrati << QStringLiteral("... e altri %1").arg(difetti.size() - 10);
        FaMyAlert(QStringLiteral("Errore nel file ") + nome + QStringLiteral(":\n") + mostrati.join(QLatin1Char('\n')), 0,
                  QStringLiteral("S"), true);
    }
    WaitEnd();

    if (errori) {
        if (FaMyAlert(QStringLiteral("ATTENZIONE!\n\nSono stati trovati degli errori.\nVuoi procedere alla riparazione?"),
                      1, QStringLiteral("S")) != QLatin1String("S")) {
            resoconto_ = QStringLiteral("Diagnosi Archivi eseguita: sono stati trovati degli errori nell'archivio "
                                        "dell'azienda; la riparazione non è stata eseguita.");
            return true;  // declined: nothing repaired, no definitions
        }
        WaitStart(posizione(QStringLiteral("Riparazione in corso....."), FILE_AZIENDA, 1, 1));
        RisultatoRiparazione esito;
        const bool ok = Riparazione::ripara(file, esito);
        WaitEnd();
        // Recorded as a server error, so a failed repair ends the program after its message and
        // the company is not reopened.
        if (!ok)
            return fallisci(QStringLiteral("Diagnosi"), ERR_SERVER,
                            QStringLiteral("Riparazione non riuscita del file ") + FILE_AZIENDA + QStringLiteral(": ") +
                                esito.errore,
                            file);
        QStringList perse;
        for (const TabellaRiparata &t : esito.tabelle) {
            // Only tables that lost something are named: those whose copy broke off and those with
            // rows thrown away. The number thrown away is added just when it is above zero.
            if (t.interrotta || t.scartate > 0)
                perse << QStringLiteral("%1: %2 righe recuperate%3")
                             .arg(t.nome)
                             .arg(t.copiate)
                             .arg(t.scartate > 0 ? QStringLiteral(", %1 scartate").arg(t.scartate) : QString());
        }
        FaMyAlert(QStringLiteral("Archivio riparato. Il file danneggiato è conservato in\n") + esito.fileConservato +
                      (perse.isEmpty() ? QString()
                                       : QStringLiteral("\n\nTabelle con parti illeggibili:\n") + perse.join(QLatin1Char('\n'))),
                  0, QStringLiteral("S"), true);
        resoconto_ = QStringLiteral("Diagnosi Archivi eseguita: gli errori trovati nell'archivio dell'azienda sono "
                                    "stati riparati.\nIl file danneggiato è conservato in\n") +
                     esito.fileConservato;
        return scriviDefinizioni();
    }
    resoconto_ = QStringLiteral("Diagnosi Archivi eseguita: nessun errore negli archivi.");
    if (definizioni < elenco.size()) {
        resoconto_ += QStringLiteral("\nLe definizioni delle tabelle sono state scritte di nuovo.");
        return scriviDefinizioni();
    }
    return true;
}

EsitoOperazione Manutenzione::Compattarchivi(bool llrifaistart)
{
    // The local database goes first, in a block that closes its link before the company's is
    // opened; if it fails, the company's is not touched. For a server company no mark is taken and
    // the work ends after the local part.
    return parentesi(llrifaistart, QStringLiteral("msg_manutenzione2"), ATTESA_OPERAZIONE, [&]() {
        if (!prendiMarca())
            return false;
        {
            database_link locale;
            if (!apri(locale, parametri_.fileLocale()) || !PackTables(locale))
                return false;
        }
        resoconto_ = QStringLiteral("Compattazione e ricostruzione degli indici eseguite sull'archivio locale");
        if (parametri_.clientserver) {
            resoconto_ += QStringLiteral(" (le tabelle dell'azienda sono tenute dal server).");
            return true;
        }
        database_link azienda;
        if (!apri(azienda, parametri_.fileAzienda()) || !PackTables(azienda))
            return false;
        resoconto_ += QStringLiteral(" e sull'archivio dell'azienda.");
        return true;
    });
}

EsitoOperazione Manutenzione::Validarchivi(bool llrifaistart)
{
    return parentesi(llrifaistart, QStringLiteral("msg_manutenzione2"), ATTESA_OPERAZIONE, [&]() {
        if (!prendiMarca())
            return false;
        {
            database_link locale;
            if (!apri(locale, parametri_.fileLocale()))
                return false;
        }
        if (parametri_.clientserver) {
            resoconto_ = QStringLiteral("Diagnosi eseguita sull'archivio locale: nessun errore. Le tabelle "
                                        "dell'azienda sono tenute dal server.");
            return true;
        }
        {
            // The diagnosis reads the file on connections of its own while the mark keeps other
            // workstations out; the exclusive open first proves that none is using it.
            database_link azienda;
            if (!apri(azienda, parametri_.fileAzienda()))
                return false;
        }
        bool riparato = false;
        if (!Diagnosi(riparato))
            return false;
        // The earlier link closed with its block before the diagnosis, so the company is opened
        // afresh; this runs the catalogue check on the file as the diagnosis left it.
        database_link azienda;
        if (!apri(azienda, parametri_.fileAzienda()))
            return false;
        if (riparato) {
            WaitStart(QStringLiteral("Compattazione e Ricostruzione Indici in corso....."));
            return PackTables(azienda);
        }
        return true;
    });
}

// An operation that does not apply to a company on a server: nothing is closed or opened for
// it, the supervisor is told so at once.
EsitoOperazione Manutenzione::nonSulServer(const QString &perche)
{
    if (richiediSupervisore())
        FaMyAlert(perche, 0);
    return EsitoOperazione::Annullato;
}

EsitoOperazione Manutenzione::GeneraDEF(bool llrifaistart)
{
    if (parametri_.clientserver)
        return nonSulServer(QStringLiteral("Le definizioni delle tabelle di un archivio su server sono tenute dal "
                                           "server: nessun file DEF da generare."));
    return parentesi(llrifaistart, QString(), QString(), [&]() {
        if (!prendiMarca())
            return false;
        database_link azienda;
        if (!apri(azienda, parametri_.fileAzienda()))
            return false;
        // The exclusive open has proved that the file is free. It must be closed now, because the
        // definitions are read from the file by name and the lock would keep that read out; the
        // mark is still held meanwhile.
        azienda.disconnettidatabase();
        if (!scriviDefinizioni())
            return false;
        resoconto_ = QStringLiteral("Le definizioni delle tabelle sono state scritte nella cartella ") + parametri_.pathdat;
        return true;
    });
}

EsitoOperazione Manutenzione::ModificaTabella(bool llrifaistart, bool llexclusive)
{
    if (parametri_.clientserver)
        return nonSulServer(QStringLiteral("Il browser delle tabelle lavora solo su archivi locali: le tabelle di "
                                           "un'azienda sul server si consultano con gli strumenti del server."));
    return parentesi(llrifaistart, QStringLiteral("msg_manutenzione"), QString(), [&]() {
        if (llexclusive && !prendiMarca())
            return false;
        bool letto = false;
        QStringList tabelle = elencoFile(&letto);
        tabelle.removeLast();  // the database itself is no table
        const QString tabella = ambiente_.scegliTabella(tabelle);
        // Leaving the picker without a choice, or naming a table not in the list, is no failure:
        // the job ends as done and the database is not opened.
        if (tabella.isEmpty() || !tabelle.contains(tabella))
            return true;
        database_link azienda;
        if (!apri(azienda, parametri_.fileAzienda(), llexclusive))
            return false;
        // The user is checked again: the picker may have run for a long time.
        if (!supervisoreCollegato())
            return true;
        ambiente_.sfogliaTabella(azienda, tabella, llexclusive);
        return true;
    });
}

} // namespace tavrin
