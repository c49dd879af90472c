#include "frame/ui/programma.h"
#include "schema/core/servizischema.h"

int main(int argc, char **argv)
{
    tavrin::registraServiziSchema();
    return tavrin::eseguiProgramma(argc, argv);
}
