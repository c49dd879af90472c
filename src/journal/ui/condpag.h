#pragma once
#include "frame/ui/elenco2.h"
#include "journal/core/condizionipagamento.h"

#include <memory>

namespace tavrin {

class GrigliaRisultato;
class Risultato;
class check_base;
class label_base;
class optgroup_base;
class textedit_base;

// "Tabella condizioni di pagamento": the payment terms listed; one changed, one appended at the
// end, the last one deleted, the list printed. After every write the list and the terms array
// are read again from the table. The writes belong to the engine (condizionipagamento.h).
class CONDPAG : public elenco2 {
    Q_OBJECT
public:
    explicit CONDPAG(bool llmodal = false, QWidget *parent = nullptr);
    ~CONDPAG() override;

    bool Init() override;

    // The form's methods.
    void leggicond();
    void aggiornaarray();
    void resetcampi();
    void scegli(int modo);  // the option group OG1: 1 Modifica, 2 Aggiungi
    void caricariga(int riga);
    void modifica();
    void nuovo();
    void elimina();

    int codultimo = 0;

protected:
    void stamp() override;
    bool QueryUnload() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The values of the boxes T4 to T9 as the writes store them.
    CampiCondizione campi() const;

    std::unique_ptr<Risultato> elenco_;
    GrigliaRisultato *griglia_;
    optgroup_base *og1_;
    QList<textedit_base *> caselle_;  // T3 to T9
    check_base *ck1_;
    label_base *anno_;
};

} // namespace tavrin
