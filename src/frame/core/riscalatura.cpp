/*
 * Picks an enlargement factor from the screen size and applies it to positions, boxes, column
 * lists and grids. The functions keep no state: the factor is passed in and the results come back
 * as new values in whole pixels. scalaGriglia builds on the simpler ones, then fits the columns to
 * the new box width.
 */
#include "frame/core/riscalatura.h"
#include "frame/core/numeri.h"

#include <QStringList>

namespace tavrin {

double calcolafattore(int larghezza, int altezza, const FattoriRiscalatura &fattori)
{
    // The largest step is tested first because such a screen also meets the smaller one; 1280 by
    // 800 lacks the height and gets the 1024 by 768 factor.
    if (larghezza >= 1280 && altezza >= 1024)
        return fattori.f1280x1024;
    if (larghezza >= 1024 && altezza >= 768)
        return fattori.f1024x768;
    return fattori.f800x600;
}

int scalaArrotonda(int valore, double fattore)
{
    return static_cast<int>(arrotondaDecimali(valore * fattore, 0));
}

QRect scalaRiquadro(const QRect &riquadro, double fattore)
{
    return QRect(scalaArrotonda(riquadro.x(), fattore), scalaArrotonda(riquadro.y(), fattore),
                 scalaArrotonda(riquadro.width(), fattore), scalaArrotonda(riquadro.height(), fattore));
}

QString scalaLarghezzeColonne(const QString &larghezze, double fattore)
{
    QStringList parti = larghezze.split(QLatin1Char(','));
    for (QString &p : parti) {
        bool ok = false;
        const int w = p.trimmed().toInt(&ok);
        if (ok)
            p = QString::number(scalaArrotonda(w, fattore));
    }
    return parti.join(QLatin1Char(','));
}

MisureGriglia scalaGriglia(const MisureGriglia &griglia, double fattore)
{
    if (ugualeEsatto(fattore, 1.0))  // the factor is one of the fixed steps
        return griglia;
    int somma = 0;
    for (int w : griglia.colonne)
        somma += w;
    const int margine = griglia.riquadro.width() - somma;

    MisureGriglia nuova;
    int nuovaSomma = 0;
    for (int w : griglia.colonne) {
        const int s = w == 0 ? 0 : scalaArrotonda(w, fattore);
        nuova.colonne.append(s);
        nuovaSomma += s;
    }
    nuova.riquadro = scalaRiquadro(griglia.riquadro, fattore);
    nuova.altezzaRiga = static_cast<int>(arrotondaDecimali(griglia.altezzaRiga * fattore + 1, 0));
    nuova.altezzaIntestazione = scalaArrotonda(griglia.altezzaIntestazione, fattore);

    // Columns 40, 100, 100 in a box 263 wide leave a margin of 23. At 1.3 they become 52, 130, 130
    // in 342, so extra is 342 - 23 - 312 = 7: 2 more for each and the odd 1 to the last.
    const int extra = nuova.riquadro.width() - margine - nuovaSomma;
    const int n = static_cast<int>(nuova.colonne.size());
    if (extra > 0 && n > 0) {
        const int parte = extra / n;
        for (int i = 0; i < n; ++i)
            nuova.colonne[i] += parte;
        nuova.colonne[n - 1] += extra % n;
    }
    return nuova;
}

} // namespace tavrin
