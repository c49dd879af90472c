#pragma once

namespace tavrin {

// Registers the definitions of the 25 local views (idempotent).
void registraViste();

} // namespace tavrin
