// eseguiquery of journal lines into a Risultato, against a loop over SQLite's own C API on the
// same connection that stores the same typed columns in vectors: integers as qint64, amounts as
// double, dates as QDate read from their text by the link's own routine, texts as QString. Both
// sides run the same statement; their row counts and checksums are compared every repetition.
// A third side runs it through a forward-only QSqlQuery, prepared and bound, storing the same
// typed vectors from its values; the three run in rotating order in each repetition.
// The size is the benchmark's argument; the company file grows to the largest size once.
#include "aziendabench.h"
#include "confronto.h"
#include "movimenti.h"

#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstring>
#include <memory>

using namespace tavrin;

namespace {

database_link *lnk = nullptr;
int righeScritte = 0;

const QStringList kCampi = {"id_movi", "numreg_id", "datareg", "dareavere", "importo", "codiva",
                            "codnatura", "gruppo", "conto", "sotto", "contoalfa"};
// The kinds that eseguiquery gives these columns; the plain side stores each column as such.
const TipoColonna kTipi[] = {TipoColonna::Intero, TipoColonna::Intero, TipoColonna::Data,   TipoColonna::Testo,
                             TipoColonna::Numero, TipoColonna::Testo,  TipoColonna::Testo,  TipoColonna::Intero,
                             TipoColonna::Intero, TipoColonna::Intero, TipoColonna::Testo};
constexpr int kColonne = 11;

// Brings partmovi to at least `righe` rows, a hundred thousand at a time.
bool cresci(int righe)
{
    while (righeScritte < righe) {
        const int fino = std::min(righe, righeScritte + 100000);
        if (!movimenti::inserisci(*lnk, movimenti::righe(righeScritte + 1, fino)))
            return false;
        righeScritte = fino;
    }
    return true;
}

// The plain side's result: one typed vector per column.
struct Colonne {
    std::vector<qint64> interi[kColonne];
    std::vector<double> numeri[kColonne];
    std::vector<QDate> date[kColonne];
    std::vector<QString> testi[kColonne];
    int righe = 0;
};

// What both sides are checked on: every value of every row, in order.
struct Somma {
    int righe = 0;
    quint64 interi = 0;
    double numeri = 0;
    qint64 giorni = 0;
    quint64 testi = 0;
    bool operator==(const Somma &) const = default;
};

void aggiungiTesto(Somma &s, const QString &t) { s.testi = s.testi * 31 + qHash(t); }

Somma sommaDi(const Risultato &r)
{
    Somma s;
    s.righe = r.righe();
    for (int i = 0; i < s.righe; ++i)
        for (int k = 0; k < kColonne; ++k)
            switch (kTipi[k]) {
            case TipoColonna::Intero: s.interi = s.interi * 31 + quint64(r.intero(i, k)); break;
            case TipoColonna::Numero: s.numeri += r.numero(i, k); break;
            case TipoColonna::Data: s.giorni += r.data(i, k).toJulianDay(); break;
            case TipoColonna::Testo: aggiungiTesto(s, r.testo(i, k)); break;
            case TipoColonna::Logico: break;
            }
    return s;
}

Somma sommaDi(const Colonne &c)
{
    Somma s;
    s.righe = c.righe;
    for (int i = 0; i < s.righe; ++i)
        for (int k = 0; k < kColonne; ++k)
            switch (kTipi[k]) {
            case TipoColonna::Intero: s.interi = s.interi * 31 + quint64(c.interi[k][size_t(i)]); break;
            case TipoColonna::Numero: s.numeri += c.numeri[k][size_t(i)]; break;
            case TipoColonna::Data: s.giorni += c.date[k][size_t(i)].toJulianDay(); break;
            case TipoColonna::Testo: aggiungiTesto(s, c.testi[k][size_t(i)]); break;
            case TipoColonna::Logico: break;
            }
    return s;
}

sqlite3 *handle() { return aziendabench::handle(*lnk); }

// The plain side: prepare, bind, step, and store every column in its kind (texts decoded from
// SQLite's UTF-8, the engine's own encoding).
bool leggiConApiC(const QString &testo, int limite, Colonne &c)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray utf8 = testo.toUtf8();
    if (sqlite3_prepare_v2(handle(), utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int64(st, 1, limite);
    int esito;
    while ((esito = sqlite3_step(st)) == SQLITE_ROW) {
        for (int k = 0; k < kColonne; ++k) {
            switch (kTipi[k]) {
            case TipoColonna::Intero: c.interi[k].push_back(sqlite3_column_int64(st, k)); break;
            case TipoColonna::Numero: c.numeri[k].push_back(sqlite3_column_double(st, k)); break;
            case TipoColonna::Data: {
                const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
                c.date[k].push_back(p ? dataDaTesto(QString::fromUtf8(p, sqlite3_column_bytes(st, k))) : QDate());
                break;
            }
            case TipoColonna::Testo: {
                const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
                c.testi[k].push_back(p ? QString::fromUtf8(p, sqlite3_column_bytes(st, k)) : QString());
                break;
            }
            case TipoColonna::Logico: break;
            }
        }
        ++c.righe;
    }
    sqlite3_finalize(st);
    return esito == SQLITE_DONE;
}

// The same through a forward-only QSqlQuery on the same connection.
bool leggiConQSqlQuery(const QString &testo, int limite, Colonne &c)
{
    QSqlQuery q(lnk->connessioneSql());
    q.setForwardOnly(true);
    if (!q.prepare(testo))
        return false;
    q.addBindValue(limite);
    if (!q.exec())
        return false;
    while (q.next()) {
        for (int k = 0; k < kColonne; ++k) {
            const QVariant v = q.value(k);
            switch (kTipi[k]) {
            case TipoColonna::Intero: c.interi[k].push_back(v.toLongLong()); break;
            case TipoColonna::Numero: c.numeri[k].push_back(v.toDouble()); break;
            case TipoColonna::Data: c.date[k].push_back(v.isNull() ? QDate() : dataDaTesto(v.toString())); break;
            case TipoColonna::Testo: c.testi[k].push_back(v.toString()); break;
            case TipoColonna::Logico: break;
            }
        }
        ++c.righe;
    }
    return q.lastError().type() == QSqlError::NoError;
}

bool tipiAttesi(const Risultato &r)
{
    if (r.numeroColonne() != kColonne)
        return false;
    for (int k = 0; k < kColonne; ++k)
        if (r.tipoColonna(k) != kTipi[k])
            return false;
    return true;
}

void BM_Query(benchmark::State &state)
{
    const int righe = int(state.range(0));
    if (!confronto::verifica(state, cresci(righe), "righe di prova non scritte"))
        return;
    const QString condizione = QStringLiteral("id_movi <= ?");
    const QString testo = lnk->creaquery({"partmovi"}, kCampi, condizione, std::nullopt);
    confronto::Confronto conApiC("eseguiquery", "API_C");
    confronto::Confronto conQSqlQuery("eseguiquery", "QSqlQuery");
    int giro = 0;
    for (auto _ : state) {
        Somma somme[3];
        // 0: eseguiquery; 1: the C API; 2: QSqlQuery.
        auto lato = [&](int quale) {
            confronto::Cronometro t;
            if (quale == 0) {
                std::unique_ptr<Risultato> r = lnk->eseguiquery({"partmovi"}, kCampi, condizione, std::nullopt, {righe});
                const confronto::Tempo tempo = t.tempo();
                if (confronto::verifica(state, r && tipiAttesi(*r), "eseguiquery fallita o con altri tipi"))
                    somme[0] = sommaDi(*r);
                return tempo;
            }
            Colonne c;
            const bool ok = quale == 1 ? leggiConApiC(testo, righe, c) : leggiConQSqlQuery(testo, righe, c);
            const confronto::Tempo tempo = t.tempo();
            if (confronto::verifica(state, ok, quale == 1 ? "lettura con l'API C fallita" : "lettura con QSqlQuery fallita"))
                somme[quale] = sommaDi(c);
            return tempo;
        };
        confronto::Tempo tempi[3];
        for (int k = 0; k < 3; ++k) {
            const int quale = (giro + k) % 3;
            tempi[quale] = lato(quale);
        }
        ++giro;
        conApiC.registra(tempi[0], tempi[1]);
        conQSqlQuery.registra(tempi[0], tempi[2]);
        confronto::verifica(state, somme[0].righe == righe && somme[0] == somme[1] && somme[0] == somme[2],
                            "i lati non danno le stesse righe");
        if (state.error_occurred())
            break;
    }
    conApiC.pubblica(state, righe, "al massimo 1,1", "c_");
    conQSqlQuery.pubblica(state, righe, "al massimo 1,1", "q_");
}

BENCHMARK(BM_Query)->Arg(10000)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query)->Arg(100000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query)->Arg(1000000)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<database_link> azienda = aziendabench::apri(dir);
    if (!azienda)
        return 2;
    lnk = azienda.get();
    benchmark::RunSpecifiedBenchmarks();
    lnk = nullptr;
    azienda.reset();
    benchmark::Shutdown();
    return confronto::concludi("eseguiquery in un Risultato contro l'API C di SQLite e contro QSqlQuery in sola avanzata, sulle "
                               "stesse colonne tipizzate:");
}
