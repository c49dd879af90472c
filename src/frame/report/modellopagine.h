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

// Where the writer hands the pages of a report as it lays them out, one at a time: a page is
// complete when handed, and the writer lets it go afterwards, so what a print keeps is up to
// its destination (a printer or a PDF keeps none).
class DestinazionePagine {
public:
    virtual ~DestinazionePagine() = default;
    // One page; the destination may take its contents. False stops the layout (the device
    // failed).
    virtual bool pagina(PaginaStampata &pagina) = 0;
};

// Keeps every page in a model: the whole report in memory, for tests and small lists.
class RaccoltaPagine : public DestinazionePagine {
public:
    explicit RaccoltaPagine(ModelloPagine &modello) : modello_(modello) {}
    bool pagina(PaginaStampata &pagina) override
    {
        modello_.pagine.append(std::move(pagina));
        return true;
    }

private:
    ModelloPagine &modello_;
};

} // namespace tavrin
