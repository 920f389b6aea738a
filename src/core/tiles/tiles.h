#pragma once
// The simulator's synthetic scenery grid: rows are latitude bands whose
// height shrinks with the cosine of the latitude, each split into equal
// sub-bands; columns are equal divisions of the longitude. Used by the
// source generator (tile block) and the tile calculator.

#include <cstdint>

namespace brv::tiles {

// Height of band 0 in degrees; band k+1 starts at b(k) + kBandHeight * cos(b(k)).
constexpr double kBandHeight = 1.408611;

struct TilePosition {
    int band = 0;               // index of the latitude band
    double bandLow = 0;         // its borders, degrees (single-precision values)
    double bandHigh = 0;
    int subBand = 0;            // index of the sub-band inside the band
    double subLow = 0;          // lower border of the sub-band, degrees
    double subHeight = 0;       // height of a sub-band, degrees
    std::int64_t row = 0;       // band * n + subBand; -(row + 1) in the south
    std::int64_t column = 0;    // 0 .. columns - 1
    std::int64_t columns = 0;   // 256 * n
    double latPercent = 0;      // place in the tile away from the equator, 0 .. < 100
    double lonPercent = 0;      // place in the tile eastwards, 0 .. < 100
    double sizeKm = 0;          // east-west size of the tile
};

// n sub-bands per band (n = 2^(level - 1)); latitude and longitude in signed
// decimal degrees (south and west negative).
TilePosition locateTile(double latitude, double longitude, int n);

// Sub-bands per band at a resolution of the tile calculator (1 .. 6):
// n = 2^(resolution - 1); resolutions outside 1 .. 6 are held to them.
int resolutionSubBands(int resolution);

// Level of the generator's tile block by the reference latitude's whole
// degrees: 5, 4 above 80 degrees, 3 above 85 degrees.
int syntheticLevel(double latitudeDegrees);

// A column number brought into 0 .. columns - 1 (column -1 is columns - 1).
std::int64_t wrapColumn(std::int64_t column, std::int64_t columns);

}  // namespace brv::tiles
