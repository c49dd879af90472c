#pragma once

namespace tavrin {

class supercursor;

// Stores the voice of the chart held by the record cursor (sc_pconti over W_PCONTI) inside one
// transaction on the company link. A new voice (`nuova`) first gets a totals row in `conteser`
// for every fiscal year of `eserc`, all amounts zero; when any write fails (another workstation
// created the same voice meanwhile, a busy table declined, an engine error) nothing stays: no
// totals row without its voice. False when nothing was stored; the buffer is left as edited.
bool salvavocepiano(supercursor &pconti, bool nuova);

} // namespace tavrin
