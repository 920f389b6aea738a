/*
 * Draws the map model with a QPainter in a fixed order: background, grid, fuel area, polygons,
 * roads, runways, buildings, 3D objects, dynamic objects, stations, start positions, then the
 * selection on top. Each object drawer converts map coordinates to pixels through the shared view.
 * It skips objects whose anchor pixel lies far off the canvas, and counts what it draws in stats_.
 * setPen skips building a new pen when the current one already matches. The scratch vectors are
 * reused across drawers, so a drawer must not fill one that a helper it calls also clears. Several
 * paths change how joints are drawn in XOR mode, where a pixel drawn twice disappears.
 */
#include "map/renderer.h"

#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/rows.h"
#include "text/numbers.h"
#include "units/units.h"
#include "model/upper.h"

namespace brv {

namespace {

// Pixel limit, measured from the canvas's top-left corner, beyond which polygon, road and runway
// anchor points are skipped, whatever the canvas size.
constexpr int kFarClip = 4000;

double num1(const Object& o, int row) { return o.value(row).toNumber(); }

// Matches the first character in either case, so `first` must be given in upper case. Empty cells
// give false.
bool beginsWith(const Cell& c, char first) {
    if (c.isEmpty()) return false;
    const std::string t = c.toText();
    return !t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == first;
}

// Non-positive or non-numeric counts give 0, and counts above kMaxPoints give kMaxPoints.
// Fractions are truncated, so 3.7 gives 3.
int pointCount(const Object& o, int maxRow) {
    const double n = o.value(maxRow).toNumber();
    if (!(n > 0)) return 0;
    return n > kMaxPoints ? kMaxPoints : static_cast<int>(n);
}

// Saturates at the int range: 3e10 gives INT_MAX. NaN fails the first test and gives INT_MIN.
int floorInt(double v) {
    if (!(v > -2147483648.0)) return std::numeric_limits<int>::min();
    if (!(v < 2147483647.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(std::floor(v));
}

// Sums in 64 bits so extreme coordinates cannot overflow. Division truncates toward zero, so (-3 +
// 0) / 2 gives -1.
QPoint mid(const QPoint& a, const QPoint& b) {
    return {static_cast<int>((std::int64_t{a.x()} + b.x()) / 2), static_cast<int>((std::int64_t{a.y()} + b.y()) / 2)};
}

// Magnitude of a pixel coordinate, safe for the far ends of the int range.
std::int64_t mag(int v) { return std::llabs(std::int64_t{v}); }

// Geometry of one runway in map units.
struct RunwayFrame {
    double px = 0, py = 0;  // centre
    // Unit vector of the true heading: at T = 0 it is (0, 1), at T = 90 it is (1, 0).
    double ux = 0, uy = 0;  // start end towards the opposite end
    // The heading vector turned right: at T = 0 it is (1, 0), at T = 90 it is (0, -1).
    double rx = 0, ry = 0;  // right of u
    float heading = 0;      // true heading T in degrees
    double L = 0, W = 0;    // whole metres
    // Model scale; multiplying by it turns the metre lengths L and W into map units.
    double k = 1;

    // A point at `dist` map units from the centre along the centre line
    // towards end `side` (-1 start, +1 opposite), `left` map units to the
    // left of an aircraft landing on that end.
    std::pair<double, double> at(int side, double dist, double left) const {
        // Side -1 negates both the distance and the lateral offset. For example, at T = 0 with
        // dist 10 and left 0, side +1 gives (px, py + 10) and side -1 gives (px, py - 10).
        return {px + side * dist * ux + side * left * rx, py + side * dist * uy + side * left * ry};
    }
};

}  // namespace

// Keeps references only, so the model, view and settings must outlive the renderer.
MapRenderer::MapRenderer(const Scenery& model, const ViewTransform& view, const Settings& settings)
    : model_(model), view_(view), settings_(settings) {}

// Every fill, grid line and clip test uses this size, so it must match the target before drawing.
void MapRenderer::setCanvasSize(int width, int height) {
    width_ = width;
    height_ = height;
}

// False when no selection is set.
bool MapRenderer::selected(Kind k, int n) const {
    return selection_ && selection_->of(k) == n;
}

// An 800 x 600 canvas clips beyond 1000 pixels on both axes. A 1200 x 900 canvas clips beyond 1200
// across and 1000 down.
bool MapRenderer::clipped1000(const QPoint& px) const {
    // Objects are skipped when their position pixel lies beyond 1000 pixels,
    // or beyond the canvas when it is larger than that.
    const int limX = std::max(1000, width_);
    const int limY = std::max(1000, height_);
    return mag(px.x()) > limX || mag(px.y()) > limY;
}

// The cache test includes the cap the new pen would get, so a pen set elsewhere with another cap
// is still replaced. Width 1 gives a flat cap, widths 2 to 5 a square cap, and 6 or more a round
// cap.
void MapRenderer::setPen(QPainter& p, const QColor& c, Qt::PenStyle style, int width) {
    const QPen& current = p.pen();
    if (current.width() == width && current.style() == style && current.color() == c &&
        current.capStyle() == (width >= 6 ? Qt::RoundCap : width > 1 ? Qt::SquareCap : Qt::FlatCap))
        return;
    QPen pen(c);
    pen.setStyle(style);
    pen.setWidth(width);
    if (width >= 6) {
        // Wide roads get round ends and joins; below that size the rounding
        // cannot be seen and only costs stroking time.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else if (width > 1) {
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::BevelJoin);
    } else {
        // The end pixel stays undrawn, so joined segments meet without a
        // doubled pixel (which XOR drawing would erase).
        pen.setCapStyle(Qt::FlatCap);
    }
    p.setPen(pen);
}

void MapRenderer::line(QPainter& p, const QPoint& a, const QPoint& b) {
    p.drawLine(a, b);
    ++stats_.segments;
}

void MapRenderer::polyline(QPainter& p, const std::vector<QPoint>& points) {
    const QPen& pen = p.pen();
    // In XOR mode a joint pixel drawn twice would vanish: the polyline path
    // draws each joint once.
    if (pen.style() == Qt::SolidLine && pen.width() <= 1 && points.size() >= 2 &&
        p.compositionMode() != QPainter::RasterOp_SourceXorDestination) {
        // With a solid one-pixel pen the segments go out as separate lines:
        // the painter then takes its direct line path instead of stroking
        // the polyline as a path (at most a joint pixel differs).
        lineScratch_.clear();
        // Each consecutive pair becomes one line, so n points make n - 1 lines.
        for (std::size_t i = 1; i < points.size(); ++i) lineScratch_.emplace_back(points[i - 1], points[i]);
        p.drawLines(lineScratch_.data(), static_cast<int>(lineScratch_.size()));
    } else {
        p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    // Counts one segment for each consecutive pair of points.
    stats_.segments += static_cast<long>(points.size()) - 1;
}

void MapRenderer::circle(QPainter& p, const QPoint& c, int r) {
    p.drawEllipse(c, r, r);
    ++stats_.circles;
}

// Draws the closed outline through the four corners. Mode 0 adds both diagonals. Any other mode
// adds a dashed line between the middles of edges 0-1 and 2-3, and a circle of radius at least 1
// at its middle. The pen is left solid in `colour`.
void MapRenderer::sub17(QPainter& p, const QColor& colour, int mode, const std::array<QPoint, 4>& c,
                        int radius) {
    setPen(p, colour);
    for (int i = 0; i < 4; ++i) line(p, c[i], c[(i + 1) % 4]);
    if (mode == 0) {
        line(p, c[0], c[2]);
        line(p, c[1], c[3]);
        return;
    }
    const QPoint a = mid(c[0], c[1]), b = mid(c[2], c[3]);
    setPen(p, colour, Qt::DashLine);
    line(p, a, b);
    setPen(p, colour);
    circle(p, mid(a, b), std::max(1, radius));
}

// --- grid --------------------------------------------------------------

void MapRenderer::GraphGrid(QPainter& p) {
    const int ox = view_.originX(), oy = view_.originY();
    // With the grid off, only the two dotted lines through the origin are drawn.
    if (!displayOption(settings_, DisplayOption::ShowGrid)) {
        setPen(p, colours_.gridVertical, Qt::DotLine);
        line(p, {ox, 0}, {ox, height_});
        setPen(p, colours_.gridHorizontal, Qt::DotLine);
        line(p, {0, oy}, {width_, oy});
        setPen(p, colours_.gridVertical);
        return;
    }
    setPen(p, colours_.axisVertical, Qt::DashLine);
    line(p, {ox, 0}, {ox, height_});
    setPen(p, colours_.axisHorizontal, Qt::DashLine);
    line(p, {0, oy}, {width_, oy});
    // Grid line pixel positions come from the view, using the settings' grid spacing and the model
    // scale.
    const GridLines g = view_.gridLines(width_, height_, num::val(settings_.grid), model_.scale);
    setPen(p, colours_.gridVertical, Qt::DotLine);
    for (int x : g.vertical) line(p, {x, 0}, {x, height_});
    setPen(p, colours_.gridHorizontal, Qt::DotLine);
    for (int y : g.horizontal) line(p, {0, y}, {width_, y});
    // Both branches end with a solid pen in the vertical grid colour.
    setPen(p, colours_.gridVertical);
}

// --- polygons and roads ------------------------------------------------

void MapRenderer::GraphDrawPol(QPainter& p, int poly) {
    // Out-of-range polygon numbers, and polygons with no points, draw nothing.
    if (poly < 1 || poly > model_.count(Kind::Polygone)) return;
    const Object& o = model_.object(Kind::Polygone, poly);
    const int n = pointCount(o, rows::polygone::Max);
    if (n == 0) return;
    const bool dots = displayOption(settings_, DisplayOption::ShowPolygonPoints);
    auto px = [&](int i) { return QPoint(view_.toPixelX(o.point(i).x), view_.toPixelY(o.point(i).y)); };
    auto near = [](const QPoint& q) { return mag(q.x()) <= kFarClip && mag(q.y()) <= kFarClip; };
    if (p.compositionMode() != QPainter::RasterOp_SourceXorDestination) {
        // Every edge leaves its end pixel to the next one, so the edges of
        // one colour can go out together whatever their order: two batches,
        // and two pen changes at most, however often the taxi-line mark
        // alternates along the outline.
        std::vector<QLine>& plain = lineScratch_;
        std::vector<QLine>& taxi = taxiScratch_;
        plain.clear();
        taxi.clear();
        QPoint from = px(1);
        // Edge i runs from point i to the next point. With 3 points the edges are 1→2, 2→3 and
        // 3→1.
        for (int i = 1; i <= n; ++i) {
            const int j = i == n ? 1 : i + 1;  // the closing edge ends at point 1
            const QPoint to = px(j);
            // An edge is kept only when its start pixel is within kFarClip. Its colour follows the
            // taxi mark of its end point j, not its start point.
            if (near(from)) (o.point(j).taxi == 1 ? taxi : plain).emplace_back(from, to);
            from = to;
        }
        // Plain edges go first, so taxi edges are drawn over them where they touch.
        for (auto* batch : {&plain, &taxi}) {
            if (batch->empty()) continue;
            setPen(p, batch == &taxi ? colours_.taxiLine : colours_.polygonEdge);
            p.drawLines(batch->data(), static_cast<int>(batch->size()));
            stats_.segments += static_cast<long>(batch->size());
        }
    } else {
        drawPolygonRuns(p, o, n);
    }
    if (dots) {
        setPen(p, colours_.polygonPoint);
        for (int i = 1; i <= n; ++i) {
            const QPoint at = px(i);
            // Points far off the canvas get no dot, just as their edges are skipped.
            if (near(at)) circle(p, at, 1);
        }
    }
    setPen(p, colours_.polygonEdge);
}

// In XOR mode a joint pixel drawn twice would vanish: consecutive edges of
// one colour go out as one polyline, which draws each joint once.
void MapRenderer::drawPolygonRuns(QPainter& p, const Object& o, int n) {
    auto px = [&](int i) { return QPoint(view_.toPixelX(o.point(i).x), view_.toPixelY(o.point(i).y)); };
    // Collects the points of consecutive kept edges that share one taxi mark. runTaxi starts at
    // -1, so the first kept edge always starts a new run.
    std::vector<QPoint>& run = scratch_;
    run.clear();
    int runTaxi = -1;
    auto flush = [&] {
        if (run.size() >= 2) {
            setPen(p, runTaxi ? colours_.taxiLine : colours_.polygonEdge);
            polyline(p, run);
        }
        run.clear();
    };
    QPoint from = px(1);
    for (int i = 1; i <= n; ++i) {
        const int j = i == n ? 1 : i + 1;  // the closing edge ends at point 1
        const QPoint to = px(j);
        // A far start point ends the current run, so no polyline ever spans a skipped edge.
        if (mag(from.x()) <= kFarClip && mag(from.y()) <= kFarClip) {
            const int taxi = o.point(j).taxi == 1 ? 1 : 0;
            if (taxi != runTaxi) {
                flush();
                runTaxi = taxi;
            }
            // A new run begins with its edge's start point. Later edges add only their end point,
            // so neighbouring edges share a joint.
            if (run.empty()) run.push_back(from);
            run.push_back(to);
        } else {
            flush();
        }
        from = to;
    }
    flush();
}

// Pixel width is the converted road width times the model scale, divided by the view scale, then
// floored. For example, 10 x 1 / 2 gives 5. Results below 2, and NaN, give 2; results above 32767
// are capped at 32767.
int MapRenderer::roadPixelWidth(int road) const {
    const Object& o = model_.object(Kind::Route, road);
    using namespace rows::route;
    const double w = ConverDistance(o.distance(Largeur)).toNumber();
    const double px = std::floor(model_.scale * w / view_.viewScale());
    if (!(px >= 2)) return 2;
    return px > 32767 ? 32767 : static_cast<int>(px);
}

// A road with width uses the river colour when its upper-cased type equals "FLEUVE", and the road
// colour otherwise. A zero-width line uses the line colour when its Poly3d object-name cell is
// empty, and line3d otherwise.
QColor MapRenderer::roadColour(int road) const {
    const Object& o = model_.object(Kind::Route, road);
    using namespace rows::route;
    if (o.value(Largeur).toNumber() != 0)
        return upper(o.value(Type).toText()) == "FLEUVE" ? colours_.river : colours_.road;
    const Cell& object = o.cell(Poly3d, cols::lineObject::Name);
    return object.isEmpty() || object.equals("") ? colours_.line : colours_.line3d;
}

void MapRenderer::GraphDrawRte(QPainter& p, int road, const QColor& colour) {
    if (road < 1 || road > model_.count(Kind::Route)) return;
    const Object& o = model_.object(Kind::Route, road);
    // Zero-width roads are dotted one-pixel lines. Roads with width are at least 2 pixels wide,
    // because roadPixelWidth never returns less.
    const bool wide = o.value(rows::route::Largeur).toNumber() != 0;
    const int width = wide ? roadPixelWidth(road) : 1;
    // Narrow roads (2 to 5 pixels) are laid down as parallel one-pixel lines,
    // shifted across the segment's main direction: the same pixels a thick
    // pen covers, at the cost of plain lines instead of outline stroking.
    const bool parallel = wide && width < 6;
    if (!wide)
        setPen(p, colour, Qt::DotLine);
    else if (parallel)
        setPen(p, colour);
    else
        setPen(p, colour, Qt::SolidLine, width);
    const int n = pointCount(o, rows::route::Max);
    // Consecutive drawn segments go out as one polyline, which also joins
    // wide segments without overlaps.
    std::vector<QPoint>& run = scratch_;
    run.clear();
    // polyline also clears lineScratch_. Here it is filled only on the parallel path, where flush
    // never calls polyline, so the two uses never overlap.
    std::vector<QLine>& copies = lineScratch_;
    copies.clear();
    auto flush = [&] {
        if (run.size() >= 2 && !parallel) polyline(p, run);
        run.clear();
    };
    // Offsets of the parallel copies across the segment. Width 2 gives 0..1, width 3 gives -1..1,
    // and width 4 gives -1..2, always `width` copies.
    const int lo = -(width - 1) / 2, hi = width / 2;
    if (n >= 1) {
        QPoint from(view_.toPixelX(o.point(1).x), view_.toPixelY(o.point(1).y));
        for (int c = 1; c < n; ++c) {
            const QPoint to(view_.toPixelX(o.point(c + 1).x), view_.toPixelY(o.point(c + 1).y));
            // Keeps segments whose start pixel is within kFarClip, the same test as `<= kFarClip`.
            // A start at 4000 is drawn; one at 4001 is skipped.
            if (mag(from.x()) < kFarClip + 1 && mag(from.y()) < kFarClip + 1) {
                if (parallel) {
                    // Mostly horizontal segments are shifted up and down, mostly vertical ones
                    // left and right. A 45-degree segment counts as horizontal.
                    const bool flat = std::llabs(std::int64_t{to.x()} - from.x()) >=
                                      std::llabs(std::int64_t{to.y()} - from.y());
                    for (int k = lo; k <= hi; ++k) {
                        const QPoint shift = flat ? QPoint(0, k) : QPoint(k, 0);
                        copies.emplace_back(from + shift, to + shift);
                    }
                    // Counts one segment per road segment, not one per copy.
                    ++stats_.segments;
                } else {
                    if (run.empty()) run.push_back(from);
                    run.push_back(to);
                }
            } else {
                flush();
            }
            from = to;
        }
    }
    flush();
    if (!copies.empty()) {
        // In XOR mode a pixel drawn twice would vanish: leave the end pixel
        // to the next segment there.
        QPen pen = p.pen();
        pen.setCapStyle(p.compositionMode() == QPainter::RasterOp_SourceXorDestination ? Qt::FlatCap
                                                                                       : Qt::SquareCap);
        p.setPen(pen);
        // All copies go out in one batch with the solid one-pixel pen set at the start.
        p.drawLines(copies.data(), static_cast<int>(copies.size()));
    }
    // Ends with a solid one-pixel pen, whatever width was used.
    setPen(p, colour);
}

void MapRenderer::drawPolygonPointMarker(QPainter& p, int poly, int point, const QColor& colour) {
    if (poly < 1 || poly > model_.count(Kind::Polygone) || point < 1 || point > kMaxPoints) return;
    const Point& pt = model_.object(Kind::Polygone, poly).point(point);
    setPen(p, colour);
    // The polygon point marker is a fixed 8-pixel-radius circle. Out-of-range polygons or points
    // draw nothing.
    circle(p, {view_.toPixelX(pt.x), view_.toPixelY(pt.y)}, 8);
}

void MapRenderer::drawRoadPointMarker(QPainter& p, int road, int point, const QColor& colour) {
    if (road < 1 || road > model_.count(Kind::Route) || point < 1 || point > kMaxPoints) return;
    const Point& pt = model_.object(Kind::Route, road).point(point);
    const int w = roadPixelWidth(road);
    setPen(p, colour);
    // Wider roads get a larger ring: width 10 gives radius 11, while width 5 gives radius 8.
    circle(p, {view_.toPixelX(pt.x), view_.toPixelY(pt.y)}, w < 7 ? 8 : w + 1);
}

// --- runways -----------------------------------------------------------

void MapRenderer::GraphDrawPis(QPainter& p, int poly, const QColor& clpis) {
    if (poly < 1 || poly > model_.count(Kind::Piste)) return;
    const Object& o = model_.object(Kind::Piste, poly);
    using namespace rows::piste;

    RunwayFrame f;
    f.px = num1(o, rows::PosX);
    f.py = num1(o, rows::PosY);
    const QPoint centre(view_.toPixelX(f.px), view_.toPixelY(f.py));
    // Only the runway centre is tested against kFarClip. A far centre skips the whole runway, aids
    // included.
    if (mag(centre.x()) > kFarClip || mag(centre.y()) > kFarClip) return;
    // The true heading is the stored heading minus the model's magnetic variation, computed in
    // float.
    f.heading = static_cast<float>(num1(o, Cap)) - model_.magVar;
    const double t = f.heading * kDegToRad;
    f.ux = std::sin(t);
    f.uy = std::cos(t);
    f.rx = std::cos(t);
    f.ry = -std::sin(t);
    f.k = model_.scale;
    f.L = wholeMetres(o.distance(Longueur));
    f.W = wholeMetres(o.distance(Largeur));
    const double k = f.k, L = f.L, W = f.W;
    const double hw = k * W / 2;
    const double kW = k * W;

    auto pix = [&](std::pair<double, double> m) { return QPoint(view_.toPixelX(m.first), view_.toPixelY(m.second)); };
    // A segment at `dist` along the centre line from `left1` to `left2`.
    auto across = [&](int side, double dist, double left1, double left2) {
        line(p, pix(f.at(side, dist, left1)), pix(f.at(side, dist, left2)));
    };
    // A segment along the runway at lateral offset `left`.
    auto along = [&](int side, double left, double d1, double d2) {
        line(p, pix(f.at(side, d1, left)), pix(f.at(side, d2, left)));
    };

    struct End {
        int side, seuilRow, signalRow, vasiRow, papiRow, tvasiRow;
        double d = 0, t = 0;
    };
    // ends[0] is the start end (side -1) with the *Debut rows; ends[1] is the opposite end with
    // the *Fin rows.
    std::array<End, 2> ends{{{-1, SeuilDebut, SignalDebut, VasiDebut, PapiDebut, TvasiDebut},
                             {1, SeuilFin, SignalFin, VasiFin, PapiFin, TvasiFin}}};
    for (End& e : ends) {
        e.d = wholeMetres(o.distance(e.seuilRow, cols::threshold::Displaced));
        e.t = wholeMetres(o.distance(e.seuilRow, cols::threshold::Stopway));
    }
    // Metres from the centre to an end's displaced threshold. L 2000 and d 300 give 700.
    auto a = [&](const End& e) { return L / 2 - e.d; };

    // 1. Displaced thresholds.
    setPen(p, clpis);
    for (const End& e : ends)
        if (e.d != 0) across(e.side, k * a(e), -hw, hw);
    // 2. Stopways.
    for (const End& e : ends) {
        if (e.t == 0) continue;
        setPen(p, clpis);
        across(e.side, k * L / 2, -hw, hw);
        setPen(p, colours_.stopway);
        along(e.side, -hw, k * L / 2, k * (L / 2 + e.t));
        along(e.side, hw, k * L / 2, k * (L / 2 + e.t));
        across(e.side, k * (L / 2 + e.t), -hw, hw);
    }
    // 3. VASI.
    for (const End& e : ends) {
        // VASI bars sit 0.9 to 1.15 runway widths to the left, for example 36 to 46 map units when
        // k is 1 and W is 40. A third bar in runway colour is added only for more than two bars.
        const double v = o.cell(e.vasiRow, cols::vasi::Bars).toNumber();
        if (!(v > 0)) continue;
        setPen(p, clpis);
        across(e.side, 0.93 * k * a(e), 0.9 * kW, 1.15 * kW);
        if (v > 2) across(e.side, 0.96 * k * a(e), 0.9 * kW, 1.15 * kW);
        setPen(p, colours_.runwayRed);
        across(e.side, 0.90 * k * a(e), 0.9 * kW, 1.15 * kW);
    }
    // 4. PAPI.
    for (const End& e : ends) {
        // An end without a PAPI kind, or with an angle cell equal to "0", is skipped. Otherwise
        // two runway-colour bars and two red bars alternate outward.
        if (o.cell(e.papiRow, cols::glideLights::Kind).isEmpty() || o.cell(e.papiRow, cols::glideLights::Angle).equals("0")) continue;
        const double dist = 0.8 * k * a(e);
        setPen(p, clpis);
        across(e.side, dist, 0.9 * kW, 1.0 * kW);
        across(e.side, dist, 1.3 * kW, 1.4 * kW);
        setPen(p, colours_.runwayRed);
        across(e.side, dist, 1.1 * kW, 1.2 * kW);
        across(e.side, dist, 1.5 * kW, 1.6 * kW);
    }
    // 5. T-VASI.
    for (const End& e : ends) {
        // Uses the same skip test as PAPI, on the T-VASI row.
        if (o.cell(e.tvasiRow, cols::glideLights::Kind).isEmpty() || o.cell(e.tvasiRow, cols::glideLights::Angle).equals("0")) continue;
        setPen(p, clpis);
        across(e.side, 0.8 * k * a(e), 0.9 * kW, 1.5 * kW);
        setPen(p, colours_.runwayRed);
        along(e.side, 1.2 * kW, 0.8 * k * a(e), 0.85 * k * a(e));
    }
    // 6. Approach lights; their length comes from the start end's stopway
    // for both ends.
    const double A = 0.1 * (L + ends[0].t);
    for (const End& e : ends) {
        // An end whose system cell, upper-cased, equals "NON" gets no approach lights.
        if (upper(o.cell(e.signalRow, cols::approach::System).toText()) == "NON") continue;
        const double base = L / 2 + e.t;
        setPen(p, colours_.runwayRed);
        along(e.side, 0, k * base, k * (base + A));
        for (double step : {1.5, 2.5, 3.5}) across(e.side, k * (base + step * A / 7), -hw, hw);
    }
    // 7. Outline with its dashed centre line and centre circle.
    {
        // The half-length and half-width vectors are rounded with nearestEven before being added
        // to the centre, so the four corners stay symmetric about it.
        const double hx = num::nearestEven(k * L / 2 * f.ux), hy = num::nearestEven(k * L / 2 * f.uy);
        const double wx = num::nearestEven(hw * f.rx), wy = num::nearestEven(hw * f.ry);
        const std::array<QPoint, 4> c{pix({f.px + hx + wx, f.py + hy + wy}), pix({f.px + hx - wx, f.py + hy - wy}),
                                      pix({f.px - hx - wx, f.py - hy - wy}), pix({f.px - hx + wx, f.py - hy + wy})};
        // Half the runway width in pixels, floored, minus 1, and at least 1. For example, k 1, W
        // 40 and view scale 2 give 9.
        const int radius = floorInt(k * W / view_.viewScale() / 2) - 1;
        // With this corner order, sub17's dashed line joins the middles of the two runway ends, so
        // it runs along the centre line.
        sub17(p, clpis, 1, c, radius < 1 ? 1 : radius);
    }
    // 8. Approach aids.
    if (!displayOption(settings_, DisplayOption::ShowStations)) {
        setPen(p, clpis);
        return;
    }
    // Floors each map offset before converting to pixels. Only the ILS shape uses this.
    auto floored = [&](int side, double dist, double angleDeg) {
        const double r = angleDeg * kDegToRad;
        return QPoint(view_.toPixelX(f.px + side * std::floor(dist * std::sin(r))),
                      view_.toPixelY(f.py + side * std::floor(dist * std::cos(r))));
    };
    const std::array<int, 2> ilsRows{IlsDebut, IlsFin};
    const std::array<int, 2> rangeRows{IlsDebutRange, IlsFinRange};
    for (int i = 0; i < 2; ++i) {
        // A frequency of "0" means no ILS at that end, as in the source.
        const Cell& frequency = o.cell(ilsRows[i], cols::ils::Frequency);
        if (frequency.isEmpty() || frequency.toText() == "0") continue;
        const int side = ends[i].side;
        // E sits at the runway end. B and C lie at range R beyond the end, 1.5 degrees either side
        // of the heading, and D lies on the heading at 0.97 of that distance. Side -1 turns the
        // start end's shape the other way.
        const double R = wholeMetres(o.distance(rangeRows[i]));
        const double rho = k * (R + L / 2);
        const QPoint E = floored(side, k * L / 2, f.heading);
        const QPoint B = floored(side, rho, f.heading + 1.5);
        const QPoint C = floored(side, rho, f.heading - 1.5);
        const QPoint D = floored(side, 0.97 * rho, f.heading);
        setPen(p, colours_.ils);
        line(p, E, B);
        line(p, E, C);
        line(p, B, D);
        line(p, D, C);
    }
    const std::array<QColor, 3> markerColours{colours_.innerMarker, colours_.middleMarker, colours_.outerMarker};
    for (int i = 0; i < 2; ++i) {
        const End& e = ends[i];
        const std::string kind = o.cell(e.seuilRow, cols::threshold::Kind).toText();
        // Marker distances start from the displaced threshold only when the threshold kind cell is
        // "1" or "3"; otherwise they start from the runway end.
        const double dPrime = (kind == "1" || kind == "3") ? e.d : 0;
        for (int m = 0; m < 3; ++m) {
            // Three marker rows per end, in index order. For example, i 1 and m 2 give ImDebut +
            // 5.
            const int row = ImDebut + 3 * i + m;
            if (num1(o, row) == 0) continue;
            const double dist = k * (wholeMetres(o.distance(row)) + L / 2 - dPrime);
            const QPoint c = pix(f.at(e.side, dist, 0));
            setPen(p, markerColours[m]);
            // Each marker is two circles, of radius 3 and 5, in its own colour.
            circle(p, c, 3);
            circle(p, c, 5);
        }
    }
    // Runway-end VOR and NDB symbols, on the centre line at their distance
    // beyond the runway end (the same place the fit counts them).
    for (int i = 0; i < 2; ++i) {
        for (int m = 0; m < 3; ++m) {
            for (bool isVor : {true, false}) {
                // VOR and NDB rows use the same layout: three rows per end, starting at VorDebut
                // and NdbDebut.
                const int row = (isVor ? VorDebut : NdbDebut) + 3 * i + m;
                if (num1(o, row) == 0) continue;
                const double dist = k * (wholeMetres(o.distance(row)) + L / 2);
                const QPoint c = pix(f.at(ends[i].side, dist, 0));
                if (isVor) {
                    setPen(p, colours_.vor);
                    vorSymbol(p, c, false);
                } else {
                    setPen(p, colours_.ndb);
                    ndbSymbol(p, c);
                }
            }
        }
    }
    setPen(p, clpis);
}

// --- buildings, 3D objects, dynamic objects ----------------------------

namespace {

std::array<QPoint, 4> rectangleCorners(const ViewTransform& v, double px, double py, double h, double w,
                                       double deg) {
    // The angle passes through float before the radian conversion, as the runway heading does.
    const double t = static_cast<float>(deg) * kDegToRad;
    const double ux = std::sin(t), uy = std::cos(t), rx = std::cos(t), ry = -std::sin(t);
    const double hx = num::nearestEven(h * ux), hy = num::nearestEven(h * uy);
    const double wx = num::nearestEven(w * rx), wy = num::nearestEven(w * ry);
    auto pix = [&](double x, double y) { return QPoint(v.toPixelX(x), v.toPixelY(y)); };
    // Corners run front-right, front-left, back-left, back-right relative to the heading. Edges
    // 0-1 and 2-3 are the two ends.
    return {pix(px + hx + wx, py + hy + wy), pix(px + hx - wx, py + hy - wy), pix(px - hx - wx, py - hy - wy),
            pix(px - hx + wx, py - hy + wy)};
}

}  // namespace

void MapRenderer::GraphDrawBat(QPainter& p, int poly, const QColor& clbat2) {
    if (poly < 1 || poly > model_.count(Kind::Batiment)) return;
    const Object& o = model_.object(Kind::Batiment, poly);
    using namespace rows::batiment;
    const double px = num1(o, rows::PosX), py = num1(o, rows::PosY);
    if (clipped1000(QPoint(view_.toPixelX(px), view_.toPixelY(py)))) return;
    // Half-length and half-width are rounded with nearestEven before the corners are built.
    const double h = num::nearestEven(num1(o, Longueur) / 2);
    const double w = num::nearestEven(num1(o, Largeur) / 2);
    sub17(p, clbat2, 0, rectangleCorners(view_, px, py, h, w, num1(o, Orientation)));
}

void MapRenderer::GraphDrawP3d(QPainter& p, int poly, const QColor& clp3d2) {
    if (poly < 1 || poly > model_.count(Kind::Poly3d)) return;
    const Object& o = model_.object(Kind::Poly3d, poly);
    using namespace rows::poly3d;
    const double px = num1(o, rows::PosX), py = num1(o, rows::PosY);
    if (clipped1000(QPoint(view_.toPixelX(px), view_.toPixelY(py)))) return;
    const double orientation = num1(o, Orientation);
    const std::string type = o.cell(Type, cols::objectType::Name).toText();
    // Types whose name does not start with '@' are plain rectangles built from length and width.
    if (type.empty() || type[0] != '@') {
        sub17(p, clp3d2, 0, rectangleCorners(view_, px, py, num1(o, Longueur) / 2, num1(o, Largeur) / 2, orientation));
        return;
    }
    const int slot = static_cast<int>(o.cell(Type, cols::objectType::Slot).toNumber());
    // No lookup function, or no outline for the slot, leaves outline null.
    const MacroOutline* outline = outlines_ ? outlines_(slot) : nullptr;
    bool drawn = false;
    if (outline) {
        const double s = view_.viewScale();
        const double taille = num1(o, Taille);
        // Outline rotation uses 180 minus the orientation, passed through float.
        const double th = static_cast<float>(180.0 - orientation) * kDegToRad;
        const double ct = std::cos(th), st = std::sin(th);
        // The object's pixel position is computed here from the view origin and scale, with y
        // flipped, rather than through toPixelX and toPixelY.
        const double bx = view_.originX() + px / s, by = view_.originY() - py / s;
        auto pix = [&](unsigned char n) {
            // Outline point n is scaled by the size value, divided by the view scale, rounded with
            // nearestEven, then rotated by th about the position.
            const double A = num::nearestEven(taille * outline->x[n] / s);
            const double B = num::nearestEven(taille * outline->z[n] / s);
            return QPoint(floorInt(bx - (A * ct + B * st)), floorInt(by - (A * st - B * ct)));
        };
        setPen(p, clp3d2);
        const std::string& e = outline->outline;
        // Reads the outline string as pairs of point indices, one line per pair. "ZZ" pairs are
        // skipped, and an odd last character is ignored.
        for (std::size_t i = 0; i + 1 < e.size(); i += 2) {
            if (e[i] == 'Z' && e[i + 1] == 'Z') continue;
            line(p, pix(static_cast<unsigned char>(e[i])), pix(static_cast<unsigned char>(e[i + 1])));
            drawn = true;
        }
    }
    // When nothing was drawn, because there was no outline or only "ZZ" pairs, a 20 x 20 map-unit
    // square with orientation 0 is drawn instead.
    if (!drawn) sub17(p, clp3d2, 0, rectangleCorners(view_, px, py, 10, 10, 0));
}

void MapRenderer::GraphDrawDyn(QPainter& p, int poly, const QColor& cldyn) {
    if (poly < 1 || poly > model_.count(Kind::Dyn)) return;
    const Object& o = model_.object(Kind::Dyn, poly);
    using namespace rows::dyn;
    const double px = num1(o, rows::PosX), py = num1(o, rows::PosY);
    const QPoint at(view_.toPixelX(px), view_.toPixelY(py));
    if (clipped1000(at)) return;
    const std::string type = upper(o.value(Type).toText());
    // Unknown types keep f = 0, which collapses the outline onto the position point.
    double f = 0;
    if (type == "CESSNA" || type == "MILJET" || type == "TRUCK")
        f = 0.8;
    else if (type == "LEARJET")
        f = 1.6;
    else if (type == "BIGJET")
        f = 3.2;
    // Point offsets along (first) and across (second) the orientation, scaled by f. Trucks use the
    // first table with 6 points; everything else uses the second with 13.
    static constexpr int truck[][2] = {{5, 1}, {4, 2}, {-4, 2}, {-4, -2}, {4, -2}, {5, -1}};
    static constexpr int plane[][2] = {{4, 0},  {1, 1},   {0, 5},  {-1, 5},  {-1, 1},  {-3, 0}, {-4, 2},
                                       {-4, -2}, {-3, 0}, {-1, -1}, {-1, -5}, {0, -5}, {1, -1}};
    const double t = static_cast<float>(num1(o, Orientation)) * kDegToRad;
    // v points left of the heading: at t = 0, u is (0, 1) and v is (-1, 0).
    const double ux = std::sin(t), uy = std::cos(t), vx = -std::cos(t), vy = std::sin(t);
    const bool isTruck = type == "TRUCK";
    const int n = isTruck ? 6 : 13;
    auto pt = [&](int i) {
        const int pp = isTruck ? truck[i][0] : plane[i][0];
        const int q = isTruck ? truck[i][1] : plane[i][1];
        return QPoint(view_.toPixelX(px + f * (pp * ux + q * vx)), view_.toPixelY(py + f * (pp * uy + q * vy)));
    };
    setPen(p, cldyn);
    QPoint first = pt(0), from = first;
    for (int i = 1; i < n; ++i) {
        const QPoint to = pt(i);
        line(p, from, to);
        from = to;
    }
    // The closing line returns to the first point.
    line(p, from, first);
    // Marks the position itself with a single one-pixel point, counted in stats_.points.
    QPen dot(cldyn);
    dot.setWidth(1);
    p.setPen(dot);
    p.drawPoint(at);
    ++stats_.points;
    setPen(p, cldyn);
}

// --- fuel, stations, start positions -----------------------------------

void MapRenderer::GraphDrawFue(QPainter& p, const QColor& clfuel) {
    if (!model_.exists(Record::Fuel)) return;
    const Object& o = model_.record(Record::Fuel);
    const double px = num1(o, rows::PosX), py = num1(o, rows::PosY);
    if (clipped1000(QPoint(view_.toPixelX(px), view_.toPixelY(py)))) return;
    // Half side in map units. The fuel area is an axis-aligned square that ignores any
    // orientation.
    const double half =
        model_.scale * wholeMetres(o.distance(rows::fuel::Largeur)) / 2;
    // a is the top-left corner, since a larger map y gives a smaller pixel y; b is the
    // bottom-right corner.
    const QPoint a(view_.toPixelX(px - half), view_.toPixelY(py + half));
    const QPoint b(view_.toPixelX(px + half), view_.toPixelY(py - half));
    setPen(p, clfuel);
    line(p, a, {b.x(), a.y()});
    line(p, {b.x(), a.y()}, b);
    line(p, b, {a.x(), b.y()});
    line(p, {a.x(), b.y()}, a);
}

void MapRenderer::GraphDrawAti(QPainter& p, int poly, const QColor& colour) {
    if (poly < 1 || poly > model_.count(Kind::Atis)) return;
    const Object& o = model_.object(Kind::Atis, poly);
    const QPoint c(view_.toPixelX(num1(o, rows::PosX)), view_.toPixelY(num1(o, rows::PosY)));
    if (clipped1000(c)) return;
    // ks is pixels per metre. With ks 1, r = 15 and the cross arms reach e = 13.
    const double ks = model_.scale / view_.viewScale();
    // A radius beyond 2^24 pixels is off every canvas whatever its exact size.
    const int r = std::clamp(floorInt(15 * ks), 3, 1 << 24);
    const int e = std::clamp(floorInt(r - 2 * ks), -(1 << 24), 1 << 24);
    setPen(p, colour);
    circle(p, c, r);
    line(p, c + QPoint(-e, -e), c + QPoint(e, e));
    line(p, c + QPoint(-e, e), c + QPoint(e, -e));
}

void MapRenderer::vorSymbol(QPainter& p, const QPoint& c, bool dme) {
    static constexpr int hex[6][2] = {{-6, 12}, {6, 12}, {14, 0}, {6, -12}, {-6, -12}, {-14, 0}};
    // The six offsets are joined in order, the last back to the first.
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        line(p, c + QPoint(hex[i][0], hex[i][1]), c + QPoint(hex[j][0], hex[j][1]));
    }
    if (dme) {
        // The DME box is 30 x 26 pixels around the hexagon.
        const QPoint a = c + QPoint(-15, -13), b = c + QPoint(15, 13);
        line(p, a, {b.x(), a.y()});
        line(p, {b.x(), a.y()}, b);
        line(p, b, {a.x(), b.y()});
        line(p, {a.x(), b.y()}, a);
    }
}

void MapRenderer::ndbSymbol(QPainter& p, const QPoint& c) {
    // One solid circle of radius 4, then dotted circles of radius 7, 10 and 13. The caller's pen
    // is restored afterwards.
    const QPen pen = p.pen();
    circle(p, c, 4);
    QPen dotted = pen;
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    for (int r : {7, 10, 13}) circle(p, c, r);
    p.setPen(pen);
}

void MapRenderer::GraphDrawVor(QPainter& p, int poly, const QColor& colour) {
    if (poly < 1 || poly > model_.count(Kind::Vor)) return;
    const Object& o = model_.object(Kind::Vor, poly);
    const QPoint c(view_.toPixelX(num1(o, rows::PosX)), view_.toPixelY(num1(o, rows::PosY)));
    if (clipped1000(c)) return;
    setPen(p, colour);
    // The DME box is drawn when the DME cell begins with "O" in either case.
    vorSymbol(p, c, beginsWith(o.value(rows::vor::Dme), 'O'));
}

void MapRenderer::GraphDrawNdb(QPainter& p, int poly, const QColor& colour) {
    if (poly < 1 || poly > model_.count(Kind::Ndb)) return;
    const Object& o = model_.object(Kind::Ndb, poly);
    const QPoint c(view_.toPixelX(num1(o, rows::PosX)), view_.toPixelY(num1(o, rows::PosY)));
    if (clipped1000(c)) return;
    setPen(p, colour);
    ndbSymbol(p, c);
}

void MapRenderer::DrawStartPosition(QPainter& p, int index, const QColor& colour) {
    if (index < 1 || index > model_.count(Kind::Position)) return;
    // A position given only by latitude and longitude is drawn where its
    // map position will be once placed (the designer places it on opening).
    Object placed;
    const Object* op = &model_.object(Kind::Position, index);
    // The copy is converted, so the model itself is never changed by drawing.
    if (op->value(rows::PosX).isEmpty()) {
        placed = *op;
        LatLonToXY(model_, placed);
        op = &placed;
    }
    const Object& o = *op;
    const double px = num1(o, rows::PosX), py = num1(o, rows::PosY);
    if (clipped1000(QPoint(view_.toPixelX(px), view_.toPixelY(py)))) return;
    const double t = static_cast<float>(num1(o, rows::position::Cap)) * kDegToRad;
    const double ux = std::sin(t), uy = std::cos(t), vx = -std::cos(t), vy = std::sin(t);
    // Arrow points are offsets along (a) and to the left (b) of the heading, 2 map units per step.
    auto pt = [&](int a, int b) {
        return QPoint(view_.toPixelX(px + 2 * (a * ux + b * vx)), view_.toPixelY(py + 2 * (a * uy + b * vy)));
    };
    setPen(p, colour);
    line(p, pt(3, -2), pt(5, 0));
    line(p, pt(5, 0), pt(3, 2));
    line(p, pt(5, 0), pt(-4, 0));
    line(p, pt(0, -2), pt(0, 2));
}

// --- the full redraw ---------------------------------------------------

void MapRenderer::GraphDraw(QPainter& p) {
    // Stats cover one full redraw: objects, then the selection.
    stats_ = {};
    drawObjects(p, true);
    drawSelection(p);
}

// Like GraphDraw, but with no selection and no selection-label refresh.
void MapRenderer::drawBase(QPainter& p) {
    stats_ = {};
    drawObjects(p, false);
}

void MapRenderer::drawObjects(QPainter& p, bool labelHook) {
    // Resets the painter: no XOR from earlier drawing, no antialiasing and no fill, so every shape
    // is an outline.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // The background is filled, then the background hook paints over it, then the grid goes on
    // top.
    p.fillRect(0, 0, width_, height_, colours_.background);
    if (hooks_.drawBackground) hooks_.drawBackground(p);
    // In GraphDraw this hook runs here and again in drawSelection.
    if (labelHook && hooks_.refreshSelectionLabel) hooks_.refreshSelectionLabel();
    GraphGrid(p);

    if (model_.exists(Record::Fuel)) GraphDrawFue(p, colours_.fuel);
    if (displayOption(settings_, DisplayOption::ShowPolygons))
        for (int i = 1; i <= model_.count(Kind::Polygone); ++i) GraphDrawPol(p, i);
    // Roads with width are drawn first and zero-width lines second, so the dotted lines show on
    // top.
    if (displayOption(settings_, DisplayOption::ShowRoads)) {
        const int n = model_.count(Kind::Route);
        for (int i = 1; i <= n; ++i)
            if (model_.object(Kind::Route, i).value(rows::route::Largeur).toNumber() != 0)
                GraphDrawRte(p, i, roadColour(i));
        for (int i = 1; i <= n; ++i)
            if (model_.object(Kind::Route, i).value(rows::route::Largeur).toNumber() == 0)
                GraphDrawRte(p, i, roadColour(i));
    }
    // Runways, buildings, 3D objects, dynamic objects and start positions are drawn whatever the
    // display options.
    for (int i = 1; i <= model_.count(Kind::Piste); ++i) GraphDrawPis(p, i, colours_.runway);
    // Runs a member drawer for every object of a kind, numbered from 1.
    auto each = [&](Kind k, const QColor& normal, void (MapRenderer::*draw)(QPainter&, int, const QColor&)) {
        for (int i = 1; i <= model_.count(k); ++i) (this->*draw)(p, i, normal);
    };
    each(Kind::Batiment, colours_.building, &MapRenderer::GraphDrawBat);
    each(Kind::Poly3d, colours_.object3d, &MapRenderer::GraphDrawP3d);
    each(Kind::Dyn, colours_.dynamic, &MapRenderer::GraphDrawDyn);
    if (displayOption(settings_, DisplayOption::ShowStations)) {
        each(Kind::Atis, colours_.atis, &MapRenderer::GraphDrawAti);
        each(Kind::Vor, colours_.vor, &MapRenderer::GraphDrawVor);
        each(Kind::Ndb, colours_.ndb, &MapRenderer::GraphDrawNdb);
    }
    each(Kind::Position, colours_.startPosition, &MapRenderer::DrawStartPosition);
    setPen(p, colours_.runway);
}

bool MapRenderer::drawSelectedItem(QPainter& p) {
    static const Selection kNone;
    // With no selection set, a default Selection is used instead.
    const Selection& sel = selection_ ? *selection_ : kNone;
    bool drawn = false;
    const auto mode = p.compositionMode();
    if (sel.fuel && model_.exists(Record::Fuel)) {
        GraphDrawFue(p, colours_.highlight);
        drawn = true;
    }
    auto one = [&](Kind k, void (MapRenderer::*draw)(QPainter&, int, const QColor&)) {
        const int n = sel.of(k);
        // An index out of the kind's range draws nothing and does not count as drawn.
        if (n < 1 || n > model_.count(k)) return;
        (this->*draw)(p, n, colours_.highlight);
        drawn = true;
    };
    one(Kind::Piste, &MapRenderer::GraphDrawPis);
    one(Kind::Batiment, &MapRenderer::GraphDrawBat);
    one(Kind::Poly3d, &MapRenderer::GraphDrawP3d);
    one(Kind::Dyn, &MapRenderer::GraphDrawDyn);
    if (displayOption(settings_, DisplayOption::ShowStations)) {
        one(Kind::Atis, &MapRenderer::GraphDrawAti);
        one(Kind::Vor, &MapRenderer::GraphDrawVor);
        one(Kind::Ndb, &MapRenderer::GraphDrawNdb);
    }
    one(Kind::Position, &MapRenderer::DrawStartPosition);

    // The point markers are XOR circles, so that drawing one again erases it.
    const int selPoly = sel.of(Kind::Polygone);
    // Polygons and roads are not redrawn in the highlight colour; only the ring on their selected
    // point is. The painter's mode is restored after each ring.
    if (sel.polygonPoint != 0 && selPoly != 0) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        drawPolygonPointMarker(p, selPoly, sel.polygonPoint, colours_.highlight);
        p.setCompositionMode(mode);
        drawn = true;
    }
    const int selRoad = sel.of(Kind::Route);
    if (sel.routePoint != 0 && selRoad != 0) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        drawRoadPointMarker(p, selRoad, sel.routePoint, colours_.highlight);
        p.setCompositionMode(mode);
        drawn = true;
    }
    // Ends with the runway pen, as drawObjects does.
    setPen(p, colours_.runway);
    return drawn;
}

void MapRenderer::drawSelection(QPainter& p) {
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // selectionDrawn fires only when something was highlighted. The label and sections-menu hooks
    // run on every call.
    if (drawSelectedItem(p) && hooks_.selectionDrawn) hooks_.selectionDrawn();
    if (hooks_.refreshSelectionLabel) hooks_.refreshSelectionLabel();
    if (hooks_.refreshSectionsMenu) hooks_.refreshSectionsMenu();
}

}  // namespace brv
