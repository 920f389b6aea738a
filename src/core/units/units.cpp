/*
 * Converts distances held in cells to whole or real metres and to whole feet, and converts between
 * map positions and latitude/longitude through the reference point. UpdateDerivedValues copies the
 * scale and magnetic variation into the scenery and then calls UpdateReference, which caches the
 * reference angles and the metres per arc second in s.reference. XYToLatLonText, LatLonToXY and
 * PlaceStartPositions read those cached values and s.scale, so they reflect the current records
 * only after UpdateDerivedValues or UpdateReference has run. Map positions are stored as whole
 * numbers within the 32-bit range.
 */
#include "units/units.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/rows.h"
#include "text/numbers.h"

namespace brv {

namespace {

// Rows of the REFERENCE record and of a start position.
constexpr int kRefLatitudeRow = rows::reference::Latitude;
constexpr int kRefLongitudeRow = rows::reference::Longitude;
constexpr int kPosXRow = rows::position::PosX;
constexpr int kPosYRow = rows::position::PosY;
constexpr int kPosLatitudeRow = rows::position::Latitude;
constexpr int kPosLongitudeRow = rows::position::Longitude;

// Used only for feet, so 100 km gives 328,080 feet here rather than the 328,083 that dividing by
// 0.3048 would give.
constexpr double kFeetPerMetre = 3.2808;

enum class Unit { Metre, Foot, Kilometre, NauticalMile };

// Matches the whole text against the table. When no entry matches, including for an empty text, it
// returns false and leaves `unit` untouched.
bool unitOf(const std::string& text, Unit& unit) {
    struct Entry {
        const char* text;
        Unit unit;
    };
    // Compared exactly: "mètres" in lower case is not a unit.
    static const Entry kUnits[] = {
        {"m", Unit::Metre},          {"M", Unit::Metre},          {"M\xC3\xA8tres", Unit::Metre},
        {"Meters", Unit::Metre},     {"ft", Unit::Foot},          {"FT", Unit::Foot},
        {"fT", Unit::Foot},          {"Ft", Unit::Foot},          {"Pieds", Unit::Foot},
        {"Feet", Unit::Foot},        {"km", Unit::Kilometre},     {"KM", Unit::Kilometre},
        {"kM", Unit::Kilometre},     {"Km", Unit::Kilometre},     {"Kilom\xC3\xA8tres", Unit::Kilometre},
        {"Kilometers", Unit::Kilometre},
        {"nm", Unit::NauticalMile},  {"NM", Unit::NauticalMile},  {"nM", Unit::NauticalMile},
        {"Nm", Unit::NauticalMile},  {"Miles nautiques", Unit::NauticalMile},
        {"Nautical miles", Unit::NauticalMile},
    };
    for (const auto& e : kUnits) {
        if (text == e.text) {
            unit = e.unit;
            return true;
        }
    }
    return false;
}

double metresPer(Unit u) {
    switch (u) {
        case Unit::Metre: return 1.0;
        case Unit::Foot: return 0.3048;
        case Unit::Kilometre: return 1000.0;
        case Unit::NauticalMile: return 1000.0 * 1.852;
    }
    // Reached only for a value outside the four enumerators.
    return 1.0;
}

// The whole part as a whole-number cell; a value beyond the range of a
// 32-bit position (or not a number at all) is held at the limit.
Cell wholeCell(double v) {
    // NaN gives 0.
    if (std::isnan(v)) return Cell::whole(0);
    // Uses floor, not truncation: -2.5 becomes -3 and 3.048 becomes 3. Infinities fall into the
    // clamps below.
    const double w = std::floor(v);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (w < lo) return Cell::whole(static_cast<std::int64_t>(lo));
    if (w > hi) return Cell::whole(static_cast<std::int64_t>(hi));
    return Cell::whole(static_cast<std::int64_t>(w));
}

std::string upperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// Infinities and NaN count as having no fraction.
bool hasFraction(double v) { return std::isfinite(v) && v != std::floor(v); }

// Degrees, minutes and seconds of one REFERENCE row (see UpdateReference).
void referenceAngle(const Object& ref, int row, std::string& hemisphere, float& degrees,
                    float& minutes, float& seconds) {
    hemisphere = upperAscii(ref.cell(row, cols::latlon::Hemisphere).toText());
    const double deg = ref.cell(row, cols::latlon::Degrees).toNumber();
    const double min = ref.cell(row, cols::latlon::Minutes).toNumber();
    // When degrees or minutes have a fraction, the minutes carry the seconds and the seconds cell
    // is ignored: minutes of 39.5 give 39 minutes and 30 seconds. With fractional degrees and
    // whole minutes, the seconds come out 0 and the fraction stays in the degrees.
    if (hasFraction(deg) || hasFraction(min)) {
        minutes = static_cast<float>(std::floor(min));
        seconds = static_cast<float>((min - std::floor(min)) * 60.0);
    } else {
        minutes = static_cast<float>(min);
        seconds = static_cast<float>(ref.cell(row, cols::latlon::Seconds).toNumber());
    }
    degrees = static_cast<float>(deg);
}

struct Dms {
    float degrees = 0;
    float minutes = 0;
    float seconds = 0;
};

// Brings seconds and minutes into 0 to under 60, carrying into the minutes
// and degrees.
Dms normalise(float seconds, float minutes, float degrees) {
    // Floor division carries negative seconds downward too: -30 seconds with 10 minutes gives 30
    // seconds and 9 minutes, and 125 seconds gives 5 seconds and two more minutes.
    float k = std::floor(seconds / 60.0f);
    seconds -= 60.0f * k;
    minutes += k;
    // A tiny negative value can come out as 60 after the subtraction.
    if (seconds >= 60.0f) {
        seconds -= 60.0f;
        minutes += 1.0f;
    }
    k = std::floor(minutes / 60.0f);
    minutes -= 60.0f * k;
    degrees += k;
    if (minutes >= 60.0f) {
        minutes -= 60.0f;
        degrees += 1.0f;
    }
    return {degrees, minutes, seconds};
}

// One axis of XYToLatLonText: the reference angle moved by `offset` arc
// seconds (towards the negative side when the hemisphere is `negative`).
Dms moveAngle(float refDeg, float refMin, float refSec, const std::string& hemisphere,
              const char* negative, float offset, bool& onNegativeSide) {
    onNegativeSide = hemisphere == negative;
    // On the negative side, a positive offset moves toward the equator or the meridian, so it is
    // subtracted from the stored angle.
    const float s = onNegativeSide ? refSec - offset : refSec + offset;
    Dms a = normalise(s, refMin, refDeg);
    // For example, N 0 degrees 0 minutes 10 seconds moved by -30 seconds gives -20 seconds,
    // normalised to degrees -1, minutes 59, seconds 40. The total below is then 20, so the result
    // is 20 seconds on the other side.
    if (a.degrees < 0.0f) {
        // Across the equator or the prime meridian: the mirrored value in the
        // other hemisphere.
        onNegativeSide = !onNegativeSide;
        const float total = -(a.degrees * 3600.0f + a.minutes * 60.0f + a.seconds);
        a = normalise(total, 0.0f, 0.0f);
    }
    return a;
}

std::string angleText(const Dms& a, const char* degreesPattern, const char* sep1,
                      const char* sep2, const char* end) {
    return num::formatSingle(a.degrees, degreesPattern) + sep1 + num::formatSingle(a.minutes, "00") +
           sep2 + num::formatSingle(a.seconds, "00.0000") + end;
}

// Arc seconds of a latitude or longitude row (c1 hemisphere, c2 degrees,
// c4 minutes, c6 seconds), negative on the `negative` side.
double arcSeconds(const Object& o, int row, const char* negative) {
    // Unlike referenceAngle, this always adds the seconds cell, whatever fractions the degrees and
    // minutes hold.
    const double v = o.cell(row, cols::latlon::Degrees).toNumber() * 3600.0 +
                     o.cell(row, cols::latlon::Minutes).toNumber() * 60.0 + o.cell(row, cols::latlon::Seconds).toNumber();
    // The hemisphere is upper-cased first, so a lower-case "s" also counts as the negative side.
    return upperAscii(o.cell(row, cols::latlon::Hemisphere).toText()) == negative ? -v : v;
}

}  // namespace

bool unitFactor(const std::string& unit, double& metresPerUnit) {
    Unit u;
    if (!unitOf(unit, u)) return false;
    metresPerUnit = metresPer(u);
    return true;
}

Cell ConverDistanceM(const Cell& value, const Cell& unit) {
    // An empty value or unit gives 0 before the unit is looked up, so an empty unit is not an
    // error here. For example, 3 with "NM" gives 5556 metres.
    if (value.equals("") || unit.equals("")) return Cell::whole(0);
    double factor = 0;
    if (!unitFactor(unit.toText(), factor)) return Cell("Erreur ConverDistanceM");
    return wholeCell(value.toNumber() * factor);
}

Cell ConverDistance(const Cell& value, const Cell& unit) {
    if (value.equals("") || unit.equals("")) return Cell::real(0.0);
    double factor = 0;
    if (!unitFactor(unit.toText(), factor)) return Cell("Erreur ConverDistanceM");
    return Cell::real(value.toNumber() * factor);
}

Cell ConverDistanceF(Cell& value, const Cell& unit) {
    // Non-numeric text is replaced in the caller's cell before the unit is checked, so the
    // replacement happens even when the unit is unknown.
    if (value.isText() && !num::isNumeric(value.toText())) value = Cell::whole(0);
    Unit u;
    if (!unitOf(unit.toText(), u)) return Cell("Erreur ConverDistanceF");
    const double v = value.toNumber();
    switch (u) {
        // 100 m gives 328.08, stored as 328 feet.
        case Unit::Metre: return wholeCell(v * kFeetPerMetre);
        case Unit::Foot: return wholeCell(v);
        case Unit::Kilometre: return wholeCell(v * 1000.0 * kFeetPerMetre);
        case Unit::NauticalMile: return wholeCell(v * 1000.0 * 1.852 * kFeetPerMetre);
    }
    return Cell("Erreur ConverDistanceF");
}

void UpdateReference(Scenery& s) {
    const Object& ref = s.record(Record::Reference);
    ReferenceValues& r = s.reference;
    referenceAngle(ref, kRefLatitudeRow, r.latHemisphere, r.latDegrees, r.latMinutes, r.latSeconds);
    referenceAngle(ref, kRefLongitudeRow, r.lonHemisphere, r.lonDegrees, r.lonMinutes, r.lonSeconds);
    // The metres per arc second of latitude are fixed. Those of longitude shrink with the cosine
    // of the latitude, so at 60 degrees the value below is about 15.435.
    r.metresPerSecondLat = 30.87f;
    // The hemisphere is ignored here because the cosine is the same on both sides of the equator.
    const float latitude = r.latDegrees + (r.latMinutes + r.latSeconds / 60.0f) / 60.0f;
    const auto argument = static_cast<float>(latitude * kDegToRad);
    r.metresPerSecondLon = static_cast<float>(30.87 * std::cos(static_cast<double>(argument)));
}

LatLonTexts XYToLatLonText(const Scenery& s, float x, float y) {
    const ReferenceValues& r = s.reference;
    const float inverse = 1.0f / s.scale;
    // x divided by the scale and then by the metres per arc second gives arc seconds. At the
    // equator with a scale of 1, x = 30.87 moves the longitude by one second.
    const float dLon = x * (inverse / r.metresPerSecondLon);
    const float dLat = y * (inverse / r.metresPerSecondLat);

    bool south = false;
    bool west = false;
    const Dms lat = moveAngle(r.latDegrees, r.latMinutes, r.latSeconds, r.latHemisphere, "S", dLat, south);
    const Dms lon = moveAngle(r.lonDegrees, r.lonMinutes, r.lonSeconds, r.lonHemisphere, "W", dLon, west);

    // The hemisphere letter as the reference gives it, changed only when the
    // point lies on the other side.
    const bool latFlipped = south != (r.latHemisphere == "S");
    const bool lonFlipped = west != (r.lonHemisphere == "W");
    const std::string latLetter = latFlipped ? (south ? "S" : "N") : r.latHemisphere;
    const std::string lonLetter = lonFlipped ? (west ? "W" : "E") : r.lonHemisphere;

    LatLonTexts t;
    // The colon texts mark the negative side with a minus sign instead of a letter.
    t.latColon = num::pointDecimal((south ? "-" : "") + angleText(lat, "00", ":", ":", ""));
    t.lonColon = num::pointDecimal((west ? "-" : "") + angleText(lon, "000", ":", ":", ""));
    t.latLetter = num::pointDecimal(latLetter + angleText(lat, "00", "d", "m", "s"));
    t.lonLetter = num::pointDecimal(lonLetter + angleText(lon, "000", "d", "m", "s"));
    return t;
}

void LatLonToXY(const Scenery& s, Object& position) {
    const ReferenceValues& r = s.reference;
    // Signed arc seconds of the reference, built from the cached single-precision fields. The
    // position's angles below are read in double precision.
    float latR = r.latDegrees * 3600.0f + r.latMinutes * 60.0f + r.latSeconds;
    if (r.latHemisphere == "S") latR = -latR;
    float lonR = r.lonDegrees * 3600.0f + r.lonMinutes * 60.0f + r.lonSeconds;
    if (r.lonHemisphere == "W") lonR = -lonR;

    const double latP = arcSeconds(position, kPosLatitudeRow, "S");
    const double lonP = arcSeconds(position, kPosLongitudeRow, "W");

    const float inverse = 1.0f / s.scale;
    const float secondsPerUnitLat = inverse / r.metresPerSecondLat;
    const float secondsPerUnitLon = inverse / r.metresPerSecondLon;
    // This is the inverse of XYToLatLonText: with a scale of 1, a point one arc second north of
    // the reference gives 30.87, stored as Y = 30.
    position.value(kPosYRow) = wholeCell((latP - latR) / secondsPerUnitLat);
    position.value(kPosXRow) = wholeCell((lonP - lonR) / secondsPerUnitLon);
    // Every column from the hemisphere to the last one is cleared, so the object keeps only its
    // map position.
    for (int c = cols::latlon::Hemisphere; c <= cols::latlon::Last; ++c) {
        position.cell(kPosLatitudeRow, c).clear();
        position.cell(kPosLongitudeRow, c).clear();
    }
}

void UpdateDerivedValues(Scenery& s) {
    const double scale = s.record(Record::General).value(rows::general::Echelle).toNumber();
    // A scale that is infinite, too large for a float, or so small that it rounds to 0 as a float
    // is ignored, and the previous scale and inverse stay.
    if (std::isfinite(scale) && std::fabs(scale) <= std::numeric_limits<float>::max() &&
        static_cast<float>(scale) != 0.0f) {
        s.scale = static_cast<float>(scale);
        s.inverseScale = 1.0f / s.scale;
    }
    const double magVar = s.record(Record::Scene).value(rows::scene::Cormag).toNumber();
    if (std::isfinite(magVar) && std::fabs(magVar) <= std::numeric_limits<float>::max())
        s.magVar = static_cast<float>(magVar);
    // The reference values do not depend on the scale; XYToLatLonText and LatLonToXY read the
    // scale separately.
    UpdateReference(s);
}

bool PlaceStartPositions(Scenery& s) {
    bool changed = false;
    // Positions are numbered from 1 up to and including the count.
    for (int n = 1; n <= s.count(Kind::Position); ++n) {
        Object& o = s.object(Kind::Position, n);
        // Only X is tested: a position with Y set but X empty is still placed, and both
        // coordinates are overwritten.
        if (o.value(kPosXRow).isEmpty()) {
            LatLonToXY(s, o);
            changed = true;
        }
    }
    return changed;
}

}  // namespace brv
