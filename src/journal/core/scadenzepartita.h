#pragma once
#include <QDate>
#include <QString>

// An entry's due items in the payment schedule (table `scadenze`, `numpartita` = the entry's
// `numreg`), written in the caller's transaction together with the entry.

namespace tavrin {

class Transazione;

struct ScadenzaDaScrivere {
    QDate data;
    double importo = 0;
};

// What a save does with the entry's due items.
struct ScadenzeEntrata {
    int numreg = 0;
    QString descrizione;  // `descrscad`
    int codelab = 0;
    // Every item of the entry goes (a document closed by its payment).
    bool eliminaTutte = false;
    // The first and second due dates as stored and as now, and a third one computed from the
    // payment terms: a slot whose date or amount changed has the item of its old date replaced
    // by one of the new date (none when the new date is empty); the third is written when it has
    // a date and an amount above 0, replacing an item of the entry on the same date.
    bool scrivi = false;
    ScadenzaDaScrivere prima, seconda;
    ScadenzaDaScrivere nuovaPrima, nuovaSeconda;
    ScadenzaDaScrivere terza;
};

// Applies the changes in the caller's open transaction; each new item takes its id from the
// allocator ("scadenze"). False on any failure (an id of 0 included), the error recorded.
bool aggiornaScadenze(Transazione &t, const ScadenzeEntrata &s);

// Deletes every due item of the entry in the caller's open transaction.
bool eliminaScadenzePartita(Transazione &t, int numreg);

} // namespace tavrin
