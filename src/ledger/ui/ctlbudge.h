#pragma once
#include "ledger/ui/confrontobudget.h"

#include <QDate>

namespace tavrin {

class check_base;
class label_base;
class textedit_base;

// "Controllo del Budget": the yearly budgets of the current year's cost and revenue accounts
// against their accrual results, for the whole year and pro-rated to a date, with the option of
// the year's depreciation on the cost accounts.
class CTLBUDGE : public ConfrontoBudget {
    Q_OBJECT
public:
    explicit CTLBUDGE(QWidget *parent = nullptr);
    bool Init() override;

    // The date of the pro-rata, as typed in "Con adeguamento alla data del:".
    QDate dataregmask() const;
    const Risultato *lcricerca() const { return cursore(); }

protected:
    std::unique_ptr<Risultato> carica(int &lntrovati) override;
    void parametriStampa() override;

private:
    label_base *esercizio_;
    textedit_base *data_;
    check_base *cespiti_;
};

} // namespace tavrin
