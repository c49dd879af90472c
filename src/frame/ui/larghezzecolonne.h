#pragma once
#include <QList>
#include <QString>

class QTableView;

namespace tavrin {

// The column widths of a grid: fitted to their texts (descriptions on one line) the first time,
// then kept as the user leaves them, per form and grid, for the next opening. The widths are
// stored in "griglie.ini" of the program's configuration folder.
class LarghezzeColonne {
public:
    // Fits the columns to the rows shown, unless widths were kept for this grid: those are put
    // back. From then on every change of a width is kept. Call it once the grid is filled.
    static void applica(QTableView *griglia);
    // The key of the grid: its window's object name and its own ("IMPGEN/Grid1").
    static QString chiave(const QTableView *griglia);
    // The kept widths of that key; empty when none.
    static QList<int> lette(const QString &chiave);
    // Sets the first columns to those widths, each widened as needed to show its heading whole.
    static void impostaAlmeno(QTableView *griglia, const QList<int> &larghezze);
};

} // namespace tavrin
