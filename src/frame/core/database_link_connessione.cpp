// The link's connection: opening, closing, and opening again after the server dropped it.
#include "frame/core/database_link_interno.h"
#include "frame/core/connessioneserver.h"

#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazioniaperte.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>
#include <QTimer>

namespace tavrin {

namespace {

int contatoreConnessioni = 0;

} // namespace

ErroreMotore database_link::erroreCaduta() const
{
    const QString testo = QStringLiteral("Connessione al server interrotta: l'operazione non è stata eseguita. "
                                         "Ripeterla: la connessione sarà riaperta.\nServer: ") +
                          descrizioneServizio(connessione_);
    return {ERR_SERVER, testo, QString(), false, QString(), testo, QString(), QString()};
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
} // namespace tavrin
