#pragma once
#include "frame/core/utilita.h"

#include <QString>

#include <array>

namespace tavrin {

class CursoreVista;
class sc_codiva;
class sc_speclifo;

// The set-up of the customer and supplier list of VAT operations: the marks of the VAT codes
// left out of the list (`fcodiva.noelenco`) and the header row of the telematic file
// (`speclifo`, fields t4 to t25; the series c4 to c25 is kept as stored).

// One field of the header: its name, its caption in the set-up dialog and its width.
struct CampoTestataElenco {
    const char *campo;
    const char *didascalia;
    int larghezza;
};
extern const std::array<CampoTestataElenco, 22> campiTestataElenco;

// What a save refused: the field at fault ("t7", "codice", …; empty when none is) and the
// message that names it.
struct RifiutoImpostazioni {
    QString campo;
    int riga = -1;  // the row of the VAT codes, for a fault of the codes
    QString messaggio;
    explicit operator bool() const { return !messaggio.isEmpty(); }
};

// The first fault of the header on row `riga` of the speclifo cursor; none when every field is
// acceptable. The fiscal codes (t7, t22) have 16 characters with their check letter or 11
// digits with their check digit, the VAT number (t8) 11 digits with its check digit, the
// numbers (t5, t6, t18, t20, t21, t23) digits only, the dates (t15, t25) ddmmyyyy; no field
// holds a control character or a character outside Latin-1, nor is longer than its width.
RifiutoImpostazioni controllatestata(const CursoreVista &testata, int riga = 0);

// The first fault of the live rows of the VAT codes: a code empty or repeated, a rate or a
// non-deductible percentage outside 0 to 100.
RifiutoImpostazioni controllacodiciiva(const CursoreVista &codici);

// The number of non-empty fields among t4 to t25 and c4 to c25 of row `riga`.
int contadatitestata(const CursoreVista &testata, int riga = 0);

// Puts a row into an empty header cursor (key `dataagg` "1"), left unsaved; does nothing when
// the cursor holds one.
void preparatestata(sc_speclifo &testata);

// True when the header row is new and holds nothing but, possibly, the year `t18`: a set-up
// that the user has not started, which a save of the marks leaves unwritten.
bool testatanonavviata(const CursoreVista &testata);

// "Registra": checks the VAT codes and (unless it was never started, or always when `perfile`,
// the telematic file coming next) the header, clears every mark that does not begin with "*",
// gives the new code rows their ids and writes both cursors in one transaction. A refusal (its
// message in `rifiuto`), an id that cannot be reserved or a failed write leaves the archives
// as they were and the cursors holding what the user typed; false then.
bool registraimpostazionielenco(sc_codiva &codici, sc_speclifo &testata, bool perfile, RifiutoImpostazioni &rifiuto);

// How the opening of a linked company brought the company's codes in line with its family's.
enum class EsitoAllineamento { Invariati, Aggiornati, Fallito };

// Brings the VAT codes cursor (every row of `fcodiva`) in line with the family's codes
// (`array_codiva` rows: code, description, rate, non-deductible percentage), matching rows by
// their trimmed code: a code of the family missing from the table is added with a new id and
// no mark; a row whose code the family no longer has (or holds twice) is deleted; a matched
// row takes the family's description and rates and keeps its mark. The changes are written in
// one transaction; when an id cannot be reserved or a write fails, nothing is written and the
// cursor is reverted.
EsitoAllineamento allineacodiciiva(sc_codiva &codici, const Matrice &famiglia);

} // namespace tavrin
