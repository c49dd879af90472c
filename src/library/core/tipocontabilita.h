#pragma once

namespace tavrin {

// The open company's kind of accounting `qualecont` (0 to 9), as its settings row holds it in
// the company data (`odatigen->datigenerali`), for the engine code that cannot see the
// application object; 1 (accrual, linked) when no company is loaded.
int qualecont();

} // namespace tavrin
