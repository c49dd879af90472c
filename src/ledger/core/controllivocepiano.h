#pragma once
#include <QString>

#include <optional>

namespace tavrin {

// The checks of a voice of the chart of accounts typed in the chart entry editor. Each answers
// "" when the value may be stored, otherwise the message that says why it may not.

// The level of a voice: a group, an account or a sub-account.
enum LivelloVoce { VoceGruppo = 1, VoceConto = 2, VoceSottoconto = 3 };

struct NumeriVoce {
    int gruppo = 0;
    int conto = 0;
    int sotto = 0;
};

// A whole number typed in a box: blank is 0; anything but digits (with blanks around them) is
// no number.
std::optional<int> leggiIntero(const QString &testo);
// A number typed with "," or "." as the decimal mark: blank is 0; text that is not wholly a
// number ("abc150", "15x") is no number.
std::optional<double> leggiDecimale(const QString &testo);

// The numbers of a new voice of that level: each a number, the ones the level needs present, the
// group 0 to 9, the account 1 to 99, the sub-account 1 to 999, the last ten sub-accounts of
// 9.99 kept for the system. The numbers read are left in `numeri`.
QString controllanumerivoce(int livello, const QString &gruppo, const QString &conto, const QString &sotto,
                            NumeriVoce &numeri);

// The deductible percentage of a cost sub-account: a number from 0 to 100, left in `valore`.
QString controlladeducibilita(const QString &testo, double &valore);

// The class of a new voice: one of "A", "P", "C", "R", "T". A blank class (an account or
// sub-account whose group row is missing, or a group given none) is refused: a balance without
// class would be closed both with the income statement and with the balance sheet.
QString controllaclassevoce(const QString &classe);

// The reclassification code: "DISAB" is the mark of a disabled account and is never assigned.
QString controllacodbilcee(const QString &codice);

// Whether the chart already holds the id, read on the company link: std::nullopt when the
// lookup failed (the engine's error is recorded), so that a failed query never passes for "free".
std::optional<bool> voceesistente(const QString &id);
// The refusal of a new voice whose id is taken by an enabled voice: its id and description
// ("" when the voice cannot be read). A disabled one is reported by ControllaConto.
QString vocegiapresente(const QString &id);

} // namespace tavrin
