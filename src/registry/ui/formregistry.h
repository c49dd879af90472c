#pragma once

namespace tavrin {

// Registers the registry's forms with the frame's form registry.
void registraFormRegistry();

} // namespace tavrin
