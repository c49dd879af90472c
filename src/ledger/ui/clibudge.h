#pragma once
#include "ledger/ui/confrontobudget.h"

#include <QDate>

namespace tavrin {

class textedit_base;

// "Budget Clienti": the budgets the registry gives the parties within their categories
// against the parties' revenue in a period, party by party and per category, also pro-rated.
class CLIBUDGE : public ConfrontoBudget {
    Q_OBJECT
public:
    explicit CLIBUDGE(QWidget *parent = nullptr);
    bool Init() override;

    QDate data_da() const;
    QDate data_a() const;
    const Risultato *lcbdgtemp() const { return cursore(); }

protected:
    std::unique_ptr<Risultato> carica(int &lntrovati) override;
    void parametriStampa() override;

private:
    textedit_base *da_;
    textedit_base *a_;
};

} // namespace tavrin
