#pragma once
#include <QString>

class QLineEdit;

namespace tavrin::test {

// Types into a box as a user does: the focus on it, its text selected and replaced by the keys,
// then Tab out, so that the box's leaving events run.
void digita(QLineEdit *casella, const QString &testo);

} // namespace tavrin::test
