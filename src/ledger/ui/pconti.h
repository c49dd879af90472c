#pragma once
#include "frame/ui/elenco2.h"
#include "frame/ui/parametriform.h"

#include <memory>

class QKeyEvent;

namespace tavrin {

class GrigliaCursore;
class Risultato;
class label_base;
class textedit_base;

// "Piano dei Conti": the chart of accounts with the current year's cash-basis and accrual
// balances, read-only. A search by numbers or by description narrows it, "Mastrino" or a
// double click opens the card of a sub-account, "+" and "-" (typed where no text is being
// edited) open the card of the next or previous sub-account, "Stampa" prints the rows listed.
class PCONTI : public elenco2 {
    Q_OBJECT
public:
    explicit PCONTI(const ParametriPianoConti &parametri = {}, QWidget *parent = nullptr);
    ~PCONTI() override;
    bool Init() override;

    int gruppo = 0, conto = 0, sotto = 0;
    int valutacur = 1;

    // The full list ("Elenco completo").
    void leggiconti();
    // "Cerca".
    void cerca();
    // "Mastrino": the card of the current row's sub-account.
    void mastrino();
    // The card of the next (43, "+") or previous (45, "-") sub-account.
    void aprialtroc(int tasto);
    // A double click on a cell.
    void doppioclic(int riga, int colonna);
    const Risultato *elenco() const { return cursor_.get(); }
    GrigliaCursore *griglia() const { return griglia_; }

protected:
    void stamp() override;
    bool tastopremuto(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    void mostra(std::unique_ptr<Risultato> r, bool dopoRicerca);
    void apriScheda(int riga);
    // Honours the card's request of the next or previous sub-account.
    void richiestaScheda();

    std::unique_ptr<Risultato> cursor_;
    GrigliaCursore *griglia_;
    textedit_base *descr_;
    textedit_base *gruppo_;
    textedit_base *conto_;
    textedit_base *sotto_;
    label_base *valuta_;
    bool inScheda_ = false;
};

} // namespace tavrin
