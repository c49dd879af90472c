/*
 * Trims the text as focus leaves, before the base class sees the event; setPlainText runs only on
 * a real change, because it also drops the undo history.
 */
#include "frame/ui/editbox_base.h"

namespace tavrin {

void editbox_base::focusOutEvent(QFocusEvent *e)
{
    const QString testo = toPlainText();
    const QString pulito = testo.trimmed();
    if (pulito != testo && !isReadOnly())
        setPlainText(pulito);
    QPlainTextEdit::focusOutEvent(e);
}

} // namespace tavrin
