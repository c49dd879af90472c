#pragma once

namespace tavrin {

// Fills the frame's services that the ledger provides: the rebuild of a year's totals on the
// company's own basis (the home screen at opening) and `ctrlindiciconti2` of the company data
// (the first start on a workstation). Called once at start.
void registraServiziLedger();

} // namespace tavrin
