/*
 * Keeps one process-wide list of view cursors, as unowned pointers, and reverts them all together.
 */
#include "frame/core/cursoriaperti.h"
#include "frame/core/cursorevista.h"

#include <QList>

namespace tavrin {

namespace {
QList<CursoreVista *> &aperti()
{
    static QList<CursoreVista *> l;
    return l;
}
} // namespace

void registraCursoreAperto(CursoreVista *cursore)
{
    if (cursore && !aperti().contains(cursore))
        aperti().append(cursore);
}

void rimuoviCursoreAperto(CursoreVista *cursore) { aperti().removeAll(cursore); }

void ripristinaCursoriAperti()
{
    // The loop walks a copy, so registering or removing a cursor during a revert cannot invalidate
    // its iterators.
    const QList<CursoreVista *> copia = aperti();
    for (CursoreVista *c : copia)
        c->ripristinaTutto();
}

int numeroCursoriAperti() { return int(aperti().size()); }

} // namespace tavrin
