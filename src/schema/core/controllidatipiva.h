#pragma once
#include <QDate>
#include <QHash>
#include <QString>

namespace tavrin {

// The checks of the firm's own data (`pivadati`) before it is stored. Each answers "" when the
// value may be stored, otherwise the message that says why not. An empty value is accepted: the
// data may be completed later.

// The VAT number: eleven digits.
QString controllapartivasoggetto(const QString &partiva);
// The fiscal code: sixteen letters and digits (a person) or eleven digits (a firm).
QString controllacodfiscsoggetto(const QString &codfisc);
// The postcode: digits only.
QString controllacap(const QString &cap);
// The e-mail address: one "@" between a name and a domain with a dot, no blanks.
QString controllaemail(const QString &email);
// The date of birth typed as dd-mm-yyyy (also with "/" or "."), or yyyy-mm-dd; the date read is
// left in `data` (null when the text is empty).
QString controlladatanascita(const QString &testo, QDate &data);

// Every check of the firm's data on the boxes' texts by field name; the date of birth read is
// left in `datanasc`. The first refusal, "" when all pass.
QString controlladatipiva(const QHash<QString, QString> &valori, QDate &datanasc);

} // namespace tavrin
