#pragma once
#include <QLineEdit>

class QAbstractItemView;

namespace tavrin {

// A short-lived focus taker: it takes the focus off the control that has it, above all a grid
// whose cell is being edited, so that the cell is committed to its model; on request it gives
// the focus back, and it removes itself at once.
class disattivatore : public QLineEdit {
    Q_OBJECT
public:
    // Runs the focus taker on the form; true to give the focus back afterwards.
    static void attiva(QWidget *form, bool ridaiFuoco = false);
    // Commits the cell being edited in the grid, if any.
    static void confermaCella(QAbstractItemView *griglia);
    // The grid that holds the widget (the grid itself or the editor of one of its cells).
    static QAbstractItemView *grigliaDi(QWidget *w);

private:
    explicit disattivatore(QWidget *form);
};

} // namespace tavrin
