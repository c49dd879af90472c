#pragma once
#include "frame/report/modellopagine.h"

class QPagedPaintDevice;
class QPainter;

namespace tavrin {

// Paints one page of the model with the painter's origin at the printable area's top left
// corner; `pxmm` is the device's pixels per millimetre.
void dipingiPagina(QPainter &painter, const PaginaStampata &pagina, double pxmm);

// Paints every page of the model on a printer or PDF writer whose page layout is already set.
// False when the device cannot be painted on.
bool dipingiModello(QPagedPaintDevice &device, const ModelloPagine &modello);

} // namespace tavrin
