#pragma once

namespace tavrin {

// The demo office's fixed assets, in the demo company open as the program's company with the
// year `anno` current: three categories (office machines, furniture, cars) and an asset of each
// bought in the years before, its plan computed by the depreciation engine through `anno` and
// stored with its card. False with the error recorded when something could not be stored.
bool popolaCespitiDemo(int anno);

} // namespace tavrin
