#pragma once
#include <QList>
#include <QString>

#include <optional>

// The fiscal years of the company as the fiscal years form keeps them: the list of the years,
// the switch of the run's current year, the creation of a year with its totals rows and the
// reopening of a closed year. Each write is one transaction of the company link.

namespace tavrin {

// Every year of `eserc`, newest first; nothing when the query failed.
std::optional<QList<int>> anniEsercizio();

// Makes the year current for the rest of the run (not stored in the settings), proposes its
// 1 January as the registration date and rebuilds its totals on the company's own basis under
// "Fase di controllo del Piano dei conti."; false when the rebuild failed (after its message).
bool confermaesercizio(int anno);

// "Controllo e ricostruzione del Piano dei conti": the current year's totals rebuilt on the
// company's own basis under "Fase di controllo del Piano dei conti."; false after its message.
bool ricostruisciesercizio();

// The refusal of a new year ("" when it may be created), given the newest year (0 when none):
// "Esercizio esistente: operazione non ammessa." for an existing year, "Esercizio inaccettabile"
// for a year before 1980 or beyond the newest + 1.
QString rifiutoNuovoEsercizio(int anno, const QList<int> &anni);

// Creates the year: its row (the kind, the automatic-protocol flag and the currency asked, euro
// from 2002; counters 0, the additional series "B", open), a zero totals row for every chart
// row, and, when it is the first year or the newest + 1, the company's year `esercur` in the
// settings and `odatigen->lasteserc`; all in one transaction. Then the year is made current.
// False, after the message, when refused or failed (then nothing is stored).
bool creaesercizio(int anno, int natura, int faiprotacq, int valuta);

// Reopens the current year when it is closed: its entries dated 31 December whose marker begins
// with "CHIU" (both bases) are deleted and the year marked open, in one transaction; the year is
// reloaded. The depreciation entries and the asset cards stay. False when nothing was changed.
bool riaprieserc();

} // namespace tavrin
