// The report writer against plain painting: a 20,000-row cursor through a one-line detail with
// six fields to PDF, and the same texts painted directly with QPainter on a QPdfWriter.
#include "frame/core/impostazioni.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/formatoreport.h"
#include "frame/report/modellopagine.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

using namespace tavrin;

namespace {

constexpr int righe = 20000;
double g_report = 0, g_diretto = 0;  // seconds per run

const char *layout = R"J({
  "user": "Bench,BENCH",
  "carattere": {"famiglia": "DejaVu Sans", "punti": 8},
  "dettaglio": {"altezza": 5, "elementi": [
    {"tipo": "campo", "nome": "data", "espressione": "row.datareg", "formato": "data", "x": 0, "y": 0, "larghezza": 20, "altezza": 5},
    {"tipo": "campo", "nome": "numero", "espressione": "row.numreg", "formato": "numero", "x": 22, "y": 0, "larghezza": 14, "altezza": 5, "allineamento": "destra"},
    {"tipo": "campo", "nome": "conto", "espressione": "row.conto", "x": 40, "y": 0, "larghezza": 16, "altezza": 5},
    {"tipo": "campo", "nome": "descr", "espressione": "row.descr", "x": 58, "y": 0, "larghezza": 70, "altezza": 5},
    {"tipo": "campo", "nome": "dare", "espressione": "row.dare", "formato": "euro", "x": 130, "y": 0, "larghezza": 28, "altezza": 5, "allineamento": "destra"},
    {"tipo": "campo", "nome": "avere", "espressione": "row.avere", "formato": "euro", "x": 160, "y": 0, "larghezza": 30, "altezza": 5, "allineamento": "destra"}]}
})J";

Risultato cursore()
{
    Risultato r(QStringLiteral("bench"), {{QStringLiteral("datareg"), TipoColonna::Data},
                                          {QStringLiteral("numreg"), TipoColonna::Intero},
                                          {QStringLiteral("conto"), TipoColonna::Testo},
                                          {QStringLiteral("descr"), TipoColonna::Testo},
                                          {QStringLiteral("dare"), TipoColonna::Numero},
                                          {QStringLiteral("avere"), TipoColonna::Numero}});
    r.impostaModificabile(true);
    for (int i = 0; i < righe; ++i)
        r.aggiungi({QDate(2012, 1, 1).addDays(i % 366), i + 1, QStringLiteral("%1").arg(i % 900 + 100000),
                    QStringLiteral("Movimento di prova numero %1").arg(i + 1), (i % 7) * 1234.56, (i % 3) * 99.5});
    return r;
}

void BM_Report(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("BENCH.json")));
    f.open(QIODevice::WriteOnly);
    f.write(layout);
    f.close();
    reportenv env(dir.path());
    const Risultato r = cursore();
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ModelloPagine m;
        if (!preparaReport(f.fileName(), env, r, m) || !stampaSuPdf(m, pdf))
            state.SkipWithError("report failed");
        g_report = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["righe_al_secondo"] = benchmark::Counter(double(righe) * state.iterations(), benchmark::Counter::kIsRate);
}

// The same texts, fonts, boxes and page breaks, painted directly.
void BM_Diretto(benchmark::State &state)
{
    QTemporaryDir dir;
    const Risultato r = cursore();
    const QString pdf = dir.filePath(QStringLiteral("diretto.pdf"));
    struct Colonna {
        double x, w;
        int allinea;
    };
    const Colonna colonne[] = {{0, 20, Qt::AlignLeft},  {22, 14, Qt::AlignRight}, {40, 16, Qt::AlignLeft},
                               {58, 70, Qt::AlignLeft}, {130, 28, Qt::AlignRight}, {160, 30, Qt::AlignRight}};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QFile uscita(pdf);
        uscita.open(QIODevice::WriteOnly);
        QPdfWriter w(&uscita);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter));
        QPainter p(&w);
        const double pxmm = w.logicalDpiX() / 25.4;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(8);
        double y = 0;
        for (int i = 0; i < r.righe(); ++i) {
            if (y + 5 > 277.0 + 0.001) {
                w.newPage();
                y = 0;
            }
            const QString testi[] = {formatoDataReport(r.valore(i, 0)), formatoNumero(r.numero(i, 1), 0),
                                     r.testo(i, 2), r.testo(i, 3), formatoEuro(r.numero(i, 4)),
                                     formatoEuro(r.numero(i, 5))};
            for (int c = 0; c < 6; ++c) {
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawText(QRectF(colonne[c].x * pxmm, y * pxmm, colonne[c].w * pxmm, 5 * pxmm),
                           colonne[c].allinea | Qt::AlignTop | Qt::TextSingleLine, testi[c]);
            }
            y += 5;
        }
        p.end();
        g_diretto = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["righe_al_secondo"] = benchmark::Counter(double(righe) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Diretto)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    applicaImpostazioni();
    QString errore;
    if (!caricastringhe(cartellaShare() + QStringLiteral("/stringhe.tsv"), errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_report > 0 && g_diretto > 0)
        std::printf("report writer %.0f righe/s, painting directly %.0f righe/s, ratio %.2f (target: at most 3)\n",
                    righe / g_report, righe / g_diretto, g_report / g_diretto);
    return 0;
}
