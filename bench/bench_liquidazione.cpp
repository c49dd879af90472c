// The periodic VAT settlement of December (selezioneLiquidazione and calcolaLiquidazione: the
// year's VAT lines read as grouped sums, the codes' totals of the month, the balance carried from
// the earlier months under the minimum payment) against one grouped query of the same sums
// written by hand: each code's taxable and tax by side and by period (December, or the month
// before it), with the settlement's rules written into the SQL, the carried balance added up
// from its rows in the loop. After each repetition every code's four totals and the carried
// balance are checked equal to the cent. Beside the times, each side's peak memory (the growth
// of the process's resident high-water mark while it runs) is printed: it must stay flat with
// the size.
//
// The company is the demo company (its chart, VAT codes and settings) with a year of entries of
// five lines stored with plain prepared INSERTs: fee invoices at 22 % with an out-of-scope line,
// purchase invoices at 22 % and 10 %, credit notes of both, collections and movements, dated in
// 2012 in registration order. The size (journal lines) is the benchmark's argument.
#include "annobench.h"
#include "aziendabench.h"
#include "confronto.h"

#include "fiscal/core/liquidazioni.h"
#include "fiscal/core/registriiva.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/transazione.h"
#include "frame/core/cursorevista.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>

using namespace tavrin;

namespace {

const QDate DICEMBRE(2012, 12, 1), FINE(2012, 12, 31);
constexpr double MINIMO = 25.82;

struct Azienda {
    QTemporaryDir cartella;
    std::unique_ptr<database_link> link;
    std::unique_ptr<datigen> dati;
    int righe = 0;
};
std::unique_ptr<Azienda> azienda;

// The year's entries, five lines each.
bool riempi(database_link &link, int partite)
{
    Transazione t(link);
    QSqlQuery capo(link.connessioneSql()), movi(link.connessioneSql());
    if (!t.aperta() ||
        !capo.prepare(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, tipo, codspesa, codocum, "
                                     "datadocum, protocollo, tipofatven, codpartita, valuta, valutaorig) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, '', 2, 2)")) ||
        !movi.prepare(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, "
                                     "codiva, codnatura, gruppo, conto, sotto, contoalfa) "
                                     "VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)")))
        return false;
    QRandomGenerator caso(2012);
    int id = 0;
    auto cent = [&](int da, int a) { return double(da + int(caso.bounded(a - da))) / 100.0; };
    auto iva = [](double imponibile, double aliquota) { return std::round(imponibile * aliquota) / 100.0; };
    struct Riga {
        const char *conto;
        bool dare;
        double importo;
        const char *codiva;
    };
    for (int n = 1; n <= partite; ++n) {
        const QString data = testoData(QDate(2012, 1, 1).addDays(int(qint64(n - 1) * 366 / partite)));
        const int k = n % 20;
        int settore = 2, codspesa = 2;
        bool tipo = false;
        QList<Riga> righe;
        if (k <= 9) {
            // A fee invoice (k 9: a credit note).
            const double a1 = cent(10000, 300000), a2 = cent(1000, 50000), a3 = cent(100, 20000);
            const double v = iva(a1 + a2, 22);
            const bool nota = k == 9;
            codspesa = nota ? 3 : 2;
            righe = {{"102001", !nota, a1 + a2 + v + a3, ""},
                     {"401001", nota, a1, "22"},
                     {"401003", nota, a2, "22"},
                     {"201003", nota, v, "22"},
                     {"103001", nota, a3, "FC"}};
        } else if (k <= 16) {
            // A purchase invoice (k 16: a credit note).
            const double a1 = cent(1000, 100000), a2 = cent(1000, 50000);
            const double v1 = iva(a1, 22), v2 = iva(a2, 10);
            const bool nota = k == 16;
            settore = 1;
            codspesa = nota ? 3 : 2;
            righe = {{"201001", nota, a1 + a2 + v1 + v2, ""},
                     {"301001", !nota, a1, "22"},
                     {"301002", !nota, a2, "10"},
                     {"102003", !nota, v1, "22"},
                     {"102003", !nota, v2, "10"}};
        } else if (k <= 18) {
            // A collection.
            const double a = cent(10000, 300000), b = cent(100, 20000);
            tipo = true;
            righe = {{"101002", true, a, ""}, {"101001", true, b, ""}, {"102001", false, a, ""},
                     {"102001", false, b, ""}, {"101001", true, 0, ""}};
        } else {
            // A movement.
            const double a = cent(100, 50000);
            codspesa = 1;
            righe = {{"101001", true, a, ""}, {"101002", false, a, ""}, {"101001", true, 0, ""},
                     {"101002", false, 0, ""}, {"101001", true, 0, ""}};
        }
        if (!annobench::esegui(capo, {n, data, settore, tipo ? 1 : 0, codspesa, QString::number(n), data, settore == 1 ? n : 0}))
            return false;
        for (const Riga &r : righe) {
            const QString conto = QString::fromLatin1(r.conto);
            if (!annobench::esegui(movi, {++id, n, data, r.dare ? QStringLiteral("D") : QStringLiteral("A"), r.importo,
                               QString::fromLatin1(r.codiva), conto.left(1).toInt(), conto.mid(1, 2).toInt(),
                               conto.mid(3).toInt(), conto}))
                return false;
        }
    }
    capo.finish();
    movi.finish();
    return t.commit();
}

bool apriAzienda(int righe)
{
    if (azienda && azienda->righe == righe)
        return true;
    odatigen = nullptr;
    odbzelnor = nullptr;
    azienda.reset();
    auto a = std::make_unique<Azienda>();
    registraSchema();
    if (!a->cartella.isValid() || !creaAziendaDemo(a->cartella.path(), 2012))
        return false;
    a->link = std::make_unique<database_link>();
    if (!a->link->connettidatabase(QDir(a->cartella.path()).filePath(FILE_AZIENDA), false, false) ||
        !riempi(*a->link, righe / 5))
        return false;
    odbzelnor = a->link.get();
    caricaarrays();
    a->dati = std::make_unique<datigen>();
    odatigen = a->dati.get();
    odatigen->caricadatigen();
    odatigen->puntaesercizio(2012);
    if (!caricaarraycodiva(2))
        return false;
    a->righe = righe;
    azienda = std::move(a);
    return true;
}

ParametriLiquidazione parametri()
{
    const ImpostazioniRegistro imp = impostazioniRegistro().value();
    ParametriLiquidazione p;
    p.tipo = TipoLiquidazione::Periodica;
    p.data_da = DICEMBRE;
    p.data_a = FINE;
    p.minimoiva = MINIMO;
    p.ivaven = imp.ivaven;
    p.ivaacq = imp.ivaacq;
    p.optconto1 = imp.optconto1;
    return p;
}

// What both sides give: each code's taxable and tax of sales and purchases, in cents, and the
// carried balance.
struct Figure {
    std::map<QString, std::array<qint64, 4>> codici;
    qint64 riporto = 0;
    bool operator==(const Figure &) const = default;
};

qint64 centesimi(double v) { return std::llround(v * 100); }

std::optional<Figure> liquidazione()
{
    const auto righe = selezioneLiquidazione(*odbzelnor, TipoLiquidazione::Periodica, 2012, FINE, DICEMBRE);
    if (!righe)
        return std::nullopt;
    const Liquidazione l = calcolaLiquidazione(*righe, parametri());
    Figure f;
    for (const TotaliCodiceIva &c : l.codici) {
        const std::array<qint64, 4> t{centesimi(c.impven), centesimi(c.ivaven), centesimi(c.impacq), centesimi(c.ivaacq)};
        if (t != std::array<qint64, 4>{})
            f.codici[c.codice.trimmed()] = t;
    }
    f.riporto = centesimi(l.riporto);
    return f;
}

// The plain side, through SQLite's C API: one grouped query by code, side and period (0 December,
// else the month) of the lines the settlement reads (documents that are not payment entries,
// deferred-VAT activations, "FC" movements; lines with a code; suspended VAT left out, which the
// company has none of), with its rules: a line on a VAT account adds
// tax, any other taxable; a sales line adds its amount on the credit side, less its absolute
// amount on the debit side; a purchase line its debit less its credit. The earlier months'
// lines on the VAT accounts give the carried balance: the sales' absolute amounts (less on a
// credit note), the purchases' credit less debit (their absolute amount on a credit note), and
// the months that have such lines settle the balance carried when it reaches the minimum.
std::optional<Figure> base()
{
    const ImpostazioniRegistro imp = impostazioniRegistro().value();
    const QString contoIva =
        QStringLiteral("(TRIM(m.contoalfa) IN (:ivaven, :ivaacq) OR (c.tipo = 0 AND TRIM(m.contoalfa) = :optconto1))");
    const QString segnato = QStringLiteral("CASE WHEN c.settore = 2 THEN (CASE WHEN m.dareavere = 'D' THEN "
                                           "-ABS(m.importo) ELSE m.importo END) ELSE (CASE WHEN m.dareavere = 'D' THEN "
                                           "m.importo ELSE -m.importo END) END");
    const QString riporto = QStringLiteral("CASE WHEN c.settore = 2 THEN (CASE WHEN c.codspesa = 3 THEN -ABS(m.importo) "
                                           "ELSE ABS(m.importo) END) ELSE (CASE WHEN c.codspesa = 3 THEN ABS(m.importo) "
                                           "WHEN m.dareavere = 'D' THEN -m.importo ELSE m.importo END) END");
    const QByteArray sql =
        QStringLiteral("SELECT m.codiva, c.settore, CASE WHEN c.datareg >= :da THEN 0 ELSE "
                       "CAST(substr(c.datareg, 6, 2) AS INTEGER) END AS periodo, "
                       "SUM(CASE WHEN NOT %1 THEN %2 ELSE 0 END), SUM(CASE WHEN %1 THEN %2 ELSE 0 END), "
                       "SUM(CASE WHEN %1 THEN %3 ELSE 0 END), SUM(CASE WHEN %1 AND m.importo <> 0 THEN 1 ELSE 0 END) "
                       "FROM czelnor.partmovi m JOIN czelnor.partcapo c ON c.numreg = m.numreg_id "
                       "WHERE c.datareg >= :inizio AND c.datareg <= :fine AND TRIM(m.codiva) <> '' "
                       "AND m.codnatura <> 'IVAS' AND (c.tipofatven = 9 OR (c.codspesa IN (2, 3) "
                       "AND c.tipo = 0) OR (c.codspesa = 1 AND SUBSTR(c.codpartita, 2, 2) = 'FC')) "
                       "GROUP BY 1, 2, 3")
            .arg(contoIva, segnato, riporto)
            .toUtf8();
    sqlite3 *db = aziendabench::handle(*odbzelnor);
    sqlite3_stmt *q = nullptr;
    if (!db || sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &q, nullptr) != SQLITE_OK)
        return std::nullopt;
    auto lega = [&](const char *nome, const QString &valore) {
        const QByteArray v = valore.toUtf8();
        const int i = sqlite3_bind_parameter_index(q, nome);
        return i > 0 && sqlite3_bind_text(q, i, v.constData(), int(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    };
    if (!lega(":ivaven", imp.ivaven) || !lega(":ivaacq", imp.ivaacq) || !lega(":optconto1", imp.optconto1) ||
        !lega(":da", testoData(DICEMBRE)) || !lega(":inizio", testoData(QDate(2012, 1, 1))) ||
        !lega(":fine", testoData(FINE))) {
        sqlite3_finalize(q);
        return std::nullopt;
    }
    Figure f;
    std::map<QString, std::array<double, 4>> codici;
    std::map<int, std::pair<double, qint64>> mesi;  // the earlier months' carry and VAT-account lines
    int passo;
    while ((passo = sqlite3_step(q)) == SQLITE_ROW) {
        const QString codice =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)), sqlite3_column_bytes(q, 0))
                .trimmed();
        const bool vendite = sqlite3_column_int(q, 1) == 2;
        const int periodo = sqlite3_column_int(q, 2);
        if (periodo == 0) {
            auto &t = codici[codice];
            t[vendite ? 0 : 2] += sqlite3_column_double(q, 3);
            t[vendite ? 1 : 3] += sqlite3_column_double(q, 4);
        } else {
            mesi[periodo].first += sqlite3_column_double(q, 5);
            mesi[periodo].second += sqlite3_column_int64(q, 6);
        }
    }
    sqlite3_finalize(q);
    if (passo != SQLITE_DONE)
        return std::nullopt;
    for (const auto &[codice, t] : codici) {
        const std::array<qint64, 4> c{centesimi(t[0]), centesimi(t[1]), centesimi(t[2]), centesimi(t[3])};
        if (c != std::array<qint64, 4>{})
            f.codici[codice] = c;
    }
    double c = 0;
    int periodo = 1;
    for (const auto &[mese, m] : mesi) {
        if (m.second == 0)
            continue;
        if (mese > periodo) {
            periodo = mese;
            if (c >= MINIMO)
                c = 0;
        }
        c += m.first;
    }
    if (c >= MINIMO)
        c = 0;
    f.riporto = centesimi(c);
    return f;
}

void BM_Liquidazione(benchmark::State &state)
{
    const int righe = int(state.range(0));
    if (!confronto::verifica(state, apriAzienda(righe), "azienda di prova non preparata"))
        return;
    confronto::Confronto conf("liquidazione", "SELECT_GROUP_BY");
    std::optional<Figure> nostro, piano;
    // Each side's peak memory beside its time; a mark that cannot be brought down fails the run
    // rather than printing no figure.
    const auto conMemoria = [&](const confronto::Tempo &t) {
        confronto::verifica(state, t.memoria >= 0, "picco di memoria non misurabile");
        return t;
    };
    const auto nostroLato = [&] {
        nostro.reset();
        return conMemoria(
            confronto::misura(state, [&] { return bool(nostro = liquidazione()); }, "liquidazione non riuscita"));
    };
    const auto pianoLato = [&] {
        piano.reset();
        return conMemoria(confronto::misura(state, [&] { return bool(piano = base()); }, "somme non lette"));
    };
    // A first run of each, checked but out of the count, so that neither side's first repetition
    // runs cold.
    nostroLato();
    pianoLato();
    if (!state.error_occurred())
        confronto::verifica(state, nostro && piano && !nostro->codici.empty() && *nostro == *piano,
                            "liquidazione diversa dalle somme delle righe");
    for (auto _ : state) {
        conf.ripetizione(nostroLato, pianoLato);
        if (state.error_occurred())
            break;
        if (!confronto::verifica(state, nostro && piano && !nostro->codici.empty() && *nostro == *piano,
                                 "liquidazione diversa dalle somme delle righe"))
            break;
    }
    conf.pubblica(state, righe, "al massimo 1,3");
}

BENCHMARK(BM_Liquidazione)->Arg(10000)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Liquidazione)->Arg(100000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Liquidazione)->Arg(500000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    odatigen = nullptr;
    odbzelnor = nullptr;
    azienda.reset();
    benchmark::Shutdown();
    return confronto::concludi("liquidazione IVA periodica di dicembre contro una SELECT … GROUP BY delle stesse somme:");
}
