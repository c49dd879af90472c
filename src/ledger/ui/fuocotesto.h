#pragma once

namespace tavrin {

// True when the widget that has the keyboard focus is a field that takes typed text (a text
// box, an editable list, a spin box): there a "+" or "-" is text, not a form's command.
bool fuocoSuTesto();

} // namespace tavrin
