#pragma once
#include <QLabel>

namespace tavrin {

// The plain label of all forms.
class label_base : public QLabel {
    Q_OBJECT
public:
    explicit label_base(QWidget *parent = nullptr) : QLabel(parent) {}
};

} // namespace tavrin
