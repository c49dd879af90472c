#pragma once
#include "frame/ui/finestra_base.h"

namespace tavrin {

// The form of dialogs, print and tool forms and the home screen: modal unless asked otherwise,
// centred, captioned "Form"; closing is always allowed.
class form_generica : public finestra_base {
    Q_OBJECT
public:
    explicit form_generica(bool llmodal = true, QWidget *parent = nullptr);
};

} // namespace tavrin
