#include "frame/core/utenti.h"

#include "frame/core/database_link.h"
#include "frame/core/password.h"
#include "frame/core/risultato.h"
#include "frame/core/sessione.h"
#include "frame/core/stringhe.h"

namespace tavrin {

EsitoAccesso verificaAccesso(database_link &link, const QString &login, const QString &password)
{
    EsitoAccesso esito;
    const auto utenti = link.eseguiquery2(
        QStringLiteral("SELECT id_utente, login, pw, nome FROM %1.utenti ORDER BY id_utente").arg(link.schema()));
    if (!utenti) {
        esito.letturaFallita = true;
        return esito;
    }
    for (int i = 0; i < utenti->righe(); ++i) {
        if (utenti->valore(i, 1).toString().trimmed() != login)
            continue;
        if (verificaPassword(utenti->valore(i, 2).toString(), password))
            esito.utente = UtenteRiconosciuto{utenti->valore(i, 0).toInt(), utenti->valore(i, 3).toString().trimmed()};
        break;
    }
    return esito;
}

bool puoSalvareUtente(int id_utente)
{
    const int chi = utenteCollegato();
    return chi == 1 || (chi > 0 && id_utente != 0 && id_utente == chi);
}

RifiutoUtente rifiutoSchedaUtente(database_link &link, int id_utente, const QString &login, const QString &hashPw)
{
    RifiutoUtente r;
    if (!puoSalvareUtente(id_utente)) {
        r.motivo = msg(QStringLiteral("msg_utentesolosupervisore"));
        return r;
    }
    if (hashPw.trimmed().isEmpty()) {
        r.motivo = msg(QStringLiteral("msg_utentesenzapw"));
        return r;
    }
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
