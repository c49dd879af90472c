#pragma once

namespace tavrin {

// Registers the forms of the chart of accounts and ledger subsystem: AGPIANOC, PCONTI, SKCONTO
// and CD_CONTI.
void registraFormLedger();

} // namespace tavrin
