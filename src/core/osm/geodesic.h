#pragma once
// Distances and bearings on the WGS84 ellipsoid: the inverse problem (two
// points give the distance and the bearings) and the direct problem (a
// point, a bearing and a distance give the far point), after Vincenty's
// nested series. Runways imported from map data take their length and
// heading from here.

namespace brv::geo {

// Degrees; latitude north positive, longitude east positive.
struct LatLon {
    double lat = 0;
    double lon = 0;
};

struct Inverse {
    double distance = 0;  // metres along the geodesic
    double azimuth1 = 0;  // initial bearing at the first point, degrees 0..360 clockwise from north
    double azimuth2 = 0;  // bearing at the second point (forward direction), degrees 0..360
};

// The geodesic from a to b. For points that are nearly antipodal, where the
// series does not converge, the answer comes from the sphere of the same
// mean radius (never the case for the short lines of one airport).
Inverse inverse(const LatLon& a, const LatLon& b);

struct Direct {
    LatLon point;
    double azimuth = 0;  // forward bearing at the far point, degrees 0..360
};

// The point at `distance` metres from `from` along the initial bearing
// `azimuth` (degrees).
Direct direct(const LatLon& from, double azimuth, double distance);

// The middle of the geodesic from a to b and the forward bearing there:
// the runway's centre and true heading.
Direct midpoint(const LatLon& a, const LatLon& b);

// Brings an angle into 0 (included) to 360 (excluded) degrees.
double normaliseDegrees(double deg);

}  // namespace brv::geo
