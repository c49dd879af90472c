#pragma once
#include <QString>
#include <QVariant>

namespace tavrin {

// The message texts and constants (msg_* and k_*), loaded at start from share/stringhe.tsv.
// Each value is written as a literal: a double-quoted text (\" \\ \n \t escapes) or a number.
// The literal is parsed, never executed.
bool parseLiterale(const QString &testo, QVariant &valore);

// Loads the table; false with an Italian explanation in errore when it is missing or unreadable.
// A later row with the same id overwrites an earlier one.
bool caricastringhe(const QString &file, QString &errore);

// The value of a loaded text; "" when the table has no such row.
QString msg(const QString &id);
// The value of a loaded constant or text; an invalid QVariant when absent.
QVariant kval(const QString &id);
bool esistestringa(const QString &id);

// The folder of the read-only resources: the install's share folder, else the source tree's.
QString cartellaShare();

} // namespace tavrin
