#pragma once
#include "fiscal/core/lavoristampe.h"
#include "frame/ui/form_generica.h"
#include "ledger/core/esercizio.h"

#include <QDate>
#include <QList>

namespace tavrin {

class butt_base;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;

// "STAMPE FISCALI": the statutory prints of the current fiscal year, on trial or definitively.
// The form checks the period and the register state, asks the heading, lets the user choose the
// layout, prints, and after a confirmed definitive print stores the period's end in the year's
// row; each kind's reading, figures and cursor are its runner's (lavoristampe.h).
class STAMPFIS : public form_generica {
    Q_OBJECT
public:
    explicit STAMPFIS(QWidget *parent = nullptr);
    bool Init() override;

    // "Stampa".
    void stamp();
    // The list of suspended invoices of the year for kind 1 (sales) or 2 (purchases).
    void elensospesi(int annoeserc, int lnstampachiesta);

    QDate data_da, data_a;
    int interoanno = 0;
    int mese = 0, trimestre = 0;
    // The form's copy of the current year's row: the register state it shows and checks.
    Esercizio esercizio;

private:
    void sceglitipo(int tipo);
    void mostraperiodo();
    void leggiperiodo();
    void allineaelenchi();
    void mostrastato();
    bool cassa() const;
    void memorizzabollato(int tipo);
    // The kind's questions before anything is read; false stops the print. The journal choice
    // of the cash kinds may turn kind 3 into the accrual journal book.
    bool domandePreliminari(ContestoStampaFiscale &c);

    label_base *anno_;
    optgroup_base *modo_;
    optgroup_base *tipo_;
    textedit_base *dal_, *al_;
    combo_base *mese_, *trimestre_;
    check_base *intero_;
    check_base *intesta_;
    label_base *lblripartenza_;
    textedit_base *ripartenza_;
    QList<textedit_base *> stampato_;
    QList<label_base *> lblstampato_;
    butt_base *stampa_, *annulla_;
};

} // namespace tavrin
