#include "frame/ui/formframe.h"
#include "frame/ui/programma.h"

int main(int argc, char **argv)
{
    tavrin::registraFormFrame();
    return tavrin::eseguiProgramma(argc, argv);
}
