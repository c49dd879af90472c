#include "frame/ui/utente.h"

namespace tavrin {

utente *outente = nullptr;

} // namespace tavrin
