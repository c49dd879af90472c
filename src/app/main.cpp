#include "frame/ui/base.h"
#include "frame/ui/formframe.h"
#include "frame/ui/gesterr.h"
#include "frame/ui/programma.h"
#include "ledger/core/serviziledger.h"
#include "ledger/ui/formledger.h"
#include "frame/ui/registroform.h"
#include "library/core/controllopartita.h"
#include "library/core/partitequery.h"
#include "schema/core/rigeneralocale.h"
#include "schema/core/servizischema.h"
#include "schema/ui/formmanutenzione.h"
#include "schema/ui/formschema.h"

int main(int argc, char **argv)
{
    using namespace tavrin;
    registraServiziSchema();
    registraServiziLedger();
    registraFormFrame();
    registraFormManutenzione();
    registraFormSchema();
    registraFormLedger();
    registraAzioniLibreria();
    // The library shows an entry's findings and opens an entry through the frame's forms.
    impostaPresentatoreRilievi([](const QString &testo) { apriForm(QStringLiteral("SHOWERR"), {testo, false}, true); });
    impostaAperturaPartite({[] { return otavrin && otavrin->finestraaperta(QStringLiteral("PARTITA")); },
                            [](int numreg) {
                                if (otavrin)
                                    otavrin->faipartita({true, numreg, 0, 0});
                            }});
    // The regeneration closes and reopens the working state only when it is open (not at login).
    impostaAzioniRigenerazione({[] { return !otavrin || !otavrin->avviato() || otavrin->end(false); },
                                [] { return otavrin && otavrin->start(); },
                                [] {
                                    if (otavrin)
                                        otavrin->release(true);
                                },
                                [] { terminaForzato(); }});
    return eseguiProgramma(argc, argv);
}
