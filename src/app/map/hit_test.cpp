/*
 * Finds which map item a press picks and how close the pointer is to the current selection.
 * hitTest offers each candidate, in a fixed order, to a Scan that keeps the first strictly
 * smallest score. selectionPixel, pixelDistance and runwayHalfWidthPixels turn a selection back
 * into canvas pixels for withinReach, which applies a threshold that depends on what is selected.
 * pressedMapPoint is the only step from canvas pixels to map units here, and it flips the Y axis.
 */
#include "map/hit_test.h"

#include <cmath>

#include "model/rows.h"
#include "text/numbers.h"
#include "units/units.h"

namespace brv {

namespace {

// A candidate must score below this to be kept; if none does, the default Selection stays the
// winner.
constexpr double kFirstBest = 1000000.0;

// Reads the point count from row maxRow. Zero, negative and NaN counts all give 0, because !(n >
// 0) is also true for NaN. Counts above kMaxPoints are clamped, and fractions are truncated, so
// 3.7 gives 3.
int pointCount(const Object& o, int maxRow)
{
    const double n = o.value(maxRow).toNumber();
    if (!(n > 0)) {
        return 0;
    }
    return n > kMaxPoints ? kMaxPoints : static_cast<int>(n);
}

double posX(const Object& o) { return o.value(rows::position::PosX).toNumber(); }
double posY(const Object& o) { return o.value(rows::position::PosY).toNumber(); }

// The scan: each candidate scored, the first strictly smallest kept.
class Scan {
public:
    explicit Scan(const MapPoint& at) : x_(static_cast<double>(at.x)), y_(static_cast<double>(at.y)) {}

    // The score is |dX| + |dY|: at (100, 50), a candidate at (103, 46) scores 3 + 4 = 7. With a
    // strict <, a later candidate with an equal score never replaces an earlier one.
    void offer(double cx, double cy, const Selection& candidate)
    {
        const double score = std::fabs(x_ - cx) + std::fabs(y_ - cy);
        if (score < best_) {
            best_ = score;
            winner_ = candidate;
        }
    }
    const Selection& winner() const { return winner_; }

private:
    double x_, y_;
    double best_ = kFirstBest;
    Selection winner_;
};

}  // namespace

// Map Y grows upwards while pixel rows grow downwards, hence oy - y. For example, with origin x
// 200 and scale 0.5, pixel 205 gives 2.5, which rounds to 2.
MapPoint pressedMapPoint(const ViewTransform& view, int x, int y)
{
    const double s = view.viewScale();
    return {num::nearestEven((static_cast<double>(x) - view.originX()) * s),
            num::nearestEven((static_cast<double>(view.originY()) - y) * s)};
}

Selection hitTest(const Scenery& model, const Settings& settings, const MapPoint& at)
{
    Scan scan(at);
    // Offers points 1..count of each object. The selection carries the object number plus the
    // point index, in polygonPoint for polygons and in routePoint otherwise.
    auto points = [&](Kind k, int maxRow) {
        for (int n = 1; n <= model.count(k); ++n) {
            const Object& o = model.object(k, n);
            const int count = pointCount(o, maxRow);
            for (int i = 1; i <= count; ++i) {
                Selection s = Selection::only(k, n);
                (k == Kind::Polygone ? s.polygonPoint : s.routePoint) = i;
                scan.offer(o.point(i).x, o.point(i).y, s);
            }
        }
    };
    auto objects = [&](Kind k) {
        for (int n = 1; n <= model.count(k); ++n) {
            const Object& o = model.object(k, n);
            scan.offer(posX(o), posY(o), Selection::only(k, n));
        }
    };
    // The scan order decides ties: polygon points first, the fuel area last.
    if (displayOption(settings, DisplayOption::ShowPolygons)) {
        points(Kind::Polygone, rows::polygone::Max);
    }
    if (displayOption(settings, DisplayOption::ShowRoads)) {
        points(Kind::Route, rows::route::Max);
    }
    // These kinds are scanned whatever the display options.
    for (Kind k : {Kind::Batiment, Kind::Poly3d, Kind::Dyn, Kind::Position, Kind::Piste}) {
        objects(k);
    }
    if (displayOption(settings, DisplayOption::ShowStations)) {
        for (Kind k : {Kind::Atis, Kind::Vor, Kind::Ndb}) {
            objects(k);
        }
    }
    if (model.exists(Record::Fuel)) {
        const Object& f = model.record(Record::Fuel);
        scan.offer(f.value(rows::fuel::PosX).toNumber(), f.value(rows::fuel::PosY).toNumber(),
                   Selection::fuelArea());
    }
    return scan.winner();
}

// A selected point takes precedence, then the fuel area, then the first kind in this list with an
// in-range number. An out-of-range object or point number gives nothing rather than a pixel.
std::optional<PixelPoint> selectionPixel(const Scenery& model, const ViewTransform& view, const Selection& sel)
{
    auto pointPixel = [&](Kind k, int n, int point) -> std::optional<PixelPoint> {
        if (n < 1 || n > model.count(k) || point < 1 || point > kMaxPoints) {
            return std::nullopt;
        }
        const Point& p = model.object(k, n).point(point);
        return view.toPixel(p.x, p.y);
    };
    if (sel.polygonPoint != 0) {
        return pointPixel(Kind::Polygone, sel.of(Kind::Polygone), sel.polygonPoint);
    }
    if (sel.routePoint != 0) {
        return pointPixel(Kind::Route, sel.of(Kind::Route), sel.routePoint);
    }
    if (sel.fuel) {
        if (!model.exists(Record::Fuel)) {
            return std::nullopt;
        }
        const Object& f = model.record(Record::Fuel);
        return view.toPixel(posX(f), posY(f));
    }
    for (Kind k : {Kind::Position, Kind::Atis, Kind::Ndb, Kind::Vor, Kind::Piste, Kind::Batiment, Kind::Poly3d,
                   Kind::Dyn}) {
        const int n = sel.of(k);
        if (n >= 1 && n <= model.count(k)) {
            const Object& o = model.object(k, n);
            return view.toPixel(posX(o), posY(o));
        }
    }
    return std::nullopt;
}

// Euclidean distance rounded by nearbyint: (0, 0) to (3, 4) gives 5. Results beyond the int range
// are clamped to its maximum.
int pixelDistance(const PixelPoint& a, const PixelPoint& b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double d = std::nearbyint(std::sqrt(dx * dx + dy * dy));
    return d > 2147483647.0 ? 2147483647 : static_cast<int>(d);
}

// Example: model scale 1, width 30 m and view scale 0.5 give floor(30 / 0.5 / 2) = 30 pixels. An
// out-of-range runway number gives 0.
int runwayHalfWidthPixels(const Scenery& model, const ViewTransform& view, int n)
{
    if (n < 1 || n > model.count(Kind::Piste)) {
        return 0;
    }
    const Object& o = model.object(Kind::Piste, n);
    const double w =
        wholeMetres(o.distance(rows::piste::Largeur));
    const double half = std::floor(model.scale * w / view.viewScale() / 2);
    // Also true for NaN, so NaN and very negative widths both give -2147483647.
    if (!(half > -2147483648.0)) {
        return -2147483647;
    }
    return half > 2147483647.0 ? 2147483647 : static_cast<int>(half);
}

// The checks are tried in order: point, then runway, then any other object. At d = 29, a drag is
// in reach but a double click is not.
bool withinReach(const Scenery& model, const ViewTransform& view, const Selection& sel, const PixelPoint& pointer,
                 Reach reach)
{
    const std::optional<PixelPoint> at = selectionPixel(model, view, sel);
    if (!at) {
        return false;
    }
    const int d = pixelDistance(*at, pointer);
    if (sel.polygonPoint != 0 || sel.routePoint != 0) {
        return d < 9;
    }
    if (sel.of(Kind::Piste) != 0) {
        return runwayHalfWidthPixels(model, view, sel.of(Kind::Piste)) >= d;
    }
    return reach == Reach::Drag ? d <= 29 : d < 29;
}

}  // namespace brv
