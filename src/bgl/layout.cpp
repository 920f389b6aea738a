#include "bgl/layout.h"

#include <algorithm>
#include <cmath>

namespace bgl {

namespace {

// A longitude as a whole count of `unitsPerTurn` units per turn of the
// globe, from -turn/2 to turn/2 - 1: 180 E and 180 W are one value.
std::int32_t turnUnits(double degrees, double unitsPerTurn) {
    double v = std::fmod(degrees, 360.0);
    if (v >= 180.0) v -= 360.0;
    if (v < -180.0) v += 360.0;
    double p = std::round(v / 360.0 * unitsPerTurn);
    if (p >= unitsPerTurn / 2.0) p -= unitsPerTurn;
    return static_cast<std::int32_t>(p);
}

}  // namespace

std::int32_t latUnits(double degrees) {
    double m = std::round(degrees * kMetresPerDegree);
    m = std::clamp(m, -2147483648.0, 2147483647.0);
    return static_cast<std::int32_t>(m);
}

std::int32_t lonUnits(double degrees) { return turnUnits(degrees, 4294967296.0); }

double latUnitsDegrees(std::int32_t v) { return v / kMetresPerDegree; }
double lonUnitsDegrees(std::int32_t v) { return v / 4294967296.0 * 360.0; }

std::int32_t lat24(double degrees) {
    // 2 m units reach 16.7 million km: every latitude fits 24 bits.
    return static_cast<std::int32_t>(std::lround(degrees * kMetresPerDegree / 2.0));
}

std::int32_t lon24(double degrees) { return turnUnits(degrees, 16777216.0); }

double lat24Degrees(std::int32_t v) { return v * 2.0 / kMetresPerDegree; }
double lon24Degrees(std::int32_t v) { return v / 16777216.0 * 360.0; }

double fixed48(std::uint16_t fraction, std::int32_t whole) { return whole + fraction / 65536.0; }

std::uint32_t bcd(long v) {
    std::uint32_t r = 0;
    for (int shift = 0; shift < 16; shift += 4, v /= 10) r |= static_cast<std::uint32_t>(v % 10) << shift;
    return r;
}

long fromBcd(std::uint32_t v) {
    long r = 0, scale = 1;
    for (int i = 0; i < 8 && (v >> (4 * i)); ++i, scale *= 10) {
        const std::uint32_t d = (v >> (4 * i)) & 0xF;
        if (d > 9) return -1;
        r += static_cast<long>(d) * scale;
    }
    return r;
}

}  // namespace bgl
