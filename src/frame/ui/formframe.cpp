/*
 * Ties each form name to a lambda that builds the form, so that code opening one by name needs no
 * include of its class. Every call of a lambda makes a new instance, with its constructor
 * arguments taken from the list passed at opening.
 */
#include "frame/ui/formframe.h"
#include "frame/ui/cd_passw.h"
#include "frame/ui/cd_tastifnz.h"
#include "frame/ui/finestraprincipale.h"
#include "frame/ui/fondo.h"
#include "frame/ui/info.h"
#include <QMainWindow>
#include "frame/ui/registroform.h"
#include "frame/ui/showerr.h"
#include "frame/ui/ute.h"

namespace tavrin {

namespace {
// An argument left out counts as false: UTE opened with a single true gets true, false, false.
bool argomento(const QVariantList &a, int i) { return i < a.size() && a[i].toBool(); }
} // namespace

void registraFormFrame()
{
    // The home screen belongs to the main window: it stays in front of it, whatever is clicked.
    registraForm(QStringLiteral("FONDO"), [](const QVariantList &) { return new FONDO(finestraPrincipale()); });
    registraForm(QStringLiteral("UTE"), [](const QVariantList &a) {
        return new UTE(argomento(a, 0), argomento(a, 1), argomento(a, 2));
    });
    registraForm(QStringLiteral("CD_TASTIFNZ"), [](const QVariantList &) { return new CD_TASTIFNZ; });
    registraForm(QStringLiteral("INFO"), [](const QVariantList &) { return new INFO; });
    registraForm(QStringLiteral("SHOWERR"),
                 [](const QVariantList &a) { return new SHOWERR(parametriForm<ParametriShowerr>(a)); });
    registraForm(QStringLiteral("CD_PASSW"), [](const QVariantList &) { return new CD_PASSW; });
}

} // namespace tavrin
