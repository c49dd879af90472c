#pragma once
#include "library/core/partita.h"

#include <optional>

// The journal entry record in the tables: an entry's header and lines written as they stand in
// the caller's transaction. Numbering, counters, totals and checks belong to the entry engine
// that builds on it; this layer only stores and removes what it is given.

namespace tavrin {

class Transazione;
class database_link;

// One row of a table of the books on the link, in the caller's transaction: UPDATE of every field
// but the key (the first field) by the key, INSERT when no row has it. Values are normalised as
// the table stores them (texts cut, amounts rounded to their decimals); an amount that the
// column cannot hold to the cent (importoRegistrabile) refuses the row with the error recorded.
// False when refused or the engine refused. With `soloNuova` the row is only inserted: a row
// that already has the key is an error of the engine, never overwritten.
bool scriviRigaTabella(database_link &link, const QString &tabella, const QStringList &campi, const QVariantList &valori,
                       bool soloNuova = false);

// Stores the entry in the caller's open transaction: the header by `numreg` (inserted when the
// number has no row yet, else every field updated) and the lines replaced: the stored lines of
// the entry that are not among the given ones are deleted, the given ones inserted or updated by
// `id_movi`. Every line takes the header's `numreg` and `datareg` and its `contoalfa` from its
// three numbers. Values are normalised as the tables store them (scriviRigaTabella). The header's `numreg` and every
// line's `id_movi` must be above 0; false (nothing shown, the error recorded) otherwise or when
// the engine refused; the caller's guard then rolls everything back.
// A new entry (its number and line ids just reserved from the counters) is `Nuova`: header and
// lines are only inserted, so a counter behind the stored rows makes the save fail instead of
// overwriting another entry.
enum class ScritturaPartita { Aggiorna, Nuova };
bool scriviTestataERighe(Transazione &t, Partita &partita, ScritturaPartita modo = ScritturaPartita::Aggiorna);

// Gives a new entry its number and its lines one block of consecutive ids from the allocator
// `ocursorid` (each line's `numreg_id` the number); false when an id could not be taken.
bool numeraPartita(Partita &partita);

// Locks the entry's header row until the caller's transaction ends (PostgreSQL: FOR UPDATE; on
// SQLite the transaction's write lock is held already); false when the statement failed.
bool bloccaPartita(Transazione &t, int numreg);

// Deletes the entry's header and lines in the caller's open transaction; false on failure.
bool eliminaPartita(Transazione &t, int numreg);

} // namespace tavrin
