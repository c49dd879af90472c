#include "frame/ui/formframe.h"
#include "frame/ui/programma.h"
#include "ledger/ui/formledger.h"
#include "schema/ui/formmanutenzione.h"
#include "schema/ui/formschema.h"

int main(int argc, char **argv)
{
    tavrin::registraFormFrame();
    tavrin::registraFormManutenzione();
    tavrin::registraFormSchema();
    tavrin::registraFormLedger();
    return tavrin::eseguiProgramma(argc, argv);
}
