#pragma once

class QMenuBar;

namespace tavrin {

// Builds the system menu on the menu bar of the main window (emptied first, so running it again
// rebuilds the same menu); nothing without a main window. A bar whose form or routine belongs
// to a subsystem that has not registered it yet is shown disabled, and is enabled as soon as
// the registration comes.
void mainmenu();
// The same on a given menu bar.
void mainmenu(QMenuBar *barra);

} // namespace tavrin
