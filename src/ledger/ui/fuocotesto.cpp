/*
 * Tells whether the focus is on a field that accepts typing, so that callers can leave typed keys
 * to it.
 */
#include "ledger/ui/fuocotesto.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tavrin {

bool fuocoSuTesto(const QWidget *form)
{
    // A null form means the application's focused widget is examined instead.
    QWidget *f = form ? form->focusWidget() : QApplication::focusWidget();
    if (!f)
        return false;
    if (auto *l = qobject_cast<QLineEdit *>(f))
        return !l->isReadOnly();
    if (auto *c = qobject_cast<QComboBox *>(f))
        return c->isEditable();
    return qobject_cast<QTextEdit *>(f) || qobject_cast<QPlainTextEdit *>(f) || qobject_cast<QAbstractSpinBox *>(f);
}

} // namespace tavrin
