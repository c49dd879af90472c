#pragma once
#include <QDate>
#include <QString>

#include <optional>

// The opening of a fiscal year: one entry dated 1 January per basis that carries the previous
// year's balance-sheet balances into the year, the opening balance account taking the
// difference. From a closed previous year it mirrors that year's closing entry 3 (the closing
// balance account replaced by the profit or the loss account); from an open one it is built
// from the previous year's totals, rebuilt first. The whole operation (the previous year's
// rebuild, the deletion of the year's earlier openings, the entries of every basis, the year's
// rebuild) is one transaction of the company link.

namespace tavrin {

class Transazione;
struct ContiImpostazioni;
struct Partita;

// Deletes, in the caller's transaction, every entry with `diapertura` above 0 dated 1 January
// of the year, with its lines; the number deleted, nothing on failure.
std::optional<int> eliminaAperture(Transazione &t, int anno);

// The opening entry of one basis (`percosa` 2 cash, else accrual) of `anno`, read in the
// caller's transaction, not yet numbered: nothing to write gives an entry without lines. The
// previous year's row tells whether it was closed and its currency; `valuta` is the new year's
// currency; `primaChiamata` allows the cash basis' fallback on "CHIUSES3" entries. Nothing when a
// query failed or an amount in lire could not be converted to the euro (the error recorded).
std::optional<Partita> scritturaApertura(Transazione &t, int anno, int percosa, int valuta, bool precedenteChiuso,
                                         int valutaPrecedente, bool primaChiamata, const ContiImpostazioni &conti);

// `passasaldipatrim` of the company data: the opening of `lnnewanno` on one basis in the caller's
// transaction: its checks (the year open, the previous one a normal year, the settings accounts
// set in `conti`; each refusal after its message), the deletion of the year's openings when `lnstep` is
// below 2, the entry written. Does not rebuild the totals. False when refused or failed.
bool passasaldipatrim(Transazione &t, const ContiImpostazioni &conti, int lnvalutaneweser, int lnnewanno, int percosa,
                      int lnstep);

// The fiscal years form's "Riporto saldi patrimoniali dal precedente esercizio" for the current
// year: the year must be a normal one; the previous year's totals rebuilt on the company's own
// basis, the openings written (accrual-only kinds once; cash-basis kinds the cash one, then the
// accrual one) and the year's totals rebuilt on the company's own basis, all in one transaction.
// True when everything was stored.
bool riportosaldipatrim();

// The fiscal years form's "Elimina saldi patrimoniali riportati nell'esercizio": the current
// year's openings deleted and its totals rebuilt on the company's own basis, in one transaction.
bool eliminasaldiriportati();

} // namespace tavrin
