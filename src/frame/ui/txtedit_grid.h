#pragma once
#include "frame/ui/textedit_base.h"

namespace tavrin {

// The text box inside a grid column: the text box rules, and the font of its column unless
// suofont is true.
class txtedit_grid : public textedit_base {
    Q_OBJECT
public:
    explicit txtedit_grid(QWidget *parent = nullptr) : textedit_base(parent) {}
    bool suofont = false;
    // Takes the font name, size and boldness of the column, unless suofont is true.
    void prendifontcolonna(const QFont &fontColonna);
    // For the delegate that opens the box in a cell, ahead of its own event filter: true when
    // the event (Tab, Enter, leaving the cell) must stop because the box refuses its text; the
    // message is then shown and the cell stays open with the text as typed.
    static bool trattieniRifiutato(QObject *editor, QEvent *evento);
};

} // namespace tavrin
