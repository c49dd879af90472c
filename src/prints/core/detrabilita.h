#pragma once
#include "library/core/totaliconti.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

// The cost deductibility of the service prints: every cost sub-account with figures in the
// period, its amount on the chosen basis split into the quota deductible for income tax and the
// quota that is not.
//
// The figures are those of a rebuild of the period's entries on the basis, computed without
// writing the stored totals (ricostruzionetotali.h, calcolaRicostruzione): another workstation reading
// the totals meanwhile sees the stored year, and nothing is left to restore.

namespace tavrin {

class Risultato;

// The deductibility cursor, one row per cost sub-account with a non-zero accrual or cash
// amount in the period, in order of id:
//   id text 6, descr text 50, deducirpef number, classe text 1, totcompe, totcassa number,
//   percsurica logical, quotadetr, quotainde number (two decimals)
struct Detrabilita {
    std::unique_ptr<Risultato> righe;
    double totdetr = 0;  // the sum of the stored deductible quotas
    double totinde = 0;  // the sum of the non-deductible quotas
    double ricavi = 0;   // the revenue base of the capped costs (cash-basis companies)
};

// The split of one amount A with the percentage p: p of 100 or more all deductible; capped
// (cash-basis company, p other than 0 and below 100, the revenue-cap flag) A up to the cap
// R × p / 100; otherwise A × p / 100. Both quotas rounded to the cent; the non-deductible quota
// is A less the deductible one, with its sign (a negative balance gives negative quotas).
struct Quote {
    double detr = 0;
    double inde = 0;
};
Quote quoteDetrabilita(double importo, double perc, bool percsurica, bool aziendaCassa, double ricavi);

// The deductibility of the registration dates `da` to `a` on `base` (1 accrual, 2 cash), for a
// company on the cash basis (`aziendaCassa`) with the limit `limite` in percent on its revenue
// base (taken when above 0). Nothing, after the message, when the period's figures could not be
// computed (a line on an account missing from the chart: "Risultano contabili con conti
// inesistenti."; an engine error); a cursor without rows when no cost account qualifies.
std::optional<Detrabilita> detrabilita(int base, const QDate &da, const QDate &a, double limite, bool aziendaCassa,
                                       bool regchiusura);

// The print's title: "Detraibilità fiscale dei costi. ", then "Esercizio: <year>. " for the
// whole year or "Dal dd-mm-yyyy al dd-mm-yyyy", then " Per competenza" or " Per cassa".
QString titoloDetrabilita(int base, const QDate &da, const QDate &a, int anno, const QDate &inizio,
                          const QDate &fine);

// The period's figures of every chart row (ricostruzione of the period on `base`), not stored.
// Nothing, after the message, when they could not be computed.
std::optional<VariazioniTotali> totaliPeriodo(int base, const QDate &da, const QDate &a, bool regchiusura);

} // namespace tavrin
