#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

namespace tavrin {

class reportenv;

// The layout chooser `stampa2`: the titles of the layout list, the letterhead check box, the
// destination box and the buttons "Chiudi" and "Stampa".
class DialogoStampa2 : public QDialog {
    Q_OBJECT
public:
    DialogoStampa2(reportenv &env, const QList<QStringList> &lista, QWidget *parent = nullptr);
    QList<QStringList> array_reports;
    // The row chosen with "Stampa" (from 1); 0 when left otherwise.
    int scelta() const { return scelta_; }

private:
    QListWidget *lista_ = nullptr;
    int scelta_ = 0;
};

} // namespace tavrin
