/*
 * Catches the bound function keys in an event filter on the application, before the focused
 * control sees them. A key is first claimed at the shortcut stage, then acted on when it comes as
 * a key press, which is passed to otavrin and consumed. The global pointer tells whether the
 * filter exists, making binding and unbinding repeatable.
 */
#include "frame/ui/tastifunzione.h"
#include "frame/ui/base.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace tavrin {

namespace {

// The application's event filter of the function keys.
class TastiFunzione : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(o, e);
        auto *k = static_cast<QKeyEvent *>(e);
        int numero = 0;
        bool shift = false;
        if (!tastoLegato(k, numero, shift))
            return QObject::eventFilter(o, e);
        if (e->type() == QEvent::ShortcutOverride) {
            // No shortcut of a control takes a bound key: it arrives as a key press.
            e->accept();
            return true;
        }
        // With no otavrin the key does nothing, but it is still consumed.
        if (otavrin)
            otavrin->tastifunzione(numero, shift, false, QString());
        return true;
    }

private:
    static bool tastoLegato(const QKeyEvent *k, int &numero, bool &shift)
    {
        // The keypad flag is ignored. Any modifier other than Shift alone leaves the key unbound,
        // so Ctrl+F10 and Ctrl+Shift+F10 pass through.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        shift = m == Qt::ShiftModifier;
        if (m != Qt::NoModifier && !shift)
            return false;
        switch (k->key()) {
        case Qt::Key_F2: numero = 2; break;
        case Qt::Key_F3: numero = 3; break;
        case Qt::Key_F9: numero = 9; break;
        case Qt::Key_F10: numero = 10; break;
        case Qt::Key_F11: numero = 11; break;
        case Qt::Key_F12: numero = 12; break;
        default: return false;
        }
        // Shift is bound for two keys only: Shift+F10 gives number 10 with shift true, while
        // Shift+F2 returns false although numero is already 2.
        return !shift || numero == 10 || numero == 11;
    }
};

// The application owns the filter as its child; a QPointer turns null when either the application
// or slegatastifunzione deletes it.
QPointer<TastiFunzione> g_tasti;

} // namespace

void legatastifunzione()
{
    if (g_tasti || !qApp)
        return;
    g_tasti = new TastiFunzione(qApp);
    qApp->installEventFilter(g_tasti);
}

void slegatastifunzione()
{
    if (!g_tasti)
        return;
    qApp->removeEventFilter(g_tasti);
    delete g_tasti;
}

bool tastifunzionelegati() { return !g_tasti.isNull(); }

} // namespace tavrin
