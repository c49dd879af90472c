#pragma once
#include <QList>
#include <QRect>
#include <QString>

namespace tavrin {

// The factors of the rescaling: forms are drawn for 800 by 600 and enlarged on larger screens.
struct FattoriRiscalatura {
    double f800x600 = 1.0;
    double f1024x768 = 1.3;
    double f1280x1024 = 1.6;
};

// The factor for a screen of the given size: both dimensions must reach a threshold.
double calcolafattore(int larghezza, int altezza, const FattoriRiscalatura &fattori = {});

// A position or size times the factor, rounded to the nearest pixel, halves away from zero.
int scalaArrotonda(int valore, double fattore);

// Height, width, top and left of a box, each scaled and rounded.
QRect scalaRiquadro(const QRect &riquadro, double fattore);

// A comma-separated list of column widths ("35,213,35"), each width scaled and rounded.
QString scalaLarghezzeColonne(const QString &larghezze, double fattore);

// The measures of a grid that the rescaling changes.
struct MisureGriglia {
    QRect riquadro;
    int altezzaRiga = 0;
    int altezzaIntestazione = 0;
    QList<int> colonne;  // widths; a column of width 0 is left alone
};

// Rescales a grid: columns scaled, box scaled, row height old times factor plus 1, header
// scaled; the slack (grid width less the columns) keeps its unscaled width and the room the
// grid gained is shared among the columns, the remainder to the last one.
MisureGriglia scalaGriglia(const MisureGriglia &griglia, double fattore);

} // namespace tavrin
