// eseguiquery of 100,000 journal lines into a Risultato, against a plain QSqlQuery loop that
// reads every value of the same rows on the same connection. Prints the ratio.
#include "frame/core/database_link.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <map>
#include <string>

using namespace tavrin;

namespace {

constexpr int kRighe = 100000;
database_link *lnk = nullptr;

const QStringList kCampi = {"id_movi", "numreg_id", "datareg", "dareavere", "importo", "codiva",
                            "codnatura", "gruppo", "conto", "sotto", "contoalfa"};

bool preparaArchivio(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    lnk = new database_link;
    if (!lnk->connettidatabase(percorso, false, false))
        return false;
    if (!lnk->eseguicomando("CREATE TABLE czelnor.partmovi (id_movi INTEGER NOT NULL DEFAULT 0 PRIMARY KEY, "
                             "numreg_id INTEGER NOT NULL DEFAULT 0, datareg DATE NOT NULL DEFAULT '', "
                             "dareavere CHAR(1) NOT NULL DEFAULT '', importo REAL NOT NULL DEFAULT 0, "
                             "codiva CHAR(2) NOT NULL DEFAULT '', codnatura CHAR(4) NOT NULL DEFAULT '', "
                             "gruppo INTEGER NOT NULL DEFAULT 0, conto INTEGER NOT NULL DEFAULT 0, "
                             "sotto INTEGER NOT NULL DEFAULT 0, contoalfa CHAR(6) NOT NULL DEFAULT '')"))
        return false;
    lnk->begintransaction();
    QSqlQuery q(lnk->connessioneSql());
    q.prepare("INSERT INTO czelnor.partmovi VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDate inizio(2024, 1, 1);
    for (int i = 1; i <= kRighe; ++i) {
        const int g = 1 + i % 9, c = i % 37, s = i % 101;
        q.addBindValue(i);
        q.addBindValue(1 + i / 4);
        q.addBindValue(inizio.addDays(i % 366).toString("yyyy-MM-dd"));
        q.addBindValue(i % 2 ? "D" : "A");
        q.addBindValue(double(i % 100000) / 100.0);
        q.addBindValue(i % 5 ? "22" : "IE");
        q.addBindValue("NM");
        q.addBindValue(g);
        q.addBindValue(c);
        q.addBindValue(s);
        q.addBindValue(QString("%1%2%3").arg(g).arg(c, 2, 10, QChar('0')).arg(s, 3, 10, QChar('0')));
        if (!q.exec())
            return false;
    }
    return lnk->commit();
}

void BM_QSqlQuery(benchmark::State &state)
{
    const QString testo = lnk->creaquery({"partmovi"}, kCampi);
    for (auto _ : state) {
        QSqlQuery q(lnk->connessioneSql());
        q.setForwardOnly(true);
        q.exec(testo);
        qint64 interi = 0;
        double importi = 0;
        qsizetype caratteri = 0;
        while (q.next()) {
            interi += q.value(0).toLongLong() + q.value(1).toLongLong();
            caratteri += q.value(2).toString().size() + q.value(3).toString().size();
            importi += q.value(4).toDouble();
            caratteri += q.value(5).toString().size() + q.value(6).toString().size();
            interi += q.value(7).toLongLong() + q.value(8).toLongLong() + q.value(9).toLongLong();
            caratteri += q.value(10).toString().size();
        }
        benchmark::DoNotOptimize(interi);
        benchmark::DoNotOptimize(importi);
        benchmark::DoNotOptimize(caratteri);
    }
    state.SetItemsProcessed(state.iterations() * kRighe);
}

void BM_eseguiquery(benchmark::State &state)
{
    for (auto _ : state) {
        auto r = lnk->eseguiquery({"partmovi"}, kCampi, QString(), std::nullopt);
        if (!r || r->righe() != kRighe)
            state.SkipWithError("eseguiquery fallita");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kRighe);
}

// Several repetitions, interleaved, so that a busy machine weighs on both sides alike; the
// ratio compares the CPU time of the fastest repetitions and of the medians.
BENCHMARK(BM_QSqlQuery)->Name("QSqlQuery")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(8);
BENCHMARK(BM_eseguiquery)->Name("eseguiquery")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(8);

// Keeps the time per iteration of every benchmark, so that the ratio can be printed.
class Cronista : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            tempi[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> tempi;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char *> argomenti(argv, argv + argc);
    static char interfoliati[] = "--benchmark_enable_random_interleaving=true";
    argomenti.insert(argomenti.begin() + 1, interfoliati);
    int n = int(argomenti.size());
    benchmark::Initialize(&n, argomenti.data());
    QTemporaryDir dir;
    if (!dir.isValid() || !preparaArchivio(dir.filePath("czelnor.db"))) {
        std::fprintf(stderr, "archivio di prova non creato\n");
        return 1;
    }
    Cronista cronista;
    benchmark::RunSpecifiedBenchmarks(&cronista);
    std::vector<double> base = cronista.tempi["QSqlQuery"];
    std::vector<double> nostro = cronista.tempi["eseguiquery"];
    if (!base.empty() && !nostro.empty()) {
        std::sort(base.begin(), base.end());
        std::sort(nostro.begin(), nostro.end());
        std::printf("rapporto eseguiquery / QSqlQuery: %.2f sul piu' veloce, %.2f sulla mediana "
                    "(obiettivo al massimo 1.5)\n",
                    nostro.front() / base.front(), nostro[nostro.size() / 2] / base[base.size() / 2]);
    }
    delete lnk;
    benchmark::Shutdown();
    return 0;
}
