#pragma once
#include <QFrame>

namespace tavrin {

// A plain shape for frames and backgrounds; forms also use it as the container of a group of
// controls.
class zelshape : public QFrame {
    Q_OBJECT
public:
    explicit zelshape(QWidget *parent = nullptr) : QFrame(parent) { setFrameStyle(QFrame::StyledPanel | QFrame::Plain); }
};

} // namespace tavrin
