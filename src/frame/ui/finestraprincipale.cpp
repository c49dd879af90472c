#include "frame/ui/finestraprincipale.h"

namespace tavrin {

namespace {
QMainWindow *g_finestra = nullptr;
}

QMainWindow *finestraPrincipale() { return g_finestra; }
void impostaFinestraPrincipale(QMainWindow *finestra) { g_finestra = finestra; }

} // namespace tavrin
