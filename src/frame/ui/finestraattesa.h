#pragma once
#include "frame/core/messaggi.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace tavrin {

// The wait window of WaitStart/WaitEnd: a small non-modal window five text rows below the top
// of the main window and a third of its width from its left edge. The program goes on working
// while it is up; a further text replaces the shown one. While alive it is the installed
// presenter; on destruction the previous one comes back.
class FinestraAttesa : public PresentatoreAttesa {
public:
    explicit FinestraAttesa(QWidget *principale);
    ~FinestraAttesa() override;
    FinestraAttesa(const FinestraAttesa &) = delete;
    FinestraAttesa &operator=(const FinestraAttesa &) = delete;

    void mostra(const QString &testo) override;
    void chiudi() override;

    // The window, created at the first text; null before.
    QWidget *finestra() const { return finestra_; }
    // Where the window goes for the main window's current place and size.
    QPoint posizione() const;

private:
    QPointer<QWidget> principale_;
    QPointer<QWidget> finestra_;
    QLabel *testo_ = nullptr;
    // The window that had the keyboard when the wait began: it has it back at the end.
    QPointer<QWidget> attiva_;
    PresentatoreAttesa *precedente_ = nullptr;
};

} // namespace tavrin
