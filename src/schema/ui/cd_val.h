#pragma once
#include "schema/ui/dialogoriga.h"

namespace tavrin {

// "Variazione codici Valuta": name, exchange rate and symbol of one row of the currency list;
// a rate of 0 or less is refused.
class CD_VAL : public dialogoriga {
    Q_OBJECT
public:
    CD_VAL(CursoreVista *lista, int riga, QWidget *parent = nullptr);

protected:
    bool scrivi() override;
};

} // namespace tavrin
