#pragma once
#include "frame/report/layoutreport.h"
#include "frame/report/modellopagine.h"

#include <QString>
#include <QVariantMap>

namespace tavrin {

class Risultato;

// Lays a layout out over rows into a page model: title on the first page, page header and
// footer on every page, group headers and footers where a group's expression changes value,
// one detail band per row, summary after the last row. A band that does not fit in what is
// left of a page goes to the next page.
class Impaginatore {
public:
    // `parametri`: the report parameters by name; `stampatoil`, `stampatoilSoloData`: the two
    // footer texts the layouts may ask for.
    Impaginatore(const LayoutReport &layout, const QVariantMap &parametri, const QString &stampatoil,
                 const QString &stampatoilSoloData);

    // False, with a text naming the element and the fault in errore, when an expression does not
    // compile, throws, or does not end. The model is complete only when true.
    bool impagina(const Risultato &cursore, ModelloPagine &modello, QString &errore);

    // Longest run of one expression, in milliseconds, before it is interrupted.
    void impostaLimite(int millisecondi) { limite_ = millisecondi; }

private:
    const LayoutReport &layout_;
    QVariantMap parametri_;
    QString stampatoil_, stampatoilSoloData_;
    int limite_ = 5000;
};

} // namespace tavrin
