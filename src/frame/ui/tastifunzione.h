#pragma once

namespace tavrin {

// Binds the eight function keys for the whole application: F2, F3, F9, F10, F11, F12,
// Shift+F10 and Shift+F11 call `otavrin->tastifunzione` with the key's number and whether Shift
// is part of the binding, whatever window has the focus, modal dialogs included; there the
// function-key lock keeps them from doing anything. The bound keys never reach the controls;
// every other key and combination passes untouched. Binding again changes nothing.
void legatastifunzione();
void slegatastifunzione();
bool tastifunzionelegati();

} // namespace tavrin
