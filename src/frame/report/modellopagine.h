#pragma once
#include "frame/report/layoutreport.h"

#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tavrin {

enum class TipoVoce { Testo, Linea, Riquadro, Immagine };

// One thing placed on a page, in millimetres from the top left corner of the printable area.
// A line runs from the rectangle's top left to its bottom right corner.
struct VocePagina {
    TipoVoce tipo = TipoVoce::Testo;
    QRectF rettangolo;
    QString testo;
    CarattereReport carattere;
    Allineamento allineamento = Allineamento::Sinistra;
    bool acapo = false;     // the text holds its lines, as laid out, separated by "\n"
    double spessore = 0.3;
    QString immagine;
};

struct PaginaStampata {
    int numero = 0;           // the page number printed on it
    QStringList bande;        // the bands placed on it, in order, by name
    QList<VocePagina> voci;
    QStringList testi() const;  // the texts of its text items, in order
};

// A report laid out into pages, ready to paint.
struct ModelloPagine {
    QPageLayout impaginazione;
    QString titolo;           // the document's title, as a PDF states it
    QList<PaginaStampata> pagine;
};

} // namespace tavrin
