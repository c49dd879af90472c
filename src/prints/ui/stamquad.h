#pragma once
#include "frame/ui/form_generica.h"

#include <QDate>

namespace tavrin {

class butt_base;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;

// "Stampe di quadratura": the issued invoices of a period, or their collections, one row per
// registration with the sums on the settings accounts, printed on a "QUADRAVEN*" layout or
// exported, to be compared with the invoicing program's output.
class STAMQUAD : public form_generica {
    Q_OBJECT
public:
    explicit STAMQUAD(QWidget *parent = nullptr);
    bool Init() override;

    // "Stampa" (false) and "Esporta" (true).
    void stamp(bool llexport);

    QDate data_da() const;
    QDate data_a() const;

private:
    void impostaPeriodo(const QDate &da, const QDate &a);

    label_base *esercizio_;
    textedit_base *da_, *a_;
    combo_base *mese_, *trimestre_;
    check_base *anno_;
    optgroup_base *tipo_;
};

} // namespace tavrin
