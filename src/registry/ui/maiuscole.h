#pragma once
#include <QLineEdit>

namespace tavrin {

// A box that turns what is typed into capitals as it changes, keeping the cursor where it was.
// Connected first, it runs before the box's other handlers see the change.
inline void maiuscole(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &testo) {
        const QString su = testo.toUpper();
        if (su == testo)
            return;
        const int pos = box->cursorPosition();
        box->setText(su);
        box->setCursorPosition(pos);
    });
}

} // namespace tavrin
