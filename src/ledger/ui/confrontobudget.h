#pragma once
#include "frame/ui/form_generica.h"

#include <QStringList>

#include <memory>

class QGridLayout;

namespace tavrin {

class GrigliaCursore;
class Risultato;
class butt_base;

// What the two budget comparisons share: a grid of ten columns over the comparison cursor,
// "PROCEDI" (once per opening), "Stampa" and "Esporta" (enabled after a comparison), "Chiudi".
// The derived form lays out its criteria in `criteri()` and builds the cursor in `procedi()`.
class ConfrontoBudget : public form_generica {
    Q_OBJECT
public:
    ~ConfrontoBudget() override;

    // "PROCEDI": builds the comparison; true when it shows one.
    bool procedi();
    // "Stampa" (1) and "Esporta" (2).
    void stamp(int llexport);

    const Risultato *cursore() const { return cursore_.get(); }
    GrigliaCursore *griglia() const { return griglia_; }

protected:
    // `primaColonna`, `secondaColonna`, `terzaColonna`: the fields and headings of the first
    // three columns and the budget column (field, heading); the other six are the same in both.
    struct Intestazioni {
        QString campoUno, titoloUno, campoDue, titoloDue, campoTre, titoloTre, campoBudget, titoloBudget,
            campoRisultato;
        bool colori = false;  // the chart's colours on the account columns
    };
    ConfrontoBudget(const QString &nome, const QString &titolo, const Intestazioni &intestazioni,
                    const QString &prefissoEsportazione, const QStringList &colonneEsportazione, int swreport,
                    QWidget *parent);

    QGridLayout *criteri() const { return criteri_; }
    // Builds the comparison cursor into `lntrovati` rows; nothing when there is none (after the
    // form's message).
    virtual std::unique_ptr<Risultato> carica(int &lntrovati) = 0;
    // The report parameters beyond the common ones.
    virtual void parametriStampa() {}

private:
    std::unique_ptr<Risultato> cursore_;
    GrigliaCursore *griglia_;
    QGridLayout *criteri_;
    butt_base *procedi_;
    butt_base *stampa_;
    butt_base *esporta_;
    QString prefisso_;
    QStringList colonne_;
    int swreport_;
};

} // namespace tavrin
