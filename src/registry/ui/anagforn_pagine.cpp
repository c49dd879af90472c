// The registry form's pages of one party: account card, quick entry, statement, checks, optional
// procedures and bank data.
#include "registry/ui/anagforn.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "library/core/conti.h"
#include "library/core/contiimpostazioni.h"
#include "registry/core/anagrafe.h"
#include "registry/core/trasferimento.h"
#include "registry/ui/paginabanca.h"
#include "registry/ui/paginacontrolli.h"
#include "registry/ui/paginaestratto.h"
#include "registry/ui/paginaprocedure.h"
#include "registry/ui/paginascrittura.h"
#include "schema/core/vistaconcursore.h"

namespace tavrin {

// ---- the pages of the party

bool ANAGFORN::skcontabile(int origine)
{
    // Everything below is read from the cursor's row, so an open card without a row is refused as
    // well.
    if (!card() || !cw_anagcf_ || cw_anagcf_->cursore()->eof())
        return false;
    abilita(QStringLiteral("LC8"), false);
    const int natura = campo(QStringLiteral("natclifo")).toInt();
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return false;
    // The control account follows the party's nature: 1 takes contocli, any other value contoforn.
    // With origine 1 the account chosen on the statement page p4_ is used instead.
    const QString &controllo = natura == 1 ? conti->contocli : conti->contoforn;
    const QString conto = origine == 1 ? p4_->conto() : controllo;
    // An account with no description is treated as wrong, and the ledger is not opened.
    const QString descr = GetSoloDescrconto(conto);
    if (descr.isEmpty()) {
        FaMyAlert(msg(QStringLiteral("msg_contoerrato")));
        return false;
    }
    const int codice = campo(QStringLiteral("codclifo")).toInt();
    // Supplier 12 gives the account's description followed by " - F. 12: " and at most the first
    // 50 characters of the name.
    const QString titolo = descr + (natura == 2 ? QStringLiteral(" - F. ") : QStringLiteral(" - C. "))
                           + QString::number(codice) + QStringLiteral(": ")
                           + campo(QStringLiteral("denom")).toString().left(50).trimmed();
    // The address-book number goes along only for a customer with qualecont up to 1; in the other
    // cases it is 0.
    const int famiglia = natura == 1 && otavrin && otavrin->qualecont <= 1 ? campo(QStringLiteral("id_pondra")).toInt() : 0;
    // The carried balance belongs to the party's control account only.
    const bool riporto = origine != 1 || conto == controllo;
    // The statement page also sets the years to show; from elsewhere the value is 1.
    const int tipo = origine == 1 ? p4_->anni() : 1;
    if (otavrin)
        otavrin->apriskconto(
            {.llmodal = true,
             .conto = conto,
             .titolo = titolo,
             .valuta = valutaesercizio(),
             .soggetto = SoggettoSchedaConto{.codice = codice,
                                             .natura = natura,
                                             .famiglia = famiglia,
                                             .riporto = riporto ? campo(QStringLiteral("sitdebprec")).toDouble() : 0.0,
                                             .anni = tipo,
                                             .valutariporto = campo(QStringLiteral("valsitprec")).toInt()}});
    return true;
}

// Quick entry is refused while a party is being created, when cosafare holds its nature, and for a
// code that is not above 0.
bool ANAGFORN::registrazionescritture()
{
    if (cosafare > 0 || !card() || campo(QStringLiteral("codclifo")).toInt() <= 0)
        return false;
    mostrapagina(3);
    abilita(QStringLiteral("LC8"), false);
    mostra(QStringLiteral("LC11"), true);
    p3_->mostra();
    return true;
}

// aprianag has already called prepara on p4_ when the card opened, so here the page is only
// brought up.
bool ANAGFORN::estrattoconto()
{
    abilita(QStringLiteral("LC8"), false);
    if (paginacorrente() == 4 || !card() || cw_anagcf_->cursore()->eof())
        return false;
    mostrapagina(4);
    p4_->mostra();
    return true;
}

// Opens from the list page only. The page is prepared before it is shown, with the list's nature
// and with data_da, the start date that stamp keeps from the last check run.
bool ANAGFORN::ricerchecontrolli()
{
    if (paginacorrente() != 1)
        return false;
    mostra(QStringLiteral("LC11"), false);
    abilita(QStringLiteral("LC7"), false);
    p5_->prepara(naturaelenco(), data_da);
    mostrapagina(5);
    return true;
}

// The outcome is remembered in swprocopt, which elenco reads to show or hide LC7. The password is
// asked at each call, and a wrong one sets the flag back to false even after an earlier success.
bool ANAGFORN::procedureopzionali()
{
    const QString digitata = chiedipassword ? chiedipassword() : QString();
    if (!passwordprocedure(digitata)) {
        swprocopt = false;
        FaMyAlert(QStringLiteral("Codice errato."));
        return false;
    }
    swprocopt = true;
    abilita(QStringLiteral("LC7"), false);
    mostra(QStringLiteral("LC11"), false);
    if (paginacorrente() != 1)
        return false;
    p6_->prepara(naturaelenco());
    mostrapagina(6);
    return true;
}

// Opens from the card page only, and needs a row under the cursor.
bool ANAGFORN::datibancari()
{
    if (paginacorrente() != 2 || !cw_anagcf_ || cw_anagcf_->cursore()->eof())
        return false;
    p7_->mostra();
    mostrapagina(7);
    return true;
}

} // namespace tavrin
