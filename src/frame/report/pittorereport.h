#pragma once
#include "frame/report/modellopagine.h"

#include <QPainter>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace tavrin {

// A text as it prints in a box of `mm` millimetres with the font `c`. On one line (line breaks
// become blanks) when it fits; longer, it ends with "…" where it reaches the box's edge, unless
// `eccedenza` is Intera. With `acapo`, broken into lines at blanks, "\n" between them, as many
// as the box's height holds (at least one), the last one ending with "…" when text is left
// over; only a word longer than a whole line is broken inside.
QString adattaTesto(const QString &testo, const CarattereReport &c, const QSizeF &mm, bool acapo,
                    Eccedenza eccedenza = Eccedenza::Puntini);

// A text wrapped as `adattaTesto` does with `acapo`, every line kept: `altezza` (millimetres,
// the box's height on entry) grows by a line's spacing for each line the box does not hold.
QString adattaTestoIntero(const QString &testo, const CarattereReport &c, double larghezza, double &altezza);

// Paints one page of the model with the painter's origin at the printable area's top left
// corner; `pxmm` is the device's pixels per millimetre.
void dipingiPagina(QPainter &painter, const PaginaStampata &pagina, double pxmm);

// Paints the pages it is handed, each on a sheet of its own, on a printer or PDF writer whose
// page layout is already set; it keeps none of them.
class PitturaPagine : public DestinazionePagine {
public:
    explicit PitturaPagine(QPagedPaintDevice &device) : device_(device) {}
    bool pagina(PaginaStampata &pagina) override;
    // Ends the painting (one blank sheet when no page came); false when the device failed.
    bool concludi();

private:
    bool inizia();
    QPagedPaintDevice &device_;
    QPainter painter_;
    double pxmm_ = 1;
    bool iniziata_ = false;
    bool guasta_ = false;
};

// Paints every page of the model on a printer or PDF writer whose page layout is already set.
// False when the device cannot be painted on.
bool dipingiModello(QPagedPaintDevice &device, const ModelloPagine &modello);

} // namespace tavrin
