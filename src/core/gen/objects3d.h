#pragma once
// 3D objects: helpers of the macro-object emitter.

#include <string>

namespace brv {

// The macro scale factor of a single 3D object drawn by a catalogue macro
// (1 for keys not listed); differs from the factor of lines of objects.
float MacroObjectScaleFactor(const std::string& key);

}  // namespace brv
