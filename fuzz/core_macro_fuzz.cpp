// Outline scan of macro files: any bytes must scan without a fault, and the
// outline must keep two characters per edge.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalogue/macro_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the scale (map units per metre), the rest is the file.
    static const float kScales[] = {1.0f, 0.01f, 2.5f, 1000.0f, 0.0f, 100000.0f};
    const float scale = kScales[data[0] % (sizeof kScales / sizeof kScales[0])];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    brv::MacroOutline outline;
    const brv::MacroScan scan = brv::ScanMacroText(text, scale, outline);
    if (outline.outline.size() % 2 != 0) std::abort();
    if (scan.polygons != static_cast<int>(outline.polygons.size())) std::abort();
    if (scan.pointsRead < 0) std::abort();
    return 0;
}
