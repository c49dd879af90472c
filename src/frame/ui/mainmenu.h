#pragma once

namespace tavrin {

// Builds the system menu of the main window (again, when run again).
void mainmenu();

} // namespace tavrin
