#include "frame/ui/mainmenu.h"

namespace tavrin {

void mainmenu() {}

} // namespace tavrin
