#pragma once
#include "library/core/condizione.h"

#include <QString>

#include <memory>
#include <optional>

namespace tavrin {

class Risultato;

// The queries of the chart of accounts lists: the chart with a year's totals (the list of the
// chart) and the bare chart (the account picker). Every typed value is a bound parameter and a
// typed description is matched literally, without regard to letter case. A failed query
// answers null; the link has recorded its error.

// Every field of `pconti` with the year's totals row of the same account (`totcassa`,
// `totcompe`, the debits and credits and the budget), only the rows that have one, by `id`.
std::unique_ptr<Risultato> pianoConTotali(int anno, const Condizione &condizione = {});
// Every field of `pconti`, by `id`; only the class given, when given, and the rows meeting
// the condition.
std::unique_ptr<Risultato> pianoDeiConti(const QString &classe = QString(), const Condizione &condizione = {});
// The rows whose description, upper-cased, holds the text upper-cased.
Condizione descrizioneContiene(const QString &testo);
// The rows of the chart list's search by numbers: the sub-account itself, an account with its
// sub-accounts, or the whole group, from the id made of the three numbers.
Condizione contiPerNumero(int gruppo, int conto, int sotto);

// What the search of the chart list asks for.
enum class EsitoRicercaPiano { PerNumero, PerDescrizione, DatiInsufficienti };
// The numbers win when they form an existing, enabled id (ControllaConto, which shows the
// disabled message); else the description, which needs three characters at least.
EsitoRicercaPiano sceltaRicercaPiano(int gruppo, int conto, int sotto, const QString &descrizione);

// The text "Dati insufficienti o errati." of both lists' searches.
QString testoDatiInsufficienti();

// From the row `da` of a chart cursor (with `sotto`), the next (`avanti`) or previous row
// that is a sub-account; nothing when the end of the list is reached first.
std::optional<int> sottocontoVicino(const Risultato &piano, int da, bool avanti);

} // namespace tavrin
