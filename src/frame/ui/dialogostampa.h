#pragma once
#include "frame/ui/finestra_base.h"

class QLabel;

class QVBoxLayout;

namespace tavrin {

class butt_base;
class reportenv;

// The destination dialog `stampa`: the destination box and the buttons "Chiudi" and "Stampa".
// It has no close box.
class DialogoStampa : public finestra_base {
    Q_OBJECT
public:
    explicit DialogoStampa(reportenv &env, QWidget *parent = nullptr);
    // True when left with "Stampa".
    bool confermato() const { return confermato_; }

private:
    bool confermato_ = false;
};

// What the two print dialogs share: the empty caption, a label, and the buttons "Chiudi" and
// "Stampa" (the default) at the bottom. "Chiudi" closes; returns "Stampa".
void preparaFinestraStampa(QDialog &d);
QLabel *etichettaStampa(const QString &testo, QWidget *parent);
butt_base *aggiungiPulsantiStampa(QDialog &d, QVBoxLayout &layout);

} // namespace tavrin
