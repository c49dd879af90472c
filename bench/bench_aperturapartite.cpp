// Opening the journal entry form from the menu's command until it is ready for typing (the form
// built, its entry state opened over the year, page 1 shown with the focus on the registration
// date), on a company with 100,000 entries and 500,000 lines against the same opening on an empty
// company with the same chart, side by side in one run. Opening must not grow with the books.
// Then, on the large company, opening a stored entry in the form (its header and five lines read,
// shown on page 1) against building the blank form and reading the same header and lines with
// prepared statements of SQLite's C API, every column stored in its kind. And opening the chart of
// accounts window until shown, on the large company against the empty one.
#include "aziendabench.h"
#include "confronto.h"

#include "frame/core/arrayazienda.h"
#include "frame/core/aperturapartita.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/ui/base.h"
#include "frame/ui/registroform.h"
#include "journal/ui/formpartite.h"
#include "ledger/ui/formledger.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <sqlite3.h>

using namespace tavrin;

namespace {

constexpr int anno = 2012;
constexpr int partite = 100000;

// One company: its folder, link and company data.
struct Azienda {
    std::unique_ptr<database_link> link;
    std::unique_ptr<datigen> dati;
};
Azienda vuota, piena;

// The chart of a small office and its zero totals; with `conPartite` the books of the year in
// grouped statements: movements of five lines, cash against fees.
bool prepara(database_link &l, bool conPartite)
{
    const char *chart =
        "INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr) VALUES "
        "('100000','A',1,0,0,'Attivita'), ('101000','A',1,1,0,'Cassa e banche'), ('101001','A',1,1,1,'Cassa'), "
        "('102000','A',1,2,0,'Crediti'), ('102001','A',1,2,1,'Clienti'), ('102003','A',1,2,3,'IVA su acquisti'), "
        "('200000','P',2,0,0,'Passivita'), ('201000','P',2,1,0,'Debiti'), ('201001','P',2,1,1,'Fornitori'), "
        "('201003','P',2,1,3,'IVA su vendite'), ('400000','R',4,0,0,'Ricavi'), ('401000','R',4,1,0,'Compensi'), "
        "('401001','R',4,1,1,'Onorari')";
    if (!l.eseguicomando(QString::fromLatin1(chart)) ||
        !l.eseguicomando(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) "
                                        "SELECT row_number() OVER (ORDER BY id), ?, id FROM czelnor.pconti"),
                         {anno}) ||
        !l.eseguicomando(QStringLiteral("UPDATE czelnor.datigen SET ivaven = '201003', ivaacq = '102003', "
                                        "contocli = '102001', contoforn = '201001'")))
        return false;
    if (!conPartite)
        return true;
    const QString numeri = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) ");
    return l.eseguicomando(numeri + QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, "
                                                   "pagcontest, saldato, datasaldo, valuta, causale) "
                                                   "SELECT x, date('2012-01-01', '+' || (x % 360) || ' days'), 1, 1, 1, 1, "
                                                   "date('2012-01-01', '+' || (x % 360) || ' days'), 2, 'Incasso' FROM n"),
                           {partite}) &&
           l.eseguicomando(numeri + QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, "
                                                   "importo, gruppo, conto, sotto, contoalfa) "
                                                   "SELECT x, (x + 4) / 5, date('2012-01-01', '+' || (((x + 4) / 5) % 360) || "
                                                   "' days'), CASE WHEN x % 5 = 1 THEN 'D' ELSE 'A' END, "
                                                   "CASE WHEN x % 5 = 1 THEN 40 ELSE 10 END, CASE WHEN x % 5 = 1 THEN 1 ELSE 4 END, "
                                                   "1, 1, CASE WHEN x % 5 = 1 THEN '101001' ELSE '401001' END FROM n"),
                           {partite * 5}) &&
           l.eseguicomando(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = 'partcapo'"), {partite + 1}) &&
           l.eseguicomando(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = 'partmovi'"), {partite * 5 + 1});
}

bool crea(Azienda &a, const QString &cartella, bool conPartite)
{
    if (!QDir().mkpath(cartella) || !creaAziendaSQLite(cartella, 2, anno))
        return false;
    a.link = std::make_unique<database_link>();
    return a.link->connettidatabase(QDir(cartella).filePath(FILE_AZIENDA), false, false) && prepara(*a.link, conPartite);
}

// Makes the company the open one of the run.
bool usa(Azienda &a)
{
    odbzelnor = a.link.get();
    if (!creaOcursorid(odbzelnor))
        return false;
    if (!a.dati) {
        a.dati = std::make_unique<datigen>();
        odatigen = a.dati.get();
        odatigen->esercur = anno;
        odatigen->lasteserc = anno;
        odatigen->caricadatigen();
    }
    odatigen = a.dati.get();
    odatigen->puntaesercizio(anno);
    return true;
}

// The open entry form, closed; true when exactly one was open, visible, showing entry `numreg`
// (0: a new entry).
bool chiudiPartita(int numreg)
{
    const QList<QWidget *> aperti = formAperti(QStringLiteral("PARTITA"));
    bool giusta = aperti.size() == 1 && aperti.first()->isVisible();
    if (giusta && numreg > 0) {
        const auto *numero = aperti.first()->findChild<QLineEdit *>(QStringLiteral("TE8"));
        giusta = numero && numero->text().trimmed().remove(u'.') == QString::number(numreg);
    }
    for (QWidget *w : aperti)
        w->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return giusta && formAperti(QStringLiteral("PARTITA")).isEmpty();
}

// The menu's command (F3) until the form is ready for typing; then the form is closed, out of
// the time. True when the form opened with the focus on the registration date.
bool apriEChiudi(confronto::Tempo &tempo)
{
    lastdatareg = QDate(anno, 3, 14);
    confronto::Cronometro c;
    otavrin->tastifunzione(3, false);
    QApplication::processEvents();
    tempo = c.tempo();
    const bool pronta =
        QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String("TE2");
    return chiudiPartita(0) && pronta;
}

// An opening timed by `apri` on the large company against the same on the empty one.
void suEntrambe(benchmark::State &state, bool (*apri)(confronto::Tempo &), const char *errore)
{
    confronto::Confronto conf("con_100000_partite", "azienda_vuota");
    bool ok = true;
    auto lato = [&](Azienda &a) {
        confronto::Tempo t;
        ok = ok && usa(a) && apri(t);
        return t;
    };
    // A first opening of each, out of the count, so both sides start warm.
    confronto::Tempo scarto;
    ok = usa(vuota) && apri(scarto) && usa(piena) && apri(scarto);
    for (auto _ : state) {
        conf.ripetizione([&] { return lato(piena); }, [&] { return lato(vuota); });
        if (!confronto::verifica(state, ok, errore))
            break;
    }
    conf.pubblica(state, partite, "al massimo 1,5");
}

void BM_AperturaPrimaNota(benchmark::State &state)
{
    suEntrambe(state, apriEChiudi, "la maschera non si è aperta pronta per la digitazione");
}

BENCHMARK(BM_AperturaPrimaNota)->Iterations(21)->Unit(benchmark::kMillisecond);

// The header and lines of an entry read with prepared statements, every column in its kind as
// its declared type says; the count of values read (header's and lines'), 0 on a failure.
class LetturaPartita {
public:
    ~LetturaPartita()
    {
        sqlite3_finalize(testa_);
        sqlite3_finalize(righe_);
    }
    bool prepara(sqlite3 *db)
    {
        return sqlite3_prepare_v2(db, "SELECT * FROM czelnor.partcapo WHERE numreg = ?", -1, &testa_, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "SELECT * FROM czelnor.partmovi WHERE numreg_id = ? ORDER BY id_movi", -1, &righe_,
                                  nullptr) == SQLITE_OK &&
               tipi(testa_, tipiTesta_) && tipi(righe_, tipiRighe_);
    }
    int leggi(int numreg, int &righe)
    {
        righe = 0;
        int valori = 0, dopoTesta = 0;
        for (sqlite3_stmt *st : {testa_, righe_}) {
            const std::vector<TipoColonna> &tipiSt = st == testa_ ? tipiTesta_ : tipiRighe_;
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, numreg);
            int esito;
            while ((esito = sqlite3_step(st)) == SQLITE_ROW) {
                for (int k = 0; k < int(tipiSt.size()); ++k) {
                    switch (tipiSt[size_t(k)]) {
                    case TipoColonna::Intero:
                    case TipoColonna::Logico: interi_.push_back(sqlite3_column_int64(st, k)); break;
                    case TipoColonna::Numero: numeri_.push_back(sqlite3_column_double(st, k)); break;
                    case TipoColonna::Data: {
                        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
                        date_.push_back(p ? dataDaTesto(QString::fromUtf8(p, sqlite3_column_bytes(st, k))) : QDate());
                        break;
                    }
                    case TipoColonna::Testo: {
                        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
                        testi_.push_back(p ? QString::fromUtf8(p, sqlite3_column_bytes(st, k)) : QString());
                        break;
                    }
                    }
                    ++valori;
                }
                if (st == righe_)
                    ++righe;
            }
            if (esito != SQLITE_DONE)
                return 0;
            if (st == testa_) {
                if (valori == 0)
                    return 0;
                dopoTesta = valori;
            }
        }
        interi_.clear(), numeri_.clear(), date_.clear(), testi_.clear();
        return dopoTesta > 0 ? valori : 0;
    }

private:
    // The kinds of the statement's columns, from their declared types.
    static bool tipi(sqlite3_stmt *st, std::vector<TipoColonna> &v)
    {
        for (int k = 0; k < sqlite3_column_count(st); ++k) {
            const char *d = sqlite3_column_decltype(st, k);
            v.push_back(d ? tipoDaDichiarato(QString::fromLatin1(d)) : TipoColonna::Numero);
        }
        return !v.empty();
    }
    sqlite3_stmt *testa_ = nullptr, *righe_ = nullptr;
    std::vector<TipoColonna> tipiTesta_, tipiRighe_;
    std::vector<qint64> interi_;
    std::vector<double> numeri_;
    std::vector<QDate> date_;
    std::vector<QString> testi_;
};

void BM_AperturaPartitaMemorizzata(benchmark::State &state)
{
    confronto::Confronto conf("partita_memorizzata", "maschera_vuota_e_righe");
    LetturaPartita lettura;
    bool ok = usa(piena) && lettura.prepara(aziendabench::handle(*piena.link));
    // Entries spread over the year, a different one each repetition.
    int giro = 0;
    auto numreg = [&] { return 1 + (giro * 7919) % partite; };
    auto memorizzata = [&] {
        lastdatareg = QDate(anno, 3, 14);
        confronto::Cronometro c;
        ParametriApertura p;
        p.lnaggiorna = numreg();
        apriForm(QStringLiteral("PARTITE"), {QVariant::fromValue(p)}, false);
        QApplication::processEvents();
        const confronto::Tempo t = c.tempo();
        ok = ok && chiudiPartita(numreg());
        return t;
    };
    auto vuotaERighe = [&] {
        lastdatareg = QDate(anno, 3, 14);
        confronto::Cronometro c;
        apriForm(QStringLiteral("PARTITE"), {QVariant::fromValue(ParametriApertura{})}, false);
        QApplication::processEvents();
        int righe = 0;
        const bool letta = lettura.leggi(numreg(), righe) > 0 && righe == 5;
        const confronto::Tempo t = c.tempo();
        ok = ok && letta && chiudiPartita(0);
        return t;
    };
    confronto::Tempo scarto;
    scarto = memorizzata();
    scarto = vuotaERighe();
    for (auto _ : state) {
        ++giro;
        conf.ripetizione(memorizzata, vuotaERighe);
        if (!confronto::verifica(state, ok, "la partita memorizzata o la maschera vuota non si sono aperte"))
            break;
    }
    conf.pubblica(state, partite, "al massimo 1,5");
}

BENCHMARK(BM_AperturaPartitaMemorizzata)->Iterations(21)->Unit(benchmark::kMillisecond);

// The chart of accounts window opened from the menu's command until shown, then closed out of
// the time; true when it opened with its grid.
bool apriEChiudiPianoConti(confronto::Tempo &tempo)
{
    confronto::Cronometro c;
    otavrin->pianoconti(false, false);
    QApplication::processEvents();
    tempo = c.tempo();
    const QList<QWidget *> aperti = formAperti(QStringLiteral("PCONTI"));
    const bool pronta = aperti.size() == 1 && aperti.first()->isVisible() &&
                        aperti.first()->findChild<QWidget *>(QStringLiteral("Grid1"));
    for (QWidget *w : aperti)
        w->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return pronta && formAperti(QStringLiteral("PCONTI")).isEmpty();
}

void BM_AperturaPianoConti(benchmark::State &state)
{
    suEntrambe(state, apriEChiudiPianoConti, "il piano dei conti non si è aperto");
}

BENCHMARK(BM_AperturaPianoConti)->Iterations(21)->Unit(benchmark::kMillisecond);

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
    registraFormPartite();
    registraFormLedger();
    QTemporaryDir dir;
    if (!dir.isValid() || !crea(vuota, dir.filePath(QStringLiteral("vuota")), false) ||
        !crea(piena, dir.filePath(QStringLiteral("piena")), true)) {
        std::fprintf(stderr, "aziende di prova non create\n");
        return 2;
    }
    otavrin = new base;
    otavrin->qualecont = 2;
    benchmark::RunSpecifiedBenchmarks();
    delete otavrin;
    otavrin = nullptr;
    odatigen = nullptr;
    rilasciaOcursorid();
    odbzelnor = nullptr;
    vuota = {};
    piena = {};
    benchmark::Shutdown();
    return confronto::concludi("Apertura della prima nota (F3) fino alla maschera pronta per la digitazione, su "
                               "un'azienda di 100.000 partite contro un'azienda vuota; apertura di una partita "
                               "memorizzata contro la maschera vuota e la lettura delle stesse righe; apertura del piano dei conti:");
}
