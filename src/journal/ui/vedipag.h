#pragma once
#include "frame/ui/chiededato.h"
#include "library/core/partita.h"

#include <QMetaType>

class QTableWidget;

namespace tavrin {

class label_base;

// "Scrittura di pagamento": the lines of an entry, read-only. Opened on a stored entry's number
// it shows that entry (only "Chiudi"); opened on an entry not yet saved and the currency of its
// amounts it previews it with the balance check of its balance-sheet and income-statement
// accounts and answers true for "OK", false for "Annulla" and Ctrl+W.
class VEDIPAG : public chiededato {
    Q_OBJECT
public:
    explicit VEDIPAG(int numreg, QWidget *parent = nullptr);
    VEDIPAG(const Partita &anteprima, int valuta, QWidget *parent = nullptr);
    QVariant Unload() const override { return conferma_; }

    QTableWidget *Grid1 = nullptr;
    label_base *L1 = nullptr;

protected:
    void primadiok() override { conferma_ = true; }
    bool tastopremuto(QKeyEvent *e) override;

private:
    void costruisci();
    void mostraRighe(const QList<RigaPartita> &righe, int valuta);
    bool conferma_ = false;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::Partita)
