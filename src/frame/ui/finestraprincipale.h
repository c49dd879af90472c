#pragma once

class QMainWindow;

namespace tavrin {

// The program's main window, set by the start-up; null in tests that make none.
QMainWindow *finestraPrincipale();
void impostaFinestraPrincipale(QMainWindow *finestra);
// Shows the main window over the whole free area of its screen: maximised where a window
// manager does it, and at that size and place all the same where none does (a virtual X
// server without one would leave the window at its few pixels of minimum size).
void mostraFinestraPrincipale(QMainWindow &finestra);

} // namespace tavrin
