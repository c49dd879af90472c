#pragma once
#include "frame/ui/chiededato.h"

namespace tavrin {

class listbox_base;

// "Elenco dei Tasti Funzionali": the list of the function keys, one row per element of
// arrayelentastifunz. Its OK is hidden, so it closes with Annulla or Ctrl+W.
class CD_TASTIFNZ : public chiededato {
    Q_OBJECT
public:
    explicit CD_TASTIFNZ(QWidget *parent = nullptr);

private:
    listbox_base *LB1_;
};

} // namespace tavrin
