#include "frame/ui/programma.h"
#include "schema/ui/formmanutenzione.h"

int main(int argc, char **argv)
{
    tavrin::registraFormManutenzione();
    return tavrin::eseguiProgramma(argc, argv);
}
