#pragma once
#include <QString>

#include <QList>

#include <utility>

class QAbstractItemView;
class QFocusEvent;
class QLineEdit;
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

// A box that edits a character column of a company's table takes at most the column's width
// (a shorter limit it already has stays); nothing changes for a column of another kind.
void limitaColonna(QLineEdit *casella, const QString &tabella, const QString &campo);
// The same for the cells of a grid: each pair names a grid column and the table's column its
// cells edit. A grid column with an editor of its own is left to that editor.
void limitaColonneGriglia(QAbstractItemView *griglia, const QString &tabella,
                          const QList<std::pair<int, QString>> &colonne);

// True when the focus left a control for another control of the program: not when a message
// or another window merely took the activation.
bool lasciato(const QFocusEvent *e);

} // namespace tavrin
