#pragma once
#include "journal/core/riclassificapartita.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace tavrin {

class GrigliaRisultato;
class Risultato;
class butt_base;
class label_base;
class textedit_base;

// Page 5 of the journal entry form, "Conto economico riclassificato": a share of the line chosen
// on page 1 is assigned to a sub-account of the reclassified scheme shown in the grid (a double
// click on a sub-account takes it as target). "AGGIORNA" writes the row through the engine
// (riclassificapartita.h); "Annulla" goes back. The form shows the page only when `prepara`
// accepts the line.
class PaginaRiclassifica : public QWidget {
    Q_OBJECT
public:
    explicit PaginaRiclassifica(QWidget *parent = nullptr);
    ~PaginaRiclassifica() override;

    // Back to page 1 (the form's hook).
    std::function<void()> tornaPagina1;

    // "Riclassificazione" on page 1 for this line: the checks of the line, the scheme read into
    // the grid, the line's data shown, the percentage set to 100. False (the refusal shown, the
    // page's list closed) when the page is not to be shown.
    bool prepara(const RigaDaRiclassificare &riga);
    // The commands, as their buttons run them.
    void aggiorna();
    void annulla();

private:
    void chiudi();

    RigaDaRiclassificare riga_;
    std::unique_ptr<Risultato> piano_;
    label_base *L3 = nullptr, *L5 = nullptr, *L7 = nullptr;
    GrigliaRisultato *Grid1 = nullptr;
    textedit_base *TE1 = nullptr, *TE2 = nullptr, *TE3 = nullptr;
    butt_base *C1 = nullptr, *C2 = nullptr;
};

} // namespace tavrin
