/*
 * Checks, creates or drops a company's schema on a PostgreSQL server reached through a libpq
 * service. Checking and creating share one path: the service's name and definition are tested
 * first, then the link is opened, then what the database holds decides between opening, refusing
 * and creating. The two differ only in the creation callback, which is empty for a mere check.
 * Taking back a new company goes its own way, counting and dropping inside one transaction. Each
 * operation uses a local link, so no connection passes from one call to the next.
 */
#include "schema/core/archivioserver.h"
#include "frame/core/accessoarchivio.h"
#include "frame/core/connessioneserver.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/transazione.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"

#include <QDir>

#include <functional>

namespace tavrin {

namespace {

RisultatoArchivioServer rifiutato(const QString &messaggio) { return {EsitoArchivioServer::Rifiutato, messaggio}; }

// The service must be defined where libpq will look for it: said here with the files read.
QString servizioMancante(const QString &servizio)
{
    // The name is tested before any service file is read; an empty string returned from here means
    // that the service can be used.
    if (!nomeServizioValido(servizio))
        return QStringLiteral("Nome di servizio non valido: \"%1\" (lettere, cifre, \"_\", \".\" e \"-\").").arg(servizio);
    if (leggiServizio(servizio))
        return QString();
    QStringList file = fileServizi();
    for (QString &f : file)
        f = QDir::toNativeSeparators(f);
    return QStringLiteral("Archivio non creato sul server: il servizio %1 non è definito in nessun file dei "
                          "servizi di libpq (%2).")
        .arg(servizio, file.isEmpty() ? QStringLiteral("nessun file trovato: ~/.pg_service.conf o PGSERVICEFILE")
                                      : file.join(QStringLiteral(", ")));
}

// Turns the last recorded engine error into the refusal's text, so it must be called right after
// the failed creation, before another operation can record an error of its own.
QString causaCreazione(const QString &servizio)
{
    const ErroreMotore &e = ultimoErrore();
    // The server's own text is preferred, since the permission test below searches it; the
    // engine's message stands in when the server gave none.
    const QString testo = e.testoServer.isEmpty() ? e.messaggio : e.testoServer;
    if (testo.contains(QLatin1String("permission denied"), Qt::CaseInsensitive))
        return QStringLiteral("Archivio non creato sul server: l'utente del %1 non ha il permesso di creare lo schema "
                              "%2 nel database (GRANT CREATE ON DATABASE).")
            .arg(descrizioneServizio(servizio), SCHEMA_AZIENDA);
    return QStringLiteral("Archivio non creato sul server: ") + descrizioneErrore(e);
}

// The company found on the open link, when it is one the program can write.
RisultatoArchivioServer apriEsistente(database_link &link, const QString &servizio)
{
    // An empty answer means that the write test passed; otherwise it is the reason, quoted in the
    // refusal.
    const QString prova = provaScrittura(link);
    if (!prova.isEmpty())
        return rifiutato(QStringLiteral("L'archivio del %1 non può essere modificato dall'utente del servizio: %2")
                             .arg(descrizioneServizio(servizio), prova));
    return {EsitoArchivioServer::Aperto, QString()};
}

// Connects to the service and opens the company found there; an empty database is handed to
// `crea` when one is given, anything else refused.
RisultatoArchivioServer suServer(const QString &servizio,
                                 const std::function<RisultatoArchivioServer(database_link &)> &crea)
{
    if (const QString mancante = servizioMancante(servizio); !mancante.isEmpty())
        return rifiutato(mancante);
    database_link link;
    // This refusal has an empty message, so callers must go by the outcome and not by the presence
    // of a text.
    if (!link.connettidatabase(QString(), false, true, servizio))
        return rifiutato(QString());
    const EsameServer esame = esaminaServer(link);
    if (esame.contenuto == ContenutoServer::Archivio)
        return apriEsistente(link, servizio);
    // Without a callback the path ends here even when the refusal text is empty, so `crea` is
    // called only if it exists and nothing speaks against creating.
    if (const QString rifiuto = rifiutoServer(esame, servizio, bool(crea)); !rifiuto.isEmpty() || !crea)
        return rifiutato(rifiuto);
    return crea(link);
}

} // namespace

RisultatoArchivioServer verificaArchivioServer(const QString &servizio) { return suServer(servizio, {}); }

RisultatoArchivioServer creaOApriArchivioServer(const QString &servizio, int qualecont, const QString &login,
                                                const QString &hash, int anno)
{
    // Capturing by reference is sound because the callback runs, if at all, before suServer
    // returns.
    return suServer(servizio, [&](database_link &link) -> RisultatoArchivioServer {
        // Checked only once the database has proved empty: a company already there is opened even
        // with no login or hash.
        if (login.trimmed().isEmpty() || hash.isEmpty())
            return rifiutato(QStringLiteral("Archivio non creato sul server: il database del %1 è vuoto e per creare "
                                            "l'archivio dell'azienda servono il supervisore e la sua parola chiave.")
                                 .arg(descrizioneServizio(servizio)));
        QSqlDatabase db = link.connessioneSql();
        if (!creaAziendaPostgreSQLConSupervisore(db, qualecont, login, hash, anno))
            return rifiutato(causaCreazione(servizio));
        return {EsitoArchivioServer::Creato, QString()};
    });
}

bool eliminaArchivioServerNuovo(const QString &servizio)
{
    database_link link;
    if (!link.connettidatabase(QString(), false, true, servizio))
        return false;
    Transazione t(link);
    if (!t.aperta())
        return false;
    // The rows are counted inside the transaction that drops the schema, with its tables
    // locked, so that a workstation that began to use the company meanwhile keeps it.
    const QString s = link.schema();
    // The lock has to precede the count: a row added between a count and a later lock would be
    // dropped with the schema.
    if (!link.eseguicomando(QStringLiteral("LOCK TABLE %1.partcapo, %1.utenti IN ACCESS EXCLUSIVE MODE").arg(s)))
        return false;
    // User 1 is the supervisor and doesn't count. With no entries and users 1 and 2 the sum is 0 +
    // 1 = 1, enough to keep the company.
    const auto usata = link.eseguiquery2(
        QStringLiteral("SELECT (SELECT count(*) FROM %1.partcapo) + (SELECT count(*) FROM %1.utenti WHERE id_utente <> 1)")
            .arg(s));
    if (!usata || usata->righe() != 1)
        return false;
    if (usata->valore(0, 0).toLongLong() > 0) {
        impostaErrore(ERR_SERVER, QStringLiteral("L'archivio sul server è già in uso: non è stato eliminato."), servizio);
        return false;
    }
    // True needs both the drop and the commit, as PostgreSQL makes the drop lasting only at
    // commit.
    return link.eseguicomando(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(s)) && t.commit();
}

} // namespace tavrin
