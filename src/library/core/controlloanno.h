#pragma once
#include <QString>

#include <functional>

// The check of every journal entry of the current fiscal year ("Controllo Partitario"): each
// stored entry is checked with the rules of the entry check, the values that can be recomputed
// without asking are repaired at once, two kinds of damage (the party snapshot missing, the
// social-security surcharge on a collection while that account is not on the cash basis) are
// offered for correction, and the findings are printed at the end.
//
// What the repairs never do: overwrite an exchange rate stored on a foreign-currency entry (only
// a missing one is filled; a different one is reported), clear a protocol, delete a line that
// carries an amount (it is reported), or store a correction that would leave the entry
// unbalanced (it is refused with a message). Every change of one entry is written in one
// transaction together with what it changes in the year's running totals.

namespace tavrin {

class Risultato;
struct ContiImpostazioni;
class sc_partcapo;
class sc_partmovi;

// The answer of one entry's check: 0 no finding (or the dialog closed without a button),
// 1 "Chiudi", 2 "Opera la correzione", 3 "Smetti il controllo".
enum RispostaControllo : int {
    CONTROLLO_NESSUNO = 0,
    CONTROLLO_CHIUDI = 1,
    CONTROLLO_CORREGGI = 2,
    CONTROLLO_SMETTI = 3,
};

// Who shows an erroneous entry's findings and answers (the check dialog SHOWERR, with the
// correction offer when `correzione`, in the program). Without one the findings are only
// gathered, and the answer is "Chiudi".
using PresentatoreControllo = std::function<int(const QString &testo, bool correzione)>;
PresentatoreControllo impostaPresentatoreControllo(PresentatoreControllo presentatore);

// Who prints the findings cursor (one long text `messaggio` per erroneous entry) with the
// layout "ctrlerr", installed by the prints. Without one nothing is printed.
using StampaControllo = std::function<void(const Risultato &rilievi)>;
StampaControllo impostaStampaControllo(StampaControllo stampa);

// The findings cursor of a run: named by NomeUnico, one text column `messaggio`.
Risultato nuovoCursoreRilievi();

// Checks and repairs one entry. The two record cursors (W_PCAPO and W_CNTLPMOV) hold the entry,
// read by its number; they are read again after every write; `conti` are the settings' accounts
// read by the run. `cnapCassa` tells whether the surcharge account `cnap` is on the cash basis.
// The entry's findings text is appended to the findings cursor when the entry is erroneous.
// Returns the answer.
int ControllaPartita2(const ContiImpostazioni &conti, sc_partcapo &testata, sc_partmovi &righe, int numreg,
                      bool cnapCassa, Risultato &rilievi);

// The run of the menu entry over the entries of the current fiscal year (the other basis's
// opening and closing entries left out), in number order, under the wait window "Controllo in
// corso"; stops at "Smetti il controllo"; prints the findings when there are any. False when the
// entries or the settings' accounts could not be read or the record cursors could not be opened
// (nothing was checked).
bool CntlPartitario();

// Registers the run as the menu's routine "CntlPartitario".
void registraControlloPartitario();

} // namespace tavrin
