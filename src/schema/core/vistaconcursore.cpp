/*
 * Pairs a view cursor with a record cursor built on it; each step of the constructor needs the
 * previous one, and valido_ stays false if any fails.
 */
#include "schema/core/vistaconcursore.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/utilita.h"
#include "frame/core/database_link.h"

namespace tavrin {

VistaConCursore::VistaConCursore(const QString &vista, const QString &classe)
{
    cursore_ = CursoreVista::apri(vista, NomeUnico());
    if (!cursore_)
        return;
    sc_ = creasupercursor(odbzelnor, classe, cursore_.get());
    valido_ = sc_ && cursore_->leggiStruttura(*odbzelnor);
}

VistaConCursore::~VistaConCursore()
{
    // sc_ was given a raw pointer to cursore_, so it must go first.
    if (sc_)
        sc_->release();
    sc_.reset();
    if (cursore_)
        cursore_->chiudi();
}

} // namespace tavrin
