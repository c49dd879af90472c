#pragma once
#include "frame/core/errori.h"
#include "frame/core/motore.h"
#include "frame/core/risultato.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QSqlError;
class QSqlQuery;
struct sqlite3_stmt;
struct pg_result;

namespace tavrin {

// The link to one database: an SQLite file, attached on its own connection under the schema
// name of the database ("czelnor", or `nomedatabase`), or a PostgreSQL database reached through
// a libpq service whose tables live in the schema "czelnor". It counts nested transactions,
// builds and runs queries into result cursors (Risultato) and maps the engine's errors onto the
// program's error numbers.
//
// Column kinds of a result. A column read straight from a table takes the kind that the
// schema's description gives it (RegistroSchema, see impostaTipiDescritti). Otherwise: on SQLite the declared
// type of the column (DATE → date, LOGICAL or BOOL… → logical, INT… → integer,
// REAL/DOUBLE/FLOAT/NUMERIC/DECIMAL → number, anything else text); on PostgreSQL the column's
// type, or the name of its domain when it has one (a domain "data" over text is a date,
// "logico" over an integer a logical). A computed column takes the kind of the values the
// engine returns; on SQLite, which types each value, a later value of a wider kind widens the
// column (integers to numbers with decimals; a column of missing values to the first kind met),
// so no value is cut.
class database_link {
public:
    database_link();
    ~database_link();
    database_link(const database_link &) = delete;
    database_link &operator=(const database_link &) = delete;

    // Properties.
    int txnlevel() const { return txnlevel_; }
    bool clientserver() const { return clientserver_; }
    int hconnect() const { return hconnect_; }
    const QString &database() const { return database_; }
    int lasterror() const { return lasterror_; }
    const QString &connessione() const { return connessione_; }
    void impostaConnessione(const QString &nome) { connessione_ = nome; }
    const QString &nomedatabase() const { return nomedatabase_; }
    void impostaNomedatabase(const QString &nome) { nomedatabase_ = nome; }
    bool aperto() const;
    Motore motore() const { return clientserver_ ? Motore::PostgreSQL : Motore::SQLite; }
    // True while the open transaction must end in a rollback (an inner rollback happened).
    bool soloRollback() const { return soloRollback_; }
    // True while the open transaction has failed: an engine error inside it (or an abort)
    // rolled the engine's transaction back at once. Until the owners have ended every level
    // (each commit then answers false, each rollback only lowers the depth) every statement
    // through the link (queries, commands, views, record-cursor reads and saves, a new begin) is
    // refused with the recorded error, so that nothing can reach the database in autocommit.
    bool fallita() const { return fallita_; }
    // The serial number of the outermost transaction begun last, so that a guard tells its own
    // transaction from a later one (after a disconnection ended it).
    quint64 numeroTransazione() const { return serieTransazione_; }
    // For the data layer's own statements on the connection: true, with the error recorded,
    // while the transaction has failed (the statement must not run).
    bool rifiutaSeFallita();
    // For the data layer's own statements on the connection: records a failed one's error on
    // the link (lasterror, ultimoErrore).
    void registraErroreEsterno(const ErroreMotore &errore);
    // After such a failure has been cleaned up (its savepoint rolled back): when the engine has
    // ended the open transaction meanwhile (SQLite rolls it back on a full disk or an I/O
    // error; PostgreSQL takes no more statements after an error outside a savepoint), the
    // transaction fails with the error recorded last.
    void verificaDopoErrore();
    // True while the engine has a transaction open on the connection.
    bool transazioneAperta() const;
    // SQLite: a number that changes whenever the content of the link's database changes, through
    // this connection (at each commit) or any other (seen by the first statement that reads the
    // file after that commit; inside a transaction the number is current), and with each opening
    // of the link. The same number taken again inside a transaction means the database holds
    // what it held when the first was taken, provided no transaction of this connection was open
    // then. Nothing on PostgreSQL, or when the engine cannot tell.
    std::optional<quint64> versioneDati() const;
    // A busy archive: asks msg_archoccupato ("Vuoi riprovare?") and answers true for "S" only
    // while no transaction of the link is open or committing, so that no question ever waits
    // while the write lock is held; inside one it answers false at once: the step fails, its
    // transaction is rolled back and the user action offers the retry (ripetiSeOccupato).
    bool riprovaSeOccupato();
    // PostgreSQL: true while the server has dropped the connection (a restart) and the link has
    // not opened it again. The step that meets the drop fails with one clear message; the steps
    // after it in the same user action fail quietly with the same error; the first step after
    // the program's event loop has run again (the next user action), outside a transaction,
    // opens the connection again and goes on. A connection that the server closed while idle is
    // found before the first step of an action outside a transaction and opened again at once,
    // with nothing said: the action goes on.
    bool connessioneCaduta() const { return caduta_; }

    // Opens the SQLite file at the path (shared or exclusive), or, on a client-server link, the
    // PostgreSQL service named by `connessione`. Compacts an exclusive file larger than
    // `soglia` bytes when asked.
    bool connettidatabase(const QString &percorso, bool esclusivo, bool clientServer,
                          const QString &connessione = QString(), bool compatta = false,
                          qint64 soglia = 0);
    void disconnettidatabase();
    void release() { disconnettidatabase(); }

    // The counted transaction. An inner rollback makes the transaction rollback-only: the
    // outermost commit then rolls back and answers false. begintransaction answers false when
    // the engine would not begin, or the open transaction has failed (the depth is unchanged).
    // `abort` rolls the engine's transaction back at once and makes it fail (see fallita); the
    // depth is left to the owners, who end their levels as usual. Code that writes uses the
    // scope guard Transazione rather than these calls.
    bool begintransaction();
    bool commit();
    void rollback();
    void abort();
    // Runs `esito(true)` once the open transaction is committed at its outermost level, or
    // `esito(false)` once it ends otherwise (outermost rollback, abort, a refused or
    // rollback-only commit, disconnection), so that a record cursor accepts the rows it wrote
    // only when they are in the database. Outside a transaction it does nothing.
    void allaChiusura(std::function<void(bool)> esito);

    // The SELECT text built from the arrays; no ordering when `ordinamento` is not given.
    QString creaquery(const QStringList &tabelle, const QStringList &campi,
                      const QString &condizione = QString(),
                      const std::optional<QStringList> &ordinamento = std::nullopt) const;
    // Runs the text of creaquery with the parameters bound to its placeholders, in order, into a
    // new read-only result named by a unique name; null on failure.
    std::unique_ptr<Risultato> eseguiquery(const QStringList &tabelle, const QStringList &campi,
                                           const QString &condizione,
                                           const std::optional<QStringList> &ordinamento,
                                           const QVariantList &parametri = QVariantList());
    // Runs a complete SELECT into a result named `nomecursore`; an empty name gets a new unique
    // name, stored in the argument. Null on failure.
    std::unique_ptr<Risultato> eseguiquery2(const QString &istruzione, QString &nomecursore,
                                            const QVariantList &parametri = QVariantList());
    std::unique_ptr<Risultato> eseguiquery2(const QString &istruzione,
                                            const QVariantList &parametri = QVariantList());
    // Makes a query result writable in place, under the same name; its changes stay in memory.
    Risultato &rendiquerymodificabile(Risultato &risultato) const;
    // Defines (or redefines) a view of the link's database from the text of creaquery. The
    // condition may not hold placeholders: a stored view has no parameters.
    bool creaview(const QString &nome, const QStringList &tabelle, const QStringList &campi,
                  const QString &condizione = QString(),
                  const std::optional<QStringList> &ordinamento = std::nullopt);
    // Checks the database for damage and reports every damaged table; true when none is.
    bool testdbfs();

    // Runs one statement that changes data or definitions, with bound parameters. An error is
    // mapped, recorded (impostaErrore, lasterror) and answered false without any message, so
    // that the caller (a record cursor's save) decides; `righe` receives the rows affected.
    bool eseguicomando(const QString &istruzione, const QVariantList &parametri = QVariantList(),
                       int *righe = nullptr);

    // The schema name that qualifies the tables of built queries: "czelnor" or `nomedatabase`.
    QString schema() const;
    // The connection, for code of the data layer that prepares its own statements.
    QSqlDatabase connessioneSql() const;
    // The engine's error mapped onto the program's numbers, naming the link's database as what
    // the operation worked on.
    ErroreMotore mappaErrore(const QSqlError &errore, const QString &parametro = QString()) const;
    // The one mapping of an engine's error onto the program's numbers: busy and locked 108/109,
    // update conflict 1585, unique violation 1884 (the index in `parametro`), a missing database
    // 1, denied access 1705, a full disk 56, anything else 1526 with the engine's own number and
    // text.
    static ErroreMotore mappaErroreMotore(const QSqlError &errore, Motore motore,
                                          const QString &parametro = QString());
    // What a statement works on: the tables it names after FROM, JOIN, INTO or UPDATE.
    static QString tabelleDi(const QString &istruzione);

    // The schema's description of table columns: the kind of `colonna` of `tabella` in
    // `schema`, or nullopt for a column it does not describe. One for the process; by default
    // (and when reset with an empty function) the tables of RegistroSchema.
    using TipoDescritto = std::function<std::optional<TipoColonna>(
        const QString &schema, const QString &tabella, const QString &colonna)>;
    static void impostaTipiDescritti(TipoDescritto descrizione);

    // A value as the tables hold it, for binding: dates as "yyyy-mm-dd" ("" for the empty
    // date), logicals 0/1, a null text as "" (never NULL).
    static QVariant valoreParametro(const QVariant &valore);
    // A text as it may be written to the books or searched for: without NUL characters (SQLite
    // would cut the text there, PostgreSQL refuses it) and without surrogates that are not part
    // of a pair (not valid UTF-8). Every text bound as a parameter passes through it.
    static QString testoScrivibile(const QString &testo);
    // Text typed for a LIKE search with "\", "%" and "_" escaped, for `LIKE ? ESCAPE '\'`.
    static QString escapeLike(const QString &testo);
    // How long the engine waits on a busy lock before reporting it: 10 seconds unless changed.
    static int attesaOccupatoMs;

private:
    using Passo = std::function<bool(QSqlError &)>;
    // PostgreSQL: the open transaction has failed and can only be rolled back.
    bool transazioneFallita() const;
    // `oggetto`, asked only when the step fails, names what it worked on.
    bool eseguiPasso(const QString &operazione, const Passo &passo, const QString &parametro = QString(),
                     const std::function<QString()> &oggetto = {});
    // The database file, or the service of a client-server link.
    QString oggettoLink() const;
    // Rolls the engine's transaction back at once and makes the open transaction fail.
    void fallisci(const ErroreMotore &causa);
    // After a failed statement inside the transaction: fails it when the engine ended it.
    void verificaTransazione(const ErroreMotore &causa);
    bool protetto(const Passo &passo, QSqlError &errore);
    // PostgreSQL: the connection's state as libpq knows it is bad.
    bool connessioneInterrotta() const;
    // The error of a dropped connection, naming the server.
    ErroreMotore erroreCaduta() const;
    // Outside a transaction: true when the server has closed the idle connection (libpq finds
    // it closed on reading what the server sent meanwhile).
    bool cadutaMentreInattiva() const;
    // The user action running now has met a drop, and been told: until the event loop runs
    // again at its level, nothing of it reconnects.
    void segnaAzioneCaduta();
    // Before a step: a dropped connection is opened again when that is allowed (see
    // connessioneCaduta), and so is one that the server closed while idle outside a transaction
    // (the step then runs with nothing said); false, with the error recorded, when the step
    // cannot run (a reconnection that fails is said once).
    bool riapriSeCaduta();
    // After a failed step: when the server dropped the connection, records it (shown once per
    // user action), makes the open transaction fail and answers true.
    bool segnalaCaduta();
    // The drop met inside a transaction, told once its owners have ended it.
    void diciCadutaRimandata();
    std::optional<ErroreMotore> daDire_;
    bool sql(const QString &testo, QSqlError &errore);
    void registraErrore(const ErroreMotore &e);
    void chiudiTransazione(bool commit);
    // Runs `istruzione` with `parametri` and answers the query that ran it, with `eseguita`
    // set: `locale` (made only then), or on SQLite, for a statement with parameters, the
    // statement prepared once per connection and kept for its next run (the caller resets it with
    // finish() once its rows are read, so that it holds no lock). A failed statement is not kept.
    // `note`, when given, gets the kept statement's note of its result columns (nullptr for
    // `locale`).
    struct ColonneNote;
    QSqlQuery &eseguiIstruzione(std::optional<QSqlQuery> &locale, const QString &istruzione,
                                const QVariantList &parametri, bool &eseguita, ColonneNote **note = nullptr);
    bool apriSQLite(const QString &percorso, bool esclusivo);
    bool apriPostgreSQL();
    void chiudiConnessione();
    std::unique_ptr<Risultato> esegui(const QString &istruzione, const QString &nome,
                                      const QVariantList &parametri);
    TipoColonna tipoSQLite(sqlite3_stmt *stmt, int colonna, int tipoMeta, bool *dalValore = nullptr) const;
    // The result columns of a kept statement from its note, when the note still holds; false
    // when they must be worked out again (and then noted with annotaColonne).
    bool colonneNote(QSqlQuery &q, sqlite3_stmt *stmt, const ColonneNote *note, QList<ColonnaRisultato> &colonne,
                     std::vector<char> &daiValori) const;
    void annotaColonne(QSqlQuery &q, sqlite3_stmt *stmt, ColonneNote *note, const QList<ColonnaRisultato> &colonne,
                       const std::vector<char> &daiValori) const;
    bool tipiPostgreSQL(QSqlQuery &q, QList<ColonnaRisultato> &colonne,
                        QList<QPair<int, QPair<quint32, int>>> &daCercare) const;
    void completaTipiPostgreSQL(Risultato &r, const QList<QPair<int, QPair<quint32, int>>> &daCercare);

    int txnlevel_ = 0;
    bool nelCommit_ = false;  // the outermost COMMIT is running
    bool caduta_ = false;     // PostgreSQL: the server dropped the connection
    std::shared_ptr<bool> stessaAzione_ = std::make_shared<bool>(false);  // the drop's user action still runs
    bool clientserver_ = false;
    int hconnect_ = 0;
    QString database_;
    int lasterror_ = 0;
    QString connessione_;
    QString nomedatabase_;
    bool soloRollback_ = false;
    bool fallita_ = false;
    ErroreMotore erroreFallimento_;  // what made the open transaction fail
    ErroreMotore ultimo_;            // the error the link recorded last
    quint64 serieTransazione_ = 0;
    std::vector<std::function<void(bool)>> alTermine_;  // run when the open transaction ends
    QString nomeConnessione_;  // the QSqlDatabase connection name; "" when closed
    quint32 numeroConnessione_ = 0;  // the process's serial number of the connection
    QHash<quint64, TipoColonna> tipiCatalogo_;  // PostgreSQL: (table oid, column) → kind
    // PostgreSQL: the server's warnings, shown once the event loop runs again outside a transaction.
    struct AvvisiServer;
    std::shared_ptr<AvvisiServer> avvisiServer_;
    static void riceviAvviso(void *link, const ::pg_result *risultato);
    void mostraAvvisi();
    struct Preparata {
        std::unique_ptr<QSqlQuery> query;
        std::unique_ptr<ColonneNote> colonne;  // the result's columns as last worked out
    };
    std::unordered_map<QString, Preparata> preparate_;  // SQLite: kept statements, by text
};

// The process-wide links: the company's database, the user's local database and the family's
// database. Created and released by the login; null until then.
extern database_link *odbzelnor;
extern database_link *odblocale;
extern database_link *odbpondra;

} // namespace tavrin
