#pragma once
#include "frame/ui/chiededato.h"

#include <memory>

namespace tavrin {

class GrigliaRisultato;
class Risultato;

// "Codifica IVA", the VAT-code picker: the family's codes for the kinds 0 and 1, the company's
// own for the others. A click chooses a row's code, a double click chooses it and closes; OK
// answers the chosen code, Annulla "".
class CD_CODIVA : public chiededato {
    Q_OBJECT
public:
    explicit CD_CODIVA(QWidget *parent = nullptr);
    ~CD_CODIVA() override;
    bool Init() override;

    QString cod_scelto() const { return risposta; }

private:
    std::unique_ptr<Risultato> tabiva_;
    GrigliaRisultato *griglia_;
};

} // namespace tavrin
