// The ledger search over every entry of a company, by a period and a fragment of the
// description, up to the hits ready in the search form's list model (the first block of rows
// formatted as the view shows them), against the bare query: the same SELECT with the same
// bound values stepped through SQLite's C API, every column stored in its kind. Both sides are
// checked on the entries they found, in order. The size (entries of the company) is the
// benchmark's argument.
//
// Then the search of the issued invoices of the year with its totals, on companies made by the
// demo's generator through the entry save (10,000 and 100,000 lines, five an entry): the search
// and its totals (amount, collected, the customers' account, fees, withholding and the other
// settings' accounts, taxable and VAT, from the hits' lines) against the same SELECT through the C
// API and one grouped SELECT of the hits' lines by account, side and VAT code, the figures added
// from the typed columns. Both sides are checked on the hits and on the figures they share.
//
// Last, on the same companies, the general search by a VAT code of the lines against the plain
// SELECT of the headers with EXISTS on their lines.
#include "aziendabench.h"
#include "confronto.h"

#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"
#include "frame/core/impostazioni.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/stringhe.h"
#include "journal/core/librodemo.h"
#include "journal/core/ricercapartite.h"
#include "journal/core/totalericerca.h"
#include "library/core/partita.h"
#include "journal/ui/modellopartite.h"
#include "library/core/partitequery.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"

#include <QApplication>
#include <QDir>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace tavrin;

namespace {

database_link *lnk = nullptr;
int partiteScritte = 0;

// Brings partcapo to at least `n` entries: one a day in turn through 2012, half of them
// described as a fee note of "Rossi".
bool cresci(int n)
{
    if (partiteScritte >= n)
        return true;
    Transazione t(*lnk);
    QSqlQuery q(lnk->connessioneSql());
    if (!t.aperta() || !q.prepare(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, "
                                                 "codocum, datadocum, causale, importot, denom, codcliforn, valuta) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2)")))
        return false;
    for (int i = partiteScritte + 1; i <= n; ++i) {
        const QDate data = QDate(2012, 1, 1).addDays(i % 366);
        q.bindValue(0, i);
        q.bindValue(1, testoData(data));
        q.bindValue(2, 1 + i % 2);
        q.bindValue(3, 1 + i % 3);
        q.bindValue(4, QString::number(i));
        q.bindValue(5, testoData(data));
        q.bindValue(6, i % 2 ? QStringLiteral("Parcella %1 avv. Rossi").arg(i) : QStringLiteral("Giroconto %1").arg(i));
        q.bindValue(7, double(i % 100000) / 100.0);
        q.bindValue(8, QStringLiteral("Cliente %1").arg(i % 997));
        q.bindValue(9, i % 997);
        if (!q.exec())
            return false;
    }
    q.finish();
    if (!t.commit())
        return false;
    partiteScritte = n;
    return true;
}

CriteriRicerca criteri()
{
    CriteriRicerca k;
    k.data_da = QDate(2012, 3, 1);
    k.data_a = QDate(2012, 10, 31);
    k.generale = 15;  // "Campo causale partita"
    k.testoricerca = QStringLiteral("rossi");
    return k;
}

sqlite3 *handle() { return aziendabench::handle(*lnk); }

// The bare query's result: one typed vector per column, as its declared type says.
struct Colonne {
    std::vector<TipoColonna> tipi;
    std::vector<std::vector<qint64>> interi;
    std::vector<std::vector<double>> numeri;
    std::vector<std::vector<QDate>> date;
    std::vector<std::vector<QString>> testi;
    std::vector<QString> nomi;
    int numreg = -1;
    int righe = 0;
};

// The values bound to the statement's parameters in order, each in its kind.
void lega(sqlite3_stmt *st, const QVariantList &valori)
{
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant &v = valori[i];
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(st, i + 1, v.toDouble());
        else {
            const QByteArray testo = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
        }
    }
}

bool leggiConApiC(const QString &testo, const QVariantList &valori, Colonne &c)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray utf8 = testo.toUtf8();
    if (sqlite3_prepare_v2(handle(), utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
        return false;
    lega(st, valori);
    const int n = sqlite3_column_count(st);
    c.tipi.resize(size_t(n));
    c.interi.resize(size_t(n));
    c.numeri.resize(size_t(n));
    c.date.resize(size_t(n));
    c.testi.resize(size_t(n));
    // A column without a declared type (an expression) takes the kind of its first value.
    std::vector<bool> daValore(size_t(n), false);
    for (int k = 0; k < n; ++k) {
        const char *d = sqlite3_column_decltype(st, k);
        c.tipi[size_t(k)] = d ? tipoDaDichiarato(QString::fromUtf8(d)) : TipoColonna::Numero;
        daValore[size_t(k)] = !d;
        c.nomi.push_back(QString::fromUtf8(sqlite3_column_name(st, k)));
        if (std::strcmp(sqlite3_column_name(st, k), "numreg") == 0)
            c.numreg = k;
    }
    int esito;
    while ((esito = sqlite3_step(st)) == SQLITE_ROW) {
        for (int k = 0; k < n && c.righe == 0; ++k)
            if (daValore[size_t(k)])
                c.tipi[size_t(k)] = sqlite3_column_type(st, k) == SQLITE_TEXT      ? TipoColonna::Testo
                                    : sqlite3_column_type(st, k) == SQLITE_INTEGER ? TipoColonna::Intero
                                                                                   : TipoColonna::Numero;
        for (int k = 0; k < n; ++k) {
            const size_t kk = size_t(k);
            switch (c.tipi[kk]) {
            case TipoColonna::Intero:
            case TipoColonna::Logico: c.interi[kk].push_back(sqlite3_column_int64(st, k)); break;
            case TipoColonna::Numero: c.numeri[kk].push_back(sqlite3_column_double(st, k)); break;
            case TipoColonna::Data: {
                const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
                c.date[kk].push_back(p ? dataDaTesto(QString::fromUtf8(p, sqlite3_column_bytes(st, k))) : QDate());
                break;
            }
            case TipoColonna::Testo: {
                const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
                c.testi[kk].push_back(p ? QString::fromUtf8(p, sqlite3_column_bytes(st, k)) : QString());
                break;
            }
            }
        }
        ++c.righe;
    }
    sqlite3_finalize(st);
    return esito == SQLITE_DONE && c.numreg >= 0;
}

// The entries in order, as one checksum.
quint64 somma(const std::vector<qint64> &numeri)
{
    quint64 s = 0;
    for (const qint64 n : numeri)
        s = s * 31 + quint64(n);
    return s;
}

void BM_Ricerca(benchmark::State &state)
{
    const int partite = int(state.range(0));
    if (!confronto::verifica(state, cresci(partite), "partite di prova non scritte"))
        return;
    // The bare query is the search's own statement.
    CriteriRicerca k = criteri();
    const SelezioneRicerca s = selezioneRicerca(RICERCA_GENERALE, k);
    Condizione c = s.condizione;
    c.e(esclusioneFineAnno());
    const QString testo = lnk->creaquery({QStringLiteral("partcapo")},
                                         {QStringLiteral("partcapo.*"), QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS scaduto")},
                                         c.testo, s.ordinamento);
    confronto::Confronto conf("ricerca", "query");
    ModelloPartite modello(3);
    int trovate = 0;
    for (auto _ : state) {
        std::vector<qint64> nostre, base;
        conf.ripetizione(
            [&] {
                confronto::Cronometro t;
                CriteriRicerca criteriForm = criteri();
                std::optional<EsitoRicerca> e = cercapartite(RICERCA_GENERALE, criteriForm);
                if (e) {
                    modello.impostaRisultato(e->risultato.get());
                    // The first block as the view paints it.
                    for (int r = 0; r < modello.rowCount(); ++r)
                        for (int col = 0; col < modello.columnCount(); ++col)
                            benchmark::DoNotOptimize(modello.index(r, col).data());
                }
                const confronto::Tempo tempo = t.tempo();
                if (confronto::verifica(state, e.has_value(), "ricerca fallita")) {
                    trovate = e->rectrovati;
                    const int cn = e->risultato->indiceColonna(QStringLiteral("numreg"));
                    for (int r = 0; r < e->risultato->righe(); ++r)
                        nostre.push_back(e->risultato->intero(r, cn));
                }
                modello.impostaRisultato(nullptr);
                return tempo;
            },
            [&] {
                confronto::Cronometro t;
                Colonne col;
                const bool ok = leggiConApiC(testo, c.valori, col);
                const confronto::Tempo tempo = t.tempo();
                if (confronto::verifica(state, ok, "query con l'API C fallita"))
                    base = col.interi[size_t(col.numreg)];
                return tempo;
            });
        confronto::verifica(state, !nostre.empty() && nostre.size() == base.size() && somma(nostre) == somma(base),
                            "i due lati non trovano le stesse partite");
        if (state.error_occurred())
            break;
    }
    state.counters["trovate"] = trovate;
    conf.pubblica(state, partite, "al massimo 1,3");
}

BENCHMARK(BM_Ricerca)->Arg(10000)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ricerca)->Arg(100000)->Iterations(7)->Unit(benchmark::kMillisecond);

// A company of the generator with `righe` lines, open as the program's company.
struct AziendaDemo {
    QTemporaryDir cartella;
    std::unique_ptr<database_link> link;
    std::unique_ptr<datigen> dati;
    int righe = 0;
};
std::unique_ptr<AziendaDemo> demo;

bool apriDemo(int righe)
{
    if (demo && demo->righe == righe)
        return true;
    demo = std::make_unique<AziendaDemo>();
    QString errore;
    RichiestaLibroDemo richiesta;
    richiesta.partite = righe / 5;
    richiesta.profilo = ProfiloLibroDemo::Benchmark;
    if (!demo->cartella.isValid() || !caricastringhe(cartellaShare() + QStringLiteral("/stringhe.tsv"), errore) ||
        !creaAziendaDemo(demo->cartella.path(), 2012) || !popolaAziendaDemo(demo->cartella.path(), richiesta).riuscito)
        return false;
    demo->link = std::make_unique<database_link>();
    if (!demo->link->connettidatabase(QDir(demo->cartella.path()).filePath(FILE_AZIENDA), false, false))
        return false;
    demo->righe = righe;
    return true;
}

// The figures both sides compute, in cents.
struct Figure {
    qint64 importo = 0, riscosso = 0, movimento = 0, ritenuta = 0, competenze = 0, antnimp = 0, cnap = 0;
    qint64 imponibile = 0, iva = 0;
    bool operator==(const Figure &) const = default;
};

qint64 centesimi(double v) { return qRound64(v * 100); }

// The plain side's totals: the headers' amounts from the search's rows, the lines grouped in SQL.
class TotaliSql {
public:
    ~TotaliSql() { sqlite3_finalize(righe_); }
    bool prepara(const QString &condizione, const QVariantList &valori)
    {
        valori_ = valori;
        const QByteArray sql =
            QStringLiteral("SELECT contoalfa, dareavere, codiva, sum(importo), sum(abs(importo)) FROM czelnor.partmovi "
                           "WHERE numreg_id IN "
                           "(SELECT numreg FROM czelnor.partcapo WHERE %1) GROUP BY contoalfa, dareavere, codiva")
                .arg(condizione)
                .toUtf8();
        if (sqlite3_prepare_v2(handle(), sql.constData(), int(sql.size()), &righe_, nullptr) != SQLITE_OK)
            return false;
        // The settings' accounts, the first that matches a line taking it: the customers' account
        // and the sales accounts of the fees, expenses and withholding.
        auto conto = [](const char *nome) {
            return odatigen->impostazione(QString::fromLatin1(nome)).toString().trimmed().toUtf8();
        };
        const QByteArray spimp = conto("spimp");
        QByteArray rimbforf = conto("rimbforf");
        if (rimbforf == spimp)
            rimbforf.clear();
        conti_ = {{conto("contocli"), &Figure::movimento, -1}, {conto("antnimp"), &Figure::antnimp, 1},
                  {spimp, nullptr, 1},                         {conto("cnap"), &Figure::cnap, 1},
                  {rimbforf, nullptr, 1},                      {conto("ritprevi"), nullptr, -1},
                  {conto("ritsubita"), &Figure::ritenuta, -1}, {conto("rconrit"), &Figure::competenze, 1},
                  {conto("rsenzarit"), &Figure::competenze, 1}, {conto("cessioni"), &Figure::competenze, 1}};
        ivaven_ = conto("ivaven");
        ivaacq_ = conto("ivaacq");
        optconto1_ = conto("optconto1");
        // The VAT codes of the year with their non-deductible share.
        for (const QVariantList &codice : array_codiva)
            indetr_.insert(codice.value(0).toString().toUtf8(), codice.value(3).toDouble());
        return true;
    }
    // The figures of the hits in `c` (the search's typed columns).
    bool calcola(const Colonne &c, Figure &f)
    {
        f = {};
        const size_t codspesa = colonna(c, "codspesa"), importot = colonna(c, "importot"), riscosso = colonna(c, "riscosso");
        if (codspesa == size_t(-1) || importot == size_t(-1) || riscosso == size_t(-1))
            return false;
        for (int i = 0; i < c.righe; ++i) {
            const qint64 segno = c.interi[codspesa][size_t(i)] < CODSPESA_NOTA ? 1 : -1;
            f.importo += segno * centesimi(c.numeri[importot][size_t(i)]);
            f.riscosso += segno * centesimi(c.numeri[riscosso][size_t(i)]);
        }
        sqlite3_reset(righe_);
        lega(righe_, valori_);
        int esito;
        while ((esito = sqlite3_step(righe_)) == SQLITE_ROW) {
            const QByteArray conto = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(righe_, 0))).trimmed();
            const bool avere = std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(righe_, 1)), "D") != 0;
            const qint64 importo = centesimi(sqlite3_column_double(righe_, 3));
            // The VAT code of the year picks the taxable or tax figure, added without sign, a debit
            // subtracting: on the VAT accounts the tax, on the others (but the deferred-VAT account)
            // the taxable amount. A code with a non-deductible share would split each line, which
            // the groups cannot: the demo has none, and its figures would not match.
            const QByteArray codiva(reinterpret_cast<const char *>(sqlite3_column_text(righe_, 2)));
            const auto indetr = indetr_.constFind(codiva);
            if (!codiva.trimmed().isEmpty() && indetr != indetr_.cend() && conto != optconto1_) {
                const qint64 senzaSegno = (avere ? 1 : -1) * centesimi(sqlite3_column_double(righe_, 4));
                if (conto == ivaven_ || conto == ivaacq_)
                    f.iva += *indetr <= 0 ? senzaSegno : 0;
                else if (*indetr <= 0)
                    f.imponibile += senzaSegno;
            }
            for (const Conto &k : conti_)
                if (!k.id.isEmpty() && conto == k.id) {
                    if (k.figura)
                        f.*k.figura += (avere ? k.segnoAvere : -k.segnoAvere) * importo;
                    break;
                }
        }
        return esito == SQLITE_DONE;
    }

private:
    struct Conto {
        QByteArray id;
        qint64 Figure::*figura;
        int segnoAvere;
    };
    static size_t colonna(const Colonne &c, const char *nome)
    {
        for (size_t k = 0; k < c.nomi.size(); ++k)
            if (c.nomi[k] == QLatin1String(nome))
                return k;
        return size_t(-1);
    }
    sqlite3_stmt *righe_ = nullptr;
    QVariantList valori_;
    std::vector<Conto> conti_;
    QByteArray ivaven_, ivaacq_, optconto1_;
    QHash<QByteArray, double> indetr_;
};

// The company of the generator as the program's company while the benchmark runs, the first
// one back after it.
class SulDemo {
public:
    SulDemo() : prima_(lnk), datiPrima_(odatigen)
    {
        lnk = demo->link.get();
        odbzelnor = lnk;
        if (!demo->dati) {
            demo->dati = std::make_unique<datigen>();
            odatigen = demo->dati.get();
            demo->dati->caricadatigen();
            demo->dati->puntaesercizio(2012);
            caricaarrays();
            caricaarraycodiva(2);
        }
        odatigen = demo->dati.get();
    }
    ~SulDemo()
    {
        lnk = prima_;
        odbzelnor = prima_;
        odatigen = datiPrima_;
    }

private:
    database_link *prima_;
    datigen *datiPrima_;
};

// The criteria of a search over the generator's year.
CriteriRicerca criteriAnno()
{
    CriteriRicerca k;
    k.data_da = QDate(2012, 1, 1);
    k.data_a = QDate(2012, 12, 31);
    return k;
}

void BM_RicercaConTotali(benchmark::State &state)
{
    const int righe = int(state.range(0));
    if (!confronto::verifica(state, apriDemo(righe), "azienda del generatore non creata"))
        return;
    const SulDemo sulDemo;
    const auto criteriFatture = criteriAnno;
    CriteriRicerca k = criteriFatture();
    const SelezioneRicerca s = selezioneRicerca(RICERCA_EMESSE, k);
    Condizione c = s.condizione;
    c.e(esclusioneFineAnno());
    const QString testo = lnk->creaquery({QStringLiteral("partcapo")},
                                         {QStringLiteral("partcapo.*"), QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS scaduto")},
                                         c.testo, s.ordinamento);
    TotaliSql totaliSql;
    confronto::verifica(state, totaliSql.prepara(c.testo, c.valori), "totali in SQL non preparati");
    confronto::Confronto conf("ricerca_e_totali", "query_e_somme");
    int trovate = 0;
    for (auto _ : state) {
        if (state.error_occurred())
            break;
        std::vector<qint64> nostre, base;
        Figure nostreFigure, baseFigure;
        conf.ripetizione(
            [&] {
                confronto::Cronometro t;
                CriteriRicerca criteriForm = criteriFatture();
                std::optional<EsitoRicerca> e = cercapartite(RICERCA_EMESSE, criteriForm);
                TotaliRicerca totali;
                const bool calcolati = e && calcolatotali(RICERCA_EMESSE, criteriForm.vendite.tipodocumento, *e->risultato, totali);
                const confronto::Tempo tempo = t.tempo();
                if (confronto::verifica(state, calcolati, "ricerca o totali falliti")) {
                    trovate = e->rectrovati;
                    const int cn = e->risultato->indiceColonna(QStringLiteral("numreg"));
                    for (int r = 0; r < e->risultato->righe(); ++r)
                        nostre.push_back(e->risultato->intero(r, cn));
                    nostreFigure = {centesimi(totali.importo),    centesimi(totali.riscosso),
                                    centesimi(totali.movimento),  centesimi(totali.ritenuta),
                                    centesimi(totali.competenze), centesimi(totali.antnimp),
                                    centesimi(totali.cnap),       centesimi(totali.imponibile),
                                    centesimi(totali.iva)};
                }
                return tempo;
            },
            [&] {
                confronto::Cronometro t;
                Colonne col;
                const bool ok = leggiConApiC(testo, c.valori, col) && totaliSql.calcola(col, baseFigure);
                const confronto::Tempo tempo = t.tempo();
                if (confronto::verifica(state, ok, "query e somme con l'API C fallite"))
                    base = col.interi[size_t(col.numreg)];
                return tempo;
            });
        confronto::verifica(state, !nostre.empty() && nostre.size() == base.size() && somma(nostre) == somma(base),
                            "i due lati non trovano le stesse fatture");
        if (!confronto::verifica(state, nostreFigure == baseFigure && nostreFigure.importo != 0,
                                 "i due lati non danno gli stessi totali"))
            std::fprintf(stderr,
                         "importo %lld/%lld riscosso %lld/%lld clienti %lld/%lld ritenuta %lld/%lld compensi %lld/%lld "
                         "imponibile %lld/%lld IVA %lld/%lld\n",
                         nostreFigure.importo, baseFigure.importo, nostreFigure.riscosso, baseFigure.riscosso,
                         nostreFigure.movimento, baseFigure.movimento, nostreFigure.ritenuta, baseFigure.ritenuta,
                         nostreFigure.competenze, baseFigure.competenze, nostreFigure.imponibile, baseFigure.imponibile,
                         nostreFigure.iva, baseFigure.iva);
    }
    state.counters["trovate"] = trovate;
    conf.pubblica(state, righe, "al massimo 1,3");
}

BENCHMARK(BM_RicercaConTotali)->Arg(10000)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RicercaConTotali)->Arg(100000)->Iterations(7)->Unit(benchmark::kMillisecond);

// The VAT code criterion of the general search ("22", on three lines of every fee note) over the
// year, up to the hits in a result, against the plain SELECT written by hand: the headers with
// EXISTS on their lines, and the code of the first matching line as the search lists it.
void BM_RicercaConRiga(benchmark::State &state)
{
    const int righe = int(state.range(0));
    if (!confronto::verifica(state, apriDemo(righe), "azienda del generatore non creata"))
        return;
    const SulDemo sulDemo;
    auto criteriRiga = [] {
        CriteriRicerca k = criteriAnno();
        k.generale = 13;  // "Codice IVA"
        k.testoricerca = QStringLiteral("22");
        return k;
    };
    const QString s = lnk->schema();
    const QString righeDellaPartita =
        QStringLiteral("FROM %1.partmovi m WHERE m.numreg_id = c.numreg AND trim(m.codiva) = ? AND m.contoalfa <> ? "
                       "AND m.contoalfa <> ?")
            .arg(s);
    const QString testo =
        QStringLiteral("SELECT c.*, CAST(0 AS DOUBLE PRECISION) AS scaduto, (SELECT m.codiva %2 ORDER BY m.id_movi "
                       "LIMIT 1) AS codiva FROM %1.partcapo c WHERE c.datareg >= ? AND c.datareg <= ? AND "
                       "substr(c.codpartita, 1, 1) <> ? AND substr(c.codpartita, 1, 7) <> ? AND "
                       "substr(c.codpartita, 1, 7) <> ? AND EXISTS (SELECT 1 %2) ORDER BY c.datareg DESC, c.numreg DESC")
            .arg(s, righeDellaPartita);
    const auto impostazione = [](const char *nome) {
        return odatigen->impostazione(QString::fromLatin1(nome)).toString().trimmed();
    };
    const QVariantList riga{QStringLiteral("22"), impostazione("ivaven"), impostazione("ivaacq")};
    const QVariantList valori = riga + QVariantList{testoData(criteriAnno().data_da), testoData(criteriAnno().data_a),
                                                    QStringLiteral("X")} +
                                esclusioneFineAnno().valori + riga;
    // The entries in order and their codes, as one checksum.
    const auto firma = [](const std::vector<qint64> &numeri, const std::vector<QString> &codici) {
        quint64 f = somma(numeri);
        for (const QString &c : codici)
            f = f * 31 + qHash(c.trimmed());
        return f;
    };
    confronto::Confronto conf("ricerca_per_riga", "query_exists");
    int trovate = 0;
    for (auto _ : state) {
        std::vector<qint64> nostre, base;
        std::vector<QString> nostriCodici, codiciBase;
        conf.ripetizione(
            [&] {
                confronto::Cronometro t;
                CriteriRicerca criteriForm = criteriRiga();
                std::optional<EsitoRicerca> e = cercapartite(RICERCA_GENERALE, criteriForm);
                const confronto::Tempo tempo = t.tempo();
                if (confronto::verifica(state, e.has_value(), "ricerca fallita")) {
                    trovate = e->rectrovati;
                    const int cn = e->risultato->indiceColonna(QStringLiteral("numreg"));
                    const int cc = e->risultato->indiceColonna(QStringLiteral("codiva"));
                    for (int r = 0; r < e->risultato->righe(); ++r) {
                        nostre.push_back(e->risultato->intero(r, cn));
                        nostriCodici.push_back(e->risultato->testo(r, cc));
                    }
                }
                return tempo;
            },
            [&] {
                confronto::Cronometro t;
                Colonne col;
                const bool ok = leggiConApiC(testo, valori, col);
                const confronto::Tempo tempo = t.tempo();
                if (confronto::verifica(state, ok, "query con l'API C fallita")) {
                    base = col.interi[size_t(col.numreg)];
                    const auto codiva = std::find(col.nomi.begin(), col.nomi.end(), QStringLiteral("codiva"));
                    if (confronto::verifica(state, codiva != col.nomi.end(), "codice IVA non letto"))
                        codiciBase = col.testi[size_t(codiva - col.nomi.begin())];
                }
                return tempo;
            });
        confronto::verifica(state,
                            !nostre.empty() && nostre.size() == base.size() && codiciBase.size() == base.size() &&
                                firma(nostre, nostriCodici) == firma(base, codiciBase),
                            "i due lati non trovano le stesse partite");
        if (state.error_occurred())
            break;
    }
    state.counters["trovate"] = trovate;
    conf.pubblica(state, righe, "al massimo 1,3");
}

BENCHMARK(BM_RicercaConRiga)->Arg(10000)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RicercaConRiga)->Arg(100000)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? QByteArray("offscreen")
                                                                             : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<database_link> azienda = aziendabench::apri(dir);
    if (!azienda)
        return 2;
    lnk = azienda.get();
    odbzelnor = lnk;
    datigen dati;
    odatigen = &dati;
    dati.caricadatigen();
    dati.puntaesercizio(2012);
    benchmark::RunSpecifiedBenchmarks();
    odatigen = nullptr;
    odbzelnor = nullptr;
    lnk = nullptr;
    demo.reset();
    azienda.reset();
    benchmark::Shutdown();
    return confronto::concludi(
        "Ricerca sul partitario per periodo e causale fino al modello dell'elenco, contro la sola query; ricerca "
        "delle fatture emesse con i totali contro la stessa query e le somme delle righe raggruppate in SQL; ricerca "
        "per codice IVA delle righe contro la SELECT con EXISTS:");
}
