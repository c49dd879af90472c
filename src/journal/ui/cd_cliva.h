#pragma once
#include "frame/ui/chiededato.h"
#include "journal/core/statopartita.h"

#include <QMetaType>

namespace tavrin {

// The VAT preview of a typed line and the currency of its amounts.
struct ParametriCdCliva {
    AnteprimaIva anteprima{};
    int valuta = 2;
};

// "Calcolo presuntivo dell' IVA": the VAT preview of a typed line, read-only; "Trasporta"
// answers true, "Annulla" and Ctrl+W false.
class CD_CLIVA : public chiededato {
    Q_OBJECT
public:
    explicit CD_CLIVA(const ParametriCdCliva &parametri, QWidget *parent = nullptr);
    QVariant Unload() const override { return trasporta_; }

protected:
    void primadiok() override { trasporta_ = true; }
    bool tastopremuto(QKeyEvent *e) override;

private:
    bool trasporta_ = false;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ParametriCdCliva)
