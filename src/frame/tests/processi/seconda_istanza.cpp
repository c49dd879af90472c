// A second start of the program for the single-instance tests: it takes the instance of the
// folder given as its argument and ends with 0 when it was the only one, 3 when another
// instance runs (which it has asked to come to the front), 2 (saying why) without a folder.
#include "frame/ui/istanzaunica.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: seconda_istanza CARTELLA\n");
        return 2;
    }
    tavrin::IstanzaUnica istanza(QString::fromLocal8Bit(argv[1]));
    return istanza.acquisisci() ? 0 : 3;
}
