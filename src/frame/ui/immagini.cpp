/*
 * Paints small square pictures with QPainter and returns them as pixmaps. immagine() turns the
 * name into a kind, prepares a transparent canvas and hands its painter to one of the drawing
 * helpers. These express their measures as fractions of the side, so a picture keeps its
 * proportions at other sizes. iconaProgramma() asks for the same picture at several sizes and
 * gathers the results in one icon.
 */
#include "frame/ui/immagini.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace tavrin {

namespace {

void cerchioConSegno(QPainter &p, int lato, const QColor &fondo, const QString &segno)
{
    p.setPen(QPen(fondo.darker(140), lato / 24.0));
    p.setBrush(fondo);
    // The 6% inset leaves room for the outline, half of which falls outside the ellipse: at side
    // 48 the inset is 2.88 pixels and half the pen is 1.
    p.drawEllipse(QRectF(lato * 0.06, lato * 0.06, lato * 0.88, lato * 0.88));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(lato * 0.6));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, lato, lato), Qt::AlignCenter, segno);
}

void stop(QPainter &p, int lato)
{
    QPolygonF ottagono;
    const double c = lato / 2.0;
    const double r = lato * 0.46;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts the corners at 22.5, 67.5 and so on, which gives flat top,
        // bottom and sides; from 0 degrees the figure would stand on a corner.
        const double a = std::numbers::pi / 8 + i * std::numbers::pi / 4;
        ottagono << QPointF(c + r * std::cos(a), c + r * std::sin(a));
    }
    p.setPen(QPen(QColor(120, 0, 0), lato / 24.0));
    p.setBrush(QColor(200, 30, 30));
    p.drawPolygon(ottagono);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(lato * 0.22, lato * 0.42, lato * 0.56, lato * 0.16));
}

void programma(QPainter &p, int lato)
{
    p.setPen(QPen(QColor(0, 70, 60), lato / 24.0));
    p.setBrush(QColor(0, 128, 110));
    p.drawRoundedRect(QRectF(lato * 0.05, lato * 0.05, lato * 0.9, lato * 0.9), lato * 0.15, lato * 0.15);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(lato * 0.65));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, lato, lato), Qt::AlignCenter, QStringLiteral("T"));
}

} // namespace

QPixmap immagine(const QString &nome, int lato)
{
    const QString n = nome.toLower();
    enum { Nessuna, Stop, Sino, Nota, Programma } tipo = Nessuna;
    if (n == QLatin1String("stop.bmp"))
        tipo = Stop;
    else if (n == QLatin1String("sino.bmp"))
        tipo = Sino;
    else if (n == QLatin1String("nota.bmp"))
        tipo = Nota;
    else if (n == QLatin1String("zelnor.ico"))
        tipo = Programma;
    // Leaving here also for a side of zero or less keeps the painter below from being opened on a
    // null pixmap.
    if (tipo == Nessuna || lato <= 0)
        return QPixmap();

    QPixmap pm(lato, lato);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (tipo) {
    case Stop:
        stop(p, lato);
        break;
    case Sino:
        cerchioConSegno(p, lato, QColor(30, 90, 180), QStringLiteral("?"));
        break;
    case Nota:
        cerchioConSegno(p, lato, QColor(40, 140, 60), QStringLiteral("i"));
        break;
    case Programma:
        programma(p, lato);
        break;
    case Nessuna:
        break;
    }
    return pm;
}

QIcon iconaProgramma()
{
    QIcon icona;
    // Each size is drawn anew instead of scaled, so the outline and the letter stay sharp.
    for (int lato : {16, 32, 48})
        icona.addPixmap(immagine(QStringLiteral("zelnor.ico"), lato));
    return icona;
}

} // namespace tavrin
