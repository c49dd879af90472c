#pragma once
#include "frame/ui/form_generica.h"
#include "frame/ui/parametriform.h"
#include "ledger/core/schedaconto.h"

#include <memory>

class QKeyEvent;

namespace tavrin {

class GrigliaCursore;
class butt_base;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;

// "Mastrino del Conto": the card of one sub-account (SchedaConto) with its criteria, basis and
// period, the lines in a grid over the card's cursor, the totals, the period's figures and the
// carried forward; an entry opens from a line; the card prints and exports what it shows.
// Opened with the modal flag, the account, the title, the currency and, for a customer's or a
// supplier's card, the party (its carried balance's currency 1 lire, the default, 2 euro).
class SKCONTO : public form_generica {
    Q_OBJECT
public:
    explicit SKCONTO(const ParametriSchedaConto &parametri, QWidget *parent = nullptr);
    ~SKCONTO() override;
    bool Init() override;

    // "RICERCA" (and the opening): loads the card from the controls; the lines of the period.
    int caricaconto();
    // "Apri Partita selezionata" and the double click.
    void apripartita();
    // "Stampa" (1) and "Esporta" (2), as the monthly check box and its options ask.
    void stampa(int proven);
    // "<<" (45) and ">>" (43): asks the list for the previous or next sub-account and closes.
    void scorri(int tasto);

    const SchedaConto &scheda() const { return scheda_; }
    GrigliaCursore *griglia() const { return griglia_; }
    int swstampamensile = 0;

protected:
    bool tastopremuto(QKeyEvent *e) override;

private:
    void leggiControlli();
    void mostraFigure();
    void stamp(int proven);
    void stampanormale(int proven);
    void parametriNormali();
    void parametriMensili();

    ParametriSchedaConto parametri_;
    SchedaConto scheda_;
    std::unique_ptr<Risultato> perNominativo_;
    GrigliaCursore *griglia_;
    textedit_base *data_da_;
    textedit_base *data_a_;
    combo_base *criterio_;
    textedit_base *specifica_;
    optgroup_base *base_;
    label_base *conteggio_;
    check_base *mensile_;
    optgroup_base *tipomensile_;
    butt_base *precedente_;
    butt_base *successivo_;
    QList<textedit_base *> figure_;
};

} // namespace tavrin
