#include "tiles/tiles.h"

#include <cmath>

namespace brv::tiles {

namespace {
constexpr double kDegToRadian = 0.017453292522222223;
}

TilePosition locateTile(double latitude, double longitude, int n) {
    TilePosition t;
    if (n < 1) n = 1;
    const double a = std::fabs(latitude);

    // Band limits are kept in single precision. Near the pole the bands
    // become so thin that a limit stops growing; the walk ends there rather
    // than running forever.
    float low = 0.0f;
    float high = static_cast<float>(kBandHeight);
    int band = 0;
    while (a > high) {
        const float next = static_cast<float>(
            static_cast<double>(high) + kBandHeight * std::cos(static_cast<double>(high) * kDegToRadian));
        if (!(next > high)) break;
        low = high;
        high = next;
        ++band;
    }
    t.band = band;
    t.bandLow = low;
    t.bandHigh = high;

    const float s = static_cast<float>((static_cast<double>(high) - static_cast<double>(low)) / n);
    t.subHeight = s;
    int q = 0;
    // The last sub-band takes whatever rounding leaves above the others.
    while (q < n - 1 && !(a <= static_cast<double>(low) + (q + 1) * static_cast<double>(s))) ++q;
    t.subBand = q;
    t.subLow = static_cast<double>(low) + q * static_cast<double>(s);

    t.row = static_cast<std::int64_t>(band) * n + q;
    if (latitude < 0) t.row = -(t.row + 1);
    double pct = s > 0 ? std::floor(100.0 * (a - t.subLow) / s) : 0.0;
    if (pct < 0) pct = 0;
    if (pct > 99) pct = pct >= 100 ? 99 : pct;
    t.latPercent = pct;
    t.sizeKm = 156.263 * std::cos(t.subLow * kDegToRadian) / n;

    t.columns = 256LL * n;
    // Longitudes a project file can hold beyond a turn are taken modulo one
    // turn (the column wraps anyway), and one that is not a number as 0, so
    // that the column stays a representable whole number.
    double lon = longitude;
    if (!std::isfinite(lon))
        lon = 0.0;
    else if (lon <= -360.0 || lon >= 360.0)
        lon = std::fmod(lon, 360.0);
    if (lon < 0) lon += 360.0;
    const double colValue = lon / 360.0 * static_cast<double>(t.columns);
    const double whole = std::floor(colValue);
    t.column = wrapColumn(static_cast<std::int64_t>(whole), t.columns);
    t.lonPercent = 100.0 * (colValue - whole);
    return t;
}

int resolutionSubBands(int resolution) {
    if (resolution < 1) resolution = 1;
    if (resolution > 6) resolution = 6;
    return 1 << (resolution - 1);
}

int syntheticLevel(double latitudeDegrees) {
    if (latitudeDegrees > 85) return 3;
    if (latitudeDegrees > 80) return 4;
    return 5;
}

std::int64_t wrapColumn(std::int64_t column, std::int64_t columns) {
    if (columns <= 0) return column;
    std::int64_t r = column % columns;
    if (r < 0) r += columns;
    return r;
}

}  // namespace brv::tiles
