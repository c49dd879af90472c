#pragma once
#include "assets/core/pianoammortamento.h"
#include "frame/core/servizi.h"

#include <QDate>
#include <QVariant>

#include <functional>

namespace tavrin {

class CursoreVista;
class Risultato;
class sc_cesp;
class sc_movcesp;

// The depreciation engine over the record cursors: the company data object's `pianoammto`,
// `controllocespiti` and `cespitiperbilan`, which the frame reaches through its services.

// The card as the engine reads it, from a field reader (a missing field reads as empty).
SchedaCespite leggischeda(const std::function<QVariant(const QString &campo)> &campo);
// From the current row of a view cursor, and from a row of a result.
SchedaCespite leggischeda(const CursoreVista &cespite);
SchedaCespite leggischeda(const Risultato &cespiti, int riga);

// Computes the plan of the asset on the card cursor's current row into the plan cursor's
// buffer (the company data object's method: see datigen::pianoammto). Nothing is saved: the
// plan rows changed, appended (with `id_mov` 0) or marked deleted, and in mode 1 the card's
// `eserfine`, stay in the buffers for the caller to save or revert.
EsitoPianoAmmto pianoammto(sc_cesp &cespite, sc_movcesp &piano, const ArgomentiPianoAmmto &argomenti);

// True when every asset of the result can be depreciated: each row has cost, rates, months, a
// start date from 31 December 1900, its asset account, a fund account when indirect, and the
// cost accounts its non-deductible share needs. Shows nothing. The currency plays no part.
bool controllocespiti(const Risultato &cespiti, int lnvaluta);

// The figures cursor of the balance (one row per chart row, found by `id`) with the current
// year's depreciation of every asset still being depreciated added in. Its amount columns are
// `totcompe`, `darecompe`, `averecompe`, `totcassa`, `darecassa`, `averecassa`; with months
// rule 3 only `id` and `totcompe` are needed (a column the cursor lacks is left alone, as is an
// account it lacks). Months rules 1 and 2 post the depreciation side (fund account of an
// indirect asset, asset account of a direct one) and the deductible and non-deductible costs
// on the sub-accounts; rule 3 posts only the costs, on the sub-account, its account row and
// its group row. The plans computed are not saved. False when nothing could be added: the
// cursor is read-only, the assets could not be read, or one of them is incomplete (shown).
bool cespitiperbilan(Risultato &conti, int lnvalutaeser, int lncalcmesi, const QDate &oggi = QDate());

// Fills the frame's services with the three methods above, the closing's quotas and the demo's
// assets; `ritiraServiziCespiti` empties them again.
void registraServiziCespiti();
void ritiraServiziCespiti();

} // namespace tavrin
