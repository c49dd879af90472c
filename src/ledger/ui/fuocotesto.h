#pragma once

class QWidget;

namespace tavrin {

// True when the form's focused widget is a field that takes typed text (a text box that is
// not read-only, an editable list, a spin box): there a "+" or "-" is text, not a command.
bool fuocoSuTesto(const QWidget *form);

} // namespace tavrin
