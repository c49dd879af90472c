// The whole-year rebuild of the running totals (ctrlindtutticonti on the company's own basis:
// lock, chart, one grouped query of the year's lines, the posting rule on the sums, the year's
// rows zeroed and written) against one INSERT … SELECT … GROUP BY that writes the same sums (each
// sub-account's debits and credits on both bases) into a table of the same file, each in one
// write transaction.
//
// The benchmark company (kind 2: both bases) is filled with plain prepared INSERTs: a chart of
// 445 rows in five classes and N entries of five lines each (four lines on one side and their
// total on the other; movements settled with a settlement date, invoices and credit notes
// settled at registration or not, payment entries of this year's and last year's documents),
// all dated in 2012 in registration order. After each repetition the results are checked: every
// sub-account holds, on both bases, the debits and credits that the plain side wrote. The size
// (entries) is the benchmark's argument.
#include "confronto.h"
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

const char CLASSI[] = {'A', 'P', 'C', 'R', 'T'};

QString conto(int g, int c, int s) { return QStringLiteral("%1%2%3").arg(g).arg(c, 2, 10, QChar('0')).arg(s, 3, 10, QChar('0')); }

bool esegui(QSqlQuery &q, const QVariantList &valori)
{
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori[i]);
    if (q.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// The chart, its zero totals of 2012 and the entries, with plain inserts in one transaction.
bool riempi(int partite)
{
    Transazione t(*lnk);
    const QSqlDatabase db = lnk->connessioneSql();
    QSqlQuery piano(db), totali(db), capo(db), movi(db);
    if (!t.aperta() ||
        !piano.prepare(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr) "
                                      "VALUES (?, ?, ?, ?, ?, ?)")) ||
        !totali.prepare(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) VALUES (?, 2012, ?)")) ||
        !capo.prepare(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, tipo, codspesa, "
                                     "datadocum, datasaldo, pagcontest, valuta, valutaorig) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 2, 2)")) ||
        !movi.prepare(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, "
                                     "gruppo, conto, sotto, contoalfa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    int idRiga = 1;
    for (int g = 1; g <= 5; ++g)
        for (int c = 0; c <= 8; ++c)
            for (int s = 0; s <= (c == 0 ? 0 : 10); ++s) {
                const QString id = conto(g, c, s);
                if (!esegui(piano, {id, QString(QChar::fromLatin1(CLASSI[g - 1])), g, c, s, QStringLiteral("Voce ") + id}) ||
                    !esegui(totali, {idRiga++, id}))
                    return false;
            }
    QRandomGenerator caso(2012);
    int idMovi = 1;
    for (int n = 1; n <= partite; ++n) {
        // Registered in date order, as books are.
        const QString data = QDate(2012, 1, 1).addDays(int(qint64(n - 1) * 366 / partite)).toString(Qt::ISODate);
        const int codspesa = 1 + int(caso.bounded(3));
        const bool tipo = codspesa > 1 && caso.bounded(3) == 0;
        const bool pagcontest = codspesa == 1 || caso.bounded(2) == 0;
        const QString documento = tipo && caso.bounded(4) == 0 ? QStringLiteral("2011-12-15") : data;
        if (!esegui(capo, {n, data, 1 + int(caso.bounded(2)), tipo ? 1 : 0, codspesa, documento,
                           codspesa == 1 ? data : QStringLiteral(""), pagcontest ? 1 : 0}))
            return false;
        // Four lines on one side of one class, their total on a bank or a payable.
        const bool vendita = caso.bounded(2) == 0;
        const int gruppo = vendita ? 4 : 3;
        double totale = 0;
        for (int k = 0; k < 5; ++k) {
            int g = gruppo, c = 1 + int(caso.bounded(8)), s = 1 + int(caso.bounded(10));
            double importo = double(1 + caso.bounded(200000)) / 100.0;
            QString lato = vendita ? QStringLiteral("A") : QStringLiteral("D");
            if (k == 4) {
                const int sopra[] = {1, 1, 2, 5};
                g = sopra[caso.bounded(4)];
                importo = totale;
                lato = vendita ? QStringLiteral("D") : QStringLiteral("A");
            } else {
                totale += importo;
            }
            if (!esegui(movi, {idMovi++, n, data, lato, importo, g, c, s, conto(g, c, s)}))
                return false;
        }
    }
    piano.finish();
    totali.finish();
    capo.finish();
    movi.finish();
    return lnk->eseguicomando(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = 'conteser'"), {idRiga}) &&
           lnk->eseguicomando(QStringLiteral("CREATE TABLE czelnor.somme (vocepianoc TEXT, darecassa REAL, darecompe REAL, "
                                             "averecassa REAL, averecompe REAL)")) &&
           t.commit();
}

// The plain side: one INSERT … SELECT … GROUP BY writing each sub-account's debits and credits
// on both bases, with this company's posting rule written into the SQL (kind 2, no opening
// entries): cost and revenue lines reach the accrual basis unless they belong to a payment
// entry and the cash basis when they do or are settled; every other line reaches both.
bool sommeConInsert()
{
    const QString documento = QStringLiteral("p.classe IN ('R', 'C') OR p.gestcassa = 1");
    const QString competenza = QStringLiteral("(NOT (%1) OR c.tipo = 0)").arg(documento);
    const QString cassa = QStringLiteral("(NOT (%1) OR c.tipo = 1 OR c.codspesa = 1 OR c.pagcontest = 1)").arg(documento);
    const QString somma = QStringLiteral("SUM(CASE WHEN m.dareavere %1 'D' AND %2 THEN m.importo ELSE 0 END)");
    Transazione t(*lnk);
    return t.aperta() && lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.somme")) &&
           lnk->eseguicomando(QStringLiteral("INSERT INTO czelnor.somme (vocepianoc, darecassa, darecompe, averecassa, "
                                             "averecompe) SELECT m.contoalfa, %1, %2, %3, %4 "
                                             "FROM czelnor.partcapo c JOIN czelnor.partmovi m ON m.numreg_id = c.numreg "
                                             "JOIN czelnor.pconti p ON p.id = m.contoalfa "
                                             "WHERE c.datareg >= ? AND c.datareg <= ? "
                                             "AND (c.codspesa > 1 OR (c.codspesa = 1 AND c.datasaldo <> '')) "
                                             "AND substr(c.codpartita, 1, 4) <> 'CHIU' GROUP BY m.contoalfa")
                                  .arg(somma.arg(QStringLiteral("="), cassa), somma.arg(QStringLiteral("="), competenza),
                                       somma.arg(QStringLiteral("<>"), cassa), somma.arg(QStringLiteral("<>"), competenza)),
                              {QStringLiteral("2012-01-01"), QStringLiteral("2012-12-31")}) &&
           t.commit();
}

bool ricostruisci()
{
    return ricostruisciTotali(*lnk, richiestaRicostruzione(MembroRicostruzione::TuttiConti, basePropria())) ==
           EsitoRicostruzione::Fatto;
}

// Every sub-account's rebuilt debits and credits on both bases equal to the plain side's sums
// (none missing, none left over), and the plain side summed every line.
bool uguali(int partite)
{
    const auto somme = lnk->eseguiquery2(
        QStringLiteral("SELECT vocepianoc, darecassa, darecompe, averecassa, averecompe FROM czelnor.somme"));
    const auto righe = lnk->eseguiquery2(
        QStringLiteral("SELECT t.vocepianoc, t.darecassa, t.darecompe, t.averecassa, t.averecompe FROM czelnor.conteser t "
                       "JOIN czelnor.pconti p ON p.id = t.vocepianoc WHERE t.id_anno = 2012 AND p.sotto > 0"));
    const auto conta = lnk->eseguiquery2(QStringLiteral("SELECT count(*) FROM czelnor.partmovi"));
    if (!somme || !righe || !conta || conta->intero(0, 0) != qint64(partite) * 5)
        return false;
    using Quattro = std::array<qint64, 4>;
    auto centesimi = [](const Risultato &r, int i) {
        Quattro q;
        for (int k = 0; k < 4; ++k)
            q[size_t(k)] = std::llround(r.numero(i, k + 1) * 100);
        return q;
    };
    std::map<QString, Quattro> attese, ricostruite;
    for (int i = 0; i < somme->righe(); ++i)
        attese[somme->testo(i, 0).trimmed()] = centesimi(*somme, i);
    for (int i = 0; i < righe->righe(); ++i) {
        const Quattro q = centesimi(*righe, i);
        if (q != Quattro{})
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
    conf.pubblica(state, long(partite) * 5, "al massimo 1,5");
}

BENCHMARK(BM_Ricostruzione)->Arg(10000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ricostruzione)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    lnk = movimenti::aziendaDiProva(dir);
    if (!lnk || !creaOcursorid(lnk)) {
        std::fprintf(stderr, "contatori non letti\n");
        return 2;
    }
    odbzelnor = lnk;
    datigen dati;
    odatigen = &dati;
    dati.caricadatigen();
    dati.puntaesercizio(2012);
    benchmark::RunSpecifiedBenchmarks();
    odatigen = nullptr;
    odbzelnor = nullptr;
    rilasciaOcursorid();
    delete lnk;
    benchmark::Shutdown();
    return confronto::concludi("ricostruzione dei totali dell'anno contro una INSERT … SELECT … GROUP BY delle stesse "
                               "somme:");
}
