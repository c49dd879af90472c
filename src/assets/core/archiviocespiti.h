#pragma once
#include <QString>

namespace tavrin {

class CursoreVista;
class sc_catbeni;
class sc_cesp;
class sc_movcesp;

// The writes of an asset card and its plan. Each is one user action: one transaction on the
// card cursor's link, committed only when every part of it was written.

// Stores the card on the card cursor's current row with every row of the plan cursor (changed,
// new or deleted). A new card takes its id from the allocator key "cespiti", the new plan rows
// consecutive ids of the key "benimov", and every plan row the card's id. When an id cannot be
// reserved or a write fails, nothing is stored and the buffers keep what they held (the ids
// given meanwhile put back to 0); false then.
bool registracespite(sc_cesp &cespite, sc_movcesp &piano);

// Deletes the asset on the card cursor's current row together with all its plan rows, read
// again from the table; on failure nothing is deleted and both buffers are reverted.
bool eliminacespite(sc_cesp &cespite, sc_movcesp &piano);

// Leaves out of the next save of an automatic plan the rows of the years after `esercur`: a
// changed or new row goes back to what is stored; a row marked deleted still goes.
void escludioltre(sc_movcesp &piano, int esercur);

// What is wrong with the category on row `riga` of the categories cursor, each message ending
// with a blank ("" when nothing is): the code empty or used by another live row of the cursor,
// the description shorter than 2 characters, the ordinary rate not above 0 or above 100, the
// non-deductible share below 0 or above 100.
QString controllacategoria(const CursoreVista &categorie, int riga);

// Stores every change of the categories cursor in one transaction; on failure nothing is stored
// and the cursor keeps the edits.
bool registracategorie(sc_catbeni &categorie);

} // namespace tavrin
