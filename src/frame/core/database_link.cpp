// The database link: its properties, the values it binds and the step that runs each operation
// and handles its error. The other parts are in database_link_*.cpp.
#include "frame/core/database_link.h"
#include "frame/core/database_link_interno.h"

#include "frame/core/defschema.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazioniaperte.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace tavrin {

using namespace interno_link;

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

} // namespace

namespace interno_link {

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

} // namespace interno_link

void database_link::impostaTipiDescritti(TipoDescritto descrizione)
{
    tipiDescritti() = descrizione ? std::move(descrizione) : TipoDescritto(tipoDalRegistro);
    ++versioneTipi();
}

namespace {

const QString kSchemaAzienda = QStringLiteral("czelnor");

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
} // namespace tavrin
