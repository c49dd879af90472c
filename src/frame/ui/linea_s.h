#pragma once
#include <QFrame>

namespace tavrin {

// A separator line.
class linea_s : public QFrame {
    Q_OBJECT
public:
    explicit linea_s(QWidget *parent = nullptr) : QFrame(parent) { setFrameStyle(QFrame::HLine | QFrame::Sunken); }
};

} // namespace tavrin
