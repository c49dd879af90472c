#include "assets/core/procedicespiti.h"
#include "journal/core/chiusuraesercizio.h"
#include "library/core/partita.h"
#include "library/core/totaliconti.h"

namespace tavrin {

EsitoProcedi procedicespiti(int anno, int valuta)
{
    return contabilizzaquote(anno, valuta, [anno, valuta](const QuotaCespite &q, Transazione &t) {
        Partita p = scritturaAmmortamento(q, anno, valuta);
        if (!scriviScritturaNuova(t, p))
            return false;
        VariazioniTotali v;
        v.Contipartita(p, Segno::Aggiungi);
        return v.registra(t, anno);
    });
}

} // namespace tavrin
