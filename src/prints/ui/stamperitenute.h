#pragma once
#include <QDate>

// The withholding prints of the service print form: the lists of purchases and fees with
// withholding (printed on a layout "RITIRPEF*" or exported), the certificates of every supplier
// and the annual summary per supplier (layout "mod770", or exported).

namespace tavrin {

struct RichiestaRitenute;

// The list of the request: "Fase di esame del partitario" while it is read; no row,
// msg_ricercasenzaesito; then printed on the layout the user chooses (nothing when none is
// chosen) or, with `llexport`, written as the spreadsheet "TmpStampserv" the user names.
void stampaListaRitenute(const RichiestaRitenute &r, bool llexport);

// The certificates of every supplier for the period: printcertif's cursor on the layout
// "CRTIRPEF" (no export).
void stampaCertificatiRitenute(const QDate &da, const QDate &a);

// The annual summary per supplier for the period (any period: the certificates' entries of
// earlier years count too): printed on "mod770" with the grand totals, or with `llexport` written
// as the spreadsheet "Mod770_" the user names. Nothing found: printcertif's message.
void newmod770(bool llexport, const QDate &da, const QDate &a);

} // namespace tavrin
