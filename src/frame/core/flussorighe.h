#pragma once
#include "frame/core/risultato.h"

#include <memory>

namespace tavrin {

// Rows too many to hold at once, read forward in blocks of the same columns: a long print's
// cursor. Each run of the layout starts again from the first block.
class FlussoRighe {
public:
    virtual ~FlussoRighe() = default;
    // Back before the first block; false, with a text in errore, when that failed.
    virtual bool riavvolgi(QString &errore) = 0;
    // The next block (its row filter applied; it may hold no row) into `blocco`, null after the
    // last; false, with a text in errore, when reading failed. The first block, even when empty,
    // gives the columns.
    virtual bool prossimo(std::unique_ptr<Risultato> &blocco, QString &errore) = 0;
};

} // namespace tavrin
