#pragma once
#include <QString>

namespace tavrin {

class supercursor;

enum class EsitoAggiorna {
    Salvato,
    Rifiutato,  // a check refused the line with its message: nothing written
    Fallito,    // the save failed; the record cursor has already reported it
};

// Adds (`nuovo`) or changes a line of the reclassified income statement through the record
// cursor of W_ECONRICL: code and description required (msg_mancanodatinec), the number the code
// begins with between 100000 and 299999 ("Conto formalmente errato."), a new code not yet
// stored ("Conto già esistente."), a changed one stored ("Conto non esistente."). Texts longer
// than their fields are cut to 6, 50 and 5 characters.
EsitoAggiorna aggiornaeconricl(supercursor &sc, bool nuovo, const QString &codice, const QString &descr,
                               const QString &riferto);

// The value of the digits the text begins with (after leading blanks); 0 when none.
qint64 numeroInTesta(const QString &testo);

} // namespace tavrin
