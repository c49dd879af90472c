#pragma once
#include "journal/core/statopartita.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>

namespace tavrin {

// The quick entry of a party's card ("Annota la scrittura"): what the user chose and typed, checked
// and turned into the arguments with which the journal entry form opens, modally, on a new entry.
struct RichiestaScrittura {
    AnagraficaParte parte;      // the card's current values (codclifo, natclifo, codpagto, ...)
    int numcaustd = 0;          // the card's habitual transaction type
    QString contoabituale;      // the card's habitual account (id), "" none
    QString contosaldo;         // the card's settlement account (id), "" none
    int sorgente = 3;           // 1 the habitual type, 2 a type from the archive, 3 a manual entry
    int causpecifica = 0;       // the type chosen from the archive (sorgente 2)
    int documento = 1;          // 1 "Movimento", 2 "Fattura", 3 "Nota di credito"
    bool aggiuntiva = false;    // the additional invoice numbering is chosen
    QDate datareg;
    QDate datadoc;
    double importo = 0;
    QString numero;             // document number as typed
    QString lettera;            // the letter after "/"
    bool saldocontestuale = false;
    int valuta = 2;             // currency id chosen
};

struct PreparazioneScrittura {
    bool pronta = false;        // true: open the entry form with `parametri`
    QString messaggio;          // why it stopped ("" when the user stopped it)
    QDate datareg;              // the registration date used: the one typed
    ParametriApertura parametri;  // the entry form's opening parameters
};

// The checks in the order of the quick entry; `cambio` asks the rate of a currency above the
// euro (its rate and name) and answers it, or a negative number when cancelled. The question on
// a payment type goes through FaMyAlert.
PreparazioneScrittura preparascrittura(const RichiestaScrittura &r,
                                       const std::function<double(double cambio, const QString &nome)> &cambio);

// The party's registry data as the journal entry form copies it, from a row of `anagcf`.
AnagraficaParte parteDaValori(const std::function<QVariant(const QString &campo)> &valore);

} // namespace tavrin
