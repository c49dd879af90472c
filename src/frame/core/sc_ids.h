#pragma once
#include "frame/core/supercursor.h"

#include <memory>
#include <utility>
#include <vector>

namespace tavrin {

// The id allocator over the view W_IDS: hands out one id or a block of consecutive ids per
// counter of table `ids`, by a compare-and-write of `nextid` that retries on conflict, so that
// no two workstations ever receive the same id.
class sc_ids : public supercursor {
public:
    sc_ids();

    // Reserves `quanti` consecutive ids of the counter named exactly `chiave` and answers the
    // first; 0 (after its messages) when none could be reserved. Inside a caller's open
    // transaction the reservation belongs to that transaction.
    int nuovoid(const QString &chiave, int quanti = 1);
    // The same for several distinct counters at once, read and advanced together: the first id
    // of each, in the order asked; empty (after its messages) when any could not be reserved,
    // and then none is.
    std::vector<int> nuoviid(const std::vector<std::pair<QString, int>> &richieste);
    // Re-reads `ids` and answers `nextid` of the first row whose key begins with `chiave`;
    // 0 when none. Nothing is reserved.
    int leggirecord(const QString &chiave);
};

// The process-wide allocator, bound to the company link; nullptr while none is open.
extern sc_ids *ocursorid;

// Opens the view W_IDS under the name "w_ids" with no rows and binds `ocursorid` to it over the
// link; false when the view's columns cannot be read. Any previous allocator is released.
bool creaOcursorid(database_link *link);
void rilasciaOcursorid();

} // namespace tavrin
