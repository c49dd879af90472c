#pragma once
#include "frame/ui/chiededato.h"
#include "frame/ui/parametriform.h"
#include "journal/core/archiviocausali.h"

class QPushButton;
class QTableWidget;

namespace tavrin {

class label_base;
class textedit_base;

// "Scelta delle causali contabili": a transaction type that suits one party, with the lines of
// the highlighted type. Moving to a row highlights its type and loads its lines; OK answers the
// highlighted number ("Non risulta scelta una causale." when none), Annulla 0, Ctrl+W the
// highlighted number. "Cerca" lists the types whose description holds the typed text.
class CD_CAUS : public chiededato {
    Q_OBJECT
public:
    explicit CD_CAUS(const ParametriCdCaus &parametri, QWidget *parent = nullptr);

    bool Init() override;
    QVariant Unload() const override { return numcau; }
    void reject() override;

    void cerca();  // "Cerca"

    int codclifo = 0;
    int natclifo = 0;
    int numcau = 0;  // the highlighted type

protected:
    void accept() override;

private:
    void mostra(const std::optional<QList<TipoCausale>> &tipi);
    void evidenzia(int riga);

    textedit_base *TE1;
    QPushButton *Cerca;
    label_base *Ltrovate;
    QTableWidget *Grid1;
    QTableWidget *Grid2;
};

// Opens CD_CAUS modally: the chosen type's number, 0 when cancelled.
int sceglicausale(const ParametriCdCaus &parametri);

} // namespace tavrin
