#pragma once
#include "frame/ui/chiededato.h"

namespace tavrin {

struct AnteprimaIva;

// "Calcolo presuntivo dell' IVA": the VAT preview of a typed line, read-only; "Trasporta"
// answers true, "Annulla" and Ctrl+W false.
class CD_CLIVA : public chiededato {
    Q_OBJECT
public:
    // valuta: the currency of the amounts shown.
    CD_CLIVA(const AnteprimaIva &a, int valuta, QWidget *parent = nullptr);
    QVariant Unload() const override { return trasporta_; }

protected:
    void primadiok() override { trasporta_ = true; }
    bool tastopremuto(QKeyEvent *e) override;

private:
    bool trasporta_ = false;
};

} // namespace tavrin
