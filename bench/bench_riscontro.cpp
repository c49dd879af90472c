// The trial balance of the year (figurebilancio on the accrual basis: chart, one grouped query
// of the year's lines, the posting rule on the sums, the group and account rows, the class
// totals and the imbalance; nothing written) against one grouped query of the same sums (each
// sub-account's accrual debits and credits, with this company's posting rule written into the
// SQL) read into a result. After each repetition every sub-account's debit and credit of the
// trial balance is checked against the plain side's. The size (entries of five lines) is the
// benchmark's argument.
#include "annobench.h"
#include "confronto.h"
#include "movimenti.h"

#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "ledger/core/datibilan.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <array>
#include <map>

using namespace tavrin;

namespace {

database_link *lnk = nullptr;

using Due = std::array<qint64, 2>;

// The plain side: the accrual basis of a kind-2 company: cost and revenue lines count unless
// they belong to a payment entry; every other line counts. Closing entries and the cash
// basis's opening entries are left out, as the accrual figures leave them out.
std::unique_ptr<Risultato> somme()
{
    const QString competenza = QStringLiteral("(NOT (p.classe IN ('R', 'C') OR p.gestcassa = 1) OR c.tipo = 0)");
    return lnk->eseguiquery2(
        QStringLiteral("SELECT m.contoalfa, SUM(CASE WHEN m.dareavere = 'D' AND %1 THEN m.importo ELSE 0 END), "
                       "SUM(CASE WHEN m.dareavere <> 'D' AND %1 THEN m.importo ELSE 0 END) "
                       "FROM czelnor.partcapo c JOIN czelnor.partmovi m ON m.numreg_id = c.numreg "
                       "JOIN czelnor.pconti p ON p.id = m.contoalfa "
                       "WHERE c.datareg >= ? AND c.datareg <= ? AND substr(c.codpartita, 1, 7) <> 'APRECAS' "
                       "AND substr(c.codpartita, 1, 4) <> 'CHIU' "
                       "GROUP BY m.contoalfa")
            .arg(competenza),
        {QStringLiteral("2012-01-01"), QStringLiteral("2012-12-31")});
}

// Every sub-account's debit and credit of the trial balance equal to the plain side's sums.
bool uguali(const FigureBilancio &b, const Risultato &s)
{
    std::map<QString, Due> attese, figure;
    for (int i = 0; i < s.righe(); ++i) {
        const Due d{std::llround(s.numero(i, 1) * 100), std::llround(s.numero(i, 2) * 100)};
        if (d != Due{})
            attese[s.testo(i, 0).trimmed()] = d;
    }
    const Risultato &f = *b.cursore;
    const int sotto = f.indiceColonna(QStringLiteral("sotto")), dare = f.indiceColonna(QStringLiteral("dare")),
              avere = f.indiceColonna(QStringLiteral("avere"));
    for (int i = 0; i < f.righe(); ++i) {
        const Due d{std::llround(f.numero(i, dare) * 100), std::llround(f.numero(i, avere) * 100)};
        if (f.intero(i, sotto) > 0 && d != Due{})
            figure[f.testo(i, 0).trimmed()] = d;
    }
    if (attese != figure) {
        // The first account that differs, for the reader of the failure.
        for (const auto &[k, v] : attese)
            if (figure[k] != v) {
                std::fprintf(stderr, "%s %lld %lld / %lld %lld\n", qPrintable(k), v[0], v[1], figure[k][0], figure[k][1]);
                break;
            }
    }
    return !attese.empty() && attese == figure;
}

void BM_Riscontro(benchmark::State &state)
{
    const int partite = int(state.range(0));
    if (!confronto::verifica(state, lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.partmovi")) &&
                                        lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.partcapo")) &&
                                        lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.conteser")) &&
                                        lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.pconti")) &&
                                        annobench::riempi(*lnk, partite),
                             "azienda di prova non riempita"))
        return;
    confronto::Confronto conf("riscontro", "SELECT_GROUP_BY");
    std::optional<FigureBilancio> figure;
    std::unique_ptr<Risultato> base;
    for (auto _ : state) {
        conf.ripetizione(
            [&] {
                confronto::Cronometro t;
                figure = figurebilancio(1, 0);
                const confronto::Tempo tempo = t.tempo();
                confronto::verifica(state, figure && figure->cursore, "riscontro non riuscito");
                return tempo;
            },
            [&] {
                confronto::Cronometro t;
                base = somme();
                const confronto::Tempo tempo = t.tempo();
                confronto::verifica(state, bool(base), "somme non lette");
                return tempo;
            });
        if (state.error_occurred())
            break;
        confronto::verifica(state, uguali(*figure, *base), "riscontro diverso dalle somme delle righe");
        if (state.error_occurred())
            break;
    }
    conf.pubblica(state, long(partite) * 5, "al massimo 1,5");
}

BENCHMARK(BM_Riscontro)->Arg(10000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Riscontro)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return annobench::principale(argc, argv, lnk, "riscontro contabile dell'anno contro una SELECT … GROUP BY delle stesse somme:");
}
