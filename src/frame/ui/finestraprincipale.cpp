/*
 * Shares one non-owning pointer to the main window, null until it is set, and gives a window the
 * free screen area as its geometry before maximising it.
 */
#include "frame/ui/finestraprincipale.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace tavrin {

namespace {
QMainWindow *g_finestra = nullptr;
}

QMainWindow *finestraPrincipale() { return g_finestra; }
void impostaFinestraPrincipale(QMainWindow *finestra) { g_finestra = finestra; }

void mostraFinestraPrincipale(QMainWindow &finestra)
{
    if (const QScreen *s = finestra.screen() ? finestra.screen() : QGuiApplication::primaryScreen())
        finestra.setGeometry(s->availableGeometry());
    finestra.showMaximized();
}

} // namespace tavrin
