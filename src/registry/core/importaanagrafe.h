#pragma once
#include <QString>

#include <optional>

namespace tavrin {

class Risultato;
class sc_anagcf;

// Customers and suppliers copied from the family's address book (`anag`, `indir` through
// `odbpondra`) into the registry: a party keeps the entry's number as its code and the entry's
// id in `id_pondra`.

// The preliminary letter of an entry's kind: 1-2 "F", 3-4 "S", 5-6 "E", 7 "A", 8 "D", 9 "C",
// 10 "P", any other a blank.
QString letteratipo(int id_tipo);
// The party type from the two codes and the letter (first rule that applies): both empty "F";
// fiscal code only "A" for the letters "A" and "E", else "F"; VAT number only, or equal to the
// fiscal code, "G"; both and different "P" for "P", "M" and "F", else "D".
QString tiposoggetto(const QString &codfisc, const QString &partiva, const QString &lettera);
// The trimmed name, one blank, the trimmed given name.
QString nomesoggetto(const QString &denom, const QString &nome);
// The row of the entry's addresses to take: the one whose `num` is the billing address, else
// the correspondence address, else the first; -1 without addresses.
int indirizzoscelto(const Risultato &indirizzi, int indir_fatt, int indir_lett);

// Whether the registry holds a party of the nature with that code; nullopt when the lookup
// failed (the error recorded), so that a failed lookup never lets an import through.
std::optional<bool> soggettopresente(int natura, int codice);

enum class EsitoImportazione {
    Eseguita,      // the entries were read; each party stored alone (see the counts)
    NessunDato,    // no entry of that role or number: "Archivio Pondra privo di dati" shown
    NonCollegata,  // a stand-alone kind (nothing done) or no open family link (message shown)
    Errore,        // the address book could not be read (error shown)
};
struct RisultatoImportazione {
    EsitoImportazione esito = EsitoImportazione::Errore;
    int salvati = 0;
    int falliti = 0;
};

// Number 0 imports every address-book customer; a number above 0 the one entry with that
// number as a customer (nature 1) or supplier (nature 2). The record cursor's unsaved changes
// are dropped; each party is added to it and stored in a transaction of its own with a new
// `anag_id` from the counter "anagcf"; a party whose save fails is left out and the import goes
// on. An entry whose number no party code can hold (below 1, or beyond the largest code) is
// left out and counted as failed, and one message after the import names those entries. Does
// nothing in the kinds above 1.
RisultatoImportazione importaclienti(sc_anagcf &anagcf, int numero, int natura, int qualecont);

// Refreshes the imported customers (number 0 all, else the one with that number) whose
// `id_pondra` is still the entry's id: name, codes, birth, bank and, when the entry has an
// address, the address, telephone, fax and e-mail; each in a transaction of its own through a
// record cursor of its own; `anagcf` (the form's) loses its unsaved changes first.
RisultatoImportazione aggiornaskclienti(sc_anagcf *anagcf, int numero, int qualecont);

} // namespace tavrin
