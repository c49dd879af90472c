#pragma once
#include <memory>

namespace tavrin {

// The fiscal-code and VAT-number checks and computations. It holds no state of its own; the
// start makes one instance, `ocodfiscali`, at every opening of the working state.
class codfisc_partiva {
public:
    virtual ~codfisc_partiva() = default;
};

extern std::unique_ptr<codfisc_partiva> ocodfiscali;

} // namespace tavrin
