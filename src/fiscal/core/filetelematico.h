#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The telematic file of the customer and supplier list of VAT operations: fixed-width records of
// 1,800 bytes (the fields, blanks up to position 1,797, "A", CR LF), a header "0", one detail
// record "1" to "5" per document of the list, a trailer "9" that repeats the header. Every field
// goes through one sanitiser (single-byte text, exact width), every record is checked before
// anything is written, and the file appears whole, in place of any file of the same name, only
// when the user confirms.

namespace tavrin {

class database_link;
class Risultato;

constexpr int LUNGHEZZA_RECORD = 1800;

// The header data t4 to t25 of the set-up row `speclifo` (index 4 to 25; 0 to 3 unused).
using IntestazioneTelematico = std::array<QString, 26>;
// The first row of `speclifo` (all blank when the table has none); nothing when the query
// failed, with the reason in `errore`.
std::optional<IntestazioneTelematico> leggiIntestazioneTelematico(database_link &link, QString &errore);

// A text field: control characters out (tabs and line breaks become blanks), every character
// brought to printable ASCII (an accented vowel becomes its letter followed by an apostrophe,
// other letters with marks lose the mark, anything else a blank), upper-cased when asked, cut or
// filled with blanks to exactly `larghezza` bytes.
QByteArray campoTesto(const QString &valore, int larghezza, bool maiuscolo = false);
// A number of the header: the text trimmed, right-aligned with leading zeros in the field; blanks
// when empty. False when it holds anything but digits or is longer than the field.
bool campoNumero(const QString &valore, int larghezza, QByteArray &campo);
// An amount of 9 digits: its absolute value rounded to a whole unit (halves upward), leading
// zeros. False when it does not fit.
bool campoImporto(double importo, QByteArray &campo);

// The header record "0" (or the trailer "9"); false with the reason when a field is not valid.
bool recordTesta(const IntestazioneTelematico &t, char tipo, QByteArray &record, QString &errore);
// The records of the file from the list cursor of the customer and supplier list: header, the
// detail record of each row that has one, trailer. False with the reason (the row and the field)
// when a value cannot be written.
bool recordTelematici(const Risultato &elenco, const IntestazioneTelematico &t, QList<QByteArray> &record,
                      QString &errore);

// Writes the records to `file`: all are checked first (1,800 bytes, printable ASCII, "A" and
// CR LF at the end); then they go to a temporary file in the target folder, `conferma` is asked,
// and only on its yes the temporary file takes the place of `file` (an existing file is
// replaced, never added to). On no, or on any failure, `file` is left as it was. `annullato`
// tells the user's no apart from a failure (whose reason is in `errore`).
bool scriviFileTelematico(const QString &file, const QList<QByteArray> &record, const std::function<bool()> &conferma,
                          QString &errore, bool *annullato = nullptr);

} // namespace tavrin
