#pragma once
#include "frame/core/controlloconti.h"

#include <QDate>
#include <QString>

// Due dates, display values of the journal's grids and report layouts, and the month and
// quarter tables of a fiscal year. All pure functions of their arguments: "today" is an argument
// (the current date unless given), and the fiscal year is passed by the callers that have one
// (the overloads without it take `odatigen->esercur`).

namespace tavrin {

// The start date plus the days; with `finemese`, moved to the last day of its own month.
QDate faiscadfutura(int giorni, const QDate &inizio, bool finemese);

// "SI" for a settled document, else "NO".
QString FaiPagSiNo(bool saldato);
// "SI" when the document is not settled and one of its due dates is set and not later than
// today; else "".
QString FaiScadSiNo(const QDate &scad1, const QDate &scad2, bool saldato = false, const QDate &oggi = QDate::currentDate());
// For a document not settled: the second due date when set, else the first; the empty date
// otherwise.
QDate RendiDataScad(const QDate &scad1, const QDate &scad2, bool saldato);
// The first due date when after today, else the second when after today, else the empty date.
QDate RendiDataScad2(const QDate &scad1, const QDate &scad2, bool saldato = false, const QDate &oggi = QDate::currentDate());
// The background of an invoice or credit note (codspesa over 1, not a payment entry) not settled:
// (243, 255, 148); white otherwise.
ColoreRGB GetColoreSaldato(bool saldato, bool tipo, int codspesa);
// "sc" for an invoice or credit note (not a payment entry) settled at registration; else "".
QString RendiPagContest(int codspesa, bool tipo, bool pagcontest);
// Overdue marks "**", "*" or "". Reference date: for kind 1 the first due date (none: ""), for
// any other kind the second due date, else the first, else the document date. Before it: "";
// else days = today − reference + 1: 30 or more "**"; 15 or more, or 9 or more with the bank
// receipt flag, "*". The flag counts only in the kind of accounting 9.
QString CntlTempoScaduto(int tipodata, const QDate &scad1, const QDate &scad2, const QDate &datadocum, bool riba,
                         int qualecont, const QDate &oggi = QDate::currentDate());
QString CntlTempoScaduto(int tipodata, const QDate &scad1, const QDate &scad2, const QDate &datadocum, bool riba);
// "05-03-11" for 5 March 2011; "" for the empty date.
QString AnnoDataCorto(const QDate &data);
// "05032011" for 5 March 2011; "00000" for the empty date (day and month 00, year 0).
QString DataGGMMAAAA(const QDate &data);

// The date's year, 0 for the empty date. Warns "Controllare l'anno indicato" (never blocks) when
// the year fails the kind of test: 1 equal to the current fiscal year, -1 not before it, 0 not
// before 1990, any other N not before N.
int CntlAnnoData(const QDate &data, int tipo = 0);

// The first and last day of month `indice` (1-12) or quarter `indice` (1-4) of the fiscal year;
// an index out of range leaves both dates as they were. `periodo`, when given, gets the index.
void datemesi(int indice, QDate &da, QDate &a, int *periodo, int anno);
void datetrimestri(int indice, QDate &da, QDate &a, int *periodo, int anno);
// The same in the current fiscal year.
void datemesi(int indice, QDate &da, QDate &a, int *periodo = nullptr);
void datetrimestri(int indice, QDate &da, QDate &a, int *periodo = nullptr);

} // namespace tavrin
