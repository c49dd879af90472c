// Saving new journal lines through a record cursor (appended to its view cursor, then one save
// in one transaction) against a prepared INSERT loop of the same rows in one transaction on the
// same connection. Both sides write dates with the view cursor's own formatting and make the
// same checks of the values: texts cut to their column's width and cleaned of what the engine
// cannot store, amounts rounded to the column's decimals, every statement's outcome looked at.
// After each side the stored rows are read back (count and sums of every column) and compared
// with what was written. The size is the benchmark's argument.
#include "confronto.h"
#include "movimenti.h"

#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/defschema.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/transazione.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>

using namespace tavrin;

namespace {

database_link *lnk = nullptr;

using movimenti::Riga;

// What the stored rows are checked on.
struct Somme {
    qint64 righe = 0;
    qint64 interi = 0;   // id, entry number, group, account, sub-account
    qint64 date = 0;     // yyyymmdd of every date
    double importi = 0;  // compared at two decimals
    qint64 testi = 0;    // lengths of the texts
    qint64 dare = 0;     // rows on the debit side
    bool operator==(const Somme &a) const
    {
        return righe == a.righe && interi == a.interi && date == a.date && testi == a.testi && dare == a.dare &&
               std::llround(importi * 100) == std::llround(a.importi * 100);
    }
};

Somme attese(const std::vector<Riga> &righe)
{
    Somme s;
    for (const Riga &r : righe) {
        ++s.righe;
        s.interi += r.id + r.numreg + r.gruppo + r.conto + r.sotto;
        s.date += r.data.year() * 10000 + r.data.month() * 100 + r.data.day();
        s.importi += r.importo;
        s.testi += r.dareavere.size() + r.codiva.size() + r.codnatura.size() + r.contoalfa.size();
        s.dare += r.dareavere == QLatin1String("D");
    }
    return s;
}

std::optional<Somme> lette()
{
    const auto r = lnk->eseguiquery2(QStringLiteral(
        "SELECT count(*), sum(id_movi + numreg_id + gruppo + conto + sotto), "
        "sum(CAST(substr(datareg, 1, 4) || substr(datareg, 6, 2) || substr(datareg, 9, 2) AS INTEGER)), "
        "sum(importo), sum(length(dareavere) + length(codiva) + length(codnatura) + length(contoalfa)), "
        "sum(CASE WHEN dareavere = 'D' THEN 1 ELSE 0 END) FROM czelnor.partmovi"));
    if (!r || r->righe() != 1)
        return std::nullopt;
    return Somme{r->intero(0, 0), r->intero(0, 1), r->intero(0, 2), r->numero(0, 3), r->intero(0, 4),
                 r->intero(0, 5)};
}

bool svuota() { return lnk->eseguicomando(QStringLiteral("DELETE FROM czelnor.partmovi")); }

// The widths and decimals of the columns, read from the schema once, as the cursor learns them.
struct Misure {
    int dareavere, codiva, codnatura, contoalfa, decimali;
};

Misure misure()
{
    const RegistroSchema &s = RegistroSchema::istanza();
    auto campo = [&](const char *nome) { return s.campo(QStringLiteral("partmovi"), QLatin1String(nome)); };
    return {campo("dareavere")->lunghezza, campo("codiva")->lunghezza, campo("codnatura")->lunghezza,
            campo("contoalfa")->lunghezza, campo("importo")->decimali};
}

// A text as the cursor writes it to a column of the width.
QString testo(const QString &t, int larghezza) { return database_link::testoScrivibile(tagliaTesto(t, larghezza)); }

bool scriviConInsert(const std::vector<Riga> &righe)
{
    const Misure m = misure();
    Transazione t(*lnk);
    QSqlQuery q(lnk->connessioneSql());
    if (!t.aperta() || !q.prepare(movimenti::istruzioneInsert()))
        return false;
    for (const Riga &r : righe) {
        q.bindValue(0, r.id);
        q.bindValue(1, r.numreg);
        q.bindValue(2, testoData(r.data));
        q.bindValue(3, testo(r.dareavere, m.dareavere));
        q.bindValue(4, arrotondaDecimali(r.importo, m.decimali));
        q.bindValue(5, testo(r.codiva, m.codiva));
        q.bindValue(6, testo(r.codnatura, m.codnatura));
        q.bindValue(7, r.gruppo);
        q.bindValue(8, r.conto);
        q.bindValue(9, r.sotto);
        q.bindValue(10, testo(r.contoalfa, m.contoalfa));
        if (!q.exec())
            return false;
    }
    q.finish();
    return t.commit();
}

bool scriviConSupercursor(const std::vector<Riga> &righe)
{
    auto c = CursoreVista::apri(QStringLiteral("W_CNTLPMOV"));
    if (!c || !c->leggiStruttura(*lnk))
        return false;
    auto o = creasupercursor(lnk, QStringLiteral("sc_partmovi"), c.get());
    for (const Riga &r : righe) {
        o->nuovorecord();
        c->imposta(QStringLiteral("id_movi"), r.id);
        c->imposta(QStringLiteral("numreg_id"), r.numreg);
        c->imposta(QStringLiteral("datareg"), r.data);
        c->imposta(QStringLiteral("dareavere"), r.dareavere);
        c->imposta(QStringLiteral("importo"), r.importo);
        c->imposta(QStringLiteral("codiva"), r.codiva);
        c->imposta(QStringLiteral("codnatura"), r.codnatura);
        c->imposta(QStringLiteral("gruppo"), r.gruppo);
        c->imposta(QStringLiteral("conto"), r.conto);
        c->imposta(QStringLiteral("sotto"), r.sotto);
        c->imposta(QStringLiteral("contoalfa"), r.contoalfa);
    }
    Transazione t(*lnk);
    if (!t.aperta() || !o->salvarecord(false, true) || !t.commit())
        return false;
    return c->righe() == int(righe.size()) && !c->qualcosaCambiato();
}

void BM_Salvataggio(benchmark::State &state)
{
    const std::vector<Riga> righe = movimenti::righe(1, int(state.range(0)));
    const Somme attesa = attese(righe);
    confronto::Confronto conf("supercursor", "INSERT_preparata");
    // One side: empty the table, write and time, then read the stored rows back.
    auto lato = [&](bool (*scrivi)(const std::vector<Riga> &), const char *nome) {
        confronto::verifica(state, svuota(), "svuotamento non riuscito");
        confronto::Cronometro t;
        const bool ok = scrivi(righe);
        const confronto::Tempo tempo = t.tempo();
        const std::optional<Somme> s = lette();
        confronto::verifica(state, ok && s && *s == attesa, nome);
        return tempo;
    };
    const auto nostro = [&] { return lato(scriviConSupercursor, "righe del supercursor non salvate come scritte"); };
    const auto piano = [&] { return lato(scriviConInsert, "righe della INSERT non salvate come scritte"); };
    // A first save of each, checked but out of the count, so that neither side's first repetition
    // runs cold.
    nostro();
    piano();
    for (auto _ : state) {
        conf.ripetizione(nostro, piano);
        if (state.error_occurred())
            break;
    }
    conf.pubblica(state, long(righe.size()), "al massimo 1,3");
}

BENCHMARK(BM_Salvataggio)->Arg(10000)->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Salvataggio)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    lnk = movimenti::aziendaDiProva(dir);
    if (!lnk)
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    delete lnk;
    benchmark::Shutdown();
    return confronto::concludi("salvataggio con un supercursor contro una INSERT preparata delle stesse righe:");
}
