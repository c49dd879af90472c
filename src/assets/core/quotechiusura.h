#pragma once
#include "frame/core/servizi.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace tavrin {

// The depreciation step of the year-end closing, in the caller's open transaction on the
// company link (`odbzelnor`): the assets still being depreciated whose quota of `anno` is not
// yet posted (`eserfine` not positive, `esercstop` before the year), checked all together with
// `controllocespiti` (one incomplete card refuses the whole step before anything is written);
// then for each one its plan through the year after, its plan rows (new ones with ids of the
// allocator) and its card (`esercstop` the year, `eserfine` the year when the plan ends in it)
// written, and the quota of its plan row of the year added to `quote`, in `bene_id` order. An
// asset whose plan cannot be computed, or that has no row of the year, is skipped, except one
// in lire without the lira's rate: that one gives Errore with a message naming it. `valuta` is
// the year's currency. On Errore the caller's transaction has to be rolled back.
EsitoQuoteChiusura quotechiusura(int anno, int valuta, QList<QuotaCespite> &quote);

class Transazione;

// What a posting run of the year's quotas did.
struct EsitoProcedi {
    EsitoQuoteChiusura stato = EsitoQuoteChiusura::Fatto;  // ArchivioNonValido: nothing was done
    int contabilizzati = 0;
    QStringList falliti;  // the descriptions of the assets left as they were
};

// The same selection and check, each asset in a transaction of its own on the company link: its
// card and plan written as above and its quota handed to `scrivi` (the entry, its lines and its
// totals, in that transaction), committed together. An asset whose write fails is rolled back
// whole and named in `falliti`; the run goes on with the next one.
EsitoProcedi contabilizzaquote(int anno, int valuta,
                               const std::function<bool(const QuotaCespite &, Transazione &)> &scrivi);

// "Adegua": the plans of the assets `beni` (in that order) recomputed through `ultimoanno` and
// stored with their cards, each in its own transaction, an automatic plan up to `esercur`. An
// asset is skipped when its plan already has a row of `ultimoanno` or has reached a zero
// residual, and when its plan is manual. Answers the number of plans stored.
int adeguapiani(const QList<int> &beni, int ultimoanno, int esercur);

} // namespace tavrin
