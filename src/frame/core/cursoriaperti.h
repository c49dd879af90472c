#pragma once

namespace tavrin {

class CursoreVista;

// The view cursors open in the process, so that the shut-down can revert every pending change.
void registraCursoreAperto(CursoreVista *cursore);
void rimuoviCursoreAperto(CursoreVista *cursore);
// Reverts the buffered changes of every open view cursor (every row).
void ripristinaCursoriAperti();
int numeroCursoriAperti();

} // namespace tavrin
