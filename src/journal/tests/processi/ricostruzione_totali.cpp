// A workstation for the concurrency test of the totals rebuild, on a shared company database:
//
//   ricostruzione_totali (--sqlite FILE | --pg SERVICE) ANNO GIRI
//
// rebuilds the year's totals on the company's own basis GIRI times, each in its own write
// transaction (a rebuild that could not finish, a lock wait run out, is tried again, as its
// user would); prints "ricostruzioni N" with the number of rebuilds committed.
#include "frame/core/database_link.h"
#include "ledger/core/ricostruzionetotali.h"
#include "testsupport/azienda/postazioneprocesso.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace tavrin;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5)
        return 2;
    test::DatiPostazione postazione(a[1], a[2], a[3].toInt());
    if (!postazione.link)
        return 3;
    const int giri = a[4].toInt();
    int fatte = 0;
    int esito = 0;
    for (int i = 0; i < giri && esito == 0; ++i) {
        bool fatto = false;
        for (int prova = 0; prova < 20 && !fatto; ++prova)
            fatto = ricostruisciTotali(*postazione.link, richiestaRicostruzione(MembroRicostruzione::TuttiConti, basePropria())) ==
                    EsitoRicostruzione::Fatto;
        if (fatto)
            ++fatte;
        else
            esito = 5;
    }
    QTextStream(stdout) << "ricostruzioni " << fatte << '\n';
    return esito;
}
