/*
 * Defines the shared pointer, which stays empty until an instance is assigned.
 */
#include "frame/core/codfisc_partiva.h"

namespace tavrin {

std::unique_ptr<codfisc_partiva> ocodfiscali;

} // namespace tavrin
