#pragma once
#include "frame/core/servizi.h"

#include <QList>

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

} // namespace tavrin
