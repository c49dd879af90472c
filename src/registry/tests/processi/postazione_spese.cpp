// A workstation that imports the non-taxable case-file expenses of type "N" of 2012 from the
// family's archive and is killed by a signal right after the movement of the N-th expense was
// committed, before that expense is marked in the archive:
//
//   postazione_spese --sqlite FILE FAMIGLIA N
//
// Prints "registrata K" for each movement committed. Exit codes: 2 wrong arguments, 3 no
// company, 4 no family archive, 5 the run did not reach the N-th expense.
#include "frame/core/arrayazienda.h"
#include "frame/core/messaggi.h"
#include "registry/core/importaspese.h"
#include "testsupport/azienda/postazioneprocesso.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace tavrin;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    int esito = 0;
    auto p = test::apriPostazioneAnno("postazione_spese", a, 5, "--sqlite FILE FAMIGLIA N", 2012, esito);
    if (!p)
        return esito;
    test::RispostePredefinite risposte;
    impostaRisponditore(&risposte);
    database_link famiglia;
    if (!test::apriFamigliaPostazione("postazione_spese", famiglia, a[3]))
        return 4;
    const int ferma = a[4].toInt();
    CriteriSpese c;
    c.da = QDate(2012, 1, 1);
    c.a = QDate(2012, 12, 31);
    c.opzione = 3;
    c.soloStampa = false;
    c.codnimp = QStringLiteral("F1");
    importaspese(c, [ferma](int n) {
        std::printf("registrata %d\n", n);
        std::fflush(stdout);
        if (n == ferma)
            ::kill(::getpid(), SIGKILL);
    });
    odbpondra = nullptr;
    return 5;
}
