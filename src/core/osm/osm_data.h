#pragma once
// What the reader keeps of an OpenStreetMap file: the objects an airport
// import may use, with their geometry in latitude and longitude.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "osm/geodesic.h"
#include "osm/osm_import.h"

namespace brv::osm {

enum class FeatureKind { Aerodrome, Runway, Taxiway, Apron, Building, Windsock, Helipad, Navaid };

using Ring = std::vector<geo::LatLon>;

struct Polygon {
    Ring outer;               // closed: the last point repeats the first
    std::vector<Ring> inners;
};

struct Feature {
    FeatureKind kind = FeatureKind::Building;
    char objectType = 'n';
    std::int64_t objectId = 0;
    std::vector<std::pair<std::string, std::string>> tags;
    // A node: its point. A way: the points of its nodes that the file holds,
    // in order. A relation: the points of its assembled outer rings.
    std::vector<geo::LatLon> points;
    bool area = false;              // taken as an area (polygons below)
    std::vector<Polygon> polygons;  // the assembled area, empty when it could not be assembled
    bool firstMissing = false;      // a way whose first or last node is not in the file
    bool lastMissing = false;
    int missingNodes = 0;
    int totalNodes = 0;
    std::vector<ReportEntry> problems;  // met while reading
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;  // box of `points`

    const std::string& tag(const std::string& key) const;
    void computeBox();
};

struct OsmData::Impl {
    std::vector<Feature> features;
    std::vector<Aerodrome> aerodromes;
    std::vector<int> aerodromeFeature;  // index in features of each aerodrome
    Report readReport;
};

struct XY {
    double x = 0;
    double y = 0;
};

// The smallest rectangle, at any angle, around a set of points: its centre,
// its long and short sides and the bearing of the long side (0 to under
// 180 degrees clockwise from north).
struct Rectangle {
    XY centre;
    double length = 0;
    double width = 0;
    double bearing = 0;
};
Rectangle smallestRectangle(const std::vector<XY>& points);

// A latitude and longitude box.
struct Box {
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
    // True when the box given by its bounds lies wholly outside this one.
    bool misses(double lat0, double lat1, double lon0, double lon1) const {
        return lat1 < minLat || lat0 > maxLat || lon1 < minLon || lon0 > maxLon;
    }
};

// The aerodrome of a feature tagged as one (its points not empty): name,
// codes, position and boundary, without the counts.
Aerodrome describeAerodrome(const Feature& aerodrome);

// The box outside which nothing belongs to the aerodrome: the box of its
// boundary or, without boundary, of the 3 km around its node.
Box reachOf(const Feature& aerodrome, const Aerodrome& a);

// True when the feature belongs to the aerodrome: one of its points lies
// inside the aerodrome's boundary or, for an aerodrome without boundary,
// within 3 km of its node.
bool belongsTo(const Feature& aerodrome, const Aerodrome& a, const Feature& f);

// Fills the aerodrome list (names, positions, counts) from the features.
void findAerodromes(OsmData::Impl& d);

}  // namespace brv::osm
