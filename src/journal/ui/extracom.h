#pragma once
#include "frame/ui/chiededato.h"
#include "frame/ui/parametriform.h"

namespace tavrin {

class textedit_base;

// The exchange rate of a document in a third currency: the table rate, which the user may
// change or compute as the inverse of a rate typed in the second box. OK answers the rate
// (refused when it is not above 0), Annulla -1, Ctrl+W the first box.
class EXTRACOM : public chiededato {
    Q_OBJECT
public:
    explicit EXTRACOM(const ParametriExtracom &parametri, QWidget *parent = nullptr);

    QVariant Unload() const override;
    void reject() override;
    void calcolaInverso();  // "Calcola cambio inverso"

    double eurocontro = 0;

protected:
    void accept() override;

private:
    void leggi();

    textedit_base *Eurocontro;
    textedit_base *Controeuro;
    bool annullato_ = false;
};

// Opens EXTRACOM modally: the rate confirmed, or -1.
double chiedicambio(double cambio, const QString &nome);

} // namespace tavrin
