#pragma once
#include <QString>

class QFocusEvent;
class QWidget;

namespace tavrin {

class butt_base;
class check_base;
class label_base;
class textedit_base;

// Named controls of the settings and chart forms, each created in its parent.
label_base *etichetta(QWidget *parent, const QString &nome, const QString &testo);
butt_base *bottone(QWidget *parent, const QString &nome, const QString &testo);
check_base *spunta(QWidget *parent, const QString &nome, const QString &testo);
// A text box; with `cifre` above 0 it takes at most that many digits.
textedit_base *casella(QWidget *parent, const QString &nome, int cifre = 0);

// True when the focus left a control for another control of the program: not when a message
// or another window merely took the activation.
bool lasciato(const QFocusEvent *e);

} // namespace tavrin
