#include "frame/report/pittorereport.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <memory>

namespace tavrin {

namespace {
QRectF inPixel(const QRectF &mm, double pxmm)
{
    return QRectF(mm.x() * pxmm, mm.y() * pxmm, mm.width() * pxmm, mm.height() * pxmm);
}

const QChar kPuntini(0x2026);

// Texts are measured at the resolution of the PDF writer, with the unhinted font the pages are
// painted with, so that what fits here fits on paper.
constexpr double kPuntiPerPollice = 1200.0;

// Made once per style, like its font.
QFontMetricsF metriche(const CarattereReport &c)
{
    static const QImage superficie = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int dpm = qRound(kPuntiPerPollice / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return perStile<QFontMetricsF>(c, [&c] { return QFontMetricsF(c.font(), &superficie); });
}

// The widths of the lines of one style last measured: a print repeats its codes, dates and
// names on every page, while most of its descriptions come once. The texts measured go into
// the current generation; when it is full it becomes the previous one and the one before goes,
// and a text found in the previous generation is carried into the current one. What is used
// again stays, and what the style keeps is at most two generations, however long the print.
class LarghezzeStile {
public:
    static constexpr qsizetype kGenerazione = 64;

    double larghezza(const QFontMetricsF &fm, const QString &riga)
    {
        if (const auto it = attuale_.constFind(riga); it != attuale_.cend())
            return *it;
        const auto prima = precedente_.constFind(riga);
        const qreal l = prima != precedente_.cend() ? *prima : fm.horizontalAdvance(riga);
        if (attuale_.size() >= kGenerazione) {
            precedente_ = std::move(attuale_);
            attuale_ = QHash<QString, qreal>();
            attuale_.reserve(kGenerazione);
        }
        attuale_.insert(riga, l);
        return l;
    }

private:
    QHash<QString, qreal> attuale_, precedente_;
};

double larghezzaRiga(const CarattereReport &c, const QFontMetricsF &fm, const QString &riga)
{
    const std::shared_ptr<LarghezzeStile> fatte =
        perStile<std::shared_ptr<LarghezzeStile>>(c, [] { return std::make_shared<LarghezzeStile>(); });
    return fatte->larghezza(fm, riga);
}

// The longest start of `testo` that, followed by "…", fits in `larghezza`; a break at a blank
// is preferred when one lies in the last third of what fits.
QString conPuntini(const QString &testo, const QFontMetricsF &fm, double larghezza)
{
    int n = int(testo.size());
    while (n > 0 && fm.horizontalAdvance(testo.left(n) + kPuntini) > larghezza)
        --n;
    const int blank = int(testo.left(n).lastIndexOf(QLatin1Char(' ')));
    if (blank > 0 && blank >= n * 2 / 3)
        n = blank;
    QString corto = testo.left(n);
    while (corto.endsWith(QLatin1Char(' ')))
        corto.chop(1);
    return corto + kPuntini;
}

// The lines of one paragraph broken at blanks.
void spezza(const QString &paragrafo, const QFontMetricsF &fm, double larghezza, QStringList &righe)
{
    QString riga;
    for (QString parola : paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString prova = riga.isEmpty() ? parola : riga + QLatin1Char(' ') + parola;
        if (fm.horizontalAdvance(prova) <= larghezza) {
            riga = prova;
            continue;
        }
        if (!riga.isEmpty())
            righe.append(riga);
        // Only a word longer than a whole line is broken inside.
        while (parola.size() > 1 && fm.horizontalAdvance(parola) > larghezza) {
            int n = int(parola.size()) - 1;
            while (n > 1 && fm.horizontalAdvance(parola.left(n)) > larghezza)
                --n;
            righe.append(parola.left(n));
            parola = parola.mid(n);
        }
        riga = parola;
    }
    righe.append(riga);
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

namespace {
// The lines a box of `altezza` millimetres holds, at least one.
int righeNelRiquadro(const QFontMetricsF &fm, double altezza)
{
    const double px = (altezza + 0.01) * kPuntiPerPollice / 25.4;
    return std::max(1, 1 + int((px - fm.height()) / fm.lineSpacing()));
}
} // namespace

QString adattaTestoIntero(const QString &testo, const CarattereReport &c, double larghezza, double &altezza)
{
    if (testo.isEmpty())
        return testo;
    const QFontMetricsF fm = metriche(c);
    const double pxmm = kPuntiPerPollice / 25.4;
    QStringList righe;
    for (const QString &paragrafo : testo.split(QLatin1Char('\n')))
        spezza(paragrafo, fm, (larghezza + 0.01) * pxmm, righe);
    const int oltre = int(righe.size()) - righeNelRiquadro(fm, altezza);
    if (oltre > 0)
        altezza += oltre * fm.lineSpacing() / pxmm;
    return righe.join(QLatin1Char('\n'));
}

QString adattaTesto(const QString &testo, const CarattereReport &c, const QSizeF &mm, bool acapo, Eccedenza eccedenza)
{
    if (testo.isEmpty())
        return testo;
    if (!acapo && eccedenza == Eccedenza::Intera) {
        QString riga = testo;
        return riga.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    const QFontMetricsF fm = metriche(c);
    const double pxmm = kPuntiPerPollice / 25.4;
    const double larghezza = (mm.width() + 0.01) * pxmm;
    if (!acapo) {
        QString riga = testo;
        riga.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (larghezzaRiga(c, fm, riga) <= larghezza)
            return riga;
        return conPuntini(riga, fm, larghezza);
    }
    QStringList righe;
    for (const QString &paragrafo : testo.split(QLatin1Char('\n')))
        spezza(paragrafo, fm, larghezza, righe);
    const int massimo = righeNelRiquadro(fm, mm.height());
    if (righe.size() > massimo) {
        const QString ultima = righe.at(massimo - 1) + QLatin1Char(' ') + righe.at(massimo);
        righe.resize(massimo);
        righe.last() = conPuntini(ultima, fm, larghezza);
    }
    return righe.join(QLatin1Char('\n'));
}

void dipingiPagina(QPainter &painter, const PaginaStampata &pagina, double pxmm)
{
    QHash<QString, QImage> immagini;
    // The font is set again only when the style changes: every setFont makes a new font for the
    // device, which the next text then looks up again among the loaded ones.
    const CarattereReport *stile = nullptr;
    for (const VocePagina &v : pagina.voci) {
        const QRectF r = inPixel(v.rettangolo, pxmm);
        switch (v.tipo) {
        case TipoVoce::Testo: {
            if (!stile || !(*stile == v.carattere)) {
                painter.setFont(v.carattere.font());
                stile = &v.carattere;
            }
            painter.setPen(Qt::black);
            // The lines were laid out when the page was: painted as they stand, never clipped.
            const int flag = allineamento(v.allineamento) | Qt::AlignTop | Qt::TextDontClip |
                             (v.acapo ? 0 : int(Qt::TextSingleLine));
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

bool PitturaPagine::inizia()
{
    if (!painter_.begin(&device_)) {
        guasta_ = true;
        return false;
    }
    pxmm_ = device_.logicalDpiX() / 25.4;
    iniziata_ = true;
    return true;
}

bool PitturaPagine::pagina(PaginaStampata &pagina)
{
    if (guasta_)
        return false;
    if (!iniziata_ ? !inizia() : !device_.newPage()) {
        guasta_ = true;
        return false;
    }
    dipingiPagina(painter_, pagina, pxmm_);
    return true;
}

bool PitturaPagine::concludi()
{
    if (!iniziata_ && !guasta_)
        inizia();
    const bool finita = iniziata_ && painter_.end();
    iniziata_ = false;
    return finita && !guasta_;
}

bool dipingiModello(QPagedPaintDevice &device, const ModelloPagine &modello)
{
    PitturaPagine pittura(device);
    for (const PaginaStampata &p : modello.pagine) {
        PaginaStampata pagina = p;
        if (!pittura.pagina(pagina))
            break;
    }
    return pittura.concludi();
}

} // namespace tavrin
