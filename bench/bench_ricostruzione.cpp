// The whole-year rebuild of the running totals (ctrlindtutticonti on the company's own basis:
// lock, chart, one grouped query of the year's lines, the posting rule on the sums, the year's
// rows zeroed and written) against one INSERT … SELECT … GROUP BY that writes the same rows into
// a table of the same file: each sub-account's debits, credits and balances on both bases, and
// the account rows (gcc000) and group rows (g00000) summed from them in the same statement, each
// side in one write transaction.
//
// The benchmark company (kind 2: both bases) is filled with plain prepared INSERTs: a chart of
// 445 rows in five classes and N entries of five lines each (four lines on one side and their
// total on the other; movements settled with a settlement date, invoices and credit notes
// settled at registration or not, payment entries of this year's and last year's documents),
// all dated in 2012 in registration order. After each repetition the results are checked: every
// row of the year (groups, accounts and sub-accounts) holds, on both bases, the debits, credits
// and balances that the plain side wrote. The size
// (entries) is the benchmark's argument.
#include "confronto.h"
#include "annobench.h"
#include "movimenti.h"

#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "ledger/core/ricostruzionetotali.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <array>
#include <map>

using namespace tavrin;

namespace {

database_link *lnk = nullptr;

// The year of books and the plain side's table of sums.
bool riempi(int partite)
{
    return annobench::riempi(*lnk, partite) &&
           lnk->eseguicomando(QStringLiteral("CREATE TABLE czelnor.somme (vocepianoc TEXT, darecassa REAL, darecompe REAL, "
                                             "averecassa REAL, averecompe REAL, totcassa REAL, totcompe REAL)"));
}

// The plain side: one INSERT … SELECT … GROUP BY writing each sub-account's debits and credits
// on both bases, with this company's posting rule written into the SQL (kind 2, no opening
// entries): cost and revenue lines reach the accrual basis unless they belong to a payment
// entry and the cash basis when they do or are settled; every other line reaches both. The
// account and group rows are the sums of their sub-accounts; the balances are debit less
// credit.
bool sommeConInsert()
{
    const QString documento = QStringLiteral("p.classe IN ('R', 'C') OR p.gestcassa = 1");
    const QString competenza = QStringLiteral("(NOT (%1) OR c.tipo = 0)").arg(documento);
    const QString cassa = QStringLiteral("(NOT (%1) OR c.tipo = 1 OR c.codspesa = 1 OR c.pagcontest = 1)").arg(documento);
    const QString somma = QStringLiteral("SUM(CASE WHEN m.dareavere %1 'D' AND %2 THEN m.importo ELSE 0 END)");
    const QString livello = QStringLiteral(" UNION ALL SELECT substr(v, 1, %1) || '%2', SUM(dc), SUM(dk), SUM(ac), "
                                           "SUM(ak) FROM s GROUP BY 1");
    Transazione t(*lnk);
    return t.aperta() && lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.somme")) &&
           lnk->eseguicomando(QStringLiteral("INSERT INTO czelnor.somme (vocepianoc, darecassa, darecompe, averecassa, "
                                             "averecompe, totcassa, totcompe) WITH s AS (SELECT m.contoalfa AS v, "
                                             "%1 AS dc, %2 AS dk, %3 AS ac, %4 AS ak "
                                             "FROM czelnor.partcapo c JOIN czelnor.partmovi m ON m.numreg_id = c.numreg "
                                             "JOIN czelnor.pconti p ON p.id = m.contoalfa "
                                             "WHERE c.datareg >= ? AND c.datareg <= ? "
                                             "AND (c.codspesa > 1 OR (c.codspesa = 1 AND c.datasaldo <> '')) "
                                             "AND substr(c.codpartita, 1, 4) <> 'CHIU' GROUP BY m.contoalfa), "
                                             "l (v, dc, dk, ac, ak) AS (SELECT v, dc, dk, ac, ak FROM s%5%6) "
                                             "SELECT v, dc, dk, ac, ak, dc - ac, dk - ak FROM l")
                                  .arg(somma.arg(QStringLiteral("="), cassa), somma.arg(QStringLiteral("="), competenza),
                                       somma.arg(QStringLiteral("<>"), cassa), somma.arg(QStringLiteral("<>"), competenza),
                                       livello.arg(3).arg(QStringLiteral("000")), livello.arg(1).arg(QStringLiteral("00000"))),
                              {QStringLiteral("2012-01-01"), QStringLiteral("2012-12-31")}) &&
           t.commit();
}

bool ricostruisci()
{
    return ricostruisciTotali(*lnk, richiestaRicostruzione(MembroRicostruzione::TuttiConti, basePropria())) ==
           EsitoRicostruzione::Fatto;
}

// Every row's rebuilt debits, credits and balances on both bases equal to the plain side's (none
// missing, none left over), and the plain side summed every line.
bool uguali(int partite)
{
    const QString colonne = QStringLiteral("darecassa, darecompe, averecassa, averecompe, totcassa, totcompe");
    const auto somme = lnk->eseguiquery2(QStringLiteral("SELECT vocepianoc, %1 FROM czelnor.somme").arg(colonne));
    const auto righe = lnk->eseguiquery2(
        QStringLiteral("SELECT vocepianoc, %1 FROM czelnor.conteser WHERE id_anno = 2012").arg(colonne));
    const auto conta = lnk->eseguiquery2(QStringLiteral("SELECT count(*) FROM czelnor.partmovi"));
    if (!somme || !righe || !conta || conta->intero(0, 0) != qint64(partite) * 5)
        return false;
    using Sei = std::array<qint64, 6>;
    auto centesimi = [](const Risultato &r, int i) {
        Sei q;
        for (int k = 0; k < 6; ++k)
            q[size_t(k)] = std::llround(r.numero(i, k + 1) * 100);
        return q;
    };
    std::map<QString, Sei> attese, ricostruite;
    for (int i = 0; i < somme->righe(); ++i)
        attese[somme->testo(i, 0).trimmed()] = centesimi(*somme, i);
    for (int i = 0; i < righe->righe(); ++i) {
        const Sei q = centesimi(*righe, i);
        if (q != Sei{})
            ricostruite[righe->testo(i, 0).trimmed()] = q;
    }
    return !attese.empty() && attese == ricostruite;
}

void BM_Ricostruzione(benchmark::State &state)
{
    const int partite = int(state.range(0));
    if (!confronto::verifica(state, lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.partmovi")) &&
                                        lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.partcapo")) &&
                                        lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.conteser")) &&
                                        lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.pconti")) &&
                                        lnk->eseguicomando(QStringLiteral("DROP TABLE IF EXISTS czelnor.somme")) &&
                                        riempi(partite),
                             "azienda di prova non riempita"))
        return;
    confronto::Confronto conf("ricostruzione", "INSERT_SELECT_GROUP_BY");
    bool base = false;
    for (auto _ : state) {
        conf.ripetizione(
            [&] {
                confronto::Cronometro t;
                const bool ok = ricostruisci();
                const confronto::Tempo tempo = t.tempo();
                confronto::verifica(state, ok, "ricostruzione non riuscita");
                return tempo;
            },
            [&] {
                confronto::Cronometro t;
                base = sommeConInsert();
                const confronto::Tempo tempo = t.tempo();
                confronto::verifica(state, base, "somme non scritte");
                return tempo;
            });
        if (state.error_occurred())
            break;
        confronto::verifica(state, uguali(partite), "totali ricostruiti diversi dalle somme delle righe");
        if (state.error_occurred())
            break;
    }
    conf.pubblica(state, long(partite) * 5, "al massimo 1,3");
}

BENCHMARK(BM_Ricostruzione)->Arg(10000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ricostruzione)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return annobench::principale(argc, argv, lnk, "ricostruzione dei totali dell'anno contro una INSERT … SELECT … GROUP BY delle stesse "
                               "somme:");
}
