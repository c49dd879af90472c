#pragma once

namespace tavrin {

// Registers the forms of the frame by name: FONDO, UTE, CD_TASTIFNZ, INFO, SHOWERR, CD_PASSW.
void registraFormFrame();

} // namespace tavrin
