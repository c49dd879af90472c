// A workstation for the concurrency tests of the record cursors: takes id blocks from one
// counter, or posts relative amounts to the running totals, on a shared company database, and
// prints what it received or posted, one line each.
//
//   concorrenza_cursori (--sqlite FILE | --pg SERVICE) (--ids | --totali) SEME GIRI
//
// --ids:    prints "primo quanti" for every block of 1 to 9 ids taken from "partmovi".
// --totali: prints "riga centesimi" for every amount posted to the account "10100<riga>" of 2012.
//
// When it stops early it says why on the standard error (the engine's error number and text)
// and ends with 2 (wrong arguments or message texts), 3 (no connection) or 4 (a failed write).
#include "frame/core/errori.h"
#include "frame/core/sc_conteser.h"
#include "frame/core/sc_ids.h"
#include "frame/core/database_link.h"
#include "testsupport/azienda/postazioneprocesso.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

using namespace tavrin;

namespace {

// Why the workstation stops, on the standard error; answers the exit code.
int ferma(int esito, const QString &perche)
{
    std::fprintf(stderr, "concorrenza_cursori: %s\n", qPrintable(perche));
    return esito;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return ferma(2, QStringLiteral("uso: concorrenza_cursori (--sqlite FILE | --pg SERVIZIO) (--ids | --totali) SEME GIRI"));
    QString perche;
    auto link = test::apriPostazione(a[1], a[2], perche);
    if (!link)
        return ferma(3, perche);
    QRandomGenerator caso(a[4].toUInt());
    const int giri = a[5].toInt();
    QTextStream out(stdout);
    int esito = 0;
    if (a[3] == QLatin1String("--ids")) {
        for (int i = 0; i < giri; ++i) {
            const int quanti = 1 + int(caso.bounded(9));
            const int primo = ocursorid->nuovoid(QStringLiteral("partmovi"), quanti);
            if (primo <= 0) {
                esito = ferma(4, QStringLiteral("giro %1: %2 id di partmovi non presi, ").arg(i).arg(quanti) + test::testoErroreMotore());
                break;
            }
            out << primo << ' ' << quanti << '\n';
        }
    } else {
        sc_conteser totali;
        totali.Init(link.get(), nullptr);
        for (int i = 0; i < giri; ++i) {
            const int riga = int(caso.bounded(5));
            const qint64 centesimi = qint64(caso.bounded(200001)) - 100000;
            ImportiConteser importi;
            importi.darecompe = double(centesimi) / 100.0;
            importi.totcompe = importi.darecompe;
            // A workstation whose lock wait ran out tries again, as its user answers the busy
            // question; nothing may be posted twice or lost.
            bool postato = false;
            for (int prova = 0; prova < 20 && !postato; ++prova) {
                postato = totali.aggiungiimporti(2012, QStringLiteral("10100%1").arg(riga), importi);
                if (!postato && !erroreOccupato(totali.lasterror))
                    break;
            }
            if (!postato) {
                esito = ferma(4, QStringLiteral("giro %1: importo %2 sul conto 10100%3 non registrato (errore %4), ")
                                     .arg(i).arg(centesimi).arg(riga).arg(totali.lasterror) + test::testoErroreMotore());
                break;
            }
            out << riga << ' ' << centesimi << '\n';
        }
    }
    out.flush();
    rilasciaOcursorid();
    link.reset();
    return esito;
}
