#include "frame/ui/programma.h"

int main(int argc, char **argv) { return tavrin::eseguiProgramma(argc, argv); }
