#pragma once
// Distance units, the reference point and latitude/longitude conversion.

#include <string>

#include "model/cell.h"
#include "model/scenery.h"

namespace brv {

constexpr double kDegToRad = 0.017453292522222223;

// Metres per unit of a unit text ("M", "FT", "Km", "Nautical miles"...);
// false for an unknown unit.
bool unitFactor(const std::string& unit, double& metresPerUnit);

// Whole metres (truncation toward minus infinity, held within the range of a
// 32-bit position); 0 when value or unit is empty; "Erreur ConverDistanceM"
// for an unknown unit.
Cell ConverDistanceM(const Cell& value, const Cell& unit);
// Metres, not truncated; same rules, "Erreur ConverDistanceM" for an unknown unit.
Cell ConverDistance(const Cell& value, const Cell& unit);
// Whole feet; a value that is not numeric becomes 0 (in the caller's cell
// too); "Erreur ConverDistanceF" for an unknown or empty unit.
Cell ConverDistanceF(Cell& value, const Cell& unit);

// The same conversions of a distance held in a row (Object::distance).
inline Cell ConverDistanceM(ConstDistanceCells d) { return ConverDistanceM(d.value, d.unit); }
inline Cell ConverDistance(ConstDistanceCells d) { return ConverDistance(d.value, d.unit); }
// ConverDistanceM as a number: 0 for an unknown unit.
inline double wholeMetres(ConstDistanceCells d) { return ConverDistanceM(d).toNumber(); }

// Recomputes s.reference from the REFERENCE rows (-LATITUDE row 1,
// -LONGITUDE row 2: c1 hemisphere, c2 degrees, c4 minutes, c6 seconds).
void UpdateReference(Scenery& s);

struct LatLonTexts {
    std::string latColon;   // 43:39:50.1234 / -05:10:00.0000
    std::string lonColon;   // 001:26:10.0000 / -071:00:00.0000
    std::string latLetter;  // N43d39m50.1234s
    std::string lonLetter;  // E001d26m10.0000s
};
// The texts of the map position (x, y) in map units, from s.reference and
// s.scale, computed in single precision.
LatLonTexts XYToLatLonText(const Scenery& s, float x, float y);

// A start position that carries latitude and longitude but no X: sets -POSX
// and -POSY and empties the -LATITUDE and -LONGITUDE rows.
void LatLonToXY(const Scenery& s, Object& position);
// Gives every start position that has no map position yet (only a latitude
// and longitude) its map position, as the designer does once a project is
// open. True when one was placed.
bool PlaceStartPositions(Scenery& s);
// Recomputes the values derived from the GENERAL, REFERENCE and SCENE
// records (scale and its inverse, magnetic variation, the reference values)
// after one of them changed. A scale that is 0 or not a number keeps the
// previous one.
void UpdateDerivedValues(Scenery& s);

}  // namespace brv
