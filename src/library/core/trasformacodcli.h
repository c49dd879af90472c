#pragma once
#include <QString>

namespace tavrin {

// The six-character form of a party code: a letter ("A" below 99999, "D" from 99999 below
// 200000, "E" from 200000) and the code's last five digits, zero-filled.
QString trasformacodcli(int codice);

} // namespace tavrin
