// Makes the benchmarks' company: the demo company of 2012 with its parties and a year of entries
// (fee invoices of six lines and purchase invoices of four, five lines an entry on average), every
// entry stored through the entry save, and prints the time it took.
//
//   crea_azienda_bench [FOLDER [ENTRIES]]
//
// FOLDER (a new or empty folder; a temporary one kept after the run when not given) receives
// czelnor.db; ENTRIES defaults to 100,000 (500,000 lines).
#include "frame/core/errori.h"
#include "frame/core/stringhe.h"
#include "journal/core/librodemo.h"
#include "schema/core/nuovaazienda.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace tavrin;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    QString cartella;
    if (a.size() > 1) {
        cartella = QDir(a.at(1)).absolutePath();
    } else {
        QTemporaryDir temporanea(QDir::temp().filePath(QStringLiteral("tavrin-bench-XXXXXX")));
        temporanea.setAutoRemove(false);
        cartella = temporanea.path();
    }
    bool numeroValido = true;
    const int partite = a.size() > 2 ? a.at(2).toInt(&numeroValido) : 100000;
    if (!numeroValido || partite <= 0 || a.size() > 3) {
        std::fprintf(stderr, "uso: crea_azienda_bench [CARTELLA [PARTITE]]\n");
        return 2;
    }
    if (QFileInfo::exists(QDir(cartella).filePath(FILE_AZIENDA))) {
        std::fprintf(stderr, "La cartella %s contiene già un archivio.\n", qPrintable(cartella));
        return 2;
    }
    QString errore;
    if (!caricastringhe(cartellaShare() + QStringLiteral("/stringhe.tsv"), errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 2;
    }
    QElapsedTimer tempo;
    tempo.start();
    if (!QDir().mkpath(cartella) || !creaAziendaDemo(cartella, 2012)) {
        std::fprintf(stderr, "azienda non creata in %s: %s\n", qPrintable(cartella), qPrintable(ultimoErrore().messaggio));
        return 3;
    }
    RichiestaLibroDemo richiesta;
    richiesta.partite = partite;
    richiesta.profilo = ProfiloLibroDemo::Benchmark;
    richiesta.avanzamento = [&](int fatte) {
        if (fatte % 10000 == 0)
            std::fprintf(stderr, "%d partite registrate in %.1f s\n", fatte, double(tempo.elapsed()) / 1000.0);
    };
    const EsitoLibroDemo esito = popolaAziendaDemo(cartella, richiesta);
    const double secondi = double(tempo.elapsed()) / 1000.0;
    if (!esito.riuscito) {
        std::fprintf(stderr, "fermato dopo %d partite: %s %s\n", esito.partite, qPrintable(ultimoErrore().messaggio),
                     qPrintable(ultimoErrore().parametro));
        return 4;
    }
    std::printf("%s: %d soggetti, %d partite, %d righe registrate in %.1f s (%.2f ms a partita)\n",
                qPrintable(QDir::toNativeSeparators(QDir(cartella).filePath(FILE_AZIENDA))), esito.soggetti, esito.partite,
                esito.righe, secondi, secondi * 1000.0 / esito.partite);
    return 0;
}
