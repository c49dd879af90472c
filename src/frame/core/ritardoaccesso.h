#pragma once
#include <QDateTime>

#include <functional>

namespace tavrin {

// The wait imposed on the login after wrong passwords: the first three attempts are free, then
// each further attempt waits a growing delay (5 seconds after the third wrong one, doubling with
// each one more, at most 5 minutes). An attempt made while the delay runs is not checked.
class RitardoAccesso {
public:
    using Orologio = std::function<QDateTime()>;
    explicit RitardoAccesso(Orologio orologio = {});

    // Seconds left before the next attempt may be checked; 0 when it may be now.
    int secondiDiAttesa() const;
    // A wrong password was given.
    void errata();
    // The password was accepted: the count starts again.
    void accettata();
    int errate() const { return errate_; }

    // The delay that follows the n-th wrong password, in seconds.
    static int ritardo(int errate);

private:
    Orologio orologio_;
    int errate_ = 0;
    QDateTime prossimo_;
};

} // namespace tavrin
