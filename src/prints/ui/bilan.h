#pragma once
#include "frame/ui/form_generica.h"

#include <QDate>

#include <memory>

namespace tavrin {

class GrigliaCursore;
class Risultato;
class butt_base;
class check_base;
class label_base;
class optgroup_base;
class textedit_base;

// Whether the closing entries of the year count in the service prints' figures: the trial
// balance shown on screen sets it for the year it shows (false for a closed year) and gives the
// earlier value back when it closes; the service print form reads it.
extern bool regchiusura;

// "Riscontro contabile": the trial balance of the current fiscal year or a period of it, on the
// accrual or cash basis or as the income statement by reclassification code, with the class
// totals, the balances, the imbalance, the suspended items and the result; printed on a layout
// of the family "BQUADRA*" or exported. The figures are computed without writing the stored
// totals (figurebilancio).
class BILAN : public form_generica {
    Q_OBJECT
public:
    explicit BILAN(QWidget *parent = nullptr);
    ~BILAN() override;
    bool Init() override;

    // "PROCEDI": true when the figures were computed and shown.
    bool carbilancio();
    // "Stampa": true when a layout was chosen and the list printed.
    bool stamp();
    // "Esporta": the file written, "" when none.
    QString esporta();

    const Risultato *cursore() const { return cursore_.get(); }
    int percosa() const { return percosa_; }
    double risultato() const { return risultato_; }

private:
    void mostraTotali();

    std::unique_ptr<Risultato> cursore_;
    int percosa_ = 0;
    int valutacur_ = 2;
    int concespiti_ = 0;
    bool chiuso_ = false;
    bool regchiusuraPrima_ = false;
    bool inizializzato_ = false;  // the flag as it was before the form set it
    double totatti_ = 0, totpassi_ = 0, totcosti_ = 0, totricavi_ = 0, totordine_ = 0;
    double saldopatrim_ = 0, saldoecon_ = 0, sbilancio_ = 0, sospesi_ = 0, risultato_ = 0;

    optgroup_base *base_;
    check_base *riclass_;
    check_base *cespiti_;
    optgroup_base *quando_;
    textedit_base *data_da_, *data_a_;
    GrigliaCursore *griglia_;
    textedit_base *atti_, *passi_, *costi_, *ricavi_, *ordine_, *patrim_, *econ_, *quadra_, *risul_;
    label_base *lAtti_, *lPassi_, *lOrdine_, *lPatrim_, *lEcon_, *lQuadra_, *lRisul_;
    label_base *lSospesi_, *sospesiImporto_;
};

} // namespace tavrin
