/*
 * Copies out the strings of a page's text items, leaving the page unchanged.
 */
#include "frame/report/modellopagine.h"

namespace tavrin {

QStringList PaginaStampata::testi() const
{
    QStringList t;
    t.reserve(voci.size());
    for (const VocePagina &v : voci)
        if (v.tipo == TipoVoce::Testo)
            t.append(v.testo);
    return t;
}

} // namespace tavrin
