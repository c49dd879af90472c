#pragma once
#include "frame/ui/finestra_base.h"

#include <QList>
#include <QStringList>


namespace tavrin {

class listbox_base;
class reportenv;

// The layout chooser `stampa2`: the titles of the layout list, the letterhead check box, the
// destination box and the buttons "Chiudi" and "Stampa".
class DialogoStampa2 : public finestra_base {
    Q_OBJECT
public:
    DialogoStampa2(reportenv &env, const QList<QStringList> &lista, QWidget *parent = nullptr);
    QList<QStringList> array_reports;
    // The row chosen with "Stampa" (from 1); 0 when left otherwise.
    int scelta() const { return scelta_; }

private:
    listbox_base *lista_ = nullptr;
    int scelta_ = 0;
};

} // namespace tavrin
