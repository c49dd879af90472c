#pragma once
#include "assets/core/quotechiusura.h"

namespace tavrin {

// "Procedi" of the general functions: the current year's depreciation quota of every asset
// still to post (contabilizzaquote), each asset in one transaction holding its saved
// depreciation entry, the entry's lines, the totals they add, its card and its plan.
EsitoProcedi procedicespiti(int anno, int valuta);

} // namespace tavrin
