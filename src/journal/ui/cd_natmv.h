#pragma once
#include "frame/ui/chiededato.h"

class QTableWidget;

namespace tavrin {

// "Codici Natura dei movimenti contabili": the movement natures of `arraynaturamov` in one list;
// answers the code chosen, or "".
class CD_NATMV : public chiededato {
    Q_OBJECT
public:
    explicit CD_NATMV(QWidget *parent = nullptr);

    QTableWidget *Lista1;

protected:
    bool tastopremuto(QKeyEvent *e) override;
};

} // namespace tavrin
