#include "frame/ui/base.h"
#include "frame/ui/formframe.h"
#include "frame/ui/gesterr.h"
#include "frame/ui/programma.h"
#include "ledger/ui/formledger.h"
#include "registry/ui/formregistry.h"
#include "schema/core/rigeneralocale.h"
#include "schema/core/servizischema.h"
#include "schema/ui/formmanutenzione.h"
#include "schema/ui/formschema.h"

int main(int argc, char **argv)
{
    using namespace tavrin;
    registraServiziSchema();
    registraFormFrame();
    registraFormManutenzione();
    registraFormSchema();
    registraFormLedger();
    registraFormRegistry();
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
