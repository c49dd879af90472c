// The trial balance of the year (figurebilancio on the accrual basis: chart, one grouped query
// of the year's lines, the posting rule on the sums, the group and account rows, the class
// totals and the imbalance; nothing written) against the plain SQL of the same figures: one
// grouped query of each sub-account's accrual debits and credits (with this company's posting
// rule written into the SQL), the account and group rows summed from it in the same statement,
// every chart row read with its figures into a result and the class totals added up from it.
// After each repetition every row's debit and credit of the trial balance (groups, accounts and
// sub-accounts) and the class totals are checked against the plain side's. The size (entries of
// five lines) is the benchmark's argument.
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
#include <optional>

using namespace tavrin;

namespace {

database_link *lnk = nullptr;

using Due = std::array<qint64, 2>;

// The plain side's figures: every chart row's debit and credit, and the class totals.
struct Base {
    std::unique_ptr<Risultato> righe;  // id, classe, sotto, dare, avere
    std::map<QString, double> classi;
};

// The plain side: the accrual basis of a kind-2 company: cost and revenue lines count unless
// they belong to a payment entry; every other line counts. Closing entries and the cash
// basis's opening entries are left out, as the accrual figures leave them out. The account row
// (gcc000) and the group row (g00000) hold the sums of their sub-accounts.
std::optional<Base> somme()
{
    const QString competenza = QStringLiteral("(NOT (p.classe IN ('R', 'C') OR p.gestcassa = 1) OR c.tipo = 0)");
    Base b;
    b.righe = lnk->eseguiquery2(
        QStringLiteral("WITH s AS (SELECT m.contoalfa AS v, SUM(CASE WHEN m.dareavere = 'D' AND %1 THEN m.importo ELSE 0 "
                       "END) AS d, SUM(CASE WHEN m.dareavere <> 'D' AND %1 THEN m.importo ELSE 0 END) AS a "
                       "FROM czelnor.partcapo c JOIN czelnor.partmovi m ON m.numreg_id = c.numreg "
                       "JOIN czelnor.pconti p ON p.id = m.contoalfa "
                       "WHERE c.datareg >= ? AND c.datareg <= ? AND substr(c.codpartita, 1, 7) <> 'APRECAS' "
                       "AND substr(c.codpartita, 1, 4) <> 'CHIU' GROUP BY m.contoalfa), "
                       "l AS (SELECT v, d, a FROM s UNION ALL SELECT substr(v, 1, 3) || '000', SUM(d), SUM(a) FROM s "
                       "GROUP BY 1 UNION ALL SELECT substr(v, 1, 1) || '00000', SUM(d), SUM(a) FROM s GROUP BY 1) "
                       "SELECT p.id, p.classe, p.sotto, COALESCE(l.d, 0), COALESCE(l.a, 0) FROM czelnor.pconti p "
                       "LEFT JOIN l ON l.v = p.id ORDER BY p.classe, p.id")
            .arg(competenza),
        {QStringLiteral("2012-01-01"), QStringLiteral("2012-12-31")});
    if (!b.righe)
        return std::nullopt;
    const Risultato &r = *b.righe;
    for (int i = 0; i < r.righe(); ++i)
        if (r.intero(i, 2) > 0)
            b.classi[r.testo(i, 1).trimmed()] += r.numero(i, 3) - r.numero(i, 4);
    return b;
}

// Every row's debit and credit of the trial balance equal to the plain side's figures, and the
// class totals too.
bool uguali(const FigureBilancio &b, const Base &base)
{
    std::map<QString, Due> attese, figure;
    const Risultato &s = *base.righe;
    for (int i = 0; i < s.righe(); ++i) {
        const Due d{std::llround(s.numero(i, 3) * 100), std::llround(s.numero(i, 4) * 100)};
        if (d != Due{})
            attese[s.testo(i, 0).trimmed()] = d;
    }
    const Risultato &f = *b.cursore;
    const int dare = f.indiceColonna(QStringLiteral("dare")), avere = f.indiceColonna(QStringLiteral("avere"));
    for (int i = 0; i < f.righe(); ++i) {
        const Due d{std::llround(f.numero(i, dare) * 100), std::llround(f.numero(i, avere) * 100)};
        if (d != Due{})
            figure[f.testo(i, 0).trimmed()] = d;
    }
    if (attese != figure) {
        // The first row that differs, for the reader of the failure.
        for (const auto &[k, v] : attese)
            if (figure[k] != v) {
                std::fprintf(stderr, "%s %lld %lld / %lld %lld\n", qPrintable(k), v[0], v[1], figure[k][0], figure[k][1]);
                break;
            }
    }
    const auto cent = [](double v) { return std::llround(v * 100); };
    const auto classe = [&](const char *c) {
        const auto it = base.classi.find(QString::fromLatin1(c));
        return cent(it == base.classi.end() ? 0.0 : it->second);
    };
    const bool classi = cent(b.totatti) == classe("A") && cent(b.totpassi) == classe("P") &&
                        cent(b.totcosti) == classe("C") && cent(b.totricavi) == classe("R") &&
                        cent(b.totordine) == classe("T");
    return !attese.empty() && attese == figure && classi;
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
    std::optional<Base> base;
    const auto nostro = [&] {
        // The last repetition's figures freed before the time starts, not inside it.
        figure.reset();
        confronto::Cronometro t;
        figure = figurebilancio(1, 0);
        const confronto::Tempo tempo = t.tempo();
        confronto::verifica(state, figure && figure->cursore, "riscontro non riuscito");
        return tempo;
    };
    const auto piano = [&] {
        base.reset();
        confronto::Cronometro t;
        base = somme();
        const confronto::Tempo tempo = t.tempo();
        confronto::verifica(state, bool(base), "somme non lette");
        return tempo;
    };
    // A first run of each, checked but out of the count, so that neither side's first repetition
    // runs cold.
    nostro();
    piano();
    if (!state.error_occurred())
        confronto::verifica(state, uguali(*figure, *base), "riscontro diverso dalle somme delle righe");
    for (auto _ : state) {
        conf.ripetizione(nostro, piano);
        if (state.error_occurred())
            break;
        confronto::verifica(state, uguali(*figure, *base), "riscontro diverso dalle somme delle righe");
        if (state.error_occurred())
            break;
    }
    conf.pubblica(state, long(partite) * 5, "al massimo 1,3");
}

BENCHMARK(BM_Riscontro)->Arg(10000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Riscontro)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return annobench::principale(argc, argv, lnk, "riscontro contabile dell'anno contro una SELECT … GROUP BY delle stesse somme:");
}
