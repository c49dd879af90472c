/*
 * Makes a server company current by swapping two program-wide pointers, and puts back the saved
 * ones at destruction. Nested instances must therefore end in reverse order of creation.
 */
#include "testsupport/azienda/aziendaserver.h"
#include "frame/core/database_link.h"

namespace tavrin::test {

AziendaServerCorrente::AziendaServerCorrente(int qualecont, int anno) : primaLink_(odbzelnor), primiDati_(odatigen)
{
    if (!pg_.valido())
        return;
    link_ = pg_.apriConAzienda(qualecont, anno);
    if (!valido())
        return;
    odbzelnor = link_.get();
    odatigen = &dati_;
    dati_.caricadatigen();
    dati_.puntaesercizio(anno);
}

AziendaServerCorrente::~AziendaServerCorrente()
{
    odbzelnor = primaLink_;
    odatigen = primiDati_;
}

} // namespace tavrin::test
