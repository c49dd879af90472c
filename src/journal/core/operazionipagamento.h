#pragma once
#include "library/core/partita.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the payments page of the entry form computes without widgets: the entries that carry the
// same document as the entry at hand, the write-off proposed for a payment, and the balance check
// of an entry shown in the payment dialog.

namespace tavrin {

// One entry of the list of related operations.
struct OperazioneCollegata {
    QDate datareg;
    double importot = 0;
    int numreg = 0;
    QString causale;
    QDate datascadf1;
    int valuta = 0;
};

// The entries other than `t` with the same document date, the same party and the same document
// number (trimmed and compared in full), sorted by registration date. Nothing when the query
// failed (the error is recorded).
std::optional<QList<OperazioneCollegata>> cercaoperazioni(const TestataPartita &t);

// The write-off of a payment: the absolute difference of due and paid, and its sign, 2 "In più"
// when paid is greater than due, else 1 "In meno". When the year's books are in lire and the
// payment is dated after 2001, the due amount is converted to euro first; without the lira's
// rate nothing is answered and the missing rate is recorded (impostaErrore).
struct AbbuonoCalcolato {
    double importo = 0;
    int segno = 1;
};
std::optional<AbbuonoCalcolato> calcolaabbuono(double pagato, double dovuto, const QDate &data, int valutaAnno);

// The balance check of an entry's lines: the signed amounts (debit plus, credit minus) of the
// balance-sheet accounts plus those of the income-statement accounts, rounded to two decimals;
// 0 for a balanced entry.
double sbilanciopatrimoniale(const QList<RigaPartita> &righe);

} // namespace tavrin
