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
};

} // namespace tavrin
