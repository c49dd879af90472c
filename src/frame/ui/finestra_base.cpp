#include "frame/ui/finestra_base.h"
#include "frame/core/stringhe.h"
#include "frame/ui/disattivatore.h"
#include "frame/ui/zelzoom.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

// The window that had the keyboard when each form was shown: when the form goes and no window
// is left active (a window without parent closing, on some platforms), that one gets it back.
QHash<const QWidget *, QPointer<QWidget>> &attivePrima()
{
    static QHash<const QWidget *, QPointer<QWidget>> h;
    return h;
}

// True when the window's content cannot shrink into that size (its layout brought up to date).
bool serveloscorrimento(QWidget *finestra, const QSize &massima)
{
    if (!finestra->layout())
        return false;
    finestra->layout()->activate();
    const QSize minima = finestra->layout()->totalMinimumSize();
    return minima.width() > massima.width() || minima.height() > massima.height();
}

} // namespace

finestra_base::finestra_base(bool llmodal, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Zelzoom1(new zelzoom(this))
{
    setModal(llmodal);
}

finestra_base::~finestra_base()
{
    attivePrima().remove(this);
    if (filtro_)
        qApp->removeEventFilter(this);
}

bool finestra_base::Init()
{
    setWindowIcon(QIcon(cartellaShare() + QStringLiteral("/bitmaps/zelnor.ico")));
    return true;
}

bool finestra_base::QueryUnload()
{
    if (QAbstractItemView *griglia = disattivatore::grigliaDi(focusWidget()))
        griglia->setModel(nullptr);
    return true;
}

QVariant finestra_base::Unload() const { return isModal() ? risposta_ : QVariant(); }

bool finestra_base::apri()
{
    if (!Init())
        return false;
    if (!isModal())
        show();
    return true;
}

QVariant finestra_base::esegui()
{
    if (!Init())
        return QVariant();
    setModal(true);
    exec();
    return Unload();
}

void finestra_base::chiudisubito()
{
    primadichiuderesubito();
    senzadomanda_ = true;
    done(QDialog::Rejected);
    senzadomanda_ = false;
}

void finestra_base::done(int r)
{
    if (!senzadomanda_ && isVisible() && !QueryUnload())
        return;
    QDialog::done(r);
}

bool finestra_base::mylockscreen()
{
    const bool prima = lockscreenlevel_ > 0;
    if (lockscreenlevel_++ == 0)
        setUpdatesEnabled(false);
    return prima;
}

bool finestra_base::myunlockscreen()
{
    const bool prima = lockscreenlevel_ > 0;
    if (lockscreenlevel_ > 0 && --lockscreenlevel_ == 0) {
        setUpdatesEnabled(true);
        update();
    }
    return prima;
}

void finestra_base::sbloccatutto()
{
    if (lockscreenlevel_ > 0) {
        lockscreenlevel_ = 1;
        myunlockscreen();
    }
}

bool finestra_base::tastopremuto(QKeyEvent *e)
{
    if (e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier) {
        chiudisubito();
        return true;
    }
    return false;
}

void finestra_base::showEvent(QShowEvent *e)
{
    if (primavolta_) {
        primavolta_ = false;
        Zelzoom1->Init();
        entronelloschermo();
        // Centred on the screen's free area, or over the window it belongs to; inside that area
        // whatever the size and place of that window (with no window manager it may be tiny).
        if (property("centrata").toBool()) {
            if (QScreen *s = screen()) {
                const QRect area = s->availableGeometry();
                const QWidget *sopra = parentWidget() ? parentWidget()->window() : nullptr;
                QRect r = frameGeometry();
                r.moveCenter(sopra && sopra->isVisible() ? sopra->frameGeometry().center() : area.center());
                move(r.topLeft());
                dentrolarea(area);
            }
        }
    }
    if (isModal() && !blocco_)
        blocco_ = std::make_unique<BloccoTastiFunzione>();
    if (QWidget *attiva = QApplication::activeWindow(); attiva && attiva != this)
        attivePrima().insert(this, attiva);
    if (!filtro_) {
        qApp->installEventFilter(this);
        filtro_ = true;
    }
    QDialog::showEvent(e);
}

void finestra_base::hideEvent(QHideEvent *e)
{
    blocco_.reset();
    if (const QPointer<QWidget> prima = attivePrima().take(this);
        prima && prima->isVisible() && (!QApplication::activeWindow() || QApplication::activeWindow() == this))
        prima->activateWindow();
    if (filtro_) {
        qApp->removeEventFilter(this);
        filtro_ = false;
    }
    QDialog::hideEvent(e);
}

QSize finestra_base::massimanelloschermo(QRect *area) const
{
    const QScreen *s = screen();
    if (!s)
        return {};
    const QRect libera = s->availableGeometry();
    if (area)
        *area = libera;
    // Before the first show the window system has no frame yet: a title bar and borders are
    // reckoned all the same, so that the frame too stays on the screen.
    QSize cornice = frameGeometry().size() - size();
    if (cornice.isEmpty())
        cornice = QSize(8, 32);
    return libera.size() - cornice;
}

void finestra_base::scorrevole()
{
    if (findChild<QScrollArea *>(QStringLiteral("AreaFinestra"), Qt::FindDirectChildrenOnly) ||
        !serveloscorrimento(this, massimanelloschermo(nullptr)))
        return;
    // The content moves, with its layout, into a page that scrolls inside the window.
    auto *contenuto = new QWidget;
    contenuto->setObjectName(QStringLiteral("ContenutoFinestra"));
    contenuto->setLayout(layout());
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("AreaFinestra"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(contenuto);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(area);
    // Shown at once with the window (a child added to a shown window stays hidden otherwise).
    if (isVisible() || testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        contenuto->show();
        area->show();
    }
    // The window's minimum was its old content's: the scrolling page's now.
    setMinimumSize(0, 0);
    l->activate();
}

QSize finestra_base::dimensionevoluta() const
{
    auto *area = findChild<QScrollArea *>(QStringLiteral("AreaFinestra"), Qt::FindDirectChildrenOnly);
    if (!area || !area->widget())
        return layout() ? sizeHint() : size();
    // The content whole, with room for the scroll bars it may need.
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (QLayout *l = area->widget()->layout())
        l->activate();
    return area->widget()->sizeHint() + QSize(barra + 2, barra + 2);
}

void finestra_base::entronelloschermo()
{
    QRect area;
    const QSize massima = massimanelloschermo(&area);
    if (massima.isEmpty())
        return;
    // A content that cannot shrink into the free area scrolls instead.
    scorrevole();
    // The size the form asks for where it fits (a window opens at most at two thirds of the
    // screen otherwise), and no more than the free area.
    const QSize voluta = (layout() ? dimensionevoluta().expandedTo(size()) : size()).boundedTo(massima);
    if (voluta != size())
        resize(voluta);
    dentrolarea(area);
}

void finestra_base::dentrolarea(const QRect &area)
{
    QRect r = frameGeometry();
    if (r.size() == size())
        r.adjust(0, 0, 8, 32);
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    if (r.topLeft() != frameGeometry().topLeft())
        move(r.topLeft());
}

void finestra_base::seguicontenuto()
{
    if (!isVisible() || !layout())
        return;
    // The layouts take in what was shown or hidden before they are measured (the requests go
    // up from the controls one level at a time).
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QRect area;
    const QSize massima = massimanelloschermo(&area);
    if (massima.isEmpty())
        return;
    scorrevole();
    // Grown or shrunk to what it shows, within the free area, and back inside it.
    resize(dimensionevoluta().boundedTo(massima));
    dentrolarea(area);
}

bool finestra_base::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        if (w->window() == this && tastopremuto(static_cast<QKeyEvent *>(e)))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace tavrin
