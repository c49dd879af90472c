#pragma once
#include <QDate>
#include <QString>

// The prints of the accounting helper library through the report writer: the findings of the
// whole-year check (layout "ctrlerr") and the withholding certificates (layout "CRTIRPEF"), and
// the program's side of the whole-year check (its findings dialog and its print).

namespace tavrin {

class Risultato;

// Prints the findings cursor of the whole-year check (one `messaggio` per erroneous entry):
// the print environment reset, `swreport` the number of erroneous entries, the layout "ctrlerr"
// chosen by the user; nothing when no layout was chosen. The layout receives one row per line of
// text: `partita` (the entry's position, from 1), `riga` (the line) and `prima` (its first line).
void stampaRilieviControllo(const Risultato &rilievi);

// The withholding certificates of the entries registered from `da` to `a`: of one supplier
// (`codclifo` above 0: the title is the current fiscal year's first and last day, report switches
// 7 and 9) or of every supplier (0: the title is the period, report switch 5), computed by
// printcertif under the wait window "Fase di esame del partitario", with the firm's heading in
// `inte`, the year's currency, the withholding account in `contoirpef` and the user's note; the
// layout "CRTIRPEF" chosen by the user. False when nothing was found or no layout was chosen.
bool stampaCertificatiIrpef(const QDate &da, const QDate &a, int codclifo = 0, const QString &note = QString());

// Installs the whole-year check's dialog (SHOWERR with the correction offer) and print, and
// registers it as the menu's routine "CntlPartitario".
void registraControlloAnnoProgramma();

} // namespace tavrin
