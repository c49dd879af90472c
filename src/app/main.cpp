/*
 * Runs every registration first, then returns the program's result as exit code.
 */
#include "app/registrazioni.h"
#include "frame/ui/programma.h"

int main(int argc, char **argv)
{
    tavrin::registraProgramma();
    return tavrin::eseguiProgramma(argc, argv);
}
