#pragma once
#include "frame/core/risultato.h"

#include <QString>

// What the parts of the entry state share, and no other code: statopartita.cpp (the state, its
// opening and its changes), righestatopartita.cpp (its lines: from a transaction type, as typed,
// their formulas and VAT) and testatastatopartita.cpp (the header's due dates, entry code, bank
// advance and party).

namespace tavrin::statointerno {

inline const QString DARE = QStringLiteral("D");
inline const QString AVERE = QStringLiteral("A");

inline QString testoCampo(const Risultato &r, int riga, const char *campo)
{
    return r.valore(riga, QString::fromLatin1(campo)).toString().trimmed();
}
inline int interoCampo(const Risultato &r, int riga, const char *campo)
{
    return r.valore(riga, QString::fromLatin1(campo)).toInt();
}

} // namespace tavrin::statointerno
