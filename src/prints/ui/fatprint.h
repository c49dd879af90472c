#pragma once
#include "frame/ui/chiededato.h"
#include "frame/ui/form_generica.h"

namespace tavrin {

class editbox_base;
class label_base;
class optgroup_base;
class supercursor;

// "Causale per la stampa del documento": the analytic description of the services an invoice
// bills, the memo `memoparc` of the current row of the invoice's record cursor, edited before the
// document is printed. "Prosegui" writes a text that is not empty into the row's buffer (an
// empty box leaves the memo as it was) and closes; the caller saves or reverts the row. The box
// takes up to 1,000 characters.
class FATPRINT : public form_generica {
    Q_OBJECT
public:
    static constexpr int LUNGHEZZA_MASSIMA = 1000;

    explicit FATPRINT(supercursor *cursore, QWidget *parent = nullptr);
    bool Init() override;
    // "Prosegui".
    void prosegui();

private:
    supercursor *cursore_;
    editbox_base *descrizione_;
};

// The choice of what to print for an invoice: 1 "Stampa la LISTA delle contabili", 2 "Stampa il
// File per la stampa del DOCUMENTO Fattura". It starts at 1 and cannot be cancelled: "OK",
// Ctrl+W and Esc answer the option shown.
class CD_BILCF : public chiededato {
    Q_OBJECT
public:
    explicit CD_BILCF(QWidget *parent = nullptr);
    bool Init() override;
    QVariant Unload() const override { return tipostampa; }
    void reject() override;

    int tipostampa = 1;

private:
    optgroup_base *scelta_;
};

} // namespace tavrin
