#pragma once
#include <QLabel>

namespace tavrin {

// The plain label of all forms.
class label_base : public QLabel {
    Q_OBJECT
public:
    explicit label_base(QWidget *parent = nullptr) : QLabel(parent) {}
    explicit label_base(const QString &testo, QWidget *parent = nullptr) : QLabel(testo, parent) {}
};

} // namespace tavrin
