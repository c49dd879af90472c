#pragma once
#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// The yearly budgets of the cost and revenue accounts (`conteser.budganno`): their entry, their
// comparison with the accrual results of the year, and the budgets the registry gives the
// parties within their categories compared with the parties' revenue.

namespace tavrin {

class Risultato;

// The comparison figures of one row: the share of the budget reached, the difference from it,
// and the same against the budget pro-rated to a day count (budget / 365 × days).
struct FigureBudget {
    double perc = 0;       // result / budget × 100
    double delta = 0;      // result − budget
    double budaoggi = 0;   // budget pro-rated
    double oggiperc = 0;   // result / pro-rated budget × 100 − 100
    double oggidelta = 0;  // result − pro-rated budget
};

// The figures of a result against a budget, unrounded. With a budget of zero or less only
// `delta` is computed; with a day count of zero or less (a date before the period) the
// pro-rated figures are 0, so nothing is ever divided by zero.
FigureBudget figureBudget(double budget, double risultato, int giorni);

// The day count of a date from the first day of a period: 1 on the first day itself.
int giorniDalInizio(const QDate &inizio, const QDate &data);

// --- Budget entry -------------------------------------------------------------------------

// The rows of the budget entry: `id`, `descr`, `classe`, `codbilcee` and `budganno` of every
// chart row of class "C" or "R" with a totals row in the year, by class, reclassification code
// and id; writable, so that budgets can be typed into it. Null when the query failed.
std::unique_ptr<Risultato> righeInserimentoBudget(int anno);

// Stores the budgets of the rows (as righeInserimentoBudget gives them) into the year's totals
// rows in one transaction. Unless `escludiCalcolo`, every group and account row of the year
// (id ending in "000") gets the sum of its sub-accounts' budgets and the budgets typed on such
// rows are not used. Only `budganno` is written. False when nothing was changed (the messages
// have been shown); the buffered rows are then reverted.
bool registraBudget(int anno, const Risultato &righe, bool escludiCalcolo, int valuta = 2);

// --- Budget control -------------------------------------------------------------------------

// The comparison of the year's budgets with the accrual results on a date: one row per
// chart row of class "C" or "R", not disabled, with a totals row in the current year (by class,
// reclassification code, id), fields `id`, `descr`, `classe`, `codbilcee`, `budganno`,
// `totcompe`, `perc`, `delta`, `budaoggi`, `oggiperc`, `oggidelta`; the figures to the cent.
//
// The current year's totals are rebuilt on the accrual basis first (and stay stored); with
// `cespiti` the year's depreciation is added to the cost accounts. `lntrovati` is the number
// of rows: 0 when none (after the message "Ricerca senza esito."), -1 when the rebuild or the
// query failed (after their messages). Null when there is nothing to show.
std::unique_ptr<Risultato> caricabudget(const QDate &data, bool cespiti, int &lntrovati);

// The columns of the budget control's export, in order.
QStringList colonneEsportazioneBudget();

// --- Budget by customer ---------------------------------------------------------------------

// The revenue of the parties in a period on the sales side: per party number, credit minus
// debit of the lines on revenue accounts of documents settled at registration or of payment
// entries, whose markers do not begin with "X"; only the party asked for when given. Nothing
// when the query failed.
std::optional<QHash<int, double>> ricaviClienti(const QDate &da, const QDate &a, std::optional<int> codcli = {});

// The revenue of one party (its number as text) in the period; nothing when the query failed.
std::optional<double> clipartite(const QString &codcli, const QDate &da, const QDate &a);

// The comparison of the parties' budgets with their revenue from `da` to `a`: per category
// (ascending), its parties by name then a total row "TOTALE CATEGORIA"; fields `codcateg`,
// `denomcli`, `codcli`, `budgbase` (the budget × `lnmoltiplica`), `risultato`, `perc`,
// `delta`, `budaoggi`, `oggiperc`, `oggidelta`. The pro-rated budget is the yearly budget over
// the days of the period. `lntrovati` is the number of registry rows read, -1 when a query
// failed (after the link's message). Null when there is nothing to show.
std::unique_ptr<Risultato> caricabudgetclienti(const QDate &da, const QDate &a, int lnmoltiplica, int &lntrovati);

// The columns of the budget by customer's export, in order.
QStringList colonneEsportazioneBudgetClienti();

} // namespace tavrin
