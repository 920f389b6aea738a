// One aerodrome of an OpenStreetMap file into the scenery model. Every
// object is made by the model's own creation operation and completed by
// FillDefaults, exactly like one the user draws; what cannot be taken over
// goes into the report.

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/defaults.h"
#include "model/kinds.h"
#include "model/rows.h"
#include "osm/osm_data.h"
#include "project/project.h"
#include "units/units.h"

namespace brv::osm {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDefaultRunwayWidth = 45.0;   // metres
constexpr double kDefaultTaxiwayWidth = 23.0;  // metres
constexpr double kMetresPerLevel = 3.0;
constexpr double kHelipadRadius = 10.0;        // metres, a helipad given as a node
constexpr double kFarFromReference = 20000.0;  // metres
const char* const kApronColour = "02";
const char* const kHoleColour = "0D";
const char* const kTaxiwayColour = "01";
const char* const kHelipadColour = "03";

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A length as OSM tags it: "45", "45 m", "45.5m", "150 ft", "150'", "1,5 km".
bool parseLength(const std::string& text, double& metres) {
    std::string t = trim(text);
    std::size_t i = 0;
    std::string number;
    while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.' || t[i] == ',')) {
        number += t[i] == ',' ? '.' : t[i];
        ++i;
    }
    if (number.empty() || number == ".") return false;
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v)) return false;
    const std::string unit = lower(trim(t.substr(i)));
    double factor = 1.0;
    if (unit.empty() || unit == "m" || unit == "metre" || unit == "metres" || unit == "meter" || unit == "meters")
        factor = 1.0;
    else if (unit == "ft" || unit == "feet" || unit == "foot" || unit == "'")
        factor = 0.3048;
    else if (unit == "km")
        factor = 1000.0;
    else
        return false;
    metres = v * factor;
    return true;
}

bool parseNumber(const std::string& text, double& v) {
    const std::string t = trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return end && end != t.c_str() && std::isfinite(v);
}

std::string objectName(const Feature& f) { return std::string(1, f.objectType) + std::to_string(f.objectId); }

// UTF-8 characters, so that limits count letters and not bytes.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// A free text the project file keeps as it is: characters it cannot give
// back become "?" (";", "_" and "~" a blank), and the text is cut to `limit`
// characters. `changed` tells whether anything was done.
std::string keepable(const std::string& s, std::size_t limit, bool& changed) {
    std::string out;
    changed = false;
    std::size_t count = 0;
    for (const std::string& ch : characters(s)) {
        if (count == limit) {
            changed = true;
            break;
        }
        if (!UnkeptCharacter(ch).empty()) {
            out += ch.size() == 1 ? " " : "?";
            changed = true;
        } else if (ch == "\r" || ch == "\n" || ch == "\t") {
            out += ' ';
            changed = true;
        } else {
            out += ch;
        }
        ++count;
    }
    return out;
}

bool hasUnkept(const std::string& s) {
    bool changed = false;
    keepable(s, std::numeric_limits<std::size_t>::max(), changed);
    return changed;
}

// The name to show: the file's own name, or an English, French or
// international one when the own name has letters the project file cannot keep.
std::string bestName(const Feature& f) {
    for (const char* key : {"name", "name:en", "name:fr", "int_name"}) {
        const std::string& v = f.tag(key);
        if (!v.empty() && !hasUnkept(v)) return v;
    }
    return f.tag("name");
}

double cross(const XY& o, const XY& a, const XY& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

std::vector<XY> convexHull(std::vector<XY> p) {
    std::sort(p.begin(), p.end(), [](const XY& a, const XY& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end(), [](const XY& a, const XY& b) { return a.x == b.x && a.y == b.y; }),
            p.end());
    if (p.size() < 3) return p;
    std::vector<XY> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

}  // namespace

Rectangle smallestRectangle(const std::vector<XY>& points) {
    Rectangle best;
    const std::vector<XY> hull = convexHull(points);
    if (hull.empty()) return best;
    if (hull.size() < 3) {
        const XY& a = hull.front();
        const XY& b = hull.back();
        best.centre = {(a.x + b.x) / 2, (a.y + b.y) / 2};
        best.length = std::hypot(b.x - a.x, b.y - a.y);
        best.bearing = geo::normaliseDegrees(std::atan2(b.x - a.x, b.y - a.y) * 180.0 / kPi);
        if (best.bearing >= 180.0) best.bearing -= 180.0;
        return best;
    }
    double bestArea = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const XY& a = hull[i];
        const XY& b = hull[(i + 1) % hull.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0) continue;
        const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;  // along the edge
        const double vx = -uy, vy = ux;                                  // across it
        double minU = std::numeric_limits<double>::infinity(), maxU = -minU, minV = minU, maxV = -minU;
        for (const XY& p : hull) {
            const double u = p.x * ux + p.y * uy, v = p.x * vx + p.y * vy;
            minU = std::min(minU, u);
            maxU = std::max(maxU, u);
            minV = std::min(minV, v);
            maxV = std::max(maxV, v);
        }
        const double area = (maxU - minU) * (maxV - minV);
        if (area >= bestArea) continue;
        bestArea = area;
        const double cu = (minU + maxU) / 2, cv = (minV + maxV) / 2;
        best.centre = {cu * ux + cv * vx, cu * uy + cv * vy};
        const double du = maxU - minU, dv = maxV - minV;
        double dirX = ux, dirY = uy;
        if (du >= dv) {
            best.length = du;
            best.width = dv;
        } else {
            best.length = dv;
            best.width = du;
            dirX = vx;
            dirY = vy;
        }
        best.bearing = geo::normaliseDegrees(std::atan2(dirX, dirY) * 180.0 / kPi);
        if (best.bearing >= 180.0) best.bearing -= 180.0;
    }
    return best;
}

void latLonToMap(const Scenery& s, const geo::LatLon& p, double& x, double& y) {
    const ReferenceValues& r = s.reference;
    double latR = static_cast<double>(r.latDegrees) * 3600.0 + static_cast<double>(r.latMinutes) * 60.0 +
                  static_cast<double>(r.latSeconds);
    if (r.latHemisphere == "S") latR = -latR;
    double lonR = static_cast<double>(r.lonDegrees) * 3600.0 + static_cast<double>(r.lonMinutes) * 60.0 +
                  static_cast<double>(r.lonSeconds);
    if (r.lonHemisphere == "W") lonR = -lonR;
    // The same single-precision factors as the generator's way back.
    const float inverse = 1.0f / s.scale;
    const float secondsPerUnitLat = inverse / r.metresPerSecondLat;
    const float secondsPerUnitLon = inverse / r.metresPerSecondLon;
    double dLon = p.lon * 3600.0 - lonR;
    if (dLon > 648000.0) dLon -= 1296000.0;
    if (dLon < -648000.0) dLon += 1296000.0;
    y = (p.lat * 3600.0 - latR) / static_cast<double>(secondsPerUnitLat);
    x = dLon / static_cast<double>(secondsPerUnitLon);
}

namespace {

geo::LatLon mapToLatLon(const Scenery& s, const XY& m) {
    const ReferenceValues& r = s.reference;
    double latR = static_cast<double>(r.latDegrees) * 3600.0 + static_cast<double>(r.latMinutes) * 60.0 +
                  static_cast<double>(r.latSeconds);
    if (r.latHemisphere == "S") latR = -latR;
    double lonR = static_cast<double>(r.lonDegrees) * 3600.0 + static_cast<double>(r.lonMinutes) * 60.0 +
                  static_cast<double>(r.lonSeconds);
    if (r.lonHemisphere == "W") lonR = -lonR;
    const float inverse = 1.0f / s.scale;
    const float secondsPerUnitLat = inverse / r.metresPerSecondLat;
    const float secondsPerUnitLon = inverse / r.metresPerSecondLon;
    return {(latR + m.y * static_cast<double>(secondsPerUnitLat)) / 3600.0,
            (lonR + m.x * static_cast<double>(secondsPerUnitLon)) / 3600.0};
}

// One latitude or longitude into its row: hemisphere, whole degrees, whole
// minutes and seconds to 1/10000.
void writeAngle(Object& o, int row, double deg, const char* positive, const char* negative) {
    const double total = std::round(std::fabs(deg) * 3600.0 * 10000.0) / 10000.0;
    const double d = std::floor(total / 3600.0);
    const double m = std::floor((total - d * 3600.0) / 60.0);
    const double sec = std::round((total - d * 3600.0 - m * 60.0) * 10000.0) / 10000.0;
    o.cell(row, cols::latlon::Hemisphere) = Cell(deg < 0 ? negative : positive);
    o.cell(row, cols::latlon::Degrees) = Cell(static_cast<std::int64_t>(d));
    o.cell(row, cols::latlon::DegreesMark) = Cell("D");
    o.cell(row, cols::latlon::Minutes) = Cell(static_cast<std::int64_t>(m));
    o.cell(row, cols::latlon::MinutesMark) = Cell("M");
    o.cell(row, cols::latlon::Seconds) = Cell(sec);
    o.cell(row, cols::latlon::SecondsMark) = Cell("S");
}

struct Runway {
    geo::LatLon start;
    geo::LatLon end;
    double width = kDefaultRunwayWidth;
};

struct RefPart {
    int number = 0;
    std::string letter;
};

// "09", "9L", "27R": the number 1..36 and its letter; false otherwise.
bool parseRefPart(const std::string& text, RefPart& out) {
    const std::string t = trim(text);
    std::size_t i = 0;
    int n = 0;
    while (i < t.size() && i < 2 && std::isdigit(static_cast<unsigned char>(t[i]))) n = n * 10 + (t[i++] - '0');
    if (i == 0 || n < 1 || n > 36) return false;
    std::string rest = t.substr(i);
    for (char& c : rest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!(rest.empty() || rest == "L" || rest == "R" || rest == "C")) return false;
    out.number = n;
    out.letter = rest;
    return true;
}

double angleBetween(double a, double b) {
    const double d = std::fabs(geo::normaliseDegrees(a) - geo::normaliseDegrees(b));
    return d > 180 ? 360 - d : d;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class Importer {
public:
    Importer(const OsmData::Impl& d, Scenery& s, Language lang, ImportResult& res)
        : d_(d), s_(s), lang_(lang), res_(res) {}

    void setUpProject(const Feature& ad, const Aerodrome& a) {
        ClearModel(s_, lang_);
        Object& ref = s_.record(Record::Reference);
        writeAngle(ref, rows::reference::Latitude, a.position.lat, "N", "S");
        writeAngle(ref, rows::reference::Longitude, a.position.lon, "E", "W");
        bool changed = false;
        std::string comment = "OpenStreetMap " + objectName(ad);
        if (!a.icao.empty()) comment += " " + keepable(a.icao, 8, changed);
        ref.value(rows::reference::Comment) = Cell(comment);
        Object& scene = s_.record(Record::Scene);
        std::string name = bestName(ad);
        if (name.empty()) name = a.icao;
        if (!name.empty()) {
            const std::string kept = keepable(name, 20, changed);
            scene.value(rows::scene::Nom) = Cell(kept);
            if (changed)
                res_.report.add("text-cut", ad.objectType, ad.objectId,
                                "The scenery name \"" + name + "\" becomes \"" + kept + "\".",
                                "Le nom de la sc\xC3\xA8ne \xC2\xAB " + name + " \xC2\xBB devient \xC2\xAB " + kept +
                                    " \xC2\xBB.",
                                false);
        }
        double ele = 0;
        if (!a.ele.empty()) {
            if ((parseLength(a.ele, ele) || parseNumber(a.ele, ele)) && std::fabs(ele) < 10000.0) {
                scene.value(rows::scene::Altitude) = Cell(static_cast<std::int64_t>(std::llround(ele)));
                scene.distance(rows::scene::Altitude).unit = Cell("M");
            } else {
                res_.report.add("bad-value", ad.objectType, ad.objectId,
                                "The elevation \"" + a.ele + "\" is not a height: the altitude stays 0.",
                                "L'\xC3\xA9l\xC3\xA9vation \xC2\xAB " + a.ele +
                                    " \xC2\xBB n'est pas une hauteur : l'altitude reste 0.",
                                false);
            }
        }
        UpdateDerivedValues(s_);
    }

    void run(const Feature& ad, const Aerodrome& a, const ImportChoices& c) {
        std::vector<const Feature*> mine;
        for (const Feature& f : d_.features)
            if (belongsTo(ad, a, f)) mine.push_back(&f);
        // Objects in the order a user would lay them: runways, ground, lines,
        // buildings, then the small things.
        const FeatureKind order[] = {FeatureKind::Runway,   FeatureKind::Apron,    FeatureKind::Taxiway,
                                     FeatureKind::Helipad,  FeatureKind::Building, FeatureKind::Windsock,
                                     FeatureKind::Navaid};
        for (FeatureKind k : order) {
            for (const Feature* f : mine) {
                if (f->kind != k) continue;
                if (!chosen(k, c)) continue;
                for (const ReportEntry& e : f->problems) res_.report.entries.push_back(e);
                switch (k) {
                    case FeatureKind::Runway: runway(*f); break;
                    case FeatureKind::Apron: apron(*f); break;
                    case FeatureKind::Taxiway: taxiway(*f); break;
                    case FeatureKind::Helipad: helipad(*f); break;
                    case FeatureKind::Building: building(*f); break;
                    case FeatureKind::Windsock: windsock(*f); break;
                    case FeatureKind::Navaid: navaid(*f); break;
                    case FeatureKind::Aerodrome: break;
                }
            }
        }
        // Far from the reference point the flat map bends away from the
        // ground: say so when adding to a project placed elsewhere.
        const geo::LatLon refPoint = mapToLatLon(s_, {0, 0});
        const double away = geo::inverse(refPoint, a.position).distance;
        if (away > kFarFromReference)
            res_.report.add("far-from-reference", ad.objectType, ad.objectId,
                            "The aerodrome lies " + std::to_string(static_cast<long long>(away / 1000)) +
                                " km from the project's reference point: positions lose precision.",
                            "L'a\xC3\xA9rodrome est \xC3\xA0 " + std::to_string(static_cast<long long>(away / 1000)) +
                                " km du point de r\xC3\xA9" "f\xC3\xA9rence du projet : les positions perdent en pr\xC3\xA9"
                                "cision.",
                            false);
    }

private:
    static bool chosen(FeatureKind k, const ImportChoices& c) {
        switch (k) {
            case FeatureKind::Runway: return c.runways;
            case FeatureKind::Taxiway: return c.taxiways;
            case FeatureKind::Apron: return c.aprons;
            case FeatureKind::Building: return c.buildings;
            case FeatureKind::Windsock:
            case FeatureKind::Helipad:
            case FeatureKind::Navaid: return c.others;
            case FeatureKind::Aerodrome: return false;
        }
        return false;
    }

    void skip(const Feature& f, const std::string& code, const std::string& en, const std::string& fr) {
        res_.report.add(code, f.objectType, f.objectId, en, fr, true);
    }
    void note(const Feature& f, const std::string& code, const std::string& en, const std::string& fr) {
        res_.report.add(code, f.objectType, f.objectId, en, fr, false);
    }

    // A new instance, or 0 with the kind's own message in the report.
    int create(const Feature& f, Kind k, const XY& at) {
        const double lim = std::numeric_limits<std::int32_t>::max();
        if (!(std::fabs(at.x) < lim && std::fabs(at.y) < lim)) {
            skip(f, "outside-map", "It lies outside the map of the project.", "Il est hors de la carte du projet.");
            return 0;
        }
        const int n = CreateObject(s_, k, static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        if (n == 0) {
            const KindInfo& info = kindInfo(k);
            skip(f, "capacity", info.fullMessageEn, info.fullMessageFr);
            return 0;
        }
        ++res_.added[static_cast<int>(k)];
        s_.object(k, n).cell(commentRow(k), 1) = Cell("OpenStreetMap " + objectName(f));
        return n;
    }

    static int commentRow(Kind k) { return rowOfKey(k, "-COMMENT"); }

    XY map(const geo::LatLon& p) const {
        XY m;
        latLonToMap(s_, p, m.x, m.y);
        return m;
    }

    bool inMap(const XY& m) const {
        const double lim = std::numeric_limits<std::int32_t>::max() - 1000.0;
        return std::fabs(m.x) < lim && std::fabs(m.y) < lim;
    }

    // The ring in map units added to `out`; false (and reported) when a
    // point falls outside the map.
    bool mapRing(const Feature& f, const Ring& ring, std::vector<XY>& out) {
        for (const geo::LatLon& p : ring) {
            const XY m = map(p);
            if (!inMap(m)) {
                skip(f, "outside-map", "It lies outside the map of the project.", "Il est hors de la carte du projet.");
                return false;
            }
            out.push_back(m);
        }
        return true;
    }

    // --- runways ----------------------------------------------------------

    void runway(const Feature& f) {
        Runway r;
        if (f.area) {
            if (f.polygons.empty()) return;  // reported while reading
            std::vector<XY> pts;
            if (!mapRing(f, f.polygons.front().outer, pts)) return;
            const Rectangle rect = smallestRectangle(pts);
            const double t = rect.bearing * kPi / 180.0;
            const double h = rect.length / 2;
            r.start = mapToLatLon(s_, {rect.centre.x - std::sin(t) * h, rect.centre.y - std::cos(t) * h});
            r.end = mapToLatLon(s_, {rect.centre.x + std::sin(t) * h, rect.centre.y + std::cos(t) * h});
            r.width = rect.width * s_.inverseScale;
        } else {
            if (f.firstMissing || f.lastMissing || f.points.size() < 2) {
                skip(f, "runway-missing-end", "An end node of the runway is not in the file.",
                     "Un n\xC5\x93ud d'extr\xC3\xA9mit\xC3\xA9 de la piste n'est pas dans le fichier.");
                return;
            }
            r.start = f.points.front();
            r.end = f.points.back();
            double w = 0;
            const std::string& wt = f.tag("width");
            if (!wt.empty()) {
                if (parseLength(wt, w) && w >= 1 && w < 10000)
                    r.width = w;
                else
                    note(f, "bad-value", "The width \"" + wt + "\" is not a length: 45 m is used.",
                         "La largeur \xC2\xAB " + wt + " \xC2\xBB n'est pas une longueur : 45 m est pris.");
            }
        }
        const geo::Inverse inv = geo::inverse(r.start, r.end);
        if (inv.distance < 1.0) {
            skip(f, "runway-too-short", "Its two ends are at the same place.",
                 "Ses deux extr\xC3\xA9mit\xC3\xA9s sont au m\xC3\xAAme endroit.");
            return;
        }
        const geo::Direct mid = geo::midpoint(r.start, r.end);
        double heading = mid.azimuth;
        // The designation: the first number of "ref" names the start end, the
        // end a pilot lands on when flying the runway's heading.
        const std::string& ref = f.tag("ref");
        RefPart first;
        bool haveRef = false;
        if (!ref.empty()) {
            const std::size_t slash = ref.find('/');
            RefPart second;
            const bool ok1 = parseRefPart(ref.substr(0, slash), first);
            const bool ok2 = slash != std::string::npos && parseRefPart(ref.substr(slash + 1), second);
            if (ok1) {
                haveRef = true;
            } else if (ok2) {
                first = second;
                haveRef = true;
            }
        }
        if (haveRef) {
            if (angleBetween(heading, first.number * 10.0) > 90.0) heading = geo::normaliseDegrees(heading + 180.0);
        } else {
            if (heading >= 185.0 || heading < 5.0) heading = geo::normaliseDegrees(heading + 180.0);
            int n = static_cast<int>(std::lround(heading / 10.0));
            if (n == 0) n = 36;
            first.number = n;
            if (ref.empty())
                note(f, "runway-no-ref",
                     "The runway has no designation (ref): it is numbered " + twoDigits(n) + " from its heading.",
                     "La piste n'a pas de d\xC3\xA9signation (ref) : elle est num\xC3\xA9rot\xC3\xA9" "e " +
                         twoDigits(n) + " d'apr\xC3\xA8s son cap.");
            else
                note(f, "runway-bad-ref",
                     "The designation \"" + ref + "\" is not a runway number: it is numbered " + twoDigits(n) +
                         " from its heading.",
                     "La d\xC3\xA9signation \xC2\xAB " + ref + " \xC2\xBB n'est pas un num\xC3\xA9ro de piste : elle est "
                     "num\xC3\xA9rot\xC3\xA9" "e " + twoDigits(n) + " d'apr\xC3\xA8s son cap.");
        }
        const XY centre = map(mid.point);
        const int n = create(f, Kind::Piste, centre);
        if (n == 0) return;
        Object& o = s_.object(Kind::Piste, n);
        o.value(rows::piste::Longueur) = Cell(static_cast<std::int64_t>(std::llround(inv.distance)));
        o.distance(rows::piste::Longueur).unit = Cell("M");
        o.value(rows::piste::Largeur) = Cell(static_cast<std::int64_t>(std::max(1LL, std::llround(r.width))));
        o.distance(rows::piste::Largeur).unit = Cell("M");
        o.value(rows::piste::Cap) = Cell(std::round(heading * 100.0) / 100.0);
        o.cell(rows::piste::Id, cols::runwayId::Number) = Cell(twoDigits(first.number));
        o.cell(rows::piste::Id, cols::runwayId::Letter) = Cell(first.letter);
        o.value(rows::piste::Surface) = Cell(surfaceOf(f));
    }

    std::string surfaceOf(const Feature& f) {
        const std::string raw = f.tag("surface");
        const std::string v = lower(raw);
        if (v.empty()) return "BETON";
        static const char* const goudron[] = {"asphalt", "paved", "bitumen", "tarmac", "chipseal", "asphalt;concrete"};
        static const char* const beton[] = {"concrete", "concrete:plates", "concrete:lanes", "paving_stones", "sett",
                                            "metal", "cobblestone", "unhewn_cobblestone", "pebblestone:paved"};
        static const char* const herbe[] = {"grass", "grass_paver", "turf", "artificial_turf"};
        static const char* const terre[] = {"gravel", "fine_gravel", "dirt", "earth", "ground", "sand", "unpaved",
                                            "compacted", "clay", "mud", "soil", "pebblestone", "laterite", "coral",
                                            "rock", "salt", "ice", "snow"};
        for (const char* s : goudron)
            if (v == s) return "GOUDRON";
        for (const char* s : beton)
            if (v == s) return "BETON";
        for (const char* s : herbe)
            if (v == s) return "HERBE";
        for (const char* s : terre)
            if (v == s) return "TERRE";
        note(f, "surface-unknown", "The surface \"" + raw + "\" has no match: concrete is used.",
             "Le rev\xC3\xAAtement \xC2\xAB " + raw + " \xC2\xBB n'a pas d'\xC3\xA9quivalent : b\xC3\xA9ton est pris.");
        return "BETON";
    }

    // --- ground polygons -----------------------------------------------------

    // The ring's points in map units, without the closing repeat, without
    // points that round onto the one before, at most kMaxPoints (the least
    // significant corners go first).
    std::vector<Point> ringPoints(const Feature& f, const Ring& ring, bool& reduced) {
        std::vector<XY> pts;
        for (const geo::LatLon& p : ring) pts.push_back(map(p));
        if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
        std::vector<Point> out;
        for (const XY& m : pts) {
            if (!inMap(m)) return {};
            Point p;
            p.x = static_cast<std::int32_t>(std::lround(m.x));
            p.y = static_cast<std::int32_t>(std::lround(m.y));
            if (!out.empty() && out.back().x == p.x && out.back().y == p.y) continue;
            out.push_back(p);
        }
        while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
        reduced = false;
        while (out.size() > static_cast<std::size_t>(kMaxPoints)) {
            reduced = true;
            std::size_t drop = 0;
            double least = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < out.size(); ++i) {
                const Point& a = out[(i + out.size() - 1) % out.size()];
                const Point& b = out[i];
                const Point& c = out[(i + 1) % out.size()];
                const double area = std::fabs(static_cast<double>(b.x - a.x) * (c.y - a.y) -
                                              static_cast<double>(b.y - a.y) * (c.x - a.x));
                if (area < least) {
                    least = area;
                    drop = i;
                }
            }
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(drop));
        }
        (void)f;
        return out;
    }

    void polygon(const Feature& f, const std::vector<Point>& pts, const char* colour, const char* layer) {
        if (pts.size() < 3) {
            skip(f, "too-small", "Its outline is too small for the map.", "Son contour est trop petit pour la carte.");
            return;
        }
        const int n = create(f, Kind::Polygone, {0, 0});
        if (n == 0) return;
        Object& o = s_.object(Kind::Polygone, n);
        o.cell(rows::polygone::Couleur, cols::colours::Day) = Cell(colour);
        if (layer) o.value(rows::polygone::Layer) = Cell(layer);
        for (int p = 1; p <= kMaxPoints; ++p) o.point(p) = Point{};
        for (std::size_t i = 0; i < pts.size(); ++i) o.point(static_cast<int>(i) + 1) = pts[i];
        o.value(rows::polygone::Max) = Cell(static_cast<std::int64_t>(pts.size()));
    }

    void areaPolygons(const Feature& f, const char* colour) {
        if (f.polygons.empty()) return;  // reported while reading
        for (const Polygon& poly : f.polygons) {
            bool reduced = false;
            const std::vector<Point> outer = ringPoints(f, poly.outer, reduced);
            if (reduced)
                note(f, "points-reduced", "Its outline has more than 200 points: the smallest corners are left out.",
                     "Son contour a plus de 200 points : les plus petits angles sont omis.");
            polygon(f, outer, colour, "1");
            for (const Ring& inner : poly.inners) {
                const std::vector<Point> hole = ringPoints(f, inner, reduced);
                note(f, "hole",
                     "Ground polygons have no holes: the hole becomes a grass polygon laid over the area.",
                     "Les polygones n'ont pas de trous : le trou devient un polygone d'herbe pos\xC3\xA9 sur la surface.");
                polygon(f, hole, kHoleColour, "2");
            }
        }
    }

    void apron(const Feature& f) {
        if (!f.area) {
            skip(f, "not-an-area", "An apron drawn as an open line has no surface.",
                 "Une aire de stationnement trac\xC3\xA9" "e en ligne ouverte n'a pas de surface.");
            return;
        }
        areaPolygons(f, kApronColour);
    }

    void helipad(const Feature& f) {
        if (f.area) {
            areaPolygons(f, kHelipadColour);
            return;
        }
        if (f.points.empty()) return;
        const XY c = map(f.points.front());
        if (!inMap(c)) {
            skip(f, "outside-map", "It lies outside the map of the project.", "Il est hors de la carte du projet.");
            return;
        }
        std::vector<Point> pts;
        const double r = kHelipadRadius * s_.scale;
        for (int i = 0; i < 8; ++i) {
            const double a = (22.5 + 45.0 * i) * kPi / 180.0;
            Point p;
            p.x = static_cast<std::int32_t>(std::lround(c.x + r * std::sin(a)));
            p.y = static_cast<std::int32_t>(std::lround(c.y + r * std::cos(a)));
            pts.push_back(p);
        }
        polygon(f, pts, kHelipadColour, "1");
    }

    // --- taxiways ----------------------------------------------------------

    void taxiway(const Feature& f) {
        if (f.area) {
            areaPolygons(f, kApronColour);
            return;
        }
        std::vector<Point> pts;
        for (const geo::LatLon& ll : f.points) {
            const XY m = map(ll);
            if (!inMap(m)) {
                skip(f, "outside-map", "It lies outside the map of the project.", "Il est hors de la carte du projet.");
                return;
            }
            Point p;
            p.x = static_cast<std::int32_t>(std::lround(m.x));
            p.y = static_cast<std::int32_t>(std::lround(m.y));
            if (!pts.empty() && pts.back().x == p.x && pts.back().y == p.y) continue;
            pts.push_back(p);
        }
        if (pts.size() < 2) {
            skip(f, "too-small", "Fewer than two of its points are in the file.",
                 "Moins de deux de ses points sont dans le fichier.");
            return;
        }
        double width = kDefaultTaxiwayWidth;
        const std::string& wt = f.tag("width");
        if (!wt.empty()) {
            double w = 0;
            if (parseLength(wt, w) && w > 0 && w < 10000)
                width = w;
            else
                note(f, "bad-value", "The width \"" + wt + "\" is not a length: 23 m is used.",
                     "La largeur \xC2\xAB " + wt + " \xC2\xBB n'est pas une longueur : 23 m est pris.");
        }
        // Lines hold 200 points: a longer taxiway becomes several lines
        // that meet at their shared points.
        if (pts.size() > static_cast<std::size_t>(kMaxPoints))
            note(f, "split", "It has more than 200 points: it becomes several lines.",
                 "Il a plus de 200 points : il devient plusieurs lignes.");
        for (std::size_t from = 0; from + 1 < pts.size(); from += kMaxPoints - 1) {
            const std::size_t to = std::min(pts.size(), from + kMaxPoints);
            const int n = create(f, Kind::Route, {0, 0});
            if (n == 0) return;
            Object& o = s_.object(Kind::Route, n);
            o.cell(rows::route::Couleur, cols::colours::Day) = Cell(kTaxiwayColour);
            o.value(rows::route::Largeur) = Cell(std::round(width * 10.0) / 10.0);
            o.distance(rows::route::Largeur).unit = Cell("M");
            for (int p = 1; p <= kMaxPoints; ++p) o.point(p) = Point{};
            for (std::size_t i = from; i < to; ++i) o.point(static_cast<int>(i - from) + 1) = pts[i];
            o.value(rows::route::Max) = Cell(static_cast<std::int64_t>(to - from));
        }
    }

    // --- buildings -----------------------------------------------------------

    void building(const Feature& f) {
        if (!f.area || f.polygons.empty()) {
            if (!f.area)
                skip(f, "building-no-outline", "A building without an outline cannot be placed.",
                     "Un b\xC3\xA2timent sans contour ne peut pas \xC3\xAAtre plac\xC3\xA9.");
            return;
        }
        std::vector<XY> pts;
        for (const Polygon& poly : f.polygons)
            if (!mapRing(f, poly.outer, pts)) return;
        const Rectangle rect = smallestRectangle(pts);
        double floors = 5;  // the designer's own default
        double h = 0;
        const std::string& height = f.tag("height");
        const std::string& levels = f.tag("building:levels");
        if (!height.empty() && parseLength(height, h) && h > 0) {
            floors = std::round(h / kMetresPerLevel);
        } else if (!levels.empty() && parseNumber(levels, h) && h > 0) {
            floors = std::round(h);
        } else {
            note(f, "building-no-height", "It has no height: 5 floors are used.",
                 "Il n'a pas de hauteur : 5 \xC3\xA9tages sont pris.");
        }
        floors = std::clamp(floors, 1.0, 99.0);
        double length = std::round(rect.length), width = std::round(rect.width);
        if (length > 9999 || width > 9999)
            note(f, "building-too-large", "It is longer than 9999 map units: it is cut to that size.",
                 "Il d\xC3\xA9passe 9999 unit\xC3\xA9s de carte : il est ramen\xC3\xA9 \xC3\xA0 cette taille.");
        length = std::clamp(length, 1.0, 9999.0);
        width = std::clamp(width, 1.0, 9999.0);
        const int n = create(f, Kind::Batiment, rect.centre);
        if (n == 0) return;
        Object& o = s_.object(Kind::Batiment, n);
        o.value(rows::batiment::Longueur) = Cell(static_cast<std::int64_t>(length));
        o.value(rows::batiment::Largeur) = Cell(static_cast<std::int64_t>(width));
        o.value(rows::batiment::Hauteur) = Cell(static_cast<std::int64_t>(floors));
        o.value(rows::batiment::Orientation) = Cell(static_cast<std::int64_t>(std::lround(rect.bearing) % 180));
    }

    // --- windsocks and radio beacons ----------------------------------------

    static geo::LatLon placeOf(const Feature& f) {
        if (!f.polygons.empty() || f.objectType != 'n') return {(f.minLat + f.maxLat) / 2, (f.minLon + f.maxLon) / 2};
        return f.points.front();
    }

    void windsock(const Feature& f) {
        const int n = create(f, Kind::Poly3d, map(placeOf(f)));
        if (n == 0) return;
        s_.object(Kind::Poly3d, n).cell(rows::poly3d::Type, cols::objectType::Name) = Cell("&WINDSAIL");
    }

    void navaid(const Feature& f) {
        const std::string kind = lower(f.tag("navigationaid"));
        const bool vor = kind.rfind("vor", 0) == 0;
        const std::string& ft = f.tag("frequency");
        double freq = 0;
        // VOR in MHz (108 to 118), NDB in kHz (190 to 1750); Hz and the
        // other unit are understood too.
        std::string t = lower(trim(ft));
        double factor = 1;
        for (const auto& [suffix, mhz] : {std::pair{"mhz", 1.0}, std::pair{"khz", 0.001}, std::pair{"hz", 1e-6}}) {
            if (t.size() > std::string(suffix).size() && t.compare(t.size() - std::string(suffix).size(), std::string::npos, suffix) == 0) {
                t = trim(t.substr(0, t.size() - std::string(suffix).size()));
                factor = vor ? mhz : mhz * 1000.0;
                break;
            }
        }
        bool ok = parseNumber(t, freq) && t.find_first_not_of("0123456789.") == std::string::npos;
        if (ok) {
            freq *= factor;
            if (factor == 1) {
                // No unit: the size of the number tells it.
                if (vor && freq > 1e6) freq /= 1e6;
                else if (vor && freq > 1e3) freq /= 1e3;
                else if (!vor && freq > 1e5) freq /= 1e3;
                else if (!vor && freq < 10) freq *= 1e3;
            }
            ok = vor ? (freq >= 108.0 && freq <= 118.0) : (freq >= 190.0 && freq <= 1750.0);
        }
        if (!ok) {
            if (ft.empty())
                skip(f, "navaid-no-frequency", "The beacon has no frequency.", "La balise n'a pas de fr\xC3\xA9quence.");
            else
                skip(f, "navaid-bad-frequency", "The frequency \"" + ft + "\" is not one of a " + (vor ? "VOR." : "NDB."),
                     "La fr\xC3\xA9quence \xC2\xAB " + ft + " \xC2\xBB n'est pas celle d'un " + (vor ? "VOR." : "NDB."));
            return;
        }
        const Kind k = vor ? Kind::Vor : Kind::Ndb;
        const int n = create(f, k, map(placeOf(f)));
        if (n == 0) return;
        Object& o = s_.object(k, n);
        const int freqRow = vor ? rows::vor::Frequence : rows::ndb::Frequence;
        const int nomRow = vor ? rows::vor::Nom : rows::ndb::Nom;
        o.value(freqRow) = Cell(std::round(freq * (vor ? 100.0 : 10.0)) / (vor ? 100.0 : 10.0));
        bool cut1 = false, cut2 = false;
        const std::string ident = keepable(f.tag("ref"), 5, cut1);
        const std::string name = keepable(bestName(f), 24, cut2);
        o.cell(nomRow, cols::stationName::Ident) = Cell(ident);
        o.cell(nomRow, cols::stationName::Name) = Cell(name);
        if (cut1 || cut2)
            note(f, "text-cut", "Its identifier or name is shortened to " + ident + " / " + name + ".",
                 "Son identifiant ou son nom est raccourci en " + ident + " / " + name + ".");
        if (vor) {
            o.value(rows::vor::Dme) = Cell(kind.find("dme") != std::string::npos || kind == "vortac" ? "O" : "N");
            o.value(rows::vor::Tacan) = Cell(kind == "vortac" ? "O" : "N");
        }
    }

    const OsmData::Impl& d_;
    Scenery& s_;
    Language lang_;
    ImportResult& res_;
};

}  // namespace

int ImportResult::total() const {
    int t = 0;
    for (int n : added) t += n;
    return t;
}

ImportResult importAerodrome(const OsmData& data, int index, const ImportChoices& choices, Scenery& s,
                             Language language, const CatalogueHooks* hooks) {
    ImportResult res;
    const OsmData::Impl& d = data.impl();
    if (index < 0 || index >= static_cast<int>(d.aerodromes.size())) return res;
    const Feature& ad = d.features[static_cast<std::size_t>(d.aerodromeFeature[static_cast<std::size_t>(index)])];
    const Aerodrome& a = d.aerodromes[static_cast<std::size_t>(index)];
    Importer im(d, s, language, res);
    if (choices.newProject) im.setUpProject(ad, a);
    for (const ReportEntry& e : ad.problems) res.report.entries.push_back(e);
    im.run(ad, a, choices);
    FillDefaults(s, language, hooks);
    return res;
}

}  // namespace brv::osm
