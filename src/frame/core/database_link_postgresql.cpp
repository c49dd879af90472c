// What the link does on PostgreSQL only: the service opened with its credentials, the server's
// warnings, a dropped connection found, and the kinds of result columns from the catalogue.
#include "frame/core/database_link_interno.h"
#include "frame/core/connessioneserver.h"

#include "frame/core/messaggi.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTimer>

#include <libpq-fe.h>
#include <poll.h>

namespace tavrin {

using namespace interno_link;

namespace {

int contatoreHandle = 0;

} // namespace

bool database_link::connessioneInterrotta() const
{
    if (!clientserver_ || !aperto())
        return false;
    const QSqlDatabase db = connessioneSql();
    const PGconn *c = puntatoreDa<PGconn>(db.driver()->handle(), "pg_conn*");
    return c && PQstatus(c) == CONNECTION_BAD;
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
} // namespace tavrin
