// The link's counted transaction.
#include "frame/core/database_link_interno.h"

#include "frame/core/transazioniaperte.h"

#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>

namespace tavrin {

using namespace interno_link;

// ---- counted transaction

bool database_link::begintransaction()
{
    // Nested calls reach the engine once: begin, begin, commit, commit sends one BEGIN and one
    // COMMIT, and txnlevel_ goes 1, 2, 1, 0. A false return leaves the level as it was.
    lasterror_ = 0;
    if (rifiutaSeFallita())
        return false;
    if (!aperto())
        return false;
    if (txnlevel_ == 0) {
        // In SQLite, IMMEDIATE takes the write lock here, so a competing writer is met at the
        // start and not at a later write.
        const QString testo = motore() == Motore::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
        if (!eseguiPasso(QStringLiteral("begintransaction"), [&](QSqlError &e) { return sql(testo, e); }))
            return false;
        soloRollback_ = false;
        // Advances once for each transaction the engine starts; nested levels share the same
        // number.
        ++serieTransazione_;
        transazioneIniziata(this);
    }
    ++txnlevel_;
    return true;
}

bool database_link::transazioneFallita() const
{
    // A link that is not client/server answers false here; verificaTransazione and commit catch
    // its lost transaction through transazioneAperta instead.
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
    // The first cause is kept: once fallita_ is set, later errors do not replace it.
    if (txnlevel_ == 0 || fallita_)
        return;
    QSqlError ignorato;
    if (aperto() && transazioneAperta())
        sql(QStringLiteral("ROLLBACK"), ignorato);
    // The depth stays as it is, because each open level still owes its commit or rollback. Until
    // those arrive, begintransaction is refused with this stored error.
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
    // The registered functions learn of the rollback now, not when the outermost level ends. With
    // fallita_ already set, allaChiusura takes no new ones.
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
    // With depth 2, a failed transaction takes two calls to leave: the first brings the level to 1
    // and keeps fallita_, the second reaches 0 and clears it. Both return false.
    if (fallita_) {
        registraErrore(erroreFallimento_);
        if (--txnlevel_ == 0) {
            fallita_ = false;
            transazioneTerminata(this);
        }
        diciCadutaRimandata();
        return false;
    }
    // An inner commit writes nothing to the engine. It returns false when an earlier inner
    // rollback has already condemned the whole transaction.
    if (txnlevel_ > 1) {
        --txnlevel_;
        return !soloRollback_;
    }
    // At level 0 verificaTransazione and fallisci do nothing, so a refused COMMIT is handled
    // entirely by the branch below.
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
    // lasterror_ was zeroed on entry, so an error left there by a registered function makes the
    // result false even though the engine has committed.
    const bool riuscito = lasterror_ == 0;
    transazioneTerminata(this);
    return riuscito;
}

void database_link::allaChiusura(std::function<void(bool)> esito)
{
    // Outside a transaction, or in a failed one, the function is dropped and not called.
    if (txnlevel_ > 0 && !fallita_)
        alTermine_.push_back(std::move(esito));
}

void database_link::chiudiTransazione(bool commit)
{
    // Swapping the list out first lets a function register another without disturbing the loop,
    // and no function runs twice.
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
    // There are no savepoints: an inner rollback cannot undo its part alone, so it marks the
    // whole. Begin, begin, rollback, commit ends with a ROLLBACK and false from that commit.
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
    // Unlike rollback, this ends the engine's transaction from any depth and leaves the levels to
    // be closed one by one.
    if (txnlevel_ == 0 || fallita_)
        return;
    fallisci(lasterror_ != 0 ? ultimo_ : ErroreMotore());
}
} // namespace tavrin
