#pragma once
#include "frame/ui/finestra_base.h"

namespace tavrin {

class butt_base;
class zelshape;

// The small modal dialog that asks for a value and hands back its answer, a text: OK closes
// with the answer the derived dialog set, Annulla (and Esc) with the empty text, Ctrl+W closes
// with the answer as it stands. No close box.
class chiededato : public finestra_base {
    Q_OBJECT
public:
    explicit chiededato(QWidget *parent = nullptr);

    QVariant Unload() const override { return risposta; }
    void reject() override;

    QString risposta;

protected:
    // Run by OK before the dialog closes: the derived dialog sets its answer there.
    virtual void primadiok() {}
    // Places the derived dialog's controls above the buttons.
    QWidget *corpo() const { return corpo_; }

    zelshape *S1;
    zelshape *S2;
    butt_base *Annulla;
    butt_base *OK;

private:
    QWidget *corpo_;
};

} // namespace tavrin
