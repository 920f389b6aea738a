/*
 * Solves the ellipsoid's inverse and direct problems by iteration. inverse refines the longitude
 * difference on the auxiliary sphere until it settles, then turns the arc into metres with the
 * series factors A and B. direct refines the arc for a given distance and reads off the far point.
 * Both clamp latitude and return neutral results for non-finite input. When inverse does not
 * settle it answers from sphericalInverse, and midpoint chains inverse into direct.
 */
#include "osm/geodesic.h"

#include <cmath>

namespace brv::geo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kA = 6378137.0;                // WGS84 semi-major axis, metres
constexpr double kF = 1.0 / 298.257223563;      // flattening
constexpr double kB = kA * (1.0 - kF);          // semi-minor axis
constexpr double kRad = kPi / 180.0;

// Latitudes past a pole are held at ±90 rather than rejected.
double clampLat(double lat) { return lat > 90.0 ? 90.0 : (lat < -90.0 ? -90.0 : lat); }

double wrapRadians(double x) {
    // fmod keeps the sign, so negatives are lifted by one turn; 3π/2 becomes π/2 after fmod and
    // −π/2 after the shift, the short way across the antimeridian.
    x = std::fmod(x + kPi, 2.0 * kPi);
    if (x < 0) x += 2.0 * kPi;
    return x - kPi;
}

double wrapLonDegrees(double lon) {
    // Same wrap in degrees: 190 gives 10 after fmod, then −170.
    double x = std::fmod(lon + 180.0, 360.0);
    if (x < 0) x += 360.0;
    return x - 180.0;
}

struct Series {
    double A;
    double B;
};

Series series(double cos2Alpha) {
    // u² is cos²α times the second eccentricity squared; A and B turn the auxiliary-sphere arc
    // into metres on the ellipsoid.
    const double u2 = cos2Alpha * (kA * kA - kB * kB) / (kB * kB);
    return {1.0 + u2 / 16384.0 * (4096.0 + u2 * (-768.0 + u2 * (320.0 - 175.0 * u2))),
            u2 / 1024.0 * (256.0 + u2 * (-128.0 + u2 * (74.0 - 47.0 * u2)))};
}

double deltaSigma(double B, double sinSigma, double cosSigma, double cos2SigmaM) {
    const double c2 = cos2SigmaM * cos2SigmaM;
    return B * sinSigma *
           (cos2SigmaM + B / 4.0 *
                             (cosSigma * (-1.0 + 2.0 * c2) -
                              B / 6.0 * cos2SigmaM * (-3.0 + 4.0 * sinSigma * sinSigma) * (-3.0 + 4.0 * c2)));
}

// Great circle on the sphere of mean radius: the answer where the
// ellipsoidal series cannot give one.
Inverse sphericalInverse(double phi1, double phi2, double L) {
    // Mean radius (2a + b) / 3, about 6371009 m.
    constexpr double r = (2.0 * kA + kB) / 3.0;
    const double dphi = phi2 - phi1;
    const double h = std::sin(dphi / 2) * std::sin(dphi / 2) +
                     std::cos(phi1) * std::cos(phi2) * std::sin(L / 2) * std::sin(L / 2);
    Inverse out;
    // h is clamped to 0..1 because rounding can push it just outside, where sqrt or asin would
    // give NaN.
    out.distance = 2.0 * r * std::asin(std::sqrt(std::fmin(1.0, std::fmax(0.0, h))));
    out.azimuth1 = normaliseDegrees(
        std::atan2(std::sin(L) * std::cos(phi2),
                   std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(L)) /
        kRad);
    out.azimuth2 = normaliseDegrees(
        std::atan2(std::sin(L) * std::cos(phi1),
                   -std::sin(phi1) * std::cos(phi2) + std::cos(phi1) * std::sin(phi2) * std::cos(L)) /
        kRad);
    return out;
}

}  // namespace

double normaliseDegrees(double deg) {
    // Non-finite angles come back as 0, so NaN is never passed on.
    if (!std::isfinite(deg)) return 0.0;
    double x = std::fmod(deg, 360.0);
    if (x < 0) x += 360.0;
    // A tiny negative such as −1e-20 plus 360 rounds to exactly 360, so this keeps the result
    // below 360.
    if (x >= 360.0) x -= 360.0;
    return x;
}

Inverse inverse(const LatLon& a, const LatLon& b) {
    Inverse out;
    // The default Inverse, distance 0 and bearings 0, is the answer for non-finite input.
    if (!std::isfinite(a.lat) || !std::isfinite(a.lon) || !std::isfinite(b.lat) || !std::isfinite(b.lon))
        return out;
    const double phi1 = clampLat(a.lat) * kRad, phi2 = clampLat(b.lat) * kRad;
    const double L = wrapRadians((b.lon - a.lon) * kRad);
    const double U1 = std::atan((1.0 - kF) * std::tan(phi1));
    const double U2 = std::atan((1.0 - kF) * std::tan(phi2));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
    const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);

    double lambda = L;
    double sinSigma = 0, cosSigma = 1, sigma = 0, cos2Alpha = 1, cos2SigmaM = 0, sinLambda = 0, cosLambda = 1;
    bool converged = false;
    // At most 200 rounds; a lambda that turns non-finite or leaves −π..π ends the loop
    // unconverged.
    for (int iteration = 0; iteration < 200; ++iteration) {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        const double t1 = cosU2 * sinLambda;
        const double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        // Coincident points give distance 0 and bearings 0, since no direction exists.
        if (sinSigma == 0.0) return out;  // the same point
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cos2Alpha = 1.0 - sinAlpha * sinAlpha;
        // cos²α is 0 only for a line along the equator, where this term is taken as 0 instead of
        // dividing by zero.
        cos2SigmaM = cos2Alpha != 0.0 ? cosSigma - 2.0 * sinU1 * sinU2 / cos2Alpha : 0.0;
        const double C = kF / 16.0 * cos2Alpha * (4.0 + kF * (4.0 - 3.0 * cos2Alpha));
        const double previous = lambda;
        lambda = L + (1.0 - C) * kF * sinAlpha *
                         (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1.0 + 2.0 * cos2SigmaM * cos2SigmaM)));
        if (!std::isfinite(lambda) || std::fabs(lambda) > kPi) break;
        if (std::fabs(lambda - previous) < 1e-13) {
            converged = true;
            break;
        }
    }
    // Unsettled lines, such as nearly antipodal points, are measured on the sphere.
    if (!converged) return sphericalInverse(phi1, phi2, L);

    const Series s = series(cos2Alpha);
    out.distance = kB * s.A * (sigma - deltaSigma(s.B, sinSigma, cosSigma, cos2SigmaM));
    out.azimuth1 = normaliseDegrees(std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda) / kRad);
    out.azimuth2 = normaliseDegrees(std::atan2(cosU1 * sinLambda, -sinU1 * cosU2 + cosU1 * sinU2 * cosLambda) / kRad);
    return out;
}

Direct direct(const LatLon& from, double azimuth, double distance) {
    Direct out;
    // out starts as the start point with the normalised bearing, so non-finite input returns the
    // point itself.
    out.point = from;
    out.azimuth = normaliseDegrees(azimuth);
    if (!std::isfinite(from.lat) || !std::isfinite(from.lon) || !std::isfinite(azimuth) || !std::isfinite(distance))
        return out;
    const double phi1 = clampLat(from.lat) * kRad;
    const double alpha1 = azimuth * kRad;
    const double sinAlpha1 = std::sin(alpha1), cosAlpha1 = std::cos(alpha1);
    const double tanU1 = (1.0 - kF) * std::tan(phi1);
    const double cosU1 = 1.0 / std::sqrt(1.0 + tanU1 * tanU1), sinU1 = tanU1 * cosU1;
    const double sigma1 = std::atan2(tanU1, cosAlpha1);
    const double sinAlpha = cosU1 * sinAlpha1;
    const double cos2Alpha = 1.0 - sinAlpha * sinAlpha;
    const Series s = series(cos2Alpha);

    // The first guess of the arc is distance over b·A; each round adds the deltaSigma correction
    // until two guesses differ by less than 1e-13.
    const double base = distance / (kB * s.A);
    double sigma = base, sinSigma = std::sin(sigma), cosSigma = std::cos(sigma), cos2SigmaM = 0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        cos2SigmaM = std::cos(2.0 * sigma1 + sigma);
        sinSigma = std::sin(sigma);
        cosSigma = std::cos(sigma);
        const double next = base + deltaSigma(s.B, sinSigma, cosSigma, cos2SigmaM);
        const bool done = std::fabs(next - sigma) < 1e-13;
        sigma = next;
        if (done || !std::isfinite(sigma)) break;
    }
    // Recomputed because the loop's sines belong to the previous sigma, not the final one.
    sinSigma = std::sin(sigma);
    cosSigma = std::cos(sigma);
    cos2SigmaM = std::cos(2.0 * sigma1 + sigma);

    const double tmp = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
    const double phi2 = std::atan2(sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1,
                                   (1.0 - kF) * std::sqrt(sinAlpha * sinAlpha + tmp * tmp));
    const double lambda = std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
    const double C = kF / 16.0 * cos2Alpha * (4.0 + kF * (4.0 - 3.0 * cos2Alpha));
    const double L = lambda - (1.0 - C) * kF * sinAlpha *
                                  (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1.0 + 2.0 * cos2SigmaM * cos2SigmaM)));
    out.point.lat = phi2 / kRad;
    // Longitude is wrapped into −180..180; latitude needs no wrap since atan2 with a non-negative
    // second argument stays within ±90.
    out.point.lon = wrapLonDegrees(from.lon + L / kRad);
    out.azimuth = normaliseDegrees(std::atan2(sinAlpha, -tmp) / kRad);
    return out;
}

Direct midpoint(const LatLon& a, const LatLon& b) {
    const Inverse inv = inverse(a, b);
    // Half the length along the initial bearing; coincident points give a itself with bearing 0.
    return direct(a, inv.azimuth1, inv.distance / 2.0);
}

}  // namespace brv::geo
