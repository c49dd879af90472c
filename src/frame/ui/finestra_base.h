#pragma once
#include "frame/core/globali.h"

#include <QDialog>
#include <QVariant>
#include <memory>

class QKeyEvent;

namespace tavrin {

class zelzoom;

// What every form of the program shares: the counted display freeze, the rescaling member, the
// icon, no minimise or maximise button, the modal flag with the function-key lock, the close
// query that every way of closing runs (Chiudi, the close box, Esc, the shut-down), Ctrl+W
// closing at once, and the answer a modal form hands back when it closes.
class finestra_base : public QDialog {
    Q_OBJECT
public:
    // llmodal: true for a modal form, which holds the function-key lock while it is open when
    // the lock was free.
    explicit finestra_base(bool llmodal, QWidget *parent = nullptr);
    ~finestra_base() override;

    // The start: sets the icon; a derived form runs this first and refuses to open when it fails.
    virtual bool Init();
    // The close query: true when the form may close. The base detaches a focused grid.
    virtual bool QueryUnload();
    // The answer of a modal form when it closes.
    virtual QVariant Unload() const;

    // Runs the start and, for a modeless form, shows it. False when the start refused.
    bool apri();
    // Runs the start, shows the form modally and returns its answer (invalid when refused).
    QVariant esegui();

    // Closes at once, without the close query.
    void chiudisubito();

    bool mylockscreen();
    bool myunlockscreen();
    int lockscreenlevel() const { return lockscreenlevel_; }

    // True while this form holds the function-key lock it took.
    bool ctrltastifunz() const { return blocco_ && blocco_->preso(); }

    zelzoom *Zelzoom1;

    void done(int r) override;

protected:
    // Key preview: the form sees every key of its controls first; true when it handled it.
    virtual bool tastopremuto(QKeyEvent *e);
    // Run by chiudisubito before the form closes.
    virtual void primadichiuderesubito() {}
    // Lifts every freeze at once.
    void sbloccatutto();
    // The form opens at the size it asks for, but never larger than the screen's free area (its
    // pages then scroll), and inside that area. Run at the first show.
    void entronelloschermo();
    // After the content changed what it shows: the window takes the size it now asks for (larger
    // or smaller), within the screen's free area, and stays inside it.
    void seguicontenuto();
    void impostaCentrata(bool si) { setProperty("centrata", si); }

    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

    QVariant risposta_;

private:
    // The largest size of the window inside the free area of its screen (that area in `area`).
    QSize massimanelloschermo(QRect *area) const;
    // The content into a scrolling page of the window, once, when it cannot shrink into the
    // free area of the screen.
    void scorrevole();
    QSize dimensionevoluta() const;
    void dentrolarea(const QRect &area);

    int lockscreenlevel_ = 0;
    bool primavolta_ = true;
    bool senzadomanda_ = false;
    bool filtro_ = false;
    std::unique_ptr<BloccoTastiFunzione> blocco_;
};

} // namespace tavrin
