#pragma once
#include "frame/ui/chiededato.h"

#include <functional>

class QPushButton;

namespace tavrin {

class optgroup_base;
class textedit_base;

// "Importazione dati anagrafici": the address-book number of the party to import (TE1, looked
// up with the magnifier C1 in CD_CLIFO) and whether it is a customer or a supplier (OG1).
// Answer: the number, negated for a supplier, also when closed with Ctrl+W; 0 for Annulla.
class CD_CLIE : public chiededato {
    Q_OBJECT
public:
    explicit CD_CLIE(int natura, QWidget *parent = nullptr);

    bool Init() override;
    QVariant Unload() const override { return cod_scelto; }
    void reject() override;

    // The address-book picker (CD_CLIFO on source 2, unless a test replaces it).
    std::function<int(int natura)> cercapondra;

    int cod_scelto = 0;

protected:
    void primadiok() override;
    void primadichiuderesubito() override;

private:
    int natura_;
    textedit_base *TE1;
    QPushButton *C1;
    optgroup_base *OG1;
};

} // namespace tavrin
