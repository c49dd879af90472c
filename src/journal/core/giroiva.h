#pragma once
#include "frame/core/aperturapartita.h"

#include <QDate>

#include <optional>

// The VAT settlement transfer without widgets: the balances of the output and input VAT
// accounts of the settings from the journal up to a date, and the arguments with which the
// journal entry form opens the prepared transfer entry.

namespace tavrin {

struct SaldiIva {
    double vendite = 0;   // output VAT: credits less debits
    double acquisti = 0;  // input VAT: debits less credits
};

// The balances of the lines dated from `da` to `a` (both included) on the output (`ivaven`) or
// input (`ivaacq`) VAT account, payment and collection entries left out, rounded to the year's
// currency. A line counts in both when the two settings name the same account. Nothing when the
// lines could not be read: no balance is ever guessed.
std::optional<SaldiIva> saldiIva(const QDate &da, const QDate &a);

// True when the date lies in the current fiscal year (its first and last day included); the
// empty date does not.
bool dataNellEsercizio(const QDate &data);

// The journal entry form's parameters for the transfer: modeless, a new entry, the VAT transfer
// with the two balances and the date.
ParametriApertura parametriGiroIva(const SaldiIva &saldi, const QDate &data);

// "OK" of the transfer at that date: the date checked against the fiscal year, the balances
// from the first day of the year read, and the form's parameters answered. Nothing, after its
// message, when the date is outside the year, the lines could not be read or both balances are 0.
std::optional<ParametriApertura> preparaGiroIva(const QDate &data);

} // namespace tavrin
