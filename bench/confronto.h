#pragma once
// Two sides doing equal work, timed in alternating repetitions inside one benchmark run, so that
// a busy machine weighs on both alike. Each repetition times our side and the plain side once,
// the order swapped every other repetition. Two ratios are printed: the median of the ratios of
// the repetitions ("mediana dei rapporti", counter `rapporto`), which pairs each side with the
// other's run under the same load, and the ratio of the two sides' median times ("rapporto delle
// mediane", counter `rapporto_mediane`); both of process CPU time, which a loaded machine
// disturbs least, with the wall-clock ones beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <string>
#include <vector>

namespace confronto {

// Seconds of wall-clock and of process CPU time; with `memoria` measured, the peak of the
// process's resident memory above what it held when the side began, in MB.
struct Tempo {
    double reale = 0;
    double cpu = 0;
    double memoria = -1;  // -1: not measured
};

// A line of /proc/self/status in kB (VmRSS, VmHWM); -1 when it cannot be read.
inline long statoKb(const char *voce)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char riga[256];
    long kb = -1;
    const size_t n = std::strlen(voce);
    while (std::fgets(riga, sizeof riga, f))
        if (std::strncmp(riga, voce, n) == 0 && riga[n] == ':') {
            kb = std::strtol(riga + n + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb;
}

// The peak of resident memory over a run, above the memory held when it began: the memory
// freed before is handed back to the system first (so that neither side reuses what the other
// left), then the high-water mark is brought down to the resident memory of now (writing 5 to
// /proc/self/clear_refs); the peak is the mark at the end less the resident memory at the start.
class PiccoMemoria {
public:
    PiccoMemoria()
    {
        malloc_trim(0);
        if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
            azzerato_ = std::fputs("5", f) >= 0;
            azzerato_ = (std::fclose(f) == 0) && azzerato_;
        }
        inizio_ = statoKb("VmRSS");
    }
    // MB; -1 when the mark could not be brought down.
    double mb() const
    {
        const long picco = statoKb("VmHWM");
        if (!azzerato_ || picco < 0 || inizio_ < 0)
            return -1;
        return double(std::max(0L, picco - inizio_)) / 1024;
    }

private:
    bool azzerato_ = false;
    long inizio_ = -1;
};

inline double cpuOra()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Started at construction; `tempo` gives what passed since.
class Cronometro {
public:
    Cronometro() : reale_(std::chrono::steady_clock::now()), cpu_(cpuOra()) {}
    Tempo tempo() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - reale_).count(), cpuOra() - cpu_};
    }

private:
    std::chrono::steady_clock::time_point reale_;
    double cpu_;
};

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The lines printed at the end of the run, one per size.
inline std::vector<std::string> &riepilogo()
{
    static std::vector<std::string> righe;
    return righe;
}

// Set when a side's result did not match the other's: the program then ends with status 1.
inline bool &discordanza()
{
    static bool si = false;
    return si;
}

class Confronto {
public:
    Confronto(std::string nostro, std::string base) : nostro_(std::move(nostro)), base_(std::move(base)) {}

    // One repetition: each side runs once and answers its own time (setup and checks left
    // out of it); our side goes first in even repetitions, second in odd ones.
    template <class Nostro, class Base>
    void ripetizione(Nostro &&nostro, Base &&base)
    {
        Tempo a, b;
        if (n_ % 2 == 0) {
            a = nostro();
            b = base();
        } else {
            b = base();
            a = nostro();
        }
        registra(a, b);
    }

    // A repetition timed by the caller (several comparisons sharing the runs of one side).
    void registra(Tempo a, Tempo b)
    {
        ++n_;
        nostroCpu_.push_back(a.cpu);
        baseCpu_.push_back(b.cpu);
        nostroReale_.push_back(a.reale);
        baseReale_.push_back(b.reale);
        rapportiCpu_.push_back(b.cpu > 0 ? a.cpu / b.cpu : 0);
        rapportiReali_.push_back(b.reale > 0 ? a.reale / b.reale : 0);
        if (a.memoria >= 0 && b.memoria >= 0) {
            nostroMb_.push_back(a.memoria);
            baseMb_.push_back(b.memoria);
            rapportiMb_.push_back(b.memoria > 0 ? a.memoria / b.memoria : 0);
        }
    }

    // The median of the per-repetition ratios of CPU time.
    double rapporto() const { return mediana(rapportiCpu_); }
    // The ratio of the median times (0 when the plain side's median is 0).
    static double rapportoMediane(const std::vector<double> &nostro, const std::vector<double> &base)
    {
        const double b = mediana(base);
        return b > 0 ? mediana(nostro) / b : 0;
    }

    // Counters of the benchmark's row (their names after `prefisso`, for several comparisons in
    // one row), and the line of the summary.
    void pubblica(benchmark::State &state, long righe, const char *obiettivo, const std::string &prefisso = {}) const
    {
        if (state.error_occurred() || n_ == 0) {
            char riga[128];
            std::snprintf(riga, sizeof riga, "%8ld righe: verifica non riuscita, nessun rapporto", righe);
            riepilogo().push_back(riga);
            return;
        }
        state.counters["righe"] = double(righe);
        state.counters[prefisso + nostro_ + "_ms"] = mediana(nostroCpu_) * 1e3;
        state.counters[prefisso + base_ + "_ms"] = mediana(baseCpu_) * 1e3;
        state.counters[prefisso + "rapporto"] = rapporto();
        state.counters[prefisso + "rapporto_reale"] = mediana(rapportiReali_);
        state.counters[prefisso + "rapporto_mediane"] = rapportoMediane(nostroCpu_, baseCpu_);
        state.counters[prefisso + "rapporto_mediane_reale"] = rapportoMediane(nostroReale_, baseReale_);
        char riga[640];
        std::snprintf(riga, sizeof riga,
                      "%8ld righe: %s %.1f ms CPU (%.1f ms reali), %s %.1f ms CPU (%.1f ms reali) (mediane di %d "
                      "ripetizioni alternate): mediana dei rapporti %.2f (tempo reale %.2f), rapporto delle mediane "
                      "%.2f (tempo reale %.2f), obiettivo %s",
                      righe, nostro_.c_str(), mediana(nostroCpu_) * 1e3, mediana(nostroReale_) * 1e3, base_.c_str(),
                      mediana(baseCpu_) * 1e3, mediana(baseReale_) * 1e3, n_, rapporto(), mediana(rapportiReali_),
                      rapportoMediane(nostroCpu_, baseCpu_), rapportoMediane(nostroReale_, baseReale_), obiettivo);
        riepilogo().push_back(riga);
        if (!rapportiMb_.empty()) {
            state.counters[prefisso + nostro_ + "_MB"] = mediana(nostroMb_);
            state.counters[prefisso + base_ + "_MB"] = mediana(baseMb_);
            state.counters[prefisso + "rapporto_memoria"] = mediana(rapportiMb_);
            state.counters[prefisso + "rapporto_memoria_mediane"] = rapportoMediane(nostroMb_, baseMb_);
            std::snprintf(riga, sizeof riga,
                          "%8ld righe: picco di memoria %s %.1f MB, %s %.1f MB (mediane): mediana dei rapporti %.2f, "
                          "rapporto delle mediane %.2f%s%s",
                          righe, nostro_.c_str(), mediana(nostroMb_), base_.c_str(), mediana(baseMb_),
                          mediana(rapportiMb_), rapportoMediane(nostroMb_, baseMb_),
                          obiettivoMemoria_.empty() ? "" : ", obiettivo ", obiettivoMemoria_.c_str());
            riepilogo().push_back(riga);
        }
    }

    // The target of the memory ratio printed in the summary, when there is one.
    void obiettivoMemoria(std::string testo) { obiettivoMemoria_ = std::move(testo); }

private:
    std::string nostro_, base_;
    int n_ = 0;
    std::vector<double> nostroCpu_, baseCpu_, nostroReale_, baseReale_, rapportiCpu_, rapportiReali_;
    std::vector<double> nostroMb_, baseMb_, rapportiMb_;
    std::string obiettivoMemoria_;
};

// Marks the benchmark failed when a check does not hold.
inline bool verifica(benchmark::State &state, bool condizione, const char *cosa)
{
    if (!condizione) {
        discordanza() = true;
        state.SkipWithError(cosa);
        std::fprintf(stderr, "verifica non riuscita: %s\n", cosa);
    }
    return condizione;
}

// One side of a repetition: runs it and times it, then marks the benchmark failed with
// `fallito` when it did not succeed (the check left out of the time).
template <class Lato> Tempo cronometra(benchmark::State &state, Lato &&lato, const char *fallito)
{
    Cronometro t;
    const bool ok = lato();
    const Tempo tempo = t.tempo();
    verifica(state, ok, fallito);
    return tempo;
}

// As cronometra, and the peak of memory of the side (PiccoMemoria, outside the time).
template <class Lato> Tempo misura(benchmark::State &state, Lato &&lato, const char *fallito)
{
    const PiccoMemoria picco;
    Cronometro t;
    const bool ok = lato();
    Tempo tempo = t.tempo();
    tempo.memoria = picco.mb();
    verifica(state, ok, fallito);
    return tempo;
}

// Prints the summary; the status for main: 1 when any check failed.
inline int concludi(const char *titolo)
{
    std::printf("\n%s\n", titolo);
    for (const std::string &r : riepilogo())
        std::printf("%s\n", r.c_str());
    std::fflush(stdout);
    return discordanza() ? 1 : 0;
}

} // namespace confronto
