/*
 * Runs the login and applies its outcome. prepara yields the last company, or nothing, which ends
 * the login; the form's attempts come back through verificapw, and concludi applies the result.
 */
#include "frame/ui/utente.h"
#include "frame/ui/base.h"
#include "frame/ui/login.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"

namespace tavrin {

utente *outente = nullptr;

bool utente::login()
{
    const std::optional<int> ultimaAzienda = prepara();
    if (!ultimaAzienda) {
        if (otavrin)
            otavrin->release(true);
        return false;
    }
    LOGIN form(tavrinpath, *ultimaAzienda);
    const bool entrato = form.esegui().toBool();
    if (!entrato || !testok)
        return false;
    return ricordaAzienda(otavrin ? otavrin->ute_piva : 0);
}

bool utente::verificapw(const QString &login, const QString &password, int azienda)
{
    // Takes the place of the maintenance flag when there is no application object.
    bool nessuna = false;
    return concludi(verifica(login, password, azienda, otavrin ? otavrin->manutenzione : nessuna));
}

bool utente::verificapw(RitardoAccesso &ritardo, const QString &login, const QString &password, int azienda)
{
    bool nessuna = false;
    return concludi(tenta(ritardo, login, password, azienda, otavrin ? otavrin->manutenzione : nessuna));
}

bool utente::concludi(const EsitoVerifica &esito)
{
    if (otavrin && esito.azienda)
        otavrin->ute_piva = *esito.azienda;
    // The maintenance form opens only if one is registered as MANU, and it does not change the
    // answer.
    if (esito.manutenzione && formRegistrato(QStringLiteral("MANU")))
        apriFormCon(QStringLiteral("MANU"), ParametriFormManutenzione{.chiamastart = false}, true);
    return esito.accettato;
}

} // namespace tavrin
