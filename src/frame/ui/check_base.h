#pragma once
#include <QCheckBox>

namespace tavrin {

// The plain check box.
class check_base : public QCheckBox {
    Q_OBJECT
public:
    explicit check_base(QWidget *parent = nullptr) : QCheckBox(parent) {}
};

} // namespace tavrin
