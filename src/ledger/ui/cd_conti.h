#pragma once
#include "frame/ui/chiededato.h"
#include "frame/ui/parametriform.h"

#include <memory>

class QKeyEvent;

namespace tavrin {

class GrigliaCursore;
class Risultato;
class butt_base;
class label_base;
class textedit_base;

// "Lista dei Conti": the modal picker of one account of the chart. The list holds the whole
// chart (or one class); a click chooses a row, a double click chooses it and closes; "Prendi"
// answers the row clicked last, "Annulla" nothing. With only sub-accounts allowed a heading
// row chooses nothing. "Cerca per descr.ne:" (the default button, and Enter anywhere) lists the
// rows whose description holds the typed text. In ledger mode the buttons read "Scelta" and
// "Tutto" ("" then means the whole chart).
class CD_CONTI : public chiededato {
    Q_OBJECT
public:
    explicit CD_CONTI(const ParametriCdConti &parametri = {}, QWidget *parent = nullptr);
    ~CD_CONTI() override;
    bool Init() override;

    QString id_scelto;
    bool solosotto = false;

    // The search by description of the search box.
    void cerca();
    // A click on a row of the grid: true when the row was accepted.
    bool scegli(int riga);

    // Opens the picker modally: the chosen id, or "" when nothing was chosen.
    static QString scegliconto(const ParametriCdConti &parametri = {});

protected:
    bool tastopremuto(QKeyEvent *e) override;
    void primadiok() override;

private:
    void mostra(std::unique_ptr<Risultato> r);

    QString classe_;
    bool mastrino_ = false;
    QString testoIniziale_;
    std::unique_ptr<Risultato> cursor_;
    GrigliaCursore *griglia_;
    textedit_base *trova_;
    butt_base *cerca_;
};

} // namespace tavrin
