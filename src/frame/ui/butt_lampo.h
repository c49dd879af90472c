#pragma once
#include "frame/ui/butt_base.h"

namespace tavrin {

// The lookup button: no caption, the magnifier picture; forms put it beside a field to open a
// picker.
class butt_lampo : public butt_base {
    Q_OBJECT
public:
    explicit butt_lampo(QWidget *parent = nullptr);
};

} // namespace tavrin
