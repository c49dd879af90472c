#include "frame/report/pittorereport.h"

#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace tavrin {

namespace {
QRectF inPixel(const QRectF &mm, double pxmm)
{
    return QRectF(mm.x() * pxmm, mm.y() * pxmm, mm.width() * pxmm, mm.height() * pxmm);
}

int allineamento(Allineamento a)
{
    switch (a) {
    case Allineamento::Centro: return Qt::AlignHCenter;
    case Allineamento::Destra: return Qt::AlignRight;
    case Allineamento::Sinistra: break;
    }
    return Qt::AlignLeft;
}
} // namespace

void dipingiPagina(QPainter &painter, const PaginaStampata &pagina, double pxmm)
{
    QHash<QString, QImage> immagini;
    for (const VocePagina &v : pagina.voci) {
        const QRectF r = inPixel(v.rettangolo, pxmm);
        switch (v.tipo) {
        case TipoVoce::Testo: {
            painter.setFont(v.carattere.font());
            painter.setPen(Qt::black);
            const int flag = allineamento(v.allineamento) | Qt::AlignTop |
                             (v.acapo ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
            painter.drawText(r, flag, v.testo);
            break;
        }
        case TipoVoce::Linea:
            painter.setPen(QPen(Qt::black, v.spessore * pxmm));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case TipoVoce::Riquadro:
            painter.setPen(QPen(Qt::black, v.spessore * pxmm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case TipoVoce::Immagine: {
            auto it = immagini.find(v.immagine);
            if (it == immagini.end())
                it = immagini.insert(v.immagine, QImage(v.immagine));
            if (!it->isNull())
                painter.drawImage(r, *it);
            break;
        }
        }
    }
}

bool dipingiModello(QPagedPaintDevice &device, const ModelloPagine &modello)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double pxmm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < modello.pagine.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        dipingiPagina(painter, modello.pagine.at(i), pxmm);
    }
    return painter.end();
}

} // namespace tavrin
