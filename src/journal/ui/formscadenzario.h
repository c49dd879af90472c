#pragma once

namespace tavrin {

// Registers the forms of the payment terms and the payment schedule: CONDPAG and GESTSCAD.
void registraFormScadenzario();

} // namespace tavrin
