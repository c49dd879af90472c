#pragma once
#include <QColor>
#include <QWidget>

namespace tavrin {

// The step marker of the wizard: a shape with rounded corners (curvature 50 on the scale where
// 0 is a square corner and 99 an ellipse), red on the current step and white on the others.
class semaforo : public QWidget {
    Q_OBJECT
public:
    explicit semaforo(QWidget *parent = nullptr);
    // "R" paints the marker red, any other state white.
    void setstato(const QString &stato);
    QColor colore() const { return colore_; }
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor colore_{255, 255, 255};
};

} // namespace tavrin
