#pragma once
#include "frame/report/layoutreport.h"
#include "frame/report/modellopagine.h"

#include <QString>
#include <QVariantMap>

namespace tavrin {

class FlussoRighe;
class Risultato;

// Lays a layout out over rows, page by page: title on the first page, page header and footer on
// every page, group headers and footers where a group's expression changes value, one detail
// band per row, summary after the last row. A band that does not fit in what is left of a page
// goes to the next page; but the closing bands (the last groups' footers and the summary) never
// go alone onto a page when the last rows can go there with them: the page is then closed
// before those rows (before the last entry that a group header keeps on one page).
class Impaginatore {
public:
    // `parametri`: the report parameters by name; `stampatoil`, `stampatoilSoloData`: the two
    // footer texts the layouts may ask for.
    Impaginatore(const LayoutReport &layout, const QVariantMap &parametri, const QString &stampatoil,
                 const QString &stampatoilSoloData);

    // Hands every page to the destination as soon as it is complete, keeping none. False, with
    // a text naming the element and the fault in errore, when an expression does not compile,
    // throws, or does not end (the pages before it were handed already); false with errore
    // empty when the destination stopped it.
    bool impagina(const Risultato &cursore, DestinazionePagine &destinazione, QString &errore);
    // The same over rows read forward in blocks (rewound first), holding only the rows that
    // the page being laid out may still read.
    bool impagina(FlussoRighe &flusso, DestinazionePagine &destinazione, QString &errore);
    // The whole report as a page model, complete only when true.
    bool impagina(const Risultato &cursore, ModelloPagine &modello, QString &errore);

    // Longest run of one expression, in milliseconds, before it is interrupted.
    void impostaLimite(int millisecondi) { limite_ = millisecondi; }
    // Whether the last print made the script engine: only an expression outside those the
    // writer evaluates itself, or a value it leaves to the engine, makes it.
    bool motoreCreato() const { return motoreCreato_; }

private:
    template <class Sorgente> bool esegui(Sorgente &sorgente, DestinazionePagine &destinazione, QString &errore);

    const LayoutReport &layout_;
    QVariantMap parametri_;
    QString stampatoil_, stampatoilSoloData_;
    int limite_ = 5000;
    bool motoreCreato_ = false;
};

} // namespace tavrin
