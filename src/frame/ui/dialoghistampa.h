#pragma once

namespace tavrin {

// Installs the program's print dialogs: the layout chooser and the destination dialog, the
// system's printer prompt and preview window, and the save dialog "Nome File".
void installaDialoghiStampa();

} // namespace tavrin
