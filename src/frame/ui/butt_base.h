#pragma once
#include <QPushButton>

namespace tavrin {

// The plain push button of all forms.
class butt_base : public QPushButton {
    Q_OBJECT
public:
    explicit butt_base(QWidget *parent = nullptr) : QPushButton(parent) {}
    explicit butt_base(const QString &testo, QWidget *parent = nullptr) : QPushButton(testo, parent) {}
};

} // namespace tavrin
