#pragma once
#include <QString>

#include <memory>
#include <optional>

namespace tavrin {

class Risultato;
class supercursor;

// The registry of customers (nature 1) and suppliers (nature 2) of table `anagcf`: its list
// searches, the coded field `filler`, and the save and deletion of one party.

// The list's search. With `tutto` every party of the nature; otherwise the first criterion that
// is filled decides, in this order: the VAT number and the fiscal code (the trimmed text equal
// to the stored code, so only a complete code finds a party; not sorted), the name (contains
// the text, without regard to case, matched literally) and the party code. Sorted by name with
// `alfabetico`, else by code.
struct RicercaAnagrafe {
    int natura = 2;
    bool tutto = false;
    QString denom;
    QString partiva;
    int codice = 0;
    QString codfisc;
    bool alfabetico = true;
};
// The rows found, with every field of `anagcf`; null when the query failed (error recorded).
std::unique_ptr<Risultato> cercaanagrafe(const RicercaAnagrafe &ricerca);

// The stored row of the party with that id (every field; no row for an id not stored); null when
// the query failed.
std::unique_ptr<Risultato> schedamemorizzata(int anag_id);

// The four values packed into `filler`: birth province (positions 1-2, kept only when it has
// exactly two characters), birth nation (3-5), the exclusion mark "X" or blank (6), the foreign
// nation's code (7-9); position 10 blank.
struct DatiFiller {
    QString provnasc;
    QString naznasc;
    bool escluso = false;
    QString codestero;
    bool operator==(const DatiFiller &) const = default;
};
QString impaccafiller(const DatiFiller &d);
DatiFiller spacchettafiller(const QString &filler);

// The journal entries whose header names the party (`partcapo` of `settore` 1 for a supplier,
// 2 for a customer, with its code in `codcliforn`); nullopt when the count failed.
std::optional<int> partitesoggetto(int natura, int codice);

// The currency of the current year's books (`valutaeser`), 0 when no year is loaded: a new
// party's `valsitprec`.
int valutaesercizio();

// Stores the current row of the registry's record cursor (sc_anagcf) in one transaction: a new
// party gets its id and code from the counter "anagcf"; a party with no name (denomination,
// surname and first name all blank or control characters, NUL among them) is refused with a
// message. False when nothing was stored
// (the buffer keeps what was typed; the error has been shown).
bool salvasoggetto(supercursor &anagcf);
// The same for any record cursor of the company link: its buffered changes in one transaction.
bool salvaintransazione(supercursor &sc);

// Tells how many other parties (another `anag_id`) of the same nature carry the same fiscal code
// and, when a VAT number is given, the same VAT number (trailing blanks ignored): "I codici sono
// vuoti" when both are empty. Changes nothing.
void CntlCodiciFisc(int anag_id, const QString &codfisc, const QString &partiva, int natura);

enum class EsitoEliminazione { Eliminato, HaPartite, Errore };
// Deletes the party of the record cursor's current row in one transaction, refused while
// journal entries name it (`partite` receives their count) and when the count cannot be read.
EsitoEliminazione eliminasoggetto(supercursor &anagcf, int &partite);

} // namespace tavrin
