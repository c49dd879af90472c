#pragma once

namespace tavrin {

// Registers the forms of the service prints: BILAN, STAMPSRV, ANAGSETT, CD_SPERIST
// and STAMQUAD.
void registraFormPrints();

} // namespace tavrin
