#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QGridLayout;
class QWidget;

namespace tavrin {

class FlussoRighe;
class Risultato;
struct RichiestaSituazioni;
struct Situazioni;
class combo_base;
class reportenv;
class textedit_base;

// A date box of the print forms' periods, named `nome`.
textedit_base *casellaData(QWidget *padre, const char *nome);

// The month and quarter lists of a print form's period: fills them (an empty first row, then the
// twelve months and the four quarters) and hands the first and last day of month or quarter n of
// the current year to `imposta` when the user picks it.
void collegaPeriodo(combo_base *mese, combo_base *trimestre, std::function<void(const QDate &, const QDate &)> imposta);

// Rows 1 to 3 of a print form's period grid: "Dal:" and "Al:" with their boxes, "Mese:" and
// "Trimestre:" with their lists, then the check "Anno" (row 0 is the caller's).
void righePeriodo(QGridLayout *griglia, QWidget *da, QWidget *a, QWidget *mese, QWidget *trimestre, QWidget *anno);

// Lets the user choose among the layouts of the pattern (no key) and prints the rows on the one
// chosen; nothing when the chooser is closed.
void scegliEStampa(reportenv &env, const QString &pattern, const Risultato &righe);
// The same over rows read forward in blocks.
void scegliEStampa(reportenv &env, const QString &pattern, FlussoRighe &righe);

// The report parameters of the customer and supplier statements of `r` read into `s`: the
// title, the currency, the control account, the general totals and the parties printed.
void parametriSituazioni(reportenv &env, const RichiestaSituazioni &r, const Situazioni &s);

// The export of a print under a save dialog of its own title and proposed name (a bare name
// opens the dialog in the current folder); the file written, "" when cancelled or failed
// (message shown).
QString esportaCon(const Risultato &righe, const QString &titolo, const QString &proposto, const QStringList &colonne);

} // namespace tavrin
