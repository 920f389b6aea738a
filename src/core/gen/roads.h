#pragma once
// Roads and lines: helpers of the line-of-objects emitter.

#include <cstdint>
#include <string>

#include "gen/context.h"
#include "model/scenery.h"

namespace brv {

// The macro scale factor of an object set along a line (1 for names not
// listed); differs from the factor of single 3D objects.
float LineObjectScaleFactor(const std::string& name);

// The Macro line of one object of line-of-objects i at map position (x, y).
void WriteLineObject(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i, double x, double y,
                     std::int64_t heading);

}  // namespace brv
