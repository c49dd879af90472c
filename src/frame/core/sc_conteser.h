#pragma once
#include "frame/core/supercursor.h"

namespace tavrin {

// Signed amounts to add to the running totals of one account in one year.
struct ImportiConteser {
    double totcassa = 0;
    double totcompe = 0;
    double darecassa = 0;
    double darecompe = 0;
    double averecassa = 0;
    double averecompe = 0;
};

// W_CONTESER or W_CESER2: the running totals, forced save of the rows per `multirecord`, a
// new row's id from the allocator.
class sc_conteser : public supercursor {
public:
    sc_conteser();
    bool leggirecord(int modo, int anno, const QString &conto = QString());

    // Adds the amounts to the totals row of the year and account in the table itself, as one
    // relative update inside the link's transaction (a caller's open one, when there is one),
    // creating the row when it is missing; what other workstations posted meanwhile is kept.
    // The buffered rows of the cursor are not touched. False after the error was shown.
    // With `Salta` a missing row is left missing (nothing written, true).
    enum class RigaMancante { Crea, Salta };
    bool aggiungiimporti(int anno, const QString &conto, const ImportiConteser &importi,
                         RigaMancante mancante = RigaMancante::Crea);

protected:
    bool preparaChiave() override;
};

} // namespace tavrin
