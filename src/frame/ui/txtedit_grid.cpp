/*
 * Passes a column's font to the box opened in a grid cell, and holds back the keys and focus
 * changes that would close the cell while the box refuses its text. avvisoPer decides: an empty
 * answer means the text is accepted and the event goes on.
 */
#include "frame/ui/txtedit_grid.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace tavrin {

void txtedit_grid::prendifontcolonna(const QFont &fontColonna)
{
    if (suofont)
        return;
    QFont f = font();
    f.setFamily(fontColonna.family());
    f.setPointSizeF(fontColonna.pointSizeF());
    f.setBold(fontColonna.bold());
    setFont(f);
}

bool txtedit_grid::trattieniRifiutato(QObject *editor, QEvent *evento)
{
    auto *casella = qobject_cast<textedit_base *>(editor);
    if (!casella || casella->isReadOnly() || casella->avvisoPer(casella->text()).isEmpty())
        return false;
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto != Qt::Key_Tab && tasto != Qt::Key_Backtab && tasto != Qt::Key_Return && tasto != Qt::Key_Enter)
            return false;
        casella->controllaContenuto();
        return true;
    }
    if (evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Switching window or opening a popup does not leave the cell, so these events pass.
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            return false;
        // Said once the focus has settled elsewhere, then brought back to the cell.
        QPointer<textedit_base> c(casella);
        // With the box as context, Qt drops the call if the box is destroyed first.
        QTimer::singleShot(0, casella, [c] {
            if (c && c->isVisible() && !c->hasFocus())
                c->controllaContenuto();
        });
        return true;
    }
    return false;
}

} // namespace tavrin
