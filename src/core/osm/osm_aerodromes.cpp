// The aerodromes of a file and what belongs to each one.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "osm/osm_data.h"

namespace brv::osm {

namespace {

// An aerodrome known only as a point takes a feature when any of its points lies within this many
// metres.
constexpr double kNearby = 3000.0;  // metres around an aerodrome given as a node

// Even-odd ray test: the flag toggles for each edge that straddles p's latitude and crosses east
// of p. j starts at the last vertex so the closing edge counts too; callers pass rings of three or
// more points.
bool insideRing(const Ring& ring, const geo::LatLon& p) {
    bool in = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const geo::LatLon& a = ring[i];
        const geo::LatLon& b = ring[j];
        if ((a.lat > p.lat) != (b.lat > p.lat)) {
            const double x = (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon;
            if (p.lon < x) in = !in;
        }
    }
    return in;
}

bool insidePolygons(const std::vector<Polygon>& polys, const geo::LatLon& p) {
    for (const Polygon& poly : polys) {
        if (poly.outer.size() < 3 || !insideRing(poly.outer, p)) continue;
        bool inHole = false;
        // A point in any hole is outside this polygon, but another polygon may still hold it.
        for (const Ring& r : poly.inners) inHole = inHole || (r.size() >= 3 && insideRing(r, p));
        if (!inHole) return true;
    }
    return false;
}

// The centre of the largest outer ring (area-weighted, on the plane of
// latitude and longitude: enough for a reference point).
geo::LatLon centreOf(const std::vector<Polygon>& polys) {
    // best starts below any area, so the first ring of three or more points is taken even at zero
    // area. Later rings replace it only when strictly larger, and with no usable ring the centre
    // stays 0,0.
    double best = -1;
    geo::LatLon centre;
    for (const Polygon& poly : polys) {
        const Ring& r = poly.outer;
        if (r.size() < 3) continue;
        double a2 = 0, cx = 0, cy = 0;
        // Working relative to the first vertex keeps products small, and the closing edge back to
        // it adds nothing, so open and closed rings give the same sums.
        const double lon0 = r[0].lon, lat0 = r[0].lat;
        for (std::size_t i = 0; i + 1 < r.size(); ++i) {
            const double x1 = r[i].lon - lon0, y1 = r[i].lat - lat0;
            const double x2 = r[i + 1].lon - lon0, y2 = r[i + 1].lat - lat0;
            const double c = x1 * y2 - x2 * y1;
            a2 += c;
            cx += (x1 + x2) * c;
            cy += (y1 + y2) * c;
        }
        if (std::fabs(a2) <= best) continue;
        best = std::fabs(a2);
        if (a2 != 0) {
            // a2 is twice the signed area, so the centroid sum/(6·area) becomes sum/(3·a2) for
            // either winding.
            centre = {lat0 + cy / (3 * a2), lon0 + cx / (3 * a2)};
        } else {
            centre = r[0];
        }
    }
    return centre;
}

std::string lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 valid arguments for tolower.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

Box reachOf(const Feature& ad, const Aerodrome& a) {
    if (a.hasBoundary) return {ad.minLat, ad.maxLat, ad.minLon, ad.maxLon};
    // About 3 km in degrees, with room: the exact test follows.
    const double dLat = 0.03;
    // 0.03 degrees of latitude is about 3.3 km; the longitude span grows as 1/cos(latitude), 0.06
    // at 60°, and the 0.01 floor caps it at 3 degrees near the poles.
    const double dLon = 0.03 / std::max(0.01, std::cos(a.position.lat * 3.14159265358979323846 / 180.0));
    return {a.position.lat - dLat, a.position.lat + dLat, a.position.lon - dLon, a.position.lon + dLon};
}

bool belongsTo(const Feature& ad, const Aerodrome& a, const Feature& f) {
    // The aerodrome itself, empty features and other aerodromes never belong.
    if (&ad == &f || f.points.empty() || f.kind == FeatureKind::Aerodrome) return false;
    if (reachOf(ad, a).misses(f.minLat, f.maxLat, f.minLon, f.maxLon)) return false;
    if (a.hasBoundary) {
        for (const geo::LatLon& p : f.points)
            if (insidePolygons(ad.polygons, p)) return true;
        return false;
    }
    // One point within reach is enough, so a taxiway that only touches the area counts.
    for (const geo::LatLon& p : f.points)
        if (geo::inverse(a.position, p).distance <= kNearby) return true;
    return false;
}

Aerodrome describeAerodrome(const Feature& f) {
    Aerodrome a;
    a.objectType = f.objectType;
    a.objectId = f.objectId;
    a.name = f.tag("name");
    a.icao = f.tag("icao");
    a.iata = f.tag("iata");
    a.ele = f.tag("ele");
    a.hasBoundary = !f.polygons.empty();
    a.position = a.hasBoundary ? centreOf(f.polygons) : f.points.front();
    if (f.objectType != 'n' && !a.hasBoundary) {
        // An outline that could not be assembled: the middle of its points.
        a.position = {(f.minLat + f.maxLat) / 2, (f.minLon + f.maxLon) / 2};
    }
    return a;
}

void findAerodromes(OsmData::Impl& d) {
    d.aerodromes.clear();
    d.aerodromeFeature.clear();
    // Every feature is tested against every aerodrome, so one feature can count for several
    // overlapping aerodromes; aerodromeFeature keeps each entry's feature index.
    for (std::size_t i = 0; i < d.features.size(); ++i) {
        const Feature& f = d.features[i];
        if (f.kind != FeatureKind::Aerodrome || f.points.empty()) continue;
        Aerodrome a = describeAerodrome(f);
        for (const Feature& g : d.features) {
            if (!belongsTo(f, a, g)) continue;
            switch (g.kind) {
                case FeatureKind::Runway: ++a.runways; break;
                case FeatureKind::Taxiway: ++a.taxiways; break;
                case FeatureKind::Apron: ++a.aprons; break;
                case FeatureKind::Building: ++a.buildings; break;
                case FeatureKind::Aerodrome: break;
                default: ++a.others; break;
            }
        }
        d.aerodromes.push_back(std::move(a));
        d.aerodromeFeature.push_back(static_cast<int>(i));
    }
}

OsmData::OsmData() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, so unique_ptr can destroy it.
OsmData::~OsmData() = default;
OsmData::OsmData(OsmData&&) noexcept = default;
OsmData& OsmData::operator=(OsmData&&) noexcept = default;

const std::vector<Aerodrome>& OsmData::aerodromes() const { return impl_->aerodromes; }
const Report& OsmData::readReport() const { return impl_->readReport; }

int findAerodrome(const OsmData& data, const std::string& key) {
    const auto& list = data.aerodromes();
    // Lookup order: ICAO or IATA code ignoring case, then exact name, then name ignoring case; the
    // first match in list order wins. "xyzw" finds icao "XYZW". An empty key gives -1.
    const std::string k = lower(key);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!k.empty() && (lower(list[i].icao) == k || lower(list[i].iata) == k)) return static_cast<int>(i);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!key.empty() && list[i].name == key) return static_cast<int>(i);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!k.empty() && lower(list[i].name) == k) return static_cast<int>(i);
    return -1;
}

void Report::add(std::string code, char type, std::int64_t id, std::string en, std::string fr, bool skipped) {
    ReportEntry e;
    e.code = std::move(code);
    e.objectType = type;
    e.objectId = id;
    e.en = std::move(en);
    e.fr = std::move(fr);
    e.skipped = skipped;
    entries.push_back(std::move(e));
}

int Report::count(const std::string& code) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const ReportEntry& e) { return e.code == code; }));
}

std::string Report::text(Language language) const {
    std::string out;
    for (const ReportEntry& e : entries) {
        // A typed entry gets a prefix such as "w42: "; type 0 means the remark concerns no object.
        if (e.objectType) out += std::string(1, e.objectType) + std::to_string(e.objectId) + ": ";
        out += language == Language::French ? e.fr : e.en;
        out += " [" + e.code + "]\n";
    }
    return out;
}

}  // namespace brv::osm
