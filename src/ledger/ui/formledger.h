#pragma once

namespace tavrin {

// Registers the forms of the chart of accounts and ledger subsystem: AGPIANOC.
void registraFormLedger();

} // namespace tavrin
