#pragma once
#include "frame/core/servizi.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// The year-end closing of the current fiscal year (`odatigen->esercur`): the depreciation
// entries of the fixed assets (through the assets' service), then on each basis the four
// closing entries that bring the cost and revenue sub-accounts to the profit-and-loss account,
// carry the result to the profit or the loss account, bring the balance-sheet sub-accounts to
// the closing balance account and close the result account; last the year marked closed.
//
// Everything a closing writes (depreciation entries, asset cards and plans, the closing entries
// of both bases, the year's closed flag, the rebuilt totals) is written in one transaction of
// the company link: either the whole closing is stored or the books are left as they were and
// the year stays open. The figures are read only from totals rebuilt inside that transaction
// (a rebuild that fails stops the closing). The closing entries are not posted to the totals:
// the rebuild leaves every entry marked "CHIU" out, and counts the depreciation entries.

namespace tavrin {

class Risultato;
class Transazione;

// The message that refuses a run because a settings account is empty: "Conto <name> non
// indicato nelle impostazioni generali." for the first empty one of `campi` (in their order),
// "" when all are set. It also refuses an account that holds two roles of the year end that
// must differ ("Chiusura sospesi", "Bilancio di chiusura", "Bilancio di apertura", "Profitti e
// Perdite" between them and against profit, loss and the suspended items' transit accounts),
// naming both.
QString contoNonIndicato(const ContiImpostazioni &c, const QStringList &campi);

// One asset's depreciation entry of the year (not yet numbered): dated 31 December, `importot`
// the quota, a credit on the fund (kind 1) or asset account of the whole quota and debits on the
// deductible and non-deductible cost accounts of their parts (the non-deductible part rounded to
// the currency); lines of parts that are 0 are left out.
Partita scritturaAmmortamento(const QuotaCespite &q, int anno, int valuta);

// The four closing entries of one basis (not yet numbered) from the balance figures of the year
// (a cursor with `id`, `classe`, `sotto` and `saldo`) and the suspended cash items. Only
// sub-account rows with a balance take part; a row of another class than A, P, T, C or R with
// a balance is refused (`errore` names it) and nothing is answered.
QList<Partita> scrittureChiusura(const Risultato &figure, double sospesi, bool cassa, int anno, int valuta,
                                 const ContiImpostazioni &conti, QString &errore);

// A line of a year-end entry: the account and its numbers, the side ("D" when `dare`), the
// absolute amount rounded to the currency, the date.
RigaPartita rigaFineAnno(const QString &conto, bool dare, double importo, const QDate &data, int valuta);

// Runs `passi` in one write transaction of the company link under the wait message and
// commits it; false (after the message of an engine error the steps did not show) otherwise.
bool inUnaTransazione(const QString &attesa, const std::function<bool(Transazione &)> &passi);

// Numbers a new entry (header and line ids from the allocator) and stores it in the caller's
// transaction, its rows only inserted; false when an id could not be had or the write failed
// (a stored row already holding one of its ids included: it is never overwritten).
bool scriviScritturaNuova(Transazione &t, Partita &p);

// The whole current year's totals (the previous year's with `eserprima`) rebuilt on the
// company's own basis inside the caller's transaction; false after the rebuild's message.
bool ricostruisciTotaliPropri(Transazione &t, bool eserprima = false);

// `chiudieser2` of the company data: one basis of the current year, in a transaction of its own.
// `lnsolocespiti` above 0 posts only the depreciation quotas (and answers false); otherwise the
// depreciation (only when `cassaecompe` is below 2, after the question) and the four closing
// entries of the basis (`cassaecompe` 2 cash, else accrual) are written and the year marked
// closed. False, after a message, when a check refused the run or anything failed: then nothing
// is written.
bool chiudieser2(int lnsolocespiti = 0, int cassaecompe = 1);

// The closing of the current year as the fiscal years form runs it: the refusals (no next year,
// already closed, a year of kind 2, settings accounts not set), the questions (the confirmation,
// today still inside the year, the depreciation), then the accrual closing and, for the
// cash-basis kinds of accounting, the cash closing, and the year marked closed, all in one
// transaction, ending with the year's totals rebuilt on the company's own basis. True when the
// year was closed. `oggi` is today (the system's date when null). `avviata`, when given, tells
// whether the closing itself was reached (a refusal of the settings accounts included), as
// opposed to a refusal of the year or a question answered No that stop before it.
bool chiusuraEsercizio(const QDate &oggi = QDate(), bool *avviata = nullptr);

} // namespace tavrin
