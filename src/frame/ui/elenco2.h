#pragma once
#include "frame/ui/cornice.h"
#include "frame/ui/finestra_base.h"

namespace tavrin {

class label_base;
class label_cmd;
class zelshape;

// The list form with a row of commands: Stampa, Aiuti (disabled), Chiudi, and Cerca, Tutto,
// Cancella and Apri, whose actions the derived form gives. It answers 0 when it closes.
class elenco2 : public finestra_base {
    Q_OBJECT
public:
    explicit elenco2(bool llmodal = true, QWidget *parent = nullptr);

    QVariant Unload() const override { return 0; }

    // The name of the list's cursor, set by the derived form.
    QString cursor;

    label_cmd *comando(const QString &nome) const;
    QWidget *corpo() const { return cornice_.corpo; }

protected:
    virtual void stamp() {}

private:
    cornice cornice_;

protected:
    zelshape *S1;
    zelshape *S2;
    zelshape *S3;
    label_base *L1;
    label_base *L2;
};

} // namespace tavrin
