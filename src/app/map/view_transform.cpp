/*
 * Maps between canvas pixels and map coordinates through an origin pixel (ox_, oy_) and a view
 * scale in map units per pixel, with map Y growing upward. GraphInit resets the origin and fits
 * the scale to the extents of the polygons, routes, runways, buildings, 3D objects, dynamic
 * objects and, if shown, stations. Then GraphResize lays out the scroll bars and sets both to
 * their middle value. Zooms divide or multiply the scale by 1.5 about a fixed pixel, pans and
 * recentring shift the origin, and scroll values map linearly onto it. gridLines walks out from
 * the origin in grid steps within a 16-bit range.
 */
#include "map/view_transform.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/rows.h"
#include "text/numbers.h"
#include "units/units.h"

namespace brv {

namespace {

int nearestInt(double v) { return ViewTransform::nearestPixel(v); }

// The origin saturates at the ends of the int range instead of wrapping.
int addPixels(int a, std::int64_t b) { return nearestInt(static_cast<double>(a + b)); }

// True only for a text cell whose text begins with '@'; a numeric cell never counts.
bool startsWithAt(const Cell& c) {
    if (!c.isText()) return false;
    const std::string t = c.toText();
    return !t.empty() && t[0] == '@';
}

// Collects the largest |X| and |Y| over the positions the fit measures.
class ExtentCollector {
public:
    // Rounds through num::nearestEven, then keeps the value as an integer.
    void add(double x, double y) {
        add(static_cast<std::int64_t>(num::nearestEven(x)),
            static_cast<std::int64_t>(num::nearestEven(y)));
    }
    void add(std::int64_t x, std::int64_t y) {
        // Only magnitudes are kept, so the fit is symmetric about the map origin: a point at X =
        // -800 counts like one at 800.
        ex_ = std::max<std::int64_t>(ex_, std::llabs(x));
        ey_ = std::max<std::int64_t>(ey_, std::llabs(y));
    }
    FitExtents result() const {
        // Each extent is clamped to the int32 maximum before narrowing.
        constexpr std::int64_t cap = std::numeric_limits<std::int32_t>::max();
        return {static_cast<std::int32_t>(std::min(ex_, cap)),
                static_cast<std::int32_t>(std::min(ey_, cap))};
    }

private:
    std::int64_t ex_ = 0;
    std::int64_t ey_ = 0;
};

int pointCount(const Object& o, int maxRow) {
    const double n = o.value(maxRow).toNumber();
    // A count that is zero, negative or NaN gives no points; a count above kMaxPoints is clamped,
    // and 3.7 gives 3.
    if (!(n > 0)) return 0;
    return n > kMaxPoints ? kMaxPoints : static_cast<int>(n);
}

void addPointList(ExtentCollector& c, const Object& o, int maxRow) {
    const int n = pointCount(o, maxRow);
    for (int i = 1; i <= n; ++i) c.add(std::int64_t{o.point(i).x}, std::int64_t{o.point(i).y});
}

// Four corners P +- h*u +- w*r of an object oriented at `deg` degrees.
void addRectangle(ExtentCollector& c, double px, double py, double h, double w, double deg,
                  bool roundOffsets) {
    const double t = static_cast<float>(deg) * kDegToRad;
    // Heading runs clockwise from +Y: at 90 degrees u is (1, 0) and r is (0, -1), so h 10 and w 4
    // put corners at px +- 10, py -+ 4.
    const double ux = std::sin(t), uy = std::cos(t);
    const double rx = std::cos(t), ry = -std::sin(t);
    double hx = h * ux, hy = h * uy, wx = w * rx, wy = w * ry;
    // Only runways round these offsets; buildings and 3D objects pass false.
    if (roundOffsets) {
        hx = num::nearestEven(hx);
        hy = num::nearestEven(hy);
        wx = num::nearestEven(wx);
        wy = num::nearestEven(wy);
    }
    for (int a : {1, -1})
        for (int b : {1, -1}) c.add(px + a * hx + b * wx, py + a * hy + b * wy);
}

void addRunway(ExtentCollector& c, const Object& o, float k, float magVar, bool withStations) {
    using namespace rows::piste;
    const double px = o.value(rows::PosX).toNumber();
    const double py = o.value(rows::PosY).toNumber();
    // The stored heading minus the magnetic variation, kept in float, orients both the rectangle
    // and the station points.
    const float heading = static_cast<float>(o.value(Cap).toNumber()) - magVar;
    const double t = heading * kDegToRad;
    const double L = wholeMetres(o.distance(Longueur));
    const double W = wholeMetres(o.distance(Largeur));
    const double s1 = wholeMetres(o.distance(SeuilDebut, cols::threshold::Stopway));
    const double s2 = wholeMetres(o.distance(SeuilFin, cols::threshold::Stopway));
    // The half-length covers the length, both stopways and a further 300; both halves are
    // multiplied by the scale k.
    addRectangle(c, px, py, k * (L + 300 + s1 + s2) / 2, k * W / 2, heading, true);
    // With stations hidden, only the runway rectangle counts.
    if (!withStations) return;

    const double ux = std::sin(t), uy = std::cos(t);
    auto ils = [&](int ilsRow, int rangeRow, double side) {
        // An ILS with an empty frequency cell adds nothing. Otherwise it adds two points at
        // k*(range + L/2) from the centre, 1.5 degrees either side of the heading, floored before
        // the side sign is applied.
        if (o.cell(ilsRow, cols::ils::Frequency).isEmpty()) return;
        const double R = wholeMetres(o.distance(rangeRow));
        const double rho = k * (R + L / 2);
        for (double da : {1.5, -1.5}) {
            const double a = (heading + da) * kDegToRad;
            c.add(px + side * std::floor(rho * std::sin(a)), py + side * std::floor(rho * std::cos(a)));
        }
    };
    ils(IlsDebut, IlsDebutRange, -1);
    ils(IlsFin, IlsFinRange, 1);

    // Walks every row from VorDebut through ImDebut + 5 and skips zero values; a nonzero row adds
    // one point along the heading at k*(distance + L/2).
    for (int row = VorDebut; row <= ImDebut + 5; ++row) {
        if (o.value(row).toNumber() == 0) continue;
        // Within each group of six rows the first three belong to the start end.
        const bool startEnd = ((row - VorDebut) % 6) < 3;
        const double d = k * (wholeMetres(o.distance(row)) + L / 2);
        // Example: row VorDebut + 4 gives (4 % 6) = 4, not below 3, so the point lies past the far
        // end (+1).
        const double side = startEnd ? -1 : 1;
        c.add(px + side * std::floor(d * ux), py + side * std::floor(d * uy));
    }
}

void addObject3d(ExtentCollector& c, const Object& o, const OutlineLookup& outlines) {
    using namespace rows::poly3d;
    const double px = o.value(rows::PosX).toNumber();
    const double py = o.value(rows::PosY).toNumber();
    const double orientation = o.value(Orientation).toNumber();
    const int slot = static_cast<int>(o.cell(Type, cols::objectType::Slot).toNumber());
    // Only a user macro's slot number names an outline; catalogue objects
    // keep their catalogue row in the same column and are drawn as rectangles.
    const MacroOutline* outline =
        (slot != 0 && startsWithAt(o.cell(Type, cols::objectType::Name)) && outlines) ? outlines(slot) : nullptr;
    // Each outline vertex with nonzero x and z is scaled by Taille, rounded and rotated by 180
    // minus the orientation. X is px minus the offset, floored; y is py plus the other component,
    // rounded up, since -floor(-v) is ceil(v).
    if (outline) {
        const double taille = o.value(Taille).toNumber();
        const double th = static_cast<float>(180.0 - orientation) * kDegToRad;
        const double ct = std::cos(th), st = std::sin(th);
        for (int i = 1; i <= MacroOutline::kMaxPoint; ++i) {
            const int a = outline->x[i], b = outline->z[i];
            if (a == 0 || b == 0) continue;
            const double A = num::nearestEven(taille * a), B = num::nearestEven(taille * b);
            c.add(std::floor(px - (A * ct + B * st)), -std::floor(-py - (A * st - B * ct)));
        }
        return;
    }
    // Without an outline, the object counts as a rectangle of half its Longueur by half its
    // Largeur, unrounded.
    addRectangle(c, px, py, o.value(Longueur).toNumber() / 2, o.value(Largeur).toNumber() / 2,
                 orientation, false);
}

void addStation(ExtentCollector& c, const Object& o, float k) {
    using namespace rows::station;
    // A station with an Angle value is placed by bearing and scaled distance from the map origin,
    // ignoring its PosX and PosY.
    if (!o.value(Angle).isEmpty()) {
        const double a = static_cast<float>(o.value(Angle).toNumber()) * kDegToRad;
        const double d = wholeMetres(o.distance(Distance)) * k;
        c.add(std::sin(a) * d, std::cos(a) * d);
        return;
    }
    c.add(o.value(rows::PosX).toNumber(), o.value(rows::PosY).toNumber());
}

}  // namespace

void ViewTransform::setClientSize(int width, int height) {
    clientW_ = width;
    clientH_ = height;
    // The centre pixel sits 10 pixels up and left of the true middle: a width of 800 gives cx_
    // 390.
    cx_ = nearestInt(width / 2.0 - 10);
    cy_ = nearestInt(height / 2.0 - 10);
}


MapPoint ViewTransform::toMap(int px, int py) const {
    // The offset from the origin times the scale, floored, with Y flipped. Example: scale 2,
    // origin (400, 300), pixel (410, 290) gives map (20, 20).
    const double s = viewScale_;
    return {static_cast<std::int64_t>(std::floor((double(px) - ox_) * s)),
            static_cast<std::int64_t>(std::floor((double(oy_) - py) * s))};
}

FitExtents ViewTransform::fitExtents(const Scenery& model, bool withStations,
                                     const OutlineLookup& outlines) {
    ExtentCollector c;
    const float k = model.scale;
    for (int i = 1; i <= model.count(Kind::Polygone); ++i)
        addPointList(c, model.object(Kind::Polygone, i), rows::polygone::Max);
    for (int i = 1; i <= model.count(Kind::Route); ++i)
        addPointList(c, model.object(Kind::Route, i), rows::route::Max);
    for (int i = 1; i <= model.count(Kind::Piste); ++i)
        addRunway(c, model.object(Kind::Piste, i), k, model.magVar, withStations);
    for (int i = 1; i <= model.count(Kind::Batiment); ++i) {
        const Object& o = model.object(Kind::Batiment, i);
        using namespace rows::batiment;
        addRectangle(c, o.value(rows::PosX).toNumber(), o.value(rows::PosY).toNumber(),
                     o.value(Longueur).toNumber() / 2, o.value(Largeur).toNumber() / 2,
                     o.value(Orientation).toNumber(), false);
    }
    for (int i = 1; i <= model.count(Kind::Poly3d); ++i)
        addObject3d(c, model.object(Kind::Poly3d, i), outlines);
    for (int i = 1; i <= model.count(Kind::Dyn); ++i) {
        const Object& o = model.object(Kind::Dyn, i);
        c.add(o.value(rows::PosX).toNumber(), o.value(rows::PosY).toNumber());
    }
    if (withStations)
        for (Kind kind : {Kind::Atis, Kind::Ndb, Kind::Vor})
            for (int i = 1; i <= model.count(kind); ++i) addStation(c, model.object(kind, i), k);
    return c.result();
}

void ViewTransform::GraphCalcEchelle(const Scenery& model, bool withStations,
                                     const OutlineLookup& outlines) {
    // fitExtents ignores the view scale; resetting to 1 first means a client of zero size ends at
    // 1.25.
    viewScale_ = 1.0f;
    const FitExtents e = fitExtents(model, withStations, outlines);
    float s = viewScale_;
    if (clientW_ != 0 && clientH_ != 0) {
        const float ex = static_cast<float>(e.ex), ey = static_cast<float>(e.ey);
        // The axis with the larger extent per client pixel wins. Example: extents 4000 by 1000 in
        // an 800 by 600 client compare 2.5 with 0.83, so s is 4000 / 390, about 10.26, and 12.8
        // after the 1.25, which puts the farthest item at 80% of the half-width.
        const bool wide = ex / clientW_ / 2 > ey / clientH_ / 2;
        const int divisor = wide ? cx_ : cy_;
        // A window too small to have a centre keeps the unit scale.
        s = divisor == 0 ? 1.0f : std::fabs((wide ? ex : ey) / static_cast<float>(divisor));
    }
    s *= 1.25f;
    // Empty scenery gives extents 0 and so scale 0, which falls back to 1.
    if (s == 0) s = 1.0f;
    viewScale_ = s;
}

void ViewTransform::GraphInit(const Scenery& model, const Settings& settings,
                              const OutlineLookup& outlines) {
    viewScale_ = 1.0f;
    // The origin is reset before the fit; GraphResize then recomputes it from the middle scroll
    // values.
    ox_ = cx_;
    oy_ = cy_;
    GraphCalcEchelle(model, displayOption(settings, DisplayOption::ShowStations), outlines);
    GraphResize(clientW_, clientH_);
    scrollRedraw_ = true;
}

// Zooms about the centre pixel; zoomOut does the same.
bool ViewTransform::zoomIn() { return zoomInAt(cx_, cy_); }

bool ViewTransform::zoomOut() { return zoomOutAt(cx_, cy_); }

bool ViewTransform::zoomInAt(int px, int py) {
    const float old = viewScale_;
    // Refuses, leaving the view as it is, when the new scale would be 0.1 or less. The pixel (px,
    // py) keeps its map point: with px 400, ox_ 300 and scale 3 becoming 2, ox_ moves to 400 - 100
    // * 1.5 = 250.
    if (!(old / 1.5f > 0.1f)) return false;
    const float now = old / 1.5f;
    ox_ = nearestInt(px - (double(px) - ox_) * old / now);
    oy_ = nearestInt(py - (double(py) - oy_) * old / now);
    viewScale_ = now;
    return true;
}

bool ViewTransform::zoomOutAt(int px, int py) {
    const float old = viewScale_;
    // The mirror of zoomInAt: refuses when the new scale would reach 1000 or more.
    if (!(old * 1.5f < 1000.0f)) return false;
    const float now = old * 1.5f;
    ox_ = nearestInt(px - (double(px) - ox_) * old / now);
    oy_ = nearestInt(py - (double(py) - oy_) * old / now);
    viewScale_ = now;
    return true;
}

void ViewTransform::centre() {
    ox_ = cx_;
    oy_ = cy_;
}

void ViewTransform::pan(Arrow a) {
    // Left moves the origin right by kPanPixels, sliding the map right to show what lay to its
    // left.
    switch (a) {
    case Arrow::Left: ox_ = addPixels(ox_, kPanPixels); break;
    case Arrow::Right: ox_ = addPixels(ox_, -kPanPixels); break;
    case Arrow::Up: oy_ = addPixels(oy_, kPanPixels); break;
    case Arrow::Down: oy_ = addPixels(oy_, -kPanPixels); break;
    }
}

bool ViewTransform::recentre(int x, int y) {
    // Shifts the origin so the pixel (x, y) lands on the centre pixel.
    ox_ = addPixels(ox_, std::int64_t{cx_} - x);
    oy_ = addPixels(oy_, std::int64_t{cy_} - y);
    scrollRedraw_ = false;
    // The inverse of setHScroll's formula: kScrollMax / 2 - (o - c) / kScrollPixels, floored.
    auto valueFor = [](int o, int c) {
        return std::floor((double(o) - (c + kScrollMax / 2.0 * kScrollPixels)) / -kScrollPixels);
    };
    // Setting a scroll bar to a new value fires its change rule.
    const double h = valueFor(ox_, cx_);
    // An out-of-range value leaves the bar as it is. Otherwise setHScroll recomputes ox_ from the
    // whole value, snapping the origin to the scroll grid.
    if (h >= 0 && h <= kScrollMax && static_cast<int>(h) != hValue_) setHScroll(static_cast<int>(h), false);
    const double v = valueFor(oy_, cy_);
    if (v >= 0 && v <= kScrollMax && static_cast<int>(v) != vValue_) setVScroll(static_cast<int>(v), false);
    scrollRedraw_ = true;
    return true;
}

bool ViewTransform::setHScroll(int value, bool scrollBarsOn) {
    hValue_ = value;
    ox_ = nearestInt(cx_ + (kScrollMax / 2.0 - value) * kScrollPixels);
    // True only with scroll bars on and outside recentre, which holds scrollRedraw_ false while it
    // syncs the bars.
    return scrollBarsOn && scrollRedraw_;
}

bool ViewTransform::setVScroll(int value, bool scrollBarsOn) {
    vValue_ = value;
    oy_ = nearestInt(cy_ + (kScrollMax / 2.0 - value) * kScrollPixels);
    return scrollBarsOn && scrollRedraw_;
}

ScrollLayout ViewTransform::GraphResize(int canvasWidth, int clientHeight) {
    ScrollLayout l;
    l.canvasHeight = clientHeight;
    l.hScrollTop = l.canvasHeight - kStatusBarHeight - 18;
    // A canvas 21 pixels wide or less leaves hScrollWidth unset by this call, as vScrollHeight is
    // for a short canvas.
    if (canvasWidth > 21) l.hScrollWidth = canvasWidth - 20;
    l.vScrollLeft = canvasWidth - 20;
    l.vScrollTop = 39;
    if (l.canvasHeight > 21) l.vScrollHeight = l.canvasHeight - kToolbarHeight - kStatusBarHeight - 17;
    const int half = static_cast<int>(num::nearestEven(kScrollMax / 2.0));
    // Both bars go back to their middle value, which recomputes the origin from the centre pixel
    // and drops any pan or recentre.
    setHScroll(half, false);
    setVScroll(half, false);
    return l;
}

ScrollLayout ViewTransform::resizeWindow(int clientWidth, int clientHeight) {
    // The client size must be stored first, since centre and GraphResize read cx_ and cy_.
    setClientSize(clientWidth, clientHeight);
    centre();
    return GraphResize(clientWidth, clientHeight);
}

GridLines ViewTransform::gridLines(int canvasWidth, int canvasHeight, double gridMetres,
                                   float scale) const {
    GridLines g;
    // The step in pixels is the rounded metres times the scale over the view scale: 100 m at scale
    // 1 and view scale 2.5 gives 40 pixels.
    const double G = static_cast<double>(num::nearestEven(gridMetres));
    const double p = num::roundHalfAway(G * scale / viewScale_);
    // A step below one pixel cannot advance: no grid lines, only the axes.
    if (!(p >= 1) || p > 32767) return g;
    g.step = static_cast<int>(p);
    constexpr int lo = -32768, hi = 32767;
    // Lines on the canvas only; the walk itself follows every step so that
    // leaving the 16-bit range stops the grid exactly where it would stop.
    auto walk = [&](int from, int limit, int dir, std::vector<int>& out) {
        long long pos = from;
        // Forward walks stop past limit and backward ones at or below 0. From origin 100 with step
        // 40 and limit 200, forward keeps 140 and 180, and backward keeps 60 and 20; the origin
        // itself is not listed.
        while (dir > 0 ? pos < limit : pos > 0) {
            pos += dir * g.step;
            if (pos < lo || pos > hi) return false;
            if (pos >= 0 && pos <= limit) out.push_back(static_cast<int>(pos));
        }
        return true;
    };
    // An origin outside the 16-bit range marks overflow with no lines at all.
    if (ox_ < lo || ox_ > hi || oy_ < lo || oy_ > hi) {
        g.overflow = true;
        return g;
    }
    // The || stops at the first walk that leaves the range, so the later lists stay partial or
    // empty when overflow is set.
    g.overflow = !walk(ox_, canvasWidth, 1, g.vertical) || !walk(ox_, canvasWidth, -1, g.vertical) ||
                 !walk(oy_, canvasHeight, 1, g.horizontal) || !walk(oy_, canvasHeight, -1, g.horizontal);
    return g;
}

}  // namespace brv
