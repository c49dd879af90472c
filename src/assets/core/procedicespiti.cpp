/*
 * Posts the year's depreciation quotas by handing contabilizzaquote a writer that, inside each
 * asset's transaction, saves the depreciation entry and then adds its amounts to the account
 * totals.
 */
#include "assets/core/procedicespiti.h"
#include "journal/core/chiusuraesercizio.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"
#include "library/core/totaliconti.h"

namespace tavrin {

EsitoProcedi procedicespiti(int anno, int valuta)
{
    // The settings' accounts with which the depreciation entries post to the totals.
    const std::optional<ContiImpostazioni> conti = contiImpostazioniOAvviso();
    if (!conti) {
        EsitoProcedi esito;
        esito.stato = EsitoQuoteChiusura::Errore;
        return esito;
    }
    return contabilizzaquote(anno, valuta, [anno, valuta, &conti](const QuotaCespite &q, Transazione &t) {
        Partita p = scritturaAmmortamento(q, anno, valuta);
        // A false here or from registra makes contabilizzaquote roll the asset back, leaving
        // neither entry nor totals.
        if (!scriviScritturaNuova(t, p))
            return false;
        VariazioniTotali v;
        v.Contipartita(*conti, p, Segno::Aggiungi);
        return v.registra(t, anno);
    });
}

} // namespace tavrin
