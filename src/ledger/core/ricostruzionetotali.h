#pragma once
#include "library/core/contiimpostazioni.h"
#include "library/core/totaliconti.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

// The rebuild of a fiscal year's running totals (`conteser`) from its journal entries.
//
// A run zeroes the six amount columns of every row of the year (`budganno` is left alone), adds
// a row for every chart row that has none, and posts the chosen entries' lines again through the
// one posting rule (`VariazioniTotali::Contipartita`, library/core/totaliconti.h). The lines are
// read once, as grouped sums: one row per account and per combination of the entry fields the
// rule and the by-products depend on, so the rule is applied to a few hundred sums rather than
// to every line; the results are written in the same write transaction that read the lines.
//
// Locking. The run works inside one write transaction of the link (the caller's, when one is
// open): on SQLite BEGIN IMMEDIATE holds the database's write lock from the start; on
// PostgreSQL the year's totals rows are locked (FOR UPDATE, in `vocepianoc` order, the order in
// which an entry's save adds to them) before the lines are read. An entry saved by another
// workstation meanwhile is therefore either among the lines read or adds its amounts after the
// rebuild has committed: neither is lost.
//
// Failure. A line on an account missing from the chart, or any engine error, stops the run
// before it writes: the run answers false and the stored totals keep their previous values
// (no id is taken for new rows either).

namespace tavrin {

class Transazione;
class database_link;

// The four members of the rebuild. They differ in the year and dates they read, in the year-end
// entries they count and in the by-products they gather.
enum class MembroRicostruzione {
    Anno,            // ctrlindiciconti2: the current year; suspended items; withholding counters
    Periodo,         // ctrlindiciconti1: the current year's rows from a date range
    TuttiConti,      // ctrlindtutticonti: the current or the previous year, whole
    PeriodoSospesi,  // ctrlindiciconti3: as Periodo, with the by-products of Anno
};

// What one run does.
struct RichiestaRicostruzione {
    MembroRicostruzione membro = MembroRicostruzione::Anno;
    int percosa = 2;          // 2 a cash run; any other value an accrual run
    int anno = 0;             // the year whose rows are rebuilt
    QDate da, a;              // registration dates read, inclusive
    bool sospesi = false;     // gather the suspended items (Anno, PeriodoSospesi)
    bool regchiusura = false; // count the closing entries of the run's own basis (not TuttiConti)
    bool chiuso = false;      // the year is closed (not read by TuttiConti)
    int valuta = 2;           // the currency the line amounts are rounded to (Arrotonda)
    // The current year's first and last day, against which the document dates of payment
    // entries are judged (suspended items, transit lines).
    QDate inizioCorrente, fineCorrente;
    // The settings' accounts; nothing when they could not be read (the run then fails).
    std::optional<ContiImpostazioni> conti;

    bool cassa() const { return percosa == 2; }
};

// The choices of a request beyond its member and basis, named at the call.
struct OpzioniRicostruzione {
    QDate da{}, a{};          // the dates read (Periodo, PeriodoSospesi); null: the current year's
    bool sospesi = false;     // gather the suspended items
    bool regchiusura = false; // count the closing entries of the run's own basis
    bool eserprima = false;   // TuttiConti: the previous year instead of the current one
};

// The request of a member for the open company: the current year (the previous one for
// TuttiConti with `eserprima`), its currency and closed flag, the settings accounts; the dates
// default to the current year's first and last day (the whole rebuilt year for TuttiConti).
RichiestaRicostruzione richiestaRicostruzione(MembroRicostruzione membro, int percosa,
                                              const OpzioniRicostruzione &opzioni = {});

// What a run gathers besides the totals.
struct SottoprodottiRicostruzione {
    double sospesi = 0;          // the documents' accrual share no payment entry matched yet
    double altrieserc = 0;       // this year's payment entries of documents of other years
    double acquisticespiti = 0;  // the suspended share of fixed-asset purchase accounts
    double riteffett = 0;        // withholding made (Anno, PeriodoSospesi)
    double ritsubite = 0;        // withholding suffered
    double cnap = 0;             // surcharge
};

// The outcome of the computation of a run, before anything is written.
struct CalcoloTotali {
    VariazioniTotali importi;           // per chart row, what the run's lines post
    SottoprodottiRicostruzione sottoprodotti;
    QStringList contiInesistenti;       // accounts of lines read that are not in the chart
};

// Locks the year's totals rows for the rest of the caller's transaction (PostgreSQL; on SQLite
// the transaction's write lock covers them) and answers their accounts; nothing when the
// transaction is not open or the query failed.
std::optional<QSet<QString>> bloccaTotaliAnno(Transazione &t, int anno);

// Computes a run inside the caller's transaction (after bloccaTotaliAnno): one grouped query of
// the lines, one of the chart, the posting rule applied to the sums. Writes nothing. Nothing
// when a query failed or the request holds no settings' accounts.
std::optional<CalcoloTotali> calcolaRicostruzione(Transazione &t, const RichiestaRicostruzione &r);

// The outcome of a run.
enum class EsitoRicostruzione {
    Fatto,
    ContiInesistenti,  // a line names an account missing from the chart: nothing written
    Errore,            // an engine error: nothing written (the error is recorded)
};

// A whole run in the caller's transaction: lock, compute, check, create the missing rows, zero
// the year and write the sums. The caller commits (or its guard rolls everything back).
EsitoRicostruzione ricostruisciTotali(Transazione &t, const RichiestaRicostruzione &r,
                                      SottoprodottiRicostruzione *sottoprodotti = nullptr);
// The same in a write transaction of its own on the link.
EsitoRicostruzione ricostruisciTotali(database_link &link, const RichiestaRicostruzione &r,
                                      SottoprodottiRicostruzione *sottoprodotti = nullptr);

// The four members on the open company (`odbzelnor`, `odatigen`), each under its wait message;
// true when the totals were rebuilt. A line on an account missing from the chart shows
// "Risultano contabili con conti inesistenti." and an engine error its message; then nothing
// is changed and the answer is false. `regchiusura` is the trial balance's flag.
//
// ctrlindiciconti2 and ctrlindiciconti3 hand back, when asked, the withholding made and suffered,
// the surcharge, the suspended sum and the payments of other years (zeroed first) and add to the
// asset purchases.
bool ctrlindiciconti2(int percosa = 2, bool llfaisospesi = false, SottoprodottiRicostruzione *sottoprodotti = nullptr,
                      bool regchiusura = false);
bool ctrlindiciconti1(int percosa = 2, QDate data_da = {}, QDate data_a = {}, bool regchiusura = false);
bool ctrlindtutticonti(int percosa, bool eserprima = false);
bool ctrlindiciconti3(int percosa = 2, QDate data_da = {}, QDate data_a = {}, bool llfaisospesi = false,
                      SottoprodottiRicostruzione *sottoprodotti = nullptr, bool regchiusura = false);

// The whole year's rebuild of any year on the company's own basis (as ctrlindtutticonti does
// for the current year), under its wait message; false, after its message, when nothing was
// changed.
bool ricostruisciAnno(int anno);

// The company's own basis: 2 (cash) for kinds 0, 2 and 4, 1 (accrual) for the others.
int basePropria();

} // namespace tavrin
