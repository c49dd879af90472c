#pragma once
#include <QComboBox>

namespace tavrin {

// The drop-down list of all forms: the user picks, never types. A click never leaves it
// without the row it had: when the mouse comes up with no row chosen, the row chosen when the
// button went down comes back.
class combo_base : public QComboBox {
    Q_OBJECT
public:
    explicit combo_base(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int rigaPrima_ = -1;
};

} // namespace tavrin
