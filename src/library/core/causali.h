#pragma once
#include <QDate>
#include <QString>

#include <memory>
#include <optional>

// Transaction types (`causcapo`, lines `causmovi`), the amounts of a fee document of the linked
// archives (`doc`), case-file texts, and the link of an invoice entry to its case file. The
// lists are answered as cursors whose columns are those the pickers' grids show, in order; the
// forms bind them.

namespace tavrin {

class Risultato;

// Orders of CercaCausali.
enum OrdineCausali : int {
    CAUSALI_PER_DESCRIZIONE = 1,
    CAUSALI_PER_NUMERO = 2,
    CAUSALI_PER_OPERAZIONE = 3,
};

// The transaction types of the mode: -2 the type numbered `valore`; -1 the types whose
// description contains the text `valore` (case-insensitive, matched literally); with a party
// code above 0 in `valore`, mode 1 the sales types ("...V") and mode 2 the movements and purchase
// types ("M", "...A") reserved for that party or for none; otherwise every type. Columns
// `numcau`, `causale`, `tipomov`, `settore`, `codclifo`, `generica`. Null when the query failed;
// an empty answer shows msg_ricercasenzaesito and is answered as an empty cursor.
std::unique_ptr<Risultato> CercaCausali(int ordine, const QVariant &valore, int modo = 0);

// The type's description ("" when the number is not found); when found `saldato` gets `tipomov`
// and `tipodoc` the entry kind of its operation code (3 "N...", 1 "M...", 2 otherwise). Nothing
// when the query failed.
std::optional<QString> GetDatiCausale(int numcau, bool &saldato, int &tipodoc);

// The type's lines in line order, those whose account is in the chart: columns `subconto`,
// `descr`, `codice`, `dareavere`, `formula`, `cnatura`, `mostracont`. Null when the query failed.
std::unique_ptr<Risultato> Cercaconticau(int numcau);

// The amounts of a fee document, on row `riga` of a result of `doc`.
double GetCompetenzeDoc(const Risultato &doc, int riga);
double GetSpeseImponibiliDoc(const Risultato &doc, int riga);
double GetRimbForfDoc(const Risultato &doc, int riga);
double GetSpeseNonImponibiliDoc(const Risultato &doc, int riga);
double GetImponibileDoc(const Risultato &doc, int riga);
double GetNonImponibileDoc(const Risultato &doc, int riga);
double GetImponibIRPEFDoc(const Risultato &doc, int riga);

// The case-file text: "" for a first number of -1; else the number, "/" and the trimmed second
// number when given, " - " and the trimmed heading when given; trimmed.
QString ComponiFascicolo(int numero1, const QString &numero2 = QString(), const QString &intestazione = QString());

// The linked archives' address-book entry `numero` (99999 in the stand-alone kinds, 0 for an
// entry that is not there); in the linked kinds the birthplace and date are assigned.
int GetNumAnagFromID(int id_anag, QString &luogonasc, QDate &datanasc);
// The case file's text ("" in the stand-alone kinds; "0" for a case file that is not there).
QString GetFascicoloFromID(int id_pratica);

// Writes into the invoice entry's `pratica_id` the case file of the firm's fee document with
// the entry's document date, number and suffix (when it has one), in a transaction of its own.
// True when linked; false when no document matched or a step failed (its error shown).
bool AgganciaPratfatt(int numreg);

} // namespace tavrin
