#pragma once
// The BGL file in the FS5 layout: a 128-byte header (little-endian) with the
// area bounds and one offset per section, then the sections.
//
// Units, as in the FS5 database header:
//   latitude   signed 32-bit metres north of the equator (40007000 m per
//              360 degrees);
//   longitude  signed 32-bit pseudo-degrees (2^32 per 360 degrees).
// The 48-bit positions of the static scenery put a 16-bit fraction before
// those 32-bit whole units; the navaid records use 24-bit positions
// (latitude in 2 m units, longitude in 2^24 pseudo-degrees per turn).

#include <cstddef>
#include <cstdint>

namespace bgl {

inline constexpr double kMetresPerDegree = 40007000.0 / 360.0;

// Header field offsets of the sections.
inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::size_t kOffVor = 18;
inline constexpr std::size_t kOffSynth1 = 26;  // level L at 26 + 4 (L - 1)
inline constexpr std::size_t kOffVisual = 58;
inline constexpr std::size_t kOffMenu = 66;
inline constexpr std::size_t kOffAtis = 74;
inline constexpr std::size_t kOffNdb = 78;
inline constexpr std::size_t kOffDyn = 82;
inline constexpr std::size_t kOffMisc = 102;
inline constexpr std::size_t kOffExclusion = 114;

// Degrees to the 32-bit units of the header and the area records.
std::int32_t latUnits(double degrees);
std::int32_t lonUnits(double degrees);
// And back.
double latUnitsDegrees(std::int32_t v);
double lonUnitsDegrees(std::int32_t v);

// The 24-bit positions of the navaid records.
std::int32_t lat24(double degrees);
std::int32_t lon24(double degrees);
double lat24Degrees(std::int32_t v);
double lon24Degrees(std::int32_t v);

// A 48-bit position field: 16-bit fraction, then 32-bit signed whole units.
// Latitude and altitude in metres, longitude in pseudo-degrees.
double fixed48(std::uint16_t fraction, std::int32_t whole);
inline double lat48Degrees(std::uint16_t f, std::int32_t w) { return fixed48(f, w) / kMetresPerDegree; }
inline double lon48Degrees(std::uint16_t f, std::int32_t w) { return fixed48(f, w) / 4294967296.0 * 360.0; }

// Binary-coded decimal of 0 to 9999: 385 is 0385h.
std::uint32_t bcd(long v);
long fromBcd(std::uint32_t v);  // -1 when a digit is above 9

}  // namespace bgl
