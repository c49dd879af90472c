#pragma once
#include "schema/ui/dialogoriga.h"

namespace tavrin {

// "Variazione della codifica IVA": code, description, rate and non-deductible share of one row
// of the VAT list; an empty or repeated code and a rate or share outside 0 to 100 are refused.
class CD_CODIV : public dialogoriga {
    Q_OBJECT
public:
    CD_CODIV(CursoreVista *lista, int riga, QWidget *parent = nullptr);

protected:
    bool scrivi() override;
};

} // namespace tavrin
