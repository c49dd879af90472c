#pragma once
#include <QDate>
#include <QString>

#include <memory>

// The reclassification of a stored entry's lines onto the sub-accounts of the reclassified
// income statement (table `econricl`): each assignment of a share of one line is a row of table
// `partricl` (`indmadre` the entry's number). For one entry and one source account the shares
// add up to at most 100 percent; the check and the new row are one write transaction, with the
// entry's header row locked, so that two workstations cannot both take the last share. The rows
// are deleted with their entry (eliminarecord). Messages go through FaMyAlert.

namespace tavrin {

class Risultato;

// The scheme (`idricl`, `descr`, `riferto`) by id; null when the query failed.
std::unique_ptr<Risultato> pianoRiclassificato();
// The rows of the entry (`indmadre` = numreg), by id; null when the query failed, empty for an
// entry that is not stored.
std::unique_ptr<Risultato> riclassificazioniPartita(int numreg);

// The id as a number is at least 101001 (a line without a sub-account, or without an id yet,
// is below).
bool contoRiclassificabile(const QString &contoalfa);
// A target of the scheme: from 101001 to 299999 as a number, its last three digits above 0.
bool sottocontoRiclassificato(const QString &idricl);
// A row of the scheme that may be chosen as target (a sub-account: its last three digits above
// 0); group and account rows may not.
bool sceglibileNelPiano(const QString &idricl);

// The entry line being reclassified, with the entry's data.
struct RigaDaRiclassificare {
    int numreg = 0;          // the stored entry; 0 not stored
    QDate datareg;
    QString causale;
    QString dareavere;
    double importo = 0;
    QString contoalfa;
};

// The checks of "Riclassificazione" on the line, each refusal shown: the entry is stored, and
// the line is on a sub-account ("Non risulta selezionata una contropartita.").
bool controllaRigaDaRiclassificare(const RigaDaRiclassificare &riga);

enum class EsitoRiclassifica {
    Registrata,         // the row is written ("L'operazione è stata registrata.")
    NonRegistrata,      // the entry is not stored (or no longer), or the line has no sub-account
    SottocontoErrato,   // "Sottoconto errato."
    PercentualeNulla,   // "La percentuale deve essere significativa."
    Esaurita,           // earlier rows take the whole amount
    OltreResto,         // the share asked exceeds what is left
    Errore,             // a query or the save failed (shown)
};

// Writes the row of the share `percentuale` (above 100 taken as 100) of the line onto the
// sub-account `contoricl`, after the checks of the line and of the target, percentage and shares
// taken; every refusal is shown.
EsitoRiclassifica riclassifica(const RigaDaRiclassificare &riga, const QString &contoricl, double percentuale);

enum class EsitoEliminaRiclassifica { Eliminata, Assente, Errore };
// Deletes the row of that id ("L'eliminazione è stata eseguita." once it is gone); a row that is
// not there changes nothing.
EsitoEliminaRiclassifica eliminaRiclassificazione(int id_part);

} // namespace tavrin
