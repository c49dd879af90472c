#pragma once
#include <QDialog>

class QPushButton;
class QVBoxLayout;

namespace tavrin {

class reportenv;

// The destination dialog `stampa`: the destination box and the buttons "Chiudi" and "Stampa".
// It has no close box.
class DialogoStampa : public QDialog {
    Q_OBJECT
public:
    explicit DialogoStampa(reportenv &env, QWidget *parent = nullptr);
    // True when left with "Stampa".
    bool confermato() const { return confermato_; }

private:
    bool confermato_ = false;
};

// What the two print dialogs share: the empty caption and the program's icon, and the buttons
// "Chiudi" and "Stampa" (the default) at the bottom. "Chiudi" closes; returns "Stampa".
void preparaFinestraStampa(QDialog &d);
QPushButton *aggiungiPulsantiStampa(QDialog &d, QVBoxLayout &layout);

} // namespace tavrin
