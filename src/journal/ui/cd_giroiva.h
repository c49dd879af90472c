#pragma once
#include "frame/ui/chiededato.h"
#include "frame/ui/parametriform.h"

#include <QDate>

namespace tavrin {

class label_base;
class textedit_base;

// "GIROIVA": the date of the VAT settlement transfer. In transfer mode OK reads the balances of
// the VAT accounts up to the date and opens the journal entry form with the prepared transfer;
// in date mode (2) it only answers the date (an empty date after Annulla). A date outside the
// current fiscal year is refused in both.
class CD_GIROIVA : public chiededato {
    Q_OBJECT
public:
    explicit CD_GIROIVA(const ParametriGiroIva &parametri = {}, QWidget *parent = nullptr);

    bool Init() override;
    QVariant Unload() const override;
    void reject() override;

    bool solodata = false;
    QDate data_da, data_a;
    QDate cod_scelto;

protected:
    void accept() override;

private:
    label_base *Esercizio;
    label_base *Anno;
    label_base *Testo;
    textedit_base *Data;
};

} // namespace tavrin
