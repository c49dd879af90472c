/*
 * Shows a wait text in a small frameless window while the calling thread goes on working. The
 * constructor installs the object as presenter and the destructor puts the earlier one back. The
 * window is made at the first mostra() and reused after that, chiudi() only hiding it. The window
 * that was active is remembered between the two calls so that it can be activated again.
 */
#include "frame/ui/finestraattesa.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tavrin {

namespace {
constexpr int kRigheDallAlto = 5;
} // namespace

FinestraAttesa::FinestraAttesa(QWidget *principale) : principale_(principale)
{
    // The earlier presenter is kept for the destructor, so nested instances must be destroyed in
    // reverse order of creation.
    precedente_ = impostaPresentatoreAttesa(this);
}

FinestraAttesa::~FinestraAttesa()
{
    impostaPresentatoreAttesa(precedente_);
    // The QPointer is null if the parent window has already deleted the frame, so it is never
    // deleted twice.
    delete finestra_.data();
}

QPoint FinestraAttesa::posizione() const
{
    QRect area;
    int riga = 0;
    if (principale_) {
        // A top-level window's geometry is already in screen coordinates; a child's is relative to
        // its parent and has to be mapped.
        area = principale_->geometry();
        if (!principale_->isWindow())
            area.moveTopLeft(principale_->mapToGlobal(QPoint(0, 0)));
        riga = QFontMetrics(principale_->font()).height();
    } else if (const QScreen *schermo = QGuiApplication::primaryScreen()) {
        area = schermo->availableGeometry();
        riga = QFontMetrics(QFont()).height();
    }
    // For an area at (100, 50), 900 wide, with a text height of 16, this gives (400, 130). With
    // neither window nor screen it gives (0, 0).
    return area.topLeft() + QPoint(area.width() / 3, kRigheDallAlto * riga);
}

void FinestraAttesa::mostra(const QString &testo)
{
    // Also true again after the parent has deleted the frame; testo_, a child of the frame, is
    // then made anew with it.
    if (!finestra_) {
        QWidget *padre = principale_ ? principale_->window() : nullptr;
        auto *f = new QFrame(padre, Qt::Tool | Qt::FramelessWindowHint);
        f->setObjectName(QStringLiteral("attesa"));
        f->setFrameShape(QFrame::Box);
        f->setWindowModality(Qt::NonModal);
        f->setAttribute(Qt::WA_ShowWithoutActivating);
        f->setFocusPolicy(Qt::NoFocus);
        testo_ = new QLabel(f);
        testo_->setObjectName(QStringLiteral("testo"));
        testo_->setTextFormat(Qt::PlainText);
        testo_->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(f);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->addWidget(testo_);
        finestra_ = f;
    }
    // The wait window itself is left out, so a second text does not replace the window to return
    // to.
    if (QWidget *attiva = QApplication::activeWindow(); attiva && attiva != finestra_)
        attiva_ = attiva;
    testo_->setText(testo);
    finestra_->adjustSize();
    finestra_->move(posizione());
    finestra_->show();
    finestra_->raise();
    // The caller keeps working on this thread: let the window paint now, without handling
    // any input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FinestraAttesa::chiudi()
{
    if (finestra_)
        finestra_->hide();
    // A platform that gave the wait window the focus after all does not leave the user without
    // a focused window when it goes.
    if (attiva_ && attiva_->isVisible() && (!QApplication::activeWindow() || QApplication::activeWindow() == finestra_))
        attiva_->activateWindow();
    attiva_.clear();
}

} // namespace tavrin
