#pragma once
#include "frame/ui/chiededato.h"
#include "frame/ui/parametriform.h"

class QPushButton;
class QTableWidget;

namespace tavrin {

class textedit_base;

// "Archivio Clienti" ("Archivio Fornitori" for nature 2): a customer or supplier picked from
// the registry (source 1) or from the family's address book (source 2). A click on a row makes
// its code the answer, a double click also closes; OK and Ctrl+W close with the answer,
// Annulla answers 0. Every new list clears the answer, so it is always a listed row's code.
class CD_CLIFO : public chiededato {
    Q_OBJECT
public:
    explicit CD_CLIFO(const ParametriCdClifo &parametri, QWidget *parent = nullptr);

    bool Init() override;
    QVariant Unload() const override { return codclifo; }
    void reject() override;

    // "CERCA": the warning for a fragment of one or two characters, then the list again.
    void cerca();
    // The list from the source, filtered by the fragment when it is longer than 2 characters.
    void costruisci();
    void leggianagtavrin();
    void leggianagpondra();

    int natclifo = 1;
    int qualearch = 1;
    int codclifo = 0;

protected:
    // Enter on a row of the list chooses it and closes, as a double click does.
    bool tastopremuto(QKeyEvent *e) override;

private:
    void scegli(int riga);

    textedit_base *TE1;
    QPushButton *C1;
    QTableWidget *Grid1;
};

// Opens CD_CLIFO modally: the chosen code, 0 when cancelled.
int sceglisoggetto(int natclifo, int qualearch);

} // namespace tavrin
