#pragma once
#include <QWidget>

#include <functional>
#include <memory>

namespace tavrin {

class GrigliaRisultato;
class Risultato;
class butt_base;
class textedit_base;

// Page 6 of the journal entry form, "Mostra le Scritture generate": the entry's reclassification
// rows; a click on a row chooses it and "Elimina" deletes it after a question. The list is not
// read again after a deletion (the row stays in view until the page is opened again).
class PaginaRiclassificate : public QWidget {
    Q_OBJECT
public:
    explicit PaginaRiclassificate(QWidget *parent = nullptr);
    ~PaginaRiclassificate() override;

    // Back to page 1 (the form's hook).
    std::function<void()> tornaPagina1;

    // The entry's rows into the list; false (with "Non risulta alcuna scrittura riferita alla
    // contabile." when there are none) when the page is not to be shown.
    bool prepara(int numreg);
    // The commands, as their buttons run them.
    void elimina();
    void indietro();

private:
    std::unique_ptr<Risultato> elenco_;
    GrigliaRisultato *Grid1 = nullptr;
    textedit_base *TE1 = nullptr;
    butt_base *C1 = nullptr, *C2 = nullptr;
};

} // namespace tavrin
