/*
 * Allocates the two global objects and later deletes them, nulling both pointers; a second crea
 * without rilascia between would leak the first pair.
 */
#include "testsupport/ui/oggettiform.h"
#include "frame/ui/base.h"
#include "frame/ui/utente.h"

namespace tavrin::test {

void OggettiForm::crea(int qualecont)
{
    otavrin = new base;
    otavrin->qualecont = qualecont;
    outente = new utente;
    outente->id_utente = 1;
    outente->nome = QStringLiteral("Mario Rossi");
    outente->testok = true;
}

void OggettiForm::rilascia()
{
    delete outente;
    outente = nullptr;
    delete otavrin;
    otavrin = nullptr;
}

} // namespace tavrin::test
