#pragma once

namespace tavrin {

// Registers the forms of the service prints: BILAN, STAMPSRV, ANAGSETT and CD_SPERIST.
void registraFormPrints();

} // namespace tavrin
