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
        if (property("centrata").toBool() && !parentWidget()) {
            if (QScreen *s = screen()) {
                QRect r = frameGeometry();
                r.moveCenter(s->availableGeometry().center());
                move(r.topLeft());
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

void finestra_base::entronelloschermo()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QSize cornice = frameGeometry().size() - size();
    const QSize massima = area.size() - cornice;
    // The size the form asks for where it fits (a window opens at most at two thirds of the
    // screen otherwise), and no more than the free area.
    const QSize voluta = (layout() ? sizeHint().expandedTo(size()) : size()).boundedTo(massima);
    if (voluta == size())
        return;
    resize(voluta);
    QRect r = frameGeometry();
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    move(r.topLeft());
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
