#pragma once
#include "frame/ui/chiededato.h"
#include "frame/ui/form_generica.h"

#include <QMetaType>

namespace tavrin {

class butt_base;
class check_base;
class label_base;
class optgroup_base;
class textedit_base;

// "Intestazione registri fiscali". Code 0 (the menu): prints numbered heading sheets of a
// register book in advance and stays open. A register code (1, 2, 31, 32, 4, 5, 7): proposes the
// register's heading and first page and answers them as two values {heading, first page}, so
// that whatever the heading holds stays text; an invalid answer when cancelled.
class INTESREG : public form_generica {
    Q_OBJECT
public:
    explicit INTESREG(int codice = 0, QWidget *parent = nullptr);
    bool Init() override;
    QVariant Unload() const override { return risposta_; }

    // "Stampa".
    void stampa();

private:
    int codice_;
    textedit_base *anno_, *intestazione_, *dapagina_, *apagina_;
    label_base *lblapagina_;
    check_base *vidimazione_;
    butt_base *stampa_, *annulla_;
};

// The opening of CD_GIORNALE: whether the year is of a cash kind.
struct ParametriGiornale {
    bool cassa = true;
    bool operator==(const ParametriGiornale &) const = default;
};

// The choice of kind 3 for a cash-basis company: 1 the cash chronological register, 2 the
// journal book, 0 cancelled.
class CD_GIORNALE : public chiededato {
    Q_OBJECT
public:
    explicit CD_GIORNALE(bool cassa = true, QWidget *parent = nullptr);
    QVariant Unload() const override { return scelta; }
    void reject() override;
    int scelta = 1;

private:
    optgroup_base *opzioni_;
};

// The first page of the list of suspended invoices: the typed text, "" on Annulla.
class PAG_DA : public chiededato {
    Q_OBJECT
public:
    explicit PAG_DA(QWidget *parent = nullptr);
    bool Init() override;

protected:
    void primadiok() override;

private:
    textedit_base *pagina_;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ParametriGiornale)
