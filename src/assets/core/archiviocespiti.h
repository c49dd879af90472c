#pragma once

namespace tavrin {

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

} // namespace tavrin
