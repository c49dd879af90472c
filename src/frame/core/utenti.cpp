/*
 * Checks logins against the users table and decides whether a user record may be saved. An access
 * check finds the row by login, honours the waiting time stored there, verifies the password and
 * records the outcome in a transaction. Its result carries a failed read, the seconds to wait or
 * the recognised user; with none of these, the login or the password was wrong. The record check
 * likewise keeps a failed read apart from a refusal with its reason.
 */
#include "frame/core/utenti.h"

#include "frame/core/database_link.h"
#include "frame/core/password.h"
#include "frame/core/risultato.h"
#include "frame/core/ritardoaccesso.h"
#include "frame/core/sessione.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"

namespace tavrin {

namespace {

// Written in UTC so that workstations in different time zones read the same moment. Fractions are
// dropped: 10:00:05.700 is stored as 10:00:05.
QString testoOra(const QDateTime &t) { return t.toUTC().toString(Qt::ISODate); }

// Records the outcome of a checked attempt for user `id`: a wrong password counts one more on
// the count stored (read again under the write lock, as other workstations may count too) and
// sets the next delay from `adesso`; the right one clears them. An attempt that cannot be
// recorded changes nothing else (the error recorded).
void registraTentativo(database_link &link, int id, bool giusta, const QDateTime &adesso)
{
    const QString tabella = link.schema() + QStringLiteral(".utenti");
    Transazione t(link);
    if (!t.aperta())
        return;
    if (giusta) {
        if (link.eseguicomando(QStringLiteral("UPDATE %1 SET errate = 0, attesa = '' WHERE id_utente = ?").arg(tabella),
                               {id}))
            t.commit();
        return;
    }
    if (!link.eseguicomando(QStringLiteral("UPDATE %1 SET errate = errate + 1 WHERE id_utente = ?").arg(tabella), {id}))
        return;
    const auto r = link.eseguiquery2(QStringLiteral("SELECT errate FROM %1 WHERE id_utente = ?").arg(tabella), {id});
    // If the row has gone in the meantime, leaving here lets the guard roll the increment back.
    if (!r || r->righe() != 1)
        return;
    const int ritardo = RitardoAccesso::ritardo(r->valore(0, 0).toInt());
    // With a delay of 30 at 10:00:00 UTC the row holds 10:00:30; with no delay the text is empty,
    // which the access check reads as no wait.
    const QString attesa = ritardo > 0 ? testoOra(adesso.addSecs(ritardo)) : QString();
    if (link.eseguicomando(QStringLiteral("UPDATE %1 SET attesa = ? WHERE id_utente = ?").arg(tabella), {attesa, id}))
        t.commit();
}

} // namespace

// Returns a reference, so a caller can replace the clock for all later checks that are given no
// time of their own.
std::function<QDateTime()> &orologioAccessi()
{
    static std::function<QDateTime()> orologio = [] { return QDateTime::currentDateTimeUtc(); };
    return orologio;
}

EsitoAccesso verificaAccesso(database_link &link, const QString &login, const QString &password, const QDateTime &ora)
{
    const QDateTime adesso = ora.isValid() ? ora : orologioAccessi()();
    EsitoAccesso esito;
    const auto utenti = link.eseguiquery2(
        QStringLiteral("SELECT id_utente, login, pw, nome, attesa FROM %1.utenti ORDER BY id_utente").arg(link.schema()));
    if (!utenti) {
        esito.letturaFallita = true;
        return esito;
    }
    for (int i = 0; i < utenti->righe(); ++i) {
        // The stored login is trimmed but the given one is compared as it comes, letter case
        // included.
        if (utenti->valore(i, 1).toString().trimmed() != login)
            continue;
        const int id = utenti->valore(i, 0).toInt();
        // An empty or unreadable text gives an invalid date, which counts as no waiting time.
        const QDateTime attesa = QDateTime::fromString(utenti->valore(i, 4).toString().trimmed(), Qt::ISODate);
        if (attesa.isValid() && adesso < attesa) {
            // Not checked: the answer would tell the password before its time.
            const qint64 ms = adesso.msecsTo(attesa);
            // Rounded up to whole seconds: 1500 ms gives 2 and 1 ms gives 1, so an active wait is
            // never reported as 0.
            esito.secondiDiAttesa = int((ms + 999) / 1000);
            return esito;
        }
        const bool giusta = verificaPassword(utenti->valore(i, 2).toString(), password);
        registraTentativo(link, id, giusta, adesso);
        if (giusta)
            esito.utente = UtenteRiconosciuto{id, utenti->valore(i, 3).toString().trimmed()};
        // Only the first row with this login, the one with the lowest id, is tried.
        break;
    }
    return esito;
}

bool puoSalvareUtente(int id_utente)
{
    const int chi = utenteCollegato();
    // User 1 may save any record, including a new one with id 0. User 5 may save record 5 but not
    // 6 or 0, and with nobody logged in the answer is no.
    return chi == 1 || (chi > 0 && id_utente != 0 && id_utente == chi);
}

RifiutoUtente rifiutoSchedaUtente(database_link &link, int id_utente, const QString &login, const QString &hashPw)
{
    RifiutoUtente r;
    // Permission is tested first, so a user without it gets that reason and no query is run. An
    // empty motivo with letturaFallita unset means that nothing stands against the save.
    if (!puoSalvareUtente(id_utente)) {
        r.motivo = msg(QStringLiteral("msg_utentesolosupervisore"));
        return r;
    }
    if (hashPw.trimmed().isEmpty()) {
        r.motivo = msg(QStringLiteral("msg_utentesenzapw"));
        return r;
    }
    // The record's own id is left out of the search, so saving a user with an unchanged login does
    // not clash with itself.
    const auto usato = link.eseguiquery({QStringLiteral("utenti")}, {QStringLiteral("id_utente")},
                                        QStringLiteral("login = ? AND id_utente <> ?"), std::nullopt,
                                        {login.trimmed(), id_utente});
    if (!usato) {
        r.letturaFallita = true;
        return r;
    }
    if (usato->righe() > 0)
        r.motivo = msg(QStringLiteral("msg_loginesistente"));
    return r;
}

std::unique_ptr<Risultato> elencoUtenti(database_link &link)
{
    return link.eseguiquery({QStringLiteral("utenti")}, {QStringLiteral("id_utente"), QStringLiteral("nome")}, QString(),
                            QStringList{QStringLiteral("nome")});
}

} // namespace tavrin
