// Opening the account card of a sub-account with 50,000 lines until its first screen is ready
// (the form built, the lines read and their balances computed, the grid's model on its opening
// row and the cells of that screen formatted), against the same work written plainly: the card's
// SELECT run once into a result, the running balance added up row by row in cents, and the cells
// of the card's first screen (the last rows, as the card opens on them) formatted with the card's
// date and amount texts. Both sides are checked every repetition on the rows they read, the sum
// of their amounts, the last balance (the plain one against the card's figure) and the texts of
// the first screen.
#include "confronto.h"

#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "frame/ui/base.h"
#include "ledger/core/schedaconto.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "ledger/ui/grigliacursore.h"
#include "ledger/ui/skconto.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

using namespace tavrin;

namespace {

constexpr int RIGHE = 50000;
const QString CONTO = QStringLiteral("101001");

// The chart rows of the card's account and of its counterpart, and RIGHE entries of two lines
// each, one on the card's account, spread over the year.
bool popola(database_link &link)
{
    Transazione t(link);
    QSqlQuery q(link.connessioneSql());
    if (!t.aperta())
        return false;
    for (const auto &[id, classe, descr] :
         {std::tuple{"100000", "A", "ATTIVITA'"}, {"101000", "A", "Cassa e banche"}, {"101001", "A", "Cassa"},
          {"400000", "R", "RICAVI"}, {"401000", "R", "Compensi"}, {"401001", "R", "Onorari"}}) {
        const QString i = QString::fromLatin1(id);
        if (!q.prepare(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr) "
                                      "VALUES (?, ?, ?, ?, ?, ?)")))
            return false;
        q.addBindValue(i);
        q.addBindValue(QString::fromLatin1(classe));
        q.addBindValue(i.left(1).toInt());
        q.addBindValue(i.mid(1, 2).toInt());
        q.addBindValue(i.mid(3, 3).toInt());
        q.addBindValue(QString::fromLatin1(descr));
        if (!q.exec())
            return false;
    }
    QSqlQuery c(link.connessioneSql()), m(link.connessioneSql());
    if (!c.prepare(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, codocum, "
                                  "causale, codcliforn, denom, valuta, pagcontest, saldato) "
                                  "VALUES (?, ?, 2, 1, ?, ?, ?, ?, 2, 1, 1)")) ||
        !m.prepare(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, "
                                  "gruppo, conto, sotto, contoalfa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    const QDate inizio(2012, 1, 1);
    for (int n = 1; n <= RIGHE; ++n) {
        const QString data = inizio.addDays((n * 366LL / (RIGHE + 1))).toString(Qt::ISODate);
        const double importo = double(n % 100000) / 100.0 + 1;
        const bool dare = n % 3 != 0;
        c.addBindValue(n);
        c.addBindValue(data);
        c.addBindValue(QString::number(n));
        c.addBindValue(QStringLiteral("Movimento %1").arg(n));
        c.addBindValue(n % 50);
        c.addBindValue(QStringLiteral("Cliente %1").arg(n % 50));
        if (!c.exec())
            return false;
        for (int k = 0; k < 2; ++k) {
            const bool suConto = k == 0;
            m.addBindValue(2 * n - 1 + k);
            m.addBindValue(n);
            m.addBindValue(data);
            m.addBindValue((suConto == dare) ? QStringLiteral("D") : QStringLiteral("A"));
            m.addBindValue(importo);
            m.addBindValue(suConto ? 1 : 4);
            m.addBindValue(suConto ? 1 : 1);
            m.addBindValue(1);
            m.addBindValue(suConto ? CONTO : QStringLiteral("401001"));
            if (!m.exec())
                return false;
        }
    }
    c.finish();
    m.finish();
    q.finish();
    return t.commit();
}

// What both sides are checked on.
struct Somma {
    int righe = 0;
    double importi = 0;
    bool operator==(const Somma &o) const { return righe == o.righe && std::abs(importi - o.importi) < 0.005; }
};

Somma sommaDi(const Risultato &r)
{
    Somma s;
    s.righe = r.righeMemorizzate();
    const int c = r.indiceColonna(QStringLiteral("importo"));
    for (int i = 0; i < r.righe(); ++i)
        s.importi += r.numero(i, c);
    return s;
}

// The rows the card's grid shows on opening: its window of rows from the one it opens on (the
// 17th from the end, the last row at the bottom), 20 at most.
constexpr int RIGHE_SCHERMATA = 20, SOPRA_ULTIMA = 16;

// The plain side's work after the query: the running balance of every row in cents, as the card
// keeps its sums, and the cells of the first screen in the card's texts (dates as "dd-mm-yy",
// amounts with the thousands' points, blank when zero, the balance with its side). False when
// the result lacks a column.
struct Piana {
    Somma somma;
    double saldo = 0;
    QString schermata;
};

bool calcolaPiana(const Risultato &r, Piana &p)
{
    const auto c = [&r](const char *nome) { return r.indiceColonna(QString::fromLatin1(nome)); };
    const int cData = c("datareg"), cLato = c("dareavere"), cImporto = c("importo"), cSettore = c("settore"),
              cCodspesa = c("codspesa"), cTipo = c("tipo"), cDatadoc = c("datadocum"), cCodocum = c("codocum"),
              cNum2 = c("num2"), cCliforn = c("codcliforn"), cProtocollo = c("protocollo"), cCausale = c("causale");
    for (int k : {cData, cLato, cImporto, cSettore, cCodspesa, cTipo, cDatadoc, cCodocum, cNum2, cCliforn, cProtocollo,
                  cCausale})
        if (k < 0)
            return false;
    const int n = r.righe();
    std::vector<qint64> saldi(static_cast<size_t>(n)), importi(static_cast<size_t>(n));
    qint64 saldo = 0;
    for (int i = 0; i < n; ++i) {
        const qint64 importo = std::llround(r.numero(i, cImporto) * 100);
        const bool dare = r.testo(i, cLato) == QLatin1String("D");
        saldo += dare ? importo : -importo;
        importi[size_t(i)] = dare ? importo : -importo;
        saldi[size_t(i)] = saldo;
        p.somma.importi += r.numero(i, cImporto);
    }
    p.somma.righe = r.righeMemorizzate();
    p.saldo = double(saldo) / 100;
    const int da = std::max(0, n - 1 - SOPRA_ULTIMA);
    for (int i = da; i < std::min(da + RIGHE_SCHERMATA, n); ++i) {
        const double importo = double(importi[size_t(i)]) / 100, s = double(saldi[size_t(i)]) / 100;
        const QString saldoTesto = MostraDareAvere(s, 2, true);
        p.schermata += AnnoDataCorto(r.data(i, cData));
        p.schermata += FaiCodTipoDoc(int(r.intero(i, cSettore)), int(r.intero(i, cCodspesa)), r.logico(i, cTipo));
        p.schermata += AnnoDataCorto(r.data(i, cDatadoc));
        p.schermata += (r.testo(i, cCodocum).trimmed() + r.testo(i, cNum2).trimmed()).trimmed();
        p.schermata += Blankperzero(r.numero(i, cCliforn));
        p.schermata += MostraDareAvere(importo > 0 ? importo : 0, 2, false);
        p.schermata += MostraDareAvere(importo < 0 ? -importo : 0, 2, false);
        p.schermata += saldoTesto.isEmpty() ? VTOC(s, 2, 2, true, true) : saldoTesto;
        p.schermata += Blankperzero(r.numero(i, cProtocollo));
        p.schermata += r.testo(i, cCausale);
    }
    return true;
}

void BM_SchedaConto(benchmark::State &state)
{
    SchedaConto modello;
    AperturaScheda a;
    a.conto = CONTO;
    a.valuta = 2;
    modello.apri(a, 1);
    const Condizione cond = modello.condizione();
    const QString testo = odbzelnor->creaquery({QStringLiteral("partmovi"), QStringLiteral("partcapo")}, campiScheda(),
                                               cond.testo, ordineScheda());
    confronto::Confronto conf("scheda", "query");
    for (auto _ : state) {
        Somma nostra;
        Piana base;
        QString prima;
        double saldoScheda = 0;
        conf.ripetizione(
            [&] {
                confronto::Cronometro t;
                lnskcontopercassa = 1;
                SKCONTO f({false, CONTO, QStringLiteral("Cassa"), 2});
                const bool ok = f.Init();
                // The first screen: the cells of the rows from the current one down.
                GrigliaCursore *g = f.griglia();
                const int da = std::max(0, g->corrente());
                for (int r = da; r < std::min(da + 20, g->modello()->rowCount()); ++r)
                    for (int k = 0; k < g->modello()->columnCount(); ++k)
                        prima += g->testo(r, k);
                const confronto::Tempo tempo = t.tempo();
                if (confronto::verifica(state, ok && f.scheda().righe(), "scheda non aperta")) {
                    nostra = sommaDi(*f.scheda().righe());
                    saldoScheda = f.scheda().figure.saldo;
                }
                return tempo;
            },
            [&] {
                confronto::Cronometro t;
                auto r = odbzelnor->eseguiquery2(testo, cond.valori);
                const bool ok = r && calcolaPiana(*r, base);
                const confronto::Tempo tempo = t.tempo();
                confronto::verifica(state, ok, "query non eseguita");
                return tempo;
            });
        confronto::verifica(state, nostra.righe == RIGHE && nostra == base.somma && !prima.isEmpty(),
                            "i due lati non leggono le stesse righe");
        confronto::verifica(state, std::llround(saldoScheda * 100) == std::llround(base.saldo * 100),
                            "saldo finale diverso da quello della scheda");
        confronto::verifica(state, prima == base.schermata, "prima schermata diversa da quella della scheda");
        if (state.error_occurred())
            break;
    }
    conf.pubblica(state, RIGHE, "al massimo 1.5");
}

BENCHMARK(BM_SchedaConto)->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registraSchema();
    registraViste();
    caricaarrays();
    QTemporaryDir dir;
    if (!dir.isValid() || !creaAziendaSQLite(dir.path(), 2, 2012)) {
        std::fprintf(stderr, "azienda di prova non creata\n");
        return 2;
    }
    odbzelnor = new database_link;
    if (!odbzelnor->connettidatabase(dir.filePath(FILE_AZIENDA), false, false) || !creaOcursorid(odbzelnor) ||
        !popola(*odbzelnor)) {
        std::fprintf(stderr, "azienda di prova non aperta o non popolata\n");
        return 2;
    }
    otavrin = new base;
    otavrin->qualecont = 2;
    odatigen = new datigen;
    odatigen->esercur = 2012;
    odatigen->lasteserc = 2012;
    odatigen->caricadatigen();
    odatigen->puntaesercizio(2012);
    benchmark::RunSpecifiedBenchmarks();
    delete odatigen;
    odatigen = nullptr;
    delete otavrin;
    otavrin = nullptr;
    rilasciaOcursorid();
    delete odbzelnor;
    odbzelnor = nullptr;
    benchmark::Shutdown();
    return confronto::concludi(
        "Apertura della scheda di un conto di 50.000 righe fino alla prima schermata, contro la query delle righe, i "
        "saldi progressivi e le celle della prima schermata scritti in chiaro:");
}
