/*
 * Makes a form take over what is still being typed, by moving the focus briefly to a temporary box
 * outside the visible area. attiva remembers the focused widget and its grid, shifts the focus,
 * commits the open cell, and can then give the focus back.
 */
#include "frame/ui/disattivatore.h"

#include <QAbstractItemView>
#include <QPointer>

namespace tavrin {

disattivatore::disattivatore(QWidget *form) : QLineEdit(form) { setObjectName(QStringLiteral("disattivatore")); }

QAbstractItemView *disattivatore::grigliaDi(QWidget *w)
{
    // Climbs from the focused widget, which may be a cell editor deep inside the grid, and stops
    // at the window so that a grid outside it is not taken.
    for (; w; w = w->parentWidget()) {
        if (auto *v = qobject_cast<QAbstractItemView *>(w))
            return v;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void disattivatore::confermaCella(QAbstractItemView *griglia)
{
    if (!griglia)
        return;
    QWidget *editor = griglia->indexWidget(griglia->currentIndex());
    if (!editor)
        return;
    // These are protected slots of the view, so they are called by name. The direct connection
    // makes the value reach the model before the next step closes the editor.
    QMetaObject::invokeMethod(griglia, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
    QMetaObject::invokeMethod(griglia, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

void disattivatore::attiva(QWidget *form, bool ridaiFuoco)
{
    if (!form)
        return;
    // A guarded pointer, since handlers run by the focus change or the commit may delete this
    // widget; it then reads as null.
    QPointer<QWidget> prima = form->focusWidget();
    QAbstractItemView *griglia = grigliaDi(prima);
    auto *d = new disattivatore(form);
    // From -100 and 50 wide, it ends at -50, left of the form's edge. It still has to be shown,
    // because a hidden widget cannot take the focus.
    d->setGeometry(-100, 0, 50, d->sizeHint().height());
    d->show();
    d->setFocus(Qt::OtherFocusReason);
    // The grid's delegate commits on focus loss only later, from the event loop: commit now.
    confermaCella(griglia);
    if (ridaiFuoco && prima)
        prima->setFocus(Qt::OtherFocusReason);
    delete d;
}

} // namespace tavrin
