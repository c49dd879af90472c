// The registry form and the family's address book: parties imported and refreshed, the municipality
// picked.
#include "registry/ui/anagforn.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/base.h"
#include "frame/ui/label_cmd.h"
#include "registry/core/importaanagrafe.h"
#include "schema/core/vistaconcursore.h"

namespace tavrin {

// ---- the family's address book

void ANAGFORN::importadapondra()
{
    // A refusal here leaves the commands and the card as they are.
    if (!chiedisecambiato(QStringLiteral("msg_perdimodifiche")))
        return;
    for (const char *c : {"LC8", "LC9", "LC7"})
        abilita(QString::fromLatin1(c), false);
    findChild<label_cmd *>(QStringLiteral("LC11"))->hide();
    const int risposta = apriclie ? apriclie(naturaelenco()) : 0;
    if (risposta == 0)
        return;
    // The sign of the answer carries the nature: -125 is supplier 125 and 125 is customer 125. 0,
    // which a missing picker also gives, ends the import.
    const int natura = risposta < 0 ? 2 : 1;
    const int numero = std::abs(risposta);
    // No value means the query failed, true that the party is already in the registry, false that
    // it can be imported.
    const std::optional<bool> presente = soggettopresente(natura, numero);
    if (!presente) {
        IOErr();
        return;
    }
    if (*presente) {
        FaMyAlert(QStringLiteral("Il codice comunicato risulta già caricato."));
        return;
    }
    importaclienti(numero, natura);
}

// numero 0 asks for the whole archive, as caricaelenco does. Without otavrin the fallback 2 stops
// the import.
void ANAGFORN::importaclienti(int numero, int natura)
{
    const int qualecont = otavrin ? otavrin->qualecont : 2;
    if (qualecont > 1)
        return;
    auto *sc = cw_anagcf_->come<sc_anagcf>();
    const RisultatoImportazione esito = ::tavrin::importaclienti(*sc, numero, natura, qualecont);
    // The row is dropped whatever the outcome, while the list is loaded again only after an import
    // that ran.
    nessunariga();
    if (esito.esito != EsitoImportazione::Eseguita)
        return;
    caricaelenco(2);
}

void ANAGFORN::aggiornaskclienti(int numero)
{
    const int qualecont = otavrin ? otavrin->qualecont : 2;
    if (qualecont > 1)
        return;
    ::tavrin::aggiornaskclienti(cw_anagcf_->come<sc_anagcf>(), numero, qualecont);
    nessunariga();
}

void ANAGFORN::sceglicomune()
{
    const QVariantMap riga = aprienti ? aprienti(campo(QStringLiteral("citta")).toString()) : QVariantMap();
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    if (riga.isEmpty() || !c || c->eof())
        return;
    // The cursor is written first and impostacontrolli then refreshes the boxes, so town, postcode
    // and province change together.
    c->imposta(QStringLiteral("citta"), riga.value(QStringLiteral("nome")).toString().trimmed());
    c->imposta(QStringLiteral("cap"), riga.value(QStringLiteral("cap")).toString().trimmed());
    c->imposta(QStringLiteral("prov"), riga.value(QStringLiteral("prov")).toString());
    impostacontrolli();
}

} // namespace tavrin
