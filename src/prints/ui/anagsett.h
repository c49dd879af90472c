#pragma once
#include "frame/ui/form_generica.h"

#include <QVariantMap>

namespace tavrin {

class butt_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;

// "Ricerche ulteriori": the area filter of the party prints. It answers the filter row as a map
// of its fields (filtroarea.h, mappaFiltro), or an empty map after "Annulla", Ctrl+W or the
// close box.
class ANAGSETT : public form_generica {
    Q_OBJECT
public:
    explicit ANAGSETT(QWidget *parent = nullptr);
    bool Init() override;
    QVariant Unload() const override { return cod_scelto; }

    // "Comunica la scelta": true when the choice was valid and the dialog closes.
    bool comunica();

    QVariantMap cod_scelto;

private:
    optgroup_base *scelta_;
    combo_base *regioni_;
    textedit_base *gruppo_, *comune_, *prov_, *nocom_, *noprov_;
};

// The small dialog of the cost deductibility's limit on the revenue base: it answers the limit
// in percent (100 after "Annulla" or Ctrl+W).
class CD_SPERIST : public form_generica {
    Q_OBJECT
public:
    explicit CD_SPERIST(QWidget *parent = nullptr);
    bool Init() override;
    QVariant Unload() const override { return risposta_; }

    // "OK": true when the number was accepted (not above 100) and the dialog closes.
    bool conferma();

private:
    label_base *esercizio_;
    textedit_base *limite_;
    double risposta_ = 100.0;
};

} // namespace tavrin
