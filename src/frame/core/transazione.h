#pragma once

namespace tavrin {

class database_link;

// One user action's write transaction on a link. The constructor begins it (a counted
// transaction: inside another one it nests); `commit` is explicit; leaving the scope any other
// way (an early return, an exception) rolls it back, so nothing half-done can be committed by a
// later owner.
//
//     Transazione t(*odbzelnor);
//     if (!t.aperta() || !scriviTestata(partita) || !scriviRighe(partita))
//         return false;           // rolled back here
//     return t.commit();
class Transazione {
public:
    explicit Transazione(database_link &link);
    ~Transazione();
    Transazione(const Transazione &) = delete;
    Transazione &operator=(const Transazione &) = delete;

    // True when the transaction began and has not ended yet.
    bool aperta() const { return aperta_; }
    // Commits this level; false when it did not begin, was already ended, or the engine (or an
    // inner failure) refused the commit. In every case the guard is ended afterwards.
    bool commit();
    // Rolls this level back now; does nothing when already ended.
    void rollback();
    database_link &link() const { return link_; }

private:
    database_link &link_;
    bool aperta_ = false;
};

} // namespace tavrin
