#pragma once
// Polygon blocks, and the opening of every object block that polygons, lines
// and roads share.

#include <cstdint>
#include <string>

#include "gen/context.h"
#include "model/scenery.h"

namespace brv {

// Layer of an object block: the -LAYER text, "0" when the cell is empty.
struct LayerValue {
    std::string text = "0";
    bool zero = true;
};
LayerValue layerOf(const Cell& c1);

// " 1 4 " .. " 4 4 " for SPARSE .. VERYDENSE, "" otherwise.
std::string densityText(const Cell& detail);
// 1 .. 4 for SPARSE .. VERYDENSE, 0 otherwise.
int densityNumber(const Cell& detail);

// The opening lines of an object block: Area, density test, layer call (or
// perspective call), reference point. visibility is emptied when the range
// exceeds 32767 and the caller's later lines use the emptied text.
void WriteAreaHeader(const Scenery& s, const GenContext& ctx, SourceWriter& out, std::string& visibility,
                     std::int64_t range, const std::string& position, const std::string& density,
                     const LayerValue& layer, const std::string& altitude, float objectScale,
                     bool perspective);

// True when the block of an object with this layer ends with "    Return".
bool blockUsesLayerCall(const Scenery& s, const LayerValue& layer);

}  // namespace brv
