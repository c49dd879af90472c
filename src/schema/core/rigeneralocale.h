#pragma once
#include "frame/core/defschema.h"

#include <QString>
#include <functional>

namespace tavrin {

// What the regeneration asks of the application object; each may be left empty.
struct AzioniRigenerazione {
    // Ends the work in progress without force (every form closes); false when a form refused.
    std::function<bool()> terminaLavoro;
    // Starts the program's work again; false when it could not.
    std::function<bool()> riprendiLavoro;
    // Quits the program (the restart failed).
    std::function<void()> esci;
    // Ends the program by force after an error that the regeneration cannot get past.
    std::function<void()> terminaForzato;
};
void impostaAzioniRigenerazione(const AzioniRigenerazione &azioni);

// The table of the user's local database that holds the definitions of the local views.
const DefTabella &tabellaViste();

// The program's version, recorded in the local settings row "prgvers".
QString versioneProgramma();

// Records the definitions of the 25 local views again in the user's local database (the
// company's database is opened to check that every view's query runs on it; a company reached
// through a server gets its local database checked and its definitions left as they are).
// Only when everything succeeded are the local settings "prgvers" (the program's version) and
// "rigen" (1) written, in the same transaction as the definitions, so that a regeneration that
// failed runs again at the next login. Both links are released at the end. With
// `llrifaistart` the program's work starts again afterwards. True on success.
bool RigeneraLocale(bool llrifaistart);

// The error handler in force while the regeneration runs: 1705 is shown and the regeneration
// goes on, but counts as failed; 108 and 109 ask whether to retry; anything else is shown with
// its number, text, line and procedure, and ends the program by force.
void RigeneraErr(int lnerr, const QString &lcprogram, int lnriga);

} // namespace tavrin
