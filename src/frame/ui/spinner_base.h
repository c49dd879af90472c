#pragma once
#include <QSpinBox>

namespace tavrin {

// The plain spinner.
class spinner_base : public QSpinBox {
    Q_OBJECT
public:
    explicit spinner_base(QWidget *parent = nullptr) : QSpinBox(parent) {}
};

} // namespace tavrin
