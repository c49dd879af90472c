// Saving 10,000 new journal lines through a record cursor (appended to its view cursor, then
// one save in one transaction) against a prepared INSERT loop of the same rows in one
// transaction on the same connection. Prints the ratio.
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/sc_tabelle.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tavrin;

namespace {

constexpr int kRighe = 10000;
database_link *lnk = nullptr;

struct Riga {
    int id;
    int numreg;
    QDate data;
    QString dareavere;
    double importo;
    QString codiva;
    int gruppo, conto, sotto;
    QString contoalfa;
};
std::vector<Riga> righe;

void preparaRighe()
{
    const QDate inizio(2012, 1, 1);
    for (int i = 1; i <= kRighe; ++i) {
        const int g = 1 + i % 9, c = i % 37, s = i % 101;
        righe.push_back({i, 1 + i / 4, inizio.addDays(i % 366), i % 2 ? "D" : "A", double(i % 100000) / 100.0,
                         i % 5 ? "22" : "IE", g, c, s,
                         QStringLiteral("%1%2%3").arg(g).arg(c, 2, 10, QChar('0')).arg(s, 3, 10, QChar('0'))});
    }
}

void svuota(benchmark::State &state)
{
    state.PauseTiming();
    if (!lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.partmovi")))
        state.SkipWithError("svuotamento fallito");
    state.ResumeTiming();
}

void BM_InsertPreparato(benchmark::State &state)
{
    for (auto _ : state) {
        svuota(state);
        lnk->begintransaction();
        QSqlQuery q(lnk->connessioneSql());
        q.prepare(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, "
                                 "codiva, codnatura, gruppo, conto, sotto, contoalfa) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const Riga &r : righe) {
            q.bindValue(0, r.id);
            q.bindValue(1, r.numreg);
            q.bindValue(2, r.data.toString(QStringLiteral("yyyy-MM-dd")));
            q.bindValue(3, r.dareavere);
            q.bindValue(4, r.importo);
            q.bindValue(5, r.codiva);
            q.bindValue(6, QStringLiteral("NM"));
            q.bindValue(7, r.gruppo);
            q.bindValue(8, r.conto);
            q.bindValue(9, r.sotto);
            q.bindValue(10, r.contoalfa);
            if (!q.exec())
                state.SkipWithError("INSERT fallita");
        }
        q.finish();
        if (!lnk->commit())
            state.SkipWithError("commit fallito");
    }
    state.SetItemsProcessed(state.iterations() * kRighe);
}

void BM_Supercursor(benchmark::State &state)
{
    for (auto _ : state) {
        svuota(state);
        auto c = CursoreVista::apri(QStringLiteral("W_CNTLPMOV"));
        c->leggiStruttura(*lnk);
        auto o = creasupercursor(lnk, QStringLiteral("sc_partmovi"), c.get());
        for (const Riga &r : righe) {
            o->nuovorecord();
            c->imposta(QStringLiteral("id_movi"), r.id);
            c->imposta(QStringLiteral("numreg_id"), r.numreg);
            c->imposta(QStringLiteral("datareg"), r.data);
            c->imposta(QStringLiteral("dareavere"), r.dareavere);
            c->imposta(QStringLiteral("importo"), r.importo);
            c->imposta(QStringLiteral("codiva"), r.codiva);
            c->imposta(QStringLiteral("codnatura"), QStringLiteral("NM"));
            c->imposta(QStringLiteral("gruppo"), r.gruppo);
            c->imposta(QStringLiteral("conto"), r.conto);
            c->imposta(QStringLiteral("sotto"), r.sotto);
            c->imposta(QStringLiteral("contoalfa"), r.contoalfa);
        }
        lnk->begintransaction();
        if (!o->salvarecord() || !lnk->commit())
            state.SkipWithError("salvataggio fallito");
        if (c->righe() != kRighe || c->qualcosaCambiato())
            state.SkipWithError("righe non salvate");
    }
    state.SetItemsProcessed(state.iterations() * kRighe);
}

// Several repetitions, interleaved, so that a busy machine weighs on both sides alike; the
// ratio compares the fastest repetitions and the medians.
BENCHMARK(BM_InsertPreparato)->Name("INSERT preparata")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(6);
BENCHMARK(BM_Supercursor)->Name("supercursor")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(6);

// Keeps the time per iteration of every benchmark, so that the ratio can be printed.
class Cronista : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration)
                tempi[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> tempi;
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registraSchema();
    registraViste();
    QTemporaryDir dir;
    if (!dir.isValid() || !creaAziendaSQLite(dir.path(), 2, 2012)) {
        std::fprintf(stderr, "azienda di prova non creata\n");
        return 1;
    }
    lnk = new database_link;
    if (!lnk->connettidatabase(dir.filePath(FILE_AZIENDA), false, false)) {
        std::fprintf(stderr, "azienda di prova non aperta\n");
        return 1;
    }
    preparaRighe();
    Cronista cronista;
    benchmark::RunSpecifiedBenchmarks(&cronista);
    const auto &a = cronista.tempi["INSERT preparata"];
    const auto &b = cronista.tempi["supercursor"];
    if (!a.empty() && !b.empty()) {
        const double minimo = *std::min_element(b.begin(), b.end()) / *std::min_element(a.begin(), a.end());
        std::printf("rapporto supercursor / INSERT preparata (10.000 righe): %.2f sui migliori, %.2f sulle mediane "
                    "(obiettivo: al massimo 2)\n",
                    minimo, mediana(b) / mediana(a));
    }
    delete lnk;
    benchmark::Shutdown();
    return 0;
}
