#pragma once
#include "journal/core/statopartita.h"
#include "library/core/partita.h"

#include <QString>

// How a transaction type's operation code and settlement shape the header of an entry opened
// from it.

namespace tavrin {

// The kind of entry an operation code gives: its first letter M a plain entry (also when
// blank), A a self-invoice, N a credit note, P a payment, any other an invoice; a code ending in
// V is of the sales side, any other of the purchases.
struct TipoOperazione {
    int settore = SETTORE_ACQUISTI;
    int codspesa = CODSPESA_FATTURA;
    bool autofattura = false;
    bool pagamento = false;
};
TipoOperazione tipoOperazione(const QString &codice);

// The settlement of an entry from a transaction type, on its registration date: a document
// settled at once when `saldatoSubito`; a plain entry always, without protocol nor payment, its
// protocol and settlement date boxes closed.
void saldoDaCausale(bool saldatoSubito, TestataPartita &t, ControlliPartita &controlli);

} // namespace tavrin
