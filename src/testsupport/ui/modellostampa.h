#pragma once
// A laid-out print as readable text, for the golden page models of the prints' tests.
#include "frame/report/modellopagine.h"

#include <QString>

namespace tavrin::test {

// The page model as text, one item a line: every page with its bands, every item with its
// place, font and text (lines of a wrapped text joined by " / "); today's date, printed by
// the footers, as <oggi>.
QString descriviModello(const ModelloPagine &m);

} // namespace tavrin::test
