#include "frame/core/database_link.h"
#include "frame/core/connessioneserver.h"

#include "frame/core/defschema.h"
#include "frame/core/marcamanutenzione.h"
#include "frame/core/messaggi.h"
#include "frame/core/transazioniaperte.h"
#include "frame/core/stringhe.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <QTimer>

#include <functional>

#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

namespace tavrin {

database_link *odbzelnor = nullptr;
database_link *odblocale = nullptr;
database_link *odbpondra = nullptr;

int database_link::attesaOccupatoMs = 10000;

namespace {

// The kind of a column as the registered schema describes it.
std::optional<TipoColonna> tipoDalRegistro(const QString &schema, const QString &tabella, const QString &colonna)
{
    const DefCampo *campo = RegistroSchema::istanza().campo(tabella, colonna, schema);
    if (!campo)
        return std::nullopt;
    switch (campo->tipo) {
    case TipoCampo::Carattere:
    case TipoCampo::Memo:
        return TipoColonna::Testo;
    case TipoCampo::Intero:
        return TipoColonna::Intero;
    case TipoCampo::Doppio:
        return TipoColonna::Numero;
    case TipoCampo::Data:
        return TipoColonna::Data;
    case TipoCampo::Logico:
        return TipoColonna::Logico;
    }
    return std::nullopt;
}

// Advanced whenever the description of the kinds is replaced.
quint64 &versioneTipi()
{
    static quint64 v = 0;
    return v;
}

database_link::TipoDescritto &tipiDescritti()
{
    static database_link::TipoDescritto descrizione = tipoDalRegistro;
    return descrizione;
}

} // namespace

void database_link::impostaTipiDescritti(TipoDescritto descrizione)
{
    tipiDescritti() = descrizione ? std::move(descrizione) : TipoDescritto(tipoDalRegistro);
    ++versioneTipi();
}

namespace {

const QString kSchemaAzienda = QStringLiteral("czelnor");

int contatoreConnessioni = 0;
int contatoreHandle = 0;

// A new cursor name: "_" and nine letters and digits, different at every call of the run.
QString nomeUnicoCursore()
{
    static quint64 contatore = 0;
    return QLatin1Char('_') + QString::number(++contatore, 36).toUpper().rightJustified(9, u'0');
}

template <typename T> T *puntatoreDa(const QVariant &v, const char *tipo)
{
    if (v.isValid() && qstrcmp(v.typeName(), tipo) == 0)
        return *static_cast<T *const *>(v.constData());
    return nullptr;
}

sqlite3 *handleSQLite(const QSqlDatabase &db) { return puntatoreDa<sqlite3>(db.driver()->handle(), "sqlite3*"); }

// upper() and lower() that fold every letter, not only ASCII ones.
void cambiaLettere(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *testo = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int byte = sqlite3_value_bytes16(argv[0]);
    const QString s = QString::fromUtf16(testo, byte / 2);
    const QString r = sqlite3_user_data(ctx) ? s.toUpper() : s.toLower();
    sqlite3_result_text16(ctx, r.utf16(), int(r.size() * 2), SQLITE_TRANSIENT);
}

void registraFunzioniTesto(sqlite3 *h)
{
    static int maiuscolo = 1;
    const int flag = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "upper", 1, flag, &maiuscolo, cambiaLettere, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "lower", 1, flag, nullptr, cambiaLettere, nullptr, nullptr, nullptr);
}

QVariant valoreSql(const QVariant &v) { return database_link::valoreParametro(v); }

// A statement without parameters runs as it is (PostgreSQL prepares no definitions); one with
// parameters is prepared and gets them bound in order.
bool preparaEdEsegui(QSqlQuery &q, const QString &istruzione, const QVariantList &parametri)
{
    if (parametri.isEmpty())
        return q.exec(istruzione);
    if (!q.prepare(istruzione))
        return false;
    for (const QVariant &v : parametri)
        q.addBindValue(valoreSql(v));
    return q.exec();
}

// Resets a statement when its user is done with it: a kept SQLite statement that is not reset
// would hold the database's read lock.
struct Rilascia {
    QSqlQuery &q;
    ~Rilascia() { q.finish(); }
};


// Reads an SQLite result: the first row from the query, which has already stepped to it; the
// others straight from the statement, without building a QVariant for every value.
class LettoreSQLite : public LettoreRighe {
public:
    // `daiValori`: the columns whose kind was taken from the first row's value.
    LettoreSQLite(QSqlQuery &q, sqlite3_stmt *stmt, std::vector<char> daiValori)
        : q_(q), stmt_(stmt), daiValori_(std::move(daiValori)), soloMancanti_(daiValori_.size(), 1)
    {
    }

    bool tipoDaiValori(int k) const override { return daiValori_[size_t(k)] != 0; }
    std::optional<TipoColonna> allarga(int k, TipoColonna attuale) override
    {
        // The first row gave the column its kind.
        const int tipo = daQuery_ ? (q_.value(k).isNull() ? SQLITE_NULL : SQLITE_TEXT) : sqlite3_column_type(stmt_, k);
        if (tipo == SQLITE_NULL)
            return std::nullopt;
        const bool mancanti = soloMancanti_[size_t(k)] != 0;
        soloMancanti_[size_t(k)] = 0;
        if (daQuery_)
            return std::nullopt;
        if (tipo == SQLITE_FLOAT && (attuale == TipoColonna::Intero || (mancanti && attuale == TipoColonna::Testo)))
            return TipoColonna::Numero;
        if (tipo == SQLITE_INTEGER && mancanti && attuale == TipoColonna::Testo)
            return TipoColonna::Intero;
        return std::nullopt;
    }

    bool prossima() override
    {
        if (primaRiga_) {
            primaRiga_ = false;
            return q_.next();
        }
        if (esito_ != SQLITE_ROW)
            return false;
        daQuery_ = false;
        esito_ = sqlite3_step(stmt_);
        return esito_ == SQLITE_ROW;
    }
    // Texts are decoded from the engine's own UTF-8: asking SQLite for UTF-16 makes it convert
    // every value into a buffer of its own first.
    QString testo(int k) override
    {
        if (daQuery_)
            return q_.value(k).toString();
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, k));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, k)) : QString();
    }
    qint64 intero(int k) override { return daQuery_ ? q_.value(k).toLongLong() : sqlite3_column_int64(stmt_, k); }
    double numero(int k) override { return daQuery_ ? q_.value(k).toDouble() : sqlite3_column_double(stmt_, k); }
    QDate data(int k) override
    {
        if (daQuery_)
            return convertiValore(q_.value(k), TipoColonna::Data).toDate();
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, k));
        return p ? dataDaTesto(QString::fromUtf8(p, sqlite3_column_bytes(stmt_, k))) : QDate();
    }
    bool logico(int k) override
    {
        if (daQuery_)
            return convertiValore(q_.value(k), TipoColonna::Logico).toBool();
        return sqlite3_column_int64(stmt_, k) != 0;
    }
    // The engine's error when the rows stopped before the end.
    bool fallito(QSqlError &errore) const
    {
        if (daQuery_ || esito_ == SQLITE_DONE)
            return false;
        errore = QSqlError(QStringLiteral("Lettura delle righe non riuscita"),
                           QString::fromUtf8(sqlite3_errstr(esito_)), QSqlError::StatementError,
                           QString::number(esito_));
        return true;
    }

private:
    QSqlQuery &q_;
    sqlite3_stmt *stmt_;
    bool primaRiga_ = true;
    bool daQuery_ = true;
    int esito_ = SQLITE_ROW;
    std::vector<char> daiValori_;
    std::vector<char> soloMancanti_;  // no value of the column read yet, only missing ones
};

// The quoted name in an engine's message ("… unique constraint "t_pkey"", "… failed: t.a").
QString nomeDaMessaggio(const QString &testo)
{
    static const QRegularExpression virgolette(QStringLiteral("\"([^\"]+)\""));
    const QRegularExpressionMatch m = virgolette.match(testo);
    if (m.hasMatch())
        return m.captured(1);
    const int dp = testo.lastIndexOf(QLatin1String(": "));
    return dp >= 0 ? testo.mid(dp + 2).trimmed() : QString();
}

bool nomeValido(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

QString identificatore(const QString &nome) { return QLatin1Char('"') + QString(nome).replace(u'"', QLatin1String("\"\"")) + QLatin1Char('"'); }

} // namespace

database_link::database_link() = default;

database_link::~database_link()
{
    disconnettidatabase();
    dimenticaTransazioni(this);
}

bool database_link::aperto() const { return !nomeConnessione_.isEmpty(); }

bool database_link::transazioneAperta() const
{
    if (!aperto())
        return false;
    const QSqlDatabase db = connessioneSql();
    if (clientserver_) {
        const PGconn *c = puntatoreDa<PGconn>(db.driver()->handle(), "pg_conn*");
        return !c || PQtransactionStatus(c) != PQTRANS_IDLE;
    }
    sqlite3 *h = handleSQLite(db);
    return !h || sqlite3_get_autocommit(h) == 0;
}

std::optional<quint64> database_link::versioneDati() const
{
    if (!aperto() || clientserver_)
        return std::nullopt;
    sqlite3 *h = handleSQLite(connessioneSql());
    unsigned int versione = 0;
    if (!h || sqlite3_file_control(h, schema().toUtf8().constData(), SQLITE_FCNTL_DATA_VERSION, &versione) != SQLITE_OK)
        return std::nullopt;
    return (quint64(numeroConnessione_) << 32) | versione;
}

QString database_link::schema() const
{
    if (!connessione_.isEmpty() || nomedatabase_.isEmpty())
        return kSchemaAzienda;
    return nomedatabase_;
}

QSqlDatabase database_link::connessioneSql() const
{
    return aperto() ? QSqlDatabase::database(nomeConnessione_, false) : QSqlDatabase();
}

QVariant database_link::valoreParametro(const QVariant &v)
{
    const std::optional<TipoColonna> tipo = tipoDaMetaNoto(v.metaType().id());
    if (!tipo)
        return v;
    switch (*tipo) {
    case TipoColonna::Data:
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString(QLatin1String(""));
    case TipoColonna::Logico:
        return v.toBool() ? 1 : 0;
    case TipoColonna::Testo:
        if (v.metaType().id() != QMetaType::QString)
            return v;
        // The drivers bind a null text as NULL.
        if (v.toString().isNull())
            return QVariant(QString(QLatin1String("")));
        return testoScrivibile(v.toString());
    case TipoColonna::Intero:
    case TipoColonna::Numero:
        return v;
    }
    return v;
}

QString database_link::testoScrivibile(const QString &testo)
{
    const auto valido = [&testo](qsizetype i) {
        const QChar c = testo.at(i);
        if (c.isNull())
            return false;
        if (c.isHighSurrogate())
            return i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate();
        if (c.isLowSurrogate())
            return i > 0 && testo.at(i - 1).isHighSurrogate();
        return true;
    };
    qsizetype i = 0;
    while (i < testo.size() && valido(i))
        ++i;
    if (i == testo.size())
        return testo;
    QString r = testo.left(i);
    for (; i < testo.size(); ++i)
        if (valido(i))
            r += testo.at(i);
    return r;
}

QString database_link::escapeLike(const QString &testo)
{
    QString r;
    r.reserve(testo.size() + 4);
    for (const QChar c : testo) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    return r;
}

// ---- errors

ErroreMotore database_link::mappaErroreMotore(const QSqlError &errore, Motore motore, const QString &parametro)
{
    ErroreMotore e;
    e.messaggio = errore.databaseText().isEmpty() ? errore.text() : errore.databaseText();
    e.parametro = parametro;
    e.nativo = errore.nativeErrorCode();
    e.testoServer = e.messaggio;
    e.dalDriver = true;
    e.numero = ERR_SERVER;
    if (motore == Motore::SQLite) {
        bool ok = false;
        const int codice = e.nativo.toInt(&ok);
        switch (ok ? codice & 0xff : -1) {
        case SQLITE_BUSY:
            e.numero = ERR_FILEINUSO;
            break;
        case SQLITE_LOCKED:
            e.numero = ERR_RECORDINUSO;
            break;
        case SQLITE_CONSTRAINT:
            // Without extended result codes (a bare connection) the engine's text tells.
            if (codice == SQLITE_CONSTRAINT_UNIQUE || codice == SQLITE_CONSTRAINT_PRIMARYKEY ||
                (codice == SQLITE_CONSTRAINT && e.messaggio.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))) {
                e.numero = ERR_INDICEUNIVOCO;
                if (parametro.isEmpty())
                    e.parametro = nomeDaMessaggio(e.messaggio);
            }
            break;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            e.numero = ERR_ACCESSONEGATO;
            break;
        case SQLITE_FULL:
            e.numero = ERR_DISCOPIENO;
            break;
        default:
            break;
        }
    } else {
        const QString &stato = e.nativo;
        if (stato == QLatin1String("55P03") || stato == QLatin1String("40P01"))
            e.numero = ERR_RECORDINUSO;
        else if (stato == QLatin1String("55006"))
            e.numero = ERR_FILEINUSO;
        else if (stato == QLatin1String("40001"))
            e.numero = ERR_CONFLITTO;
        else if (stato == QLatin1String("23505")) {
            e.numero = ERR_INDICEUNIVOCO;
            if (parametro.isEmpty())
                e.parametro = nomeDaMessaggio(e.messaggio);
        } else if (stato == QLatin1String("42501") || stato == QLatin1String("28000") ||
                   stato == QLatin1String("28P01"))
            e.numero = ERR_ACCESSONEGATO;
        else if (stato == QLatin1String("3D000"))
            e.numero = ERR_FILEMANCANTE;
        else if (stato == QLatin1String("53100"))
            e.numero = ERR_DISCOPIENO;
    }
    e.haParametro = !e.parametro.isEmpty();
    return e;
}

ErroreMotore database_link::mappaErrore(const QSqlError &errore, const QString &parametro) const
{
    ErroreMotore e = mappaErroreMotore(errore, motore(), parametro);
    e.oggetto = oggettoLink();
    return e;
}

QString database_link::oggettoLink() const
{
    if (clientserver_)
        return connessione_.isEmpty() ? QString() : QStringLiteral("servizio ") + connessione_;
    return database_;
}

QString database_link::tabelleDi(const QString &istruzione)
{
    static const QRegularExpression nome(
        QStringLiteral("\\b(?:FROM|JOIN|INTO|UPDATE|TABLE)\\s+(?:IF\\s+(?:NOT\\s+)?EXISTS\\s+)?([A-Za-z_][A-Za-z0-9_.]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tabelle;
    for (auto it = nome.globalMatch(istruzione); it.hasNext();) {
        const QString t = it.next().captured(1);
        if (!tabelle.contains(t, Qt::CaseInsensitive))
            tabelle << t;
    }
    return tabelle.join(QStringLiteral(", "));
}

void database_link::registraErrore(const ErroreMotore &e)
{
    lasterror_ = e.numero;
    ultimo_ = e;
    impostaErrore(e);
}

bool database_link::connessioneInterrotta() const
{
    if (!clientserver_ || !aperto())
        return false;
    const QSqlDatabase db = connessioneSql();
    const PGconn *c = puntatoreDa<PGconn>(db.driver()->handle(), "pg_conn*");
    return c && PQstatus(c) == CONNECTION_BAD;
}

ErroreMotore database_link::erroreCaduta() const
{
    const QString testo = QStringLiteral("Connessione al server interrotta: l'operazione non è stata eseguita. "
                                         "Ripeterla: la connessione sarà riaperta.\nServer: ") +
                          descrizioneServizio(connessione_);
    return {ERR_SERVER, testo, QString(), false, QString(), testo, QString(), QString()};
}

bool database_link::cadutaMentreInattiva() const
{
    if (!clientserver_ || !aperto())
        return false;
    const QSqlDatabase db = connessioneSql();
    PGconn *c = puntatoreDa<PGconn>(db.driver()->handle(), "pg_conn*");
    if (!c)
        return false;
    if (PQstatus(c) == CONNECTION_BAD)
        return true;
    if (PQtransactionStatus(c) != PQTRANS_IDLE)
        return false;
    // Nothing has been asked: anything to read is the server's own. Its farewell when it ends the
    // session (a restart, a terminated backend) is a FATAL message, which libpq hands to the
    // notice receiver, then the end of the stream, at which libpq finds the connection closed.
    struct Lettura {
        database_link *link;
        bool fatale = false;
        static void ricevi(void *arg, const pg_result *r)
        {
            auto *l = static_cast<Lettura *>(arg);
            const char *gravita = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
            if (gravita && (qstrcmp(gravita, "FATAL") == 0 || qstrcmp(gravita, "PANIC") == 0))
                l->fatale = true;
            else
                riceviAvviso(l->link, r);
        }
    };
    Lettura lettura{const_cast<database_link *>(this)};
    bool caduta = false;
    for (int letture = 0; letture < 8 && !caduta && !lettura.fatale; ++letture) {
        pollfd attesa{PQsocket(c), POLLIN, 0};
        if (attesa.fd < 0) {
            caduta = true;
            break;
        }
        if (::poll(&attesa, 1, 0) <= 0)
            break;
        PQsetNoticeReceiver(c, &Lettura::ricevi, &lettura);
        // PQisBusy parses what PQconsumeInput read, handing the server's messages over.
        caduta = PQconsumeInput(c) == 0 || (PQisBusy(c), PQstatus(c) == CONNECTION_BAD);
        PQsetNoticeReceiver(c, &database_link::riceviAvviso, lettura.link);
    }
    return caduta || lettura.fatale;
}

void database_link::segnaAzioneCaduta()
{
    *stessaAzione_ = true;
    // Cleared once the event loop runs again at the level of the action that met the drop: the
    // next user action may reconnect. A message's own loop (the one that tells of the drop, or
    // any later one of the same action) does not end the action.
    const int livello = QThread::currentThread()->loopLevel();
    struct Fine {
        static void programma(std::shared_ptr<bool> segno, int livello, int ritardo)
        {
            QTimer::singleShot(ritardo, QCoreApplication::instance(), [segno, livello] {
                if (QThread::currentThread()->loopLevel() > livello)
                    programma(segno, livello, 20);
                else
                    *segno = false;
            });
        }
    };
    Fine::programma(stessaAzione_, livello, 0);
}

bool database_link::riapriSeCaduta()
{
    // A connection that the server closed while it was idle is opened again before the step,
    // which then runs as if nothing had happened: nothing of this action has reached the server.
    if (!caduta_ && txnlevel_ == 0 && !nelCommit_ && !*stessaAzione_ && cadutaMentreInattiva())
        caduta_ = true;
    if (!caduta_)
        return true;
    if (*stessaAzione_ || txnlevel_ > 0 || nelCommit_) {
        // Said once already, when the action met the drop.
        ErroreMotore e = erroreCaduta();
        e.detto = true;
        registraErrore(e);
        return false;
    }
    chiudiConnessione();
    numeroConnessione_ = quint32(++contatoreConnessioni);
    nomeConnessione_ = QStringLiteral("tavrin_link_%1").arg(numeroConnessione_);
    if (!apriPostgreSQL()) {
        // The server cannot be reached yet: said once, the rest of this action fails quietly and
        // the next one tries again.
        caduta_ = true;
        segnaAzioneCaduta();
        IOErr();
        return false;
    }
    caduta_ = false;
    return true;
}

bool database_link::segnalaCaduta()
{
    if (!clientserver_ || !connessioneInterrotta())
        return false;
    // One message for the whole user action that met the drop.
    const ErroreMotore e = erroreCaduta();
    const bool giaDetto = caduta_;
    caduta_ = true;
    if (txnlevel_ > 0)
        fallisci(e);
    registraErrore(e);
    if (!giaDetto) {
        segnaAzioneCaduta();
        // No message while a transaction is open: it is said when its owner has ended it.
        if (txnlevel_ > 0) {
            daDire_ = e;
        } else {
            IOErr();
        }
    }
    // The steps after this one, and the owners of the failed transaction, find it said.
    ultimo_.detto = true;
    if (fallita_)
        erroreFallimento_.detto = true;
    impostaErrore(ultimo_);
    return true;
}

void database_link::diciCadutaRimandata()
{
    if (txnlevel_ > 0 || !daDire_)
        return;
    const ErroreMotore e = *std::exchange(daDire_, std::nullopt);
    impostaErrore(e);
    IOErr();
    ultimo_ = e;
    ultimo_.detto = true;
}

bool database_link::riprovaSeOccupato()
{
    if (txnlevel_ > 0 || nelCommit_)
        return false;
    return FaMyAlert(msg(QStringLiteral("msg_archoccupato")), 1) == QLatin1String("S");
}

// Runs one step of an operation and handles its error as the link does: busy asks whether to
// retry outside a transaction, and inside one makes it fail (rolled back at once, so that the
// lock is let go); a missing file or a denied access is recorded; a memo error is ignored; any other
// error makes the open transaction fail (rolled back at once, see fallita), is shown, and the
// operation fails. The error names the operation and what it worked on (`oggetto`, else the
// link's database).
bool database_link::eseguiPasso(const QString &operazione, const Passo &passo, const QString &parametro,
                                const std::function<QString()> &oggetto)
{
    if (clientserver_ && !riapriSeCaduta())
        return false;
    for (;;) {
        QSqlError errore;
        if (protetto(passo, errore))
            return true;
        if (segnalaCaduta())
            return false;
        ErroreMotore e = mappaErrore(errore, parametro);
        e.operazione = operazione;
        if (oggetto) {
            const QString nome = oggetto();
            if (!nome.isEmpty())
                e.oggetto = nome;
        }
        if (erroreOccupato(e.numero)) {
            if (riprovaSeOccupato())
                continue;
            if (txnlevel_ > 0)
                fallisci(e);
            registraErrore(e);
            return false;
        }
        if (e.numero == ERR_FILEMANCANTE || e.numero == ERR_ACCESSONEGATO) {
            registraErrore(e);
            verificaTransazione(e);
            return false;
        }
        if (e.numero == ERR_MEMO)
            return true;
        fallisci(e);
        registraErrore(e);
        IOErr();
        return false;
    }
}

// PostgreSQL ends a transaction at its first error, so a step inside a transaction runs under
// a savepoint: a failed step undoes only itself and can be repeated.
bool database_link::protetto(const Passo &passo, QSqlError &errore)
{
    if (!clientserver_ || txnlevel_ == 0)
        return passo(errore);
    if (!sql(QStringLiteral("SAVEPOINT tavrin_passo"), errore))
        return false;
    if (passo(errore))
        return sql(QStringLiteral("RELEASE SAVEPOINT tavrin_passo"), errore);
    // A refused ROLLBACK TO leaves the transaction in an unknown state: it fails.
    QSqlError annullo;
    if (!sql(QStringLiteral("ROLLBACK TO SAVEPOINT tavrin_passo"), annullo) ||
        !sql(QStringLiteral("RELEASE SAVEPOINT tavrin_passo"), annullo)) {
        ErroreMotore e = mappaErrore(annullo);
        e.operazione = QStringLiteral("rollback");
        fallisci(e);
    }
    return false;
}

bool database_link::sql(const QString &testo, QSqlError &errore)
{
    QSqlQuery q(connessioneSql());
    if (q.exec(testo))
        return true;
    errore = q.lastError();
    return false;
}

// ---- opening and closing

bool database_link::connettidatabase(const QString &percorso, bool esclusivo, bool clientServer,
                                     const QString &connessione, bool compatta, qint64 soglia)
{
    if (aperto())
        disconnettidatabase();
    lasterror_ = 0;
    clientserver_ = clientServer;
    connessione_ = connessione;
    numeroConnessione_ = quint32(++contatoreConnessioni);
    nomeConnessione_ = QStringLiteral("tavrin_link_%1").arg(numeroConnessione_);

    if (clientserver_) {
        database_.clear();
        if (apriPostgreSQL())
            return true;
        chiudiConnessione();
        IOErr();
        return false;
    }

    if (apriSQLite(percorso, esclusivo)) {
        database_ = percorso;
        if (esclusivo && compatta && QFileInfo(percorso).size() > soglia) {
            if (!eseguiPasso(QStringLiteral("connettidatabase"),
                             [&](QSqlError &e) { return sql(QStringLiteral("VACUUM ") + schema(), e); })) {
                chiudiConnessione();
                database_.clear();
                return false;
            }
        }
        return true;
    }
    chiudiConnessione();
    if (lasterror_ == ERR_FILEMANCANTE && !percorso.toUpper().contains(QLatin1String("CLOCALE")))
        FaMyAlert(msg(QStringLiteral("msg_archnotfound")) + QStringLiteral("\n\n") + percorso);
    return false;
}

bool database_link::apriSQLite(const QString &percorso, bool esclusivo)
{
    const QFileInfo fi(percorso);
    if (!fi.exists() || !fi.isFile()) {
        registraErrore({ERR_FILEMANCANTE, QStringLiteral("File non trovato"), percorso, true, {}, {},
                        QStringLiteral("connettidatabase"), percorso});
        return false;
    }
    if (!fi.isReadable() || !fi.isWritable()) {
        registraErrore({ERR_ACCESSONEGATO, QStringLiteral("Accesso al file negato"), percorso, true, {}, {},
                        QStringLiteral("connettidatabase"), percorso});
        return false;
    }
    // A maintenance operation of another workstation holds the archive: it is busy until the
    // operation ends.
    while (manutenzioneAltrui(percorso)) {
        if (FaMyAlert(msg(QStringLiteral("msg_archoccupato")), 1) != QLatin1String("S")) {
            registraErrore({ERR_FILEINUSO, QStringLiteral("Archivio in manutenzione"), percorso, true, {}, {},
                            QStringLiteral("connettidatabase"), percorso});
            return false;
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConnessione_);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(attesaOccupatoMs));
        if (!db.open()) {
            registraErrore(mappaErrore(db.lastError(), percorso));
            return false;
        }
        sqlite3 *h = handleSQLite(db);
        if (h) {
            sqlite3_extended_result_codes(h, 1);
            registraFunzioniTesto(h);
        }
    }
    const QString s = schema();
    const QString operazione = QStringLiteral("connettidatabase");
    const bool attaccato = eseguiPasso(
        operazione,
        [&](QSqlError &e) {
            QSqlQuery q(connessioneSql());
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + s);
            q.addBindValue(percorso);
            if (q.exec())
                return true;
            e = q.lastError();
            return false;
        },
        percorso);
    if (!attaccato)
        return false;
    QStringList impostazioni = {
        QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(s),
        QStringLiteral("PRAGMA %1.synchronous=FULL").arg(s),
        QStringLiteral("PRAGMA case_sensitive_like=ON"),
    };
    if (esclusivo)
        impostazioni << QStringLiteral("PRAGMA %1.locking_mode=EXCLUSIVE").arg(s);
    for (const QString &p : impostazioni)
        if (!eseguiPasso(operazione, [&](QSqlError &e) { return sql(p, e); }, percorso))
            return false;
    if (esclusivo) {
        // The exclusive lock is taken now, so that a file in use is found at the open: another
        // program holding it means the access is denied.
        QSqlError e;
        if (!sql(QStringLiteral("BEGIN EXCLUSIVE"), e) || !sql(QStringLiteral("COMMIT"), e)) {
            ErroreMotore m = mappaErrore(e, percorso);
            if (erroreOccupato(m.numero))
                m.numero = ERR_ACCESSONEGATO;
            registraErrore(m);
            return false;
        }
    }
    return true;
}

struct database_link::AvvisiServer {
    database_link *link = nullptr;
    QStringList coda;
    bool programmati = false;
};

// libpq hands every notice of the server here instead of writing it on the standard error.
// Warnings are kept for the user; notices and information (a cascade of a drop) are not his.
void database_link::riceviAvviso(void *link, const pg_result *risultato)
{
    auto *l = static_cast<database_link *>(link);
    const char *gravita = PQresultErrorField(risultato, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (!l || !gravita || qstrcmp(gravita, "WARNING") != 0)
        return;
    const QString testo = QString::fromUtf8(PQresultErrorField(risultato, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
    if (testo.isEmpty() || !l->avvisiServer_)
        return;
    l->avvisiServer_->coda.append(testo);
    l->mostraAvvisi();
}

void database_link::mostraAvvisi()
{
    if (!avvisiServer_ || avvisiServer_->programmati || avvisiServer_->coda.isEmpty() || !QCoreApplication::instance())
        return;
    avvisiServer_->programmati = true;
    // No message while a transaction is open: it waits for the next turn of the event loop
    // outside one.
    QTimer::singleShot(0, QCoreApplication::instance(), [stato = std::weak_ptr<AvvisiServer>(avvisiServer_)] {
        const std::shared_ptr<AvvisiServer> s = stato.lock();
        if (!s)
            return;
        s->programmati = false;
        if (s->link->txnlevel_ > 0 || s->link->nelCommit_) {
            QTimer::singleShot(200, QCoreApplication::instance(), [stato] {
                if (const std::shared_ptr<AvvisiServer> t = stato.lock())
                    t->link->mostraAvvisi();
            });
            return;
        }
        const QStringList testi = std::exchange(s->coda, {});
        FaMyAlert(QStringLiteral("Avviso del server PostgreSQL (servizio %1):\n").arg(s->link->connessione_) +
                      testi.join(QLatin1Char('\n')),
                  0);
    });
}

namespace {

// The warnings about the credentials of a service are given once per run.
void avvisaCredenziali(const QString &servizio)
{
    static QSet<QString> avvisati;
    if (avvisati.contains(servizio))
        return;
    avvisati.insert(servizio);
    if (const std::optional<ServizioPostgres> s = leggiServizio(servizio))
        for (const QString &avviso : avvisiCredenziali(*s))
            FaMyAlert(avviso, 0);
}

// A refused connection in the program's words: libpq's message in Italian, also as the text
// that the error's message shows for the server.
ErroreMotore erroreConnessione(const QString &testo, const QString &servizio, const QString &italiano = QString())
{
    const QString messaggio = (italiano.isEmpty() ? testoLibpqItaliano(testo) : italiano) +
                              QStringLiteral("\nServer: ") + descrizioneServizio(servizio);
    return {ERR_SERVER, messaggio, servizio, true, QString(), messaggio, QString(), QString()};
}

} // namespace

bool database_link::apriPostgreSQL()
{
    if (!nomeServizioValido(connessione_)) {
        ErroreMotore e{ERR_SERVER, QStringLiteral("Nome di connessione non valido"), connessione_, true,
                       QString(), QStringLiteral("Nome di connessione non valido: ") + connessione_,
                       QStringLiteral("connettidatabase"), QString()};
        registraErrore(e);
        return false;
    }
    avvisaCredenziali(connessione_);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConnessione_);
        db.setConnectOptions(QStringLiteral("service=") + connessione_);
        // The password given earlier in this run, when there is one; else libpq's own sources.
        const std::optional<QString> data = passwordDelServizio(connessione_);
        if (data)
            db.setPassword(*data);
        bool aperto = db.open();
        db.setPassword(QString());
        if (!aperto) {
            QString testo = db.lastError().databaseText();
            const auto rifiutata = [](const QString &t) { return t.contains(QLatin1String("password authentication failed")); };
            QString richiesta = QStringLiteral("Il server chiede la parola chiave per il ") +
                                descrizioneServizio(connessione_) +
                                QStringLiteral(".\nIl programma la tiene in memoria fino alla chiusura, senza "
                                               "scriverla da nessuna parte.");
            if (data && rifiutata(testo)) {
                dimenticaPasswordServizio(connessione_);
                richiesta = QStringLiteral("Il server non accetta più la parola chiave data prima.\n") + richiesta;
            } else if (!data && rifiutata(testo)) {
                // libpq took a password of its own (the password file, most often) and the server
                // refused it: the user is told where it came from and asked as when there is none.
                const std::optional<ServizioPostgres> s = leggiServizio(connessione_);
                const QString utente = s && !s->utente.isEmpty() ? s->utente : QStringLiteral("del servizio");
                richiesta = QStringLiteral("Il server rifiuta la parola chiave dell'utente %1 %2: correggerla o "
                                           "toglierla da lì.\n")
                                .arg(utente, s ? originePassword(*s) : QStringLiteral("data da libpq")) +
                            richiesta;
            } else if (data || !provaServer(connessione_).mancaPassword) {
                registraErrore(erroreConnessione(testo, connessione_));
                return false;
            }
            for (int tentativo = 0; tentativo < 3 && !aperto; ++tentativo) {
                QString segreto;
                if (!FaChiediSegreto(richiesta, segreto)) {
                    registraErrore(erroreConnessione(
                        testo, connessione_,
                        QStringLiteral("Connessione al server non eseguita: la parola chiave non è stata data.")));
                    return false;
                }
                db.setPassword(segreto);
                aperto = db.open();
                db.setPassword(QString());
                if (aperto)
                    conservaPasswordServizio(connessione_, segreto);
                segreto.fill(QChar(u' '));
                if (!aperto) {
                    testo = db.lastError().databaseText();
                    if (!rifiutata(testo))
                        break;
                    if (!richiesta.startsWith(QLatin1String("Parola chiave errata.")))
                        richiesta = QStringLiteral("Parola chiave errata.\n") + richiesta;
                }
            }
            if (!aperto) {
                registraErrore(erroreConnessione(testo, connessione_));
                return false;
            }
        }
    }
    QSqlQuery q(connessioneSql());
    q.prepare(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"));
    q.addBindValue(QStringLiteral("%1ms").arg(attesaOccupatoMs));
    if (!q.exec()) {
        registraErrore(mappaErrore(q.lastError()));
        return false;
    }
    if (PGconn *c = puntatoreDa<PGconn>(connessioneSql().driver()->handle(), "pg_conn*")) {
        if (!avvisiServer_) {
            avvisiServer_ = std::make_shared<AvvisiServer>();
            avvisiServer_->link = this;
        }
        PQsetNoticeReceiver(c, &database_link::riceviAvviso, this);
    }
    hconnect_ = ++contatoreHandle;
    return true;
}

// The result columns of a kept statement as last worked out. They hold while the engine has not
// prepared the statement again (it does after a change of the file's tables), the registered
// schema and the description of the kinds are the same, and the columns whose kind came from
// the values got the same kind from the driver.
struct database_link::ColonneNote {
    QList<ColonnaRisultato> colonne;
    std::vector<char> daiValori;
    std::vector<int> tipiMeta;  // the driver's kind of each column
    bool tuttiDichiarati = true;  // no column took its kind from the values
    int preparazioni = 0;
    quint64 versioneSchema = 0;
    quint64 versioneTipi = 0;
};

namespace {

// CREATE, ALTER or DROP: a statement after which the tables may not be as they were.
bool cambiaLeTabelle(const QString &istruzione)
{
    const QStringView testo = QStringView(istruzione).trimmed();
    for (const char *parola : {"CREATE", "ALTER", "DROP"})
        if (testo.startsWith(QLatin1String(parola), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QSqlQuery &database_link::eseguiIstruzione(std::optional<QSqlQuery> &locale, const QString &istruzione,
                                           const QVariantList &parametri, bool &eseguita, ColonneNote **note)
{
    if (note)
        *note = nullptr;
    // The statement of this run only, made when no kept one serves.
    const auto nuova = [&]() -> QSqlQuery & {
        locale.emplace(connessioneSql());
        locale->setForwardOnly(true);
        locale->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        return *locale;
    };
    if (parametri.isEmpty() || motore() != Motore::SQLite) {
        // A statement that changes the tables lets the kept ones go first: the driver keeps the
        // columns of a statement as first prepared and cannot take a table that has changed.
        if (motore() == Motore::SQLite && cambiaLeTabelle(istruzione))
            preparate_.clear();
        eseguita = preparaEdEsegui(nuova(), istruzione, parametri);
        return *locale;
    }
    auto it = preparate_.find(istruzione);
    if (it == preparate_.end()) {
        // Statements built from varying texts would grow the store without end.
        if (preparate_.size() >= 256)
            preparate_.clear();
        QSqlQuery &q = nuova();
        if (!q.prepare(istruzione)) {
            eseguita = false;
            return q;
        }
        it = preparate_.emplace(istruzione, Preparata{std::make_unique<QSqlQuery>(std::move(q)), nullptr}).first;
    }
    QSqlQuery &q = *it->second.query;
    for (int i = 0; i < parametri.size(); ++i)
        q.bindValue(i, valoreSql(parametri.at(i)));
    eseguita = q.exec();
    if (eseguita) {
        if (note) {
            if (!it->second.colonne)
                it->second.colonne = std::make_unique<ColonneNote>();
            *note = it->second.colonne.get();
        }
        return q;
    }
    // Prepared again at its next run; the caller reads the error from `locale`.
    locale.emplace(std::move(q));
    preparate_.erase(it);
    return *locale;
}

void database_link::chiudiConnessione()
{
    if (nomeConnessione_.isEmpty())
        return;
    preparate_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(nomeConnessione_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(nomeConnessione_);
    nomeConnessione_.clear();
    tipiCatalogo_.clear();
}

void database_link::disconnettidatabase()
{
    const bool inTransazione = txnlevel_ > 0;
    if (inTransazione) {
        // The transaction ends with the connection: its owners' guards find it gone.
        QSqlError ignorato;
        if (!fallita_ && aperto() && transazioneAperta())
            sql(QStringLiteral("ROLLBACK"), ignorato);
        chiudiTransazione(false);
    }
    txnlevel_ = 0;
    fallita_ = false;
    soloRollback_ = false;
    daDire_.reset();
    chiudiConnessione();
    database_.clear();
    hconnect_ = 0;
    if (inTransazione)
        transazioneTerminata(this);
}

// ---- counted transaction

bool database_link::begintransaction()
{
    lasterror_ = 0;
    if (rifiutaSeFallita())
        return false;
    if (!aperto())
        return false;
    if (txnlevel_ == 0) {
        const QString testo = motore() == Motore::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
        if (!eseguiPasso(QStringLiteral("begintransaction"), [&](QSqlError &e) { return sql(testo, e); }))
            return false;
        soloRollback_ = false;
        ++serieTransazione_;
        transazioneIniziata(this);
    }
    ++txnlevel_;
    return true;
}

bool database_link::transazioneFallita() const
{
    if (!clientserver_ || !aperto())
        return false;
    const QSqlDatabase db = connessioneSql();
    const PGconn *c = puntatoreDa<PGconn>(db.driver()->handle(), "pg_conn*");
    return c && PQtransactionStatus(c) == PQTRANS_INERROR;
}

bool database_link::rifiutaSeFallita()
{
    if (!fallita_)
        return false;
    registraErrore(erroreFallimento_);
    return true;
}

void database_link::fallisci(const ErroreMotore &causa)
{
    if (txnlevel_ == 0 || fallita_)
        return;
    QSqlError ignorato;
    if (aperto() && transazioneAperta())
        sql(QStringLiteral("ROLLBACK"), ignorato);
    fallita_ = true;
    soloRollback_ = false;
    erroreFallimento_ = causa;
    const QString annullata = QStringLiteral("Transazione annullata dopo un errore");
    if (erroreFallimento_.numero == ERR_NESSUNO) {
        erroreFallimento_.numero = ERR_SERVER;
        erroreFallimento_.messaggio = annullata;
        erroreFallimento_.testoServer = annullata;
    } else {
        erroreFallimento_.messaggio = annullata + QStringLiteral(": ") + causa.messaggio;
        erroreFallimento_.testoServer = annullata + QStringLiteral(": ") + causa.testoServer;
    }
    if (erroreFallimento_.oggetto.isEmpty())
        erroreFallimento_.oggetto = oggettoLink();
    chiudiTransazione(false);
}

void database_link::verificaTransazione(const ErroreMotore &causa)
{
    if (txnlevel_ > 0 && !fallita_ && (transazioneFallita() || !transazioneAperta()))
        fallisci(causa);
}

void database_link::registraErroreEsterno(const ErroreMotore &errore)
{
    ErroreMotore e = errore;
    if (e.oggetto.isEmpty())
        e.oggetto = oggettoLink();
    registraErrore(e);
}

void database_link::verificaDopoErrore() { verificaTransazione(ultimo_); }

bool database_link::commit()
{
    lasterror_ = 0;
    if (txnlevel_ == 0)
        return true;
    if (!fallita_ && !soloRollback_ && (transazioneFallita() || !transazioneAperta())) {
        // A statement failed outside the link's steps: the engine has ended the transaction
        // (PostgreSQL would answer its COMMIT with a rollback; SQLite has rolled it back).
        ErroreMotore e{ERR_SERVER, QStringLiteral("Transazione annullata dal motore dopo un errore"), QString(),
                       false, QString(), QStringLiteral("Transazione annullata dal motore dopo un errore"),
                       QStringLiteral("commit"), oggettoLink()};
        fallisci(e);
    }
    if (fallita_) {
        registraErrore(erroreFallimento_);
        if (--txnlevel_ == 0) {
            fallita_ = false;
            transazioneTerminata(this);
        }
        diciCadutaRimandata();
        return false;
    }
    if (txnlevel_ > 1) {
        --txnlevel_;
        return !soloRollback_;
    }
    txnlevel_ = 0;
    QSqlError ignorato;
    if (soloRollback_) {
        soloRollback_ = false;
        sql(QStringLiteral("ROLLBACK"), ignorato);
        chiudiTransazione(false);
        transazioneTerminata(this);
        return false;
    }
    nelCommit_ = true;
    const bool ok = eseguiPasso(QStringLiteral("commit"), [&](QSqlError &e) { return sql(QStringLiteral("COMMIT"), e); });
    nelCommit_ = false;
    if (!ok) {
        // A refused commit leaves no transaction open: what it held is rolled back (SQLite keeps
        // the transaction open after a refused COMMIT; PostgreSQL has already ended it).
        fallita_ = false;
        if (transazioneAperta())
            sql(QStringLiteral("ROLLBACK"), ignorato);
        chiudiTransazione(false);
        transazioneTerminata(this);
        return false;
    }
    chiudiTransazione(true);
    const bool riuscito = lasterror_ == 0;
    transazioneTerminata(this);
    return riuscito;
}

void database_link::allaChiusura(std::function<void(bool)> esito)
{
    if (txnlevel_ > 0 && !fallita_)
        alTermine_.push_back(std::move(esito));
}

void database_link::chiudiTransazione(bool commit)
{
    std::vector<std::function<void(bool)>> chiamate;
    chiamate.swap(alTermine_);
    for (auto &c : chiamate)
        c(commit);
}

void database_link::rollback()
{
    if (txnlevel_ == 0)
        return;
    if (fallita_) {
        // The engine's transaction is already rolled back: only the depth falls.
        if (--txnlevel_ == 0) {
            fallita_ = false;
            transazioneTerminata(this);
        }
        diciCadutaRimandata();
        return;
    }
    if (txnlevel_ > 1) {
        --txnlevel_;
        soloRollback_ = true;
        return;
    }
    txnlevel_ = 0;
    soloRollback_ = false;
    QSqlError e;
    if (!sql(QStringLiteral("ROLLBACK"), e)) {
        ErroreMotore m = mappaErrore(e);
        m.operazione = QStringLiteral("rollback");
        registraErrore(m);
        if (clientserver_)
            IOErr();
    }
    chiudiTransazione(false);
    transazioneTerminata(this);
}

void database_link::abort()
{
    if (txnlevel_ == 0 || fallita_)
        return;
    fallisci(lasterror_ != 0 ? ultimo_ : ErroreMotore());
}

// ---- queries

QString database_link::creaquery(const QStringList &tabelle, const QStringList &campi, const QString &condizione,
                                 const std::optional<QStringList> &ordinamento) const
{
    const QString prefisso = schema() + QLatin1Char('.');
    QStringList qualificate;
    qualificate.reserve(tabelle.size());
    for (const QString &t : tabelle)
        qualificate << prefisso + t;
    QString testo = QStringLiteral("SELECT ") + campi.join(QLatin1String(", ")) + QStringLiteral(" FROM ") +
                    qualificate.join(QLatin1String(", "));
    if (!condizione.isEmpty())
        testo += QStringLiteral(" WHERE ") + condizione;
    if (ordinamento)
        testo += QStringLiteral(" ORDER BY ") + ordinamento->join(QLatin1String(", "));
    return testo;
}

std::unique_ptr<Risultato> database_link::eseguiquery(const QStringList &tabelle, const QStringList &campi,
                                                      const QString &condizione,
                                                      const std::optional<QStringList> &ordinamento,
                                                      const QVariantList &parametri)
{
    return esegui(creaquery(tabelle, campi, condizione, ordinamento), nomeUnicoCursore(), parametri);
}

std::unique_ptr<Risultato> database_link::eseguiquery2(const QString &istruzione, QString &nomecursore,
                                                       const QVariantList &parametri)
{
    if (nomecursore.isEmpty())
        nomecursore = nomeUnicoCursore();
    return esegui(istruzione, nomecursore, parametri);
}

std::unique_ptr<Risultato> database_link::eseguiquery2(const QString &istruzione, const QVariantList &parametri)
{
    QString nome;
    return eseguiquery2(istruzione, nome, parametri);
}

Risultato &database_link::rendiquerymodificabile(Risultato &risultato) const
{
    risultato.impostaModificabile(true);
    return risultato;
}

std::unique_ptr<Risultato> database_link::esegui(const QString &istruzione, const QString &nome,
                                                 const QVariantList &parametri)
{
    lasterror_ = 0;
    if (rifiutaSeFallita() || !aperto())
        return nullptr;
    std::unique_ptr<Risultato> risultato;
    QList<QPair<int, QPair<quint32, int>>> daCercare;
    const bool ok = eseguiPasso(QStringLiteral("eseguiquery"), [&](QSqlError &errore) {
        risultato.reset();
        daCercare.clear();
        std::optional<QSqlQuery> locale;
        bool eseguita = false;
        ColonneNote *note = nullptr;
        QSqlQuery &q = eseguiIstruzione(locale, istruzione, parametri, eseguita, &note);
        const Rilascia rilascia{q};
        if (!eseguita) {
            errore = q.lastError();
            return false;
        }
        QList<ColonnaRisultato> colonne;
        sqlite3_stmt *stmt = nullptr;
        std::vector<char> daiValori;
        if (motore() == Motore::SQLite) {
            stmt = puntatoreDa<sqlite3_stmt>(q.result()->handle(), "sqlite3_stmt*");
            if (!colonneNote(q, stmt, note, colonne, daiValori)) {
                const QSqlRecord rec = q.record();
                colonne.reserve(rec.count());
                daiValori.assign(size_t(rec.count()), 0);
                for (int i = 0; i < rec.count(); ++i) {
                    bool dalValore = false;
                    colonne.append({rec.fieldName(i), tipoSQLite(stmt, i, rec.field(i).metaType().id(), &dalValore)});
                    daiValori[size_t(i)] = dalValore ? 1 : 0;
                }
                annotaColonne(q, stmt, note, colonne, daiValori);
            }
        } else {
            tipiPostgreSQL(q, colonne, daCercare);
        }
        risultato = std::make_unique<Risultato>(nome, colonne);
        bool fallito = false;
        if (stmt) {
            LettoreSQLite lettore(q, stmt, std::move(daiValori));
            risultato->carica(lettore);
            fallito = lettore.fallito(errore);
        } else {
            risultato->caricaDaQuery(q);
        }
        if (!fallito && q.lastError().isValid()) {
            errore = q.lastError();
            fallito = true;
        }
        if (fallito)
            risultato.reset();
        return !fallito;
    }, QString(), [&] { return tabelleDi(istruzione); });
    if (!ok)
        return nullptr;
    if (!daCercare.isEmpty())
        completaTipiPostgreSQL(*risultato, daCercare);
    return risultato;
}

// The kind of an SQLite result column: the schema's description of the table column it reads,
// else its declared type, else the kind of the value of the first row.
TipoColonna database_link::tipoSQLite(sqlite3_stmt *stmt, int i, int tipoMeta, bool *dalValore) const
{
    if (dalValore)
        *dalValore = false;
    if (!stmt)
        return tipoDaMeta(tipoMeta);
    const char *tabella = sqlite3_column_table_name(stmt, i);
    const char *origine = sqlite3_column_origin_name(stmt, i);
    if (tabella && origine && tipiDescritti()) {
        const char *db = sqlite3_column_database_name(stmt, i);
        const std::optional<TipoColonna> t = tipiDescritti()(db ? QString::fromUtf8(db) : schema(),
                                                             QString::fromUtf8(tabella), QString::fromUtf8(origine));
        if (t)
            return *t;
    }
    const char *dichiarato = sqlite3_column_decltype(stmt, i);
    if (dichiarato)
        return tipoDaDichiarato(QString::fromUtf8(dichiarato));
    if (dalValore)
        *dalValore = true;
    return tipoDaMeta(tipoMeta);
}

bool database_link::colonneNote(QSqlQuery &q, sqlite3_stmt *stmt, const ColonneNote *note,
                                QList<ColonnaRisultato> &colonne, std::vector<char> &daiValori) const
{
    if (!note || !stmt || note->colonne.isEmpty() || note->versioneSchema != RegistroSchema::istanza().versione() ||
        note->versioneTipi != versioneTipi() || sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != note->preparazioni ||
        sqlite3_column_count(stmt) != int(note->tipiMeta.size()))
        return false;
    if (!note->tuttiDichiarati) {
        // A kind taken from the values follows what the driver made of the first row.
        const QSqlRecord rec = q.record();
        for (int i = 0; i < int(note->tipiMeta.size()); ++i)
            if (note->daiValori[size_t(i)] && rec.field(i).metaType().id() != note->tipiMeta[size_t(i)])
                return false;
    }
    colonne = note->colonne;
    daiValori = note->daiValori;
    return true;
}

void database_link::annotaColonne(QSqlQuery &q, sqlite3_stmt *stmt, ColonneNote *note,
                                  const QList<ColonnaRisultato> &colonne, const std::vector<char> &daiValori) const
{
    if (!note || !stmt || colonne.isEmpty() || sqlite3_column_count(stmt) != int(colonne.size()))
        return;
    const QSqlRecord rec = q.record();
    note->tipiMeta.clear();
    note->tuttiDichiarati = true;
    for (int i = 0; i < int(colonne.size()); ++i) {
        note->tipiMeta.push_back(rec.field(i).metaType().id());
        note->tuttiDichiarati = note->tuttiDichiarati && !daiValori[size_t(i)];
    }
    note->colonne = colonne;
    note->daiValori = daiValori;
    note->preparazioni = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    note->versioneSchema = RegistroSchema::istanza().versione();
    note->versioneTipi = versioneTipi();
}

// Column kinds of a PostgreSQL result: the base type now; the columns read from a table are
// listed, so that their declared type (a domain) is looked up once the rows are read.
bool database_link::tipiPostgreSQL(QSqlQuery &q, QList<ColonnaRisultato> &colonne,
                                   QList<QPair<int, QPair<quint32, int>>> &daCercare) const
{
    const QSqlRecord rec = q.record();
    const PGresult *res = puntatoreDa<PGresult>(q.result()->handle(), "pg_result*");
    for (int i = 0; i < rec.count(); ++i) {
        colonne.append({rec.fieldName(i), tipoDaMeta(rec.field(i).metaType().id())});
        if (res) {
            const Oid tabella = PQftable(res, i);
            const int colonna = PQftablecol(res, i);
            if (tabella != InvalidOid && colonna > 0)
                daCercare.append({i, {quint32(tabella), colonna}});
        }
    }
    return true;
}

void database_link::completaTipiPostgreSQL(Risultato &r, const QList<QPair<int, QPair<quint32, int>>> &daCercare)
{
    for (const auto &[indice, origine] : daCercare) {
        const quint64 chiave = (quint64(origine.first) << 16) | quint64(origine.second);
        auto it = tipiCatalogo_.find(chiave);
        if (it == tipiCatalogo_.end()) {
            QSqlQuery q(connessioneSql());
            q.prepare(QStringLiteral(
                "SELECT t.typname::text, t.typtype::text, n.nspname::text, c.relname::text, a.attname::text "
                "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid JOIN pg_class c ON c.oid = a.attrelid "
                "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE a.attrelid::bigint = ? AND a.attnum = ?"));
            q.addBindValue(qint64(origine.first));
            q.addBindValue(origine.second);
            TipoColonna tipo = r.tipoColonna(indice);
            if (q.exec() && q.next()) {
                std::optional<TipoColonna> descritto;
                if (tipiDescritti())
                    descritto = tipiDescritti()(q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
                if (descritto)
                    tipo = *descritto;
                else if (q.value(1).toString() == QLatin1String("d"))
                    tipo = tipoDaDichiarato(q.value(0).toString());
            }
            it = tipiCatalogo_.insert(chiave, tipo);
        }
        r.convertiColonna(indice, it.value());
    }
}

bool database_link::eseguicomando(const QString &istruzione, const QVariantList &parametri, int *righe)
{
    lasterror_ = 0;
    if (rifiutaSeFallita() || !aperto())
        return false;
    if (clientserver_ && !riapriSeCaduta())
        return false;
    QSqlError errore;
    const bool ok = protetto(
        [&](QSqlError &e) {
            std::optional<QSqlQuery> locale;
            bool eseguita = false;
            QSqlQuery &q = eseguiIstruzione(locale, istruzione, parametri, eseguita);
            const Rilascia rilascia{q};
            if (eseguita) {
                if (righe)
                    *righe = q.numRowsAffected();
                return true;
            }
            e = q.lastError();
            return false;
        },
        errore);
    if (!ok && segnalaCaduta())
        return false;
    if (!ok) {
        ErroreMotore e = mappaErrore(errore);
        e.operazione = QStringLiteral("eseguicomando");
        const QString tabelle = tabelleDi(istruzione);
        if (!tabelle.isEmpty())
            e.oggetto = tabelle;
        registraErrore(e);
        verificaTransazione(e);
    }
    return ok;
}

bool database_link::creaview(const QString &nome, const QStringList &tabelle, const QStringList &campi,
                             const QString &condizione, const std::optional<QStringList> &ordinamento)
{
    lasterror_ = 0;
    if (rifiutaSeFallita() || !aperto() || !nomeValido(nome) || condizione.contains(u'?'))
        return false;
    const QString vista = schema() + QLatin1Char('.') + nome;
    const QString testo = creaquery(tabelle, campi, condizione, ordinamento);
    return eseguiPasso(QStringLiteral("creaview"), [&](QSqlError &e) {
        return sql(QStringLiteral("DROP VIEW IF EXISTS ") + vista, e) &&
               sql(QStringLiteral("CREATE VIEW ") + vista + QStringLiteral(" AS ") + testo, e);
    }, QString(), [&] { return vista; });
}

// ---- integrity check

// The check of the tables' headers, read at every login: the schema, and for each table its
// definition and its first row, found from its root page down. What it reads does not grow with
// the rows; the full reading of every page (PRAGMA integrity_check) belongs to the maintenance.
bool database_link::testdbfs()
{
    if (!aperto() || clientserver_)
        return true;
    WaitStart(QStringLiteral("Controllo integrità Archivi..."));
    const QString s = schema();
    auto segnala = [](const QString &tabella, const QStringList &difetti) {
        FaMyAlert(QStringLiteral("Trovato header corrotto nella tabella <") + tabella + QStringLiteral(">.\n") +
                      difetti.join(QLatin1Char('\n')) +
                      QStringLiteral("\n\nAttivare il controllo di validità degli archivi e poi la compattazione "
                                     "e ricostruzione indici."),
                  0, QStringLiteral("S"), true);
    };
    // Runs the query and reads its rows (up to the first when `righe` is 1), each kept by
    // `riga`; the engine's fault, empty when it read.
    auto leggi = [&](const QString &istruzione, int righe, const std::function<void(const QSqlQuery &)> &riga) {
        QSqlQuery q(connessioneSql());
        q.setForwardOnly(true);
        if (q.exec(istruzione))
            for (int n = 0; (righe == 0 || n < righe) && q.next(); ++n)
                riga(q);
        return q.lastError().isValid() ? q.lastError().databaseText() : QString();
    };
    bool integro = true;
    QStringList tabelle;
    const QString schemaLetto =
        leggi(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY rowid").arg(s), 0,
              [&](const QSqlQuery &q) { tabelle << q.value(0).toString(); });
    if (!schemaLetto.isEmpty()) {
        segnala(s, {schemaLetto});
        integro = false;
    }
    for (const QString &t : tabelle) {
        const QString difetto =
            leggi(QStringLiteral("SELECT * FROM %1.%2 LIMIT 1").arg(s, identificatore(t)), 1, [](const QSqlQuery &) {});
        if (!difetto.isEmpty()) {
            segnala(t, {difetto});
            integro = false;
        }
    }
    WaitEnd();
    return integro;
}

} // namespace tavrin
