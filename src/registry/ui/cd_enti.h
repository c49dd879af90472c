#pragma once
#include "frame/ui/chiededato.h"

#include <QVariantMap>

#include <memory>

class QPushButton;

namespace tavrin {

class GrigliaRisultato;
class Risultato;
class textedit_base;

// "Lista dei Comuni": the municipalities whose name contains the text (every one for an empty
// text), sorted by name. "Cerca" (C1, the default button) lists again, refusing a text of one or
// two characters; "Prendi" (OK), a double click or Ctrl+W answer the current row's `nome`,
// `cap` and `prov`; "Prendi" on an empty list does nothing. Annulla answers nothing.
class CD_ENTI : public chiededato {
    Q_OBJECT
public:
    explicit CD_ENTI(const QString &citta = QString(), QWidget *parent = nullptr);
    ~CD_ENTI() override;

    bool Init() override;
    QVariant Unload() const override { return scelto; }
    void reject() override;
    void cerca();

    // The chosen row (nome, cap, prov), empty when none.
    QVariantMap scelto;

protected:
    void primadiok() override;
    void primadichiuderesubito() override;

private:
    bool elenca();
    void prendi();

    std::unique_ptr<Risultato> aliasgrid;
    textedit_base *TE1;
    QPushButton *C1;
    GrigliaRisultato *Grid1;
};

// Opens CD_ENTI modally on the town: the chosen row, empty when cancelled.
QVariantMap scegliente(const QString &citta);

} // namespace tavrin
