#include "frame/ui/formframe.h"
#include "frame/ui/programma.h"
#include "schema/ui/formmanutenzione.h"

int main(int argc, char **argv)
{
    tavrin::registraFormFrame();
    tavrin::registraFormManutenzione();
    return tavrin::eseguiProgramma(argc, argv);
}
