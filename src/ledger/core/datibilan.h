#pragma once
#include "frame/core/risultato.h"

#include <QDate>

#include <memory>
#include <optional>

// The balance figures of the current fiscal year on one basis (`datibilan` of the company data).
//
// The figures cursor, one row per chart row that has a totals row in the current year, writable,
// ordered by class and id (basis 3: only rows of class "C" or "R" with a reclassification code,
// ordered by class and `codbilcee`), with these columns in this order:
//   id          text 6    chart id (group g00000, account gcc000, sub-account gccsss)
//   descr       text 50   description
//   classe      text 1    class "A", "P", "C", "R" or "T"
//   sotto       integer   sub-account number; 0 on group and account rows
//   deducirpef  number    deductible percentage
//   gestcassa   logical   the balance-sheet account takes part in the cash basis
//   codbilcee   text 5    reclassification code
//   totcompe, totcassa, darecompe, darecassa, averecompe, averecassa   number
//               the totals of the figures' period and basis, with the adjustments below (the
//               assets' share, the transit accounts dropped from an accrual reading, the
//               write-off accounts' cash figures)
//   dare, avere, saldo   number   debit, credit and balance (debit − credit) on the basis
//
// The fixed assets' share. With an asset mode above 0 the figures cursor is handed, before any
// figure is derived, to the company data's `cespitiperbilan` (frame/core/datigen.h, filled by the
// assets subsystem through the frame's services): it adds the current year's depreciation to the amount columns of the rows it finds by `id` (changing `totcompe`,
// `darecompe`, `averecompe`, `totcassa`, `darecassa`, `averecassa` in place, rows it does not
// find skipped), with the year's currency and the mode (1 the whole year, 2 the months elapsed up
// to today, 3 the costs only, on the sub-account, account and group rows). It answers false when
// it added nothing (the assets could not be read or checked; it shows its own message): the
// figures then carry no depreciation. Without the assets subsystem nothing is added.

namespace tavrin {

// What `datibilan` hands back.
struct FigureBilancio {
    std::unique_ptr<Risultato> cursore;  // the figures cursor (the caller's)
    double saldopatrim = 0;  // totatti + totpassi + totordine
    double saldoecon = 0;    // totricavi + totcosti (adjusted by the write-offs on an imbalance)
    double sbilancio = 0;    // the imbalance
    double sospesi = 0;      // suspended cash items (cash basis)
    double totatti = 0, totpassi = 0, totcosti = 0, totricavi = 0, totordine = 0;  // classes A, P, C, R, T
    double risultato = 0;    // the accrual balance of the profit-and-loss account `profiperd`
    double altrieserc = 0;   // payments made this year of documents dated in other years
    // The withholding made and suffered and the surcharge of the figures' period.
    double riteffett = 0, ritsubite = 0, cnap = 0;
};

// Gathers the figures of the current year on the basis `lnpercosa` (1 accrual, 2 cash, 3 accrual
// limited to the reclassified cost and revenue accounts) over the registration dates `data_da` to
// `data_a` (the whole year when not given), with the assets' share when `lnctrlcespiti` is above
// 0 (its value is the assets' mode). On return the stored totals are those of a whole-year
// rebuild on the basis `lnpercosa` (ctrlindtutticonti). `regchiusura` is the trial balance's
// flag for the figures' own reading. Nothing, after the rebuild's message, when the totals could
// not be rebuilt: no figure is ever read from stale totals.
std::optional<FigureBilancio> datibilan(int lnpercosa, int lnctrlcespiti, QDate data_da = {}, QDate data_a = {},
                                        bool regchiusura = false);

// The same figures without writing anything: the stored totals stay as they are, so another
// workstation reading them meanwhile sees the stored year, and the prints of a period leave
// nothing to restore. Every chart row has its row in the cursor. Nothing, after the message,
// when a line names an account missing from the chart or a read failed.
std::optional<FigureBilancio> figurebilancio(int lnpercosa, int lnctrlcespiti, QDate data_da = {}, QDate data_a = {},
                                             bool regchiusura = false);

} // namespace tavrin
