#pragma once

class QMainWindow;

namespace tavrin {

// The program's main window, set by the start-up; null in tests that make none.
QMainWindow *finestraPrincipale();
void impostaFinestraPrincipale(QMainWindow *finestra);

} // namespace tavrin
