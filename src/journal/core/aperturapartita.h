#pragma once
#include "library/core/partita.h"

#include <QDate>

#include <optional>

// The opening of a stored journal entry for change: the entry read into plain data, an invoice
// whose payment entry was just deleted relinked, and the entry's lines taken out of the form's
// year totals in memory (display only: the table changes at the save alone, which takes the
// stored lines out and puts the new ones in, in its own transaction).

namespace tavrin {

class Risultato;

struct PartitaAperta {
    Partita partita;
    // The due dates that the entry had when opened, and whether it had any.
    QDate datascad1, datascad2;
    int scadpresenti = 0;
    // The entry is a document not settled yet: the payments page may pay it.
    bool dasaldare = false;
    // An open document: what is still due (|importot| − |riscosso| − |ritirpef| − |ritprevi|).
    double daCorrispondere = 0;
};

// Opens the stored entry `numreg`: nothing, after the message "La partita n. ... non risulta
// registrata.", when there is no such entry (or, after the error shown, when it cannot be read).
// `totali`, when given, is the form's year totals cursor (apriTotaliAnno); the entry's lines are
// taken out of it.
std::optional<PartitaAperta> apriPartitaMemorizzata(int numreg, Risultato *totali);

} // namespace tavrin
