#pragma once
// How the map finds the outline of a user macro object: by the slot number
// that the macro-file scan wrote into -TYPE column 2.

#include <functional>

#include "catalogue/macro_file.h"

namespace brv {

// The outline of slot s, or nullptr when there is none. A window holding a
// MacroOutlines table passes [&](int s) { return table.slot(s); }.
using OutlineLookup = std::function<const MacroOutline*(int slot)>;

}  // namespace brv
