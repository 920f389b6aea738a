#pragma once
// Upper case as the project file compares keywords, units and codes.

#include <string>

#include "model/cell.h"

namespace brv {

// A text upper-cased in ASCII only; other bytes stay as they are.
std::string upper(std::string s);
// The cell's text, upper-cased the same way.
std::string upper(const Cell& c);

}  // namespace brv
