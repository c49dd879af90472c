#pragma once
#include "frame/ui/chiededato.h"

#include <memory>

class QTableView;

namespace tavrin {

class Risultato;
class check_base;
class ModelloCursore;
class EditorBudget;

// "Inserimento del budget": the yearly budget of every cost and revenue account of the current
// year, typed in the grid's last column; "Registra" stores them (groups and accounts summed
// from their sub-accounts unless the box excludes it) and closes, "Annulla" closes without
// storing.
class CD_BUDG : public chiededato {
    Q_OBJECT
public:
    explicit CD_BUDG(QWidget *parent = nullptr);
    ~CD_BUDG() override;
    bool Init() override;

    QTableView *griglia() const { return griglia_; }
    ModelloCursore *modello() const { return modello_; }
    // The budget typed on a row of the grid.
    bool impostaBudget(int riga, double importo);
    // "Registra": stores the budgets; false when nothing was stored.
    bool registra();

    int valutacur = 2;

protected:
    void primadiok() override;

private:
    std::unique_ptr<Risultato> cursore_;
    ModelloCursore *modello_;
    QTableView *griglia_;
    check_base *escludi_;
    EditorBudget *editor_ = nullptr;
};

} // namespace tavrin
