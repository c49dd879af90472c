#include "frame/ui/semaforo.h"

#include <QPainter>

namespace tavrin {

semaforo::semaforo(QWidget *parent) : QWidget(parent) { setMinimumSize(12, 12); }

void semaforo::setstato(const QString &stato)
{
    colore_ = stato == QLatin1String("R") ? QColor(255, 0, 0) : QColor(255, 255, 255);
    update();
}

void semaforo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(colore_);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Curvature 50 of 99: the corner radius is about half of the shorter side's half.
    const double raggio = std::min(r.width(), r.height()) * 50.0 / 99.0 / 2.0;
    p.drawRoundedRect(r, raggio, raggio);
}

} // namespace tavrin
