/*
 * Carries out the map's edits on the model for whatever the selection points at. Each function
 * resolves the selection in the same order: a polygon or road point first (polygons before roads),
 * then a whole object in the order of kWholeKinds, and last the fuel area. Points hold 32-bit
 * coordinates that are clamped on every write, while objects keep their position in the PosX and
 * PosY cells. A polygon or road stores its point count in column 1 of its max row, and insertion
 * and deletion shift the point list and rewrite that count together.
 */
#include "map/map_edits.h"

#include <cmath>

#include "model/rows.h"
#include "text/numbers.h"

namespace brv {

namespace {

// The row holding the point count. Any kind other than Polygone reads the road's row.
int maxRow(Kind k) { return k == Kind::Polygone ? rows::polygone::Max : rows::route::Max; }

// Object numbers start at 1, so 0 (nothing of that kind selected) and numbers past the table both
// fail.
bool inTable(const Scenery& model, Kind k, int n) { return n >= 1 && n <= model.count(k); }

// Whole objects in the order the selection label and the dialogs check them.
constexpr Kind kWholeKinds[] = {Kind::Batiment, Kind::Poly3d, Kind::Dyn, Kind::Position,
                                Kind::Piste,    Kind::Atis,   Kind::Vor, Kind::Ndb};

// Saturates rather than wraps. For example, 2^31 becomes INT32_MAX.
std::int32_t clamp32(std::int64_t v)
{
    if (v < INT32_MIN) {
        return INT32_MIN;
    }
    return v > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(v);
}

// Averages in double so the sum of two large int32 values cannot overflow, then rounds with
// num::nearestEven and clamps. For example, 10 and 20 give 15.
std::int32_t halfway(std::int32_t a, std::int32_t b)
{
    return clamp32(num::nearestEven((static_cast<double>(a) + static_cast<double>(b)) / 2));
}

// Goes through setNumber, so a whole cell plus a whole delta stays whole.
void addToCell(Cell& c, double d)
{
    setNumber(c, c.toNumber() + d);
}

}  // namespace

// The cell stays an integer only when it already was one and the value is finite, integral and
// below 9e15, inside the range where doubles hold integers exactly. A whole cell given 2.5 becomes
// a double cell.
void setNumber(Cell& cell, double value)
{
    if (cell.isWhole() && std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15) {
        cell = Cell(static_cast<std::int64_t>(value));
    } else {
        cell = Cell(value);
    }
}

// The !(n > 0) test also turns NaN into 0. Fractions are truncated, so 3.7 gives 3, and counts
// above kMaxPoints are capped.
int pointCount(const Object& o, Kind k)
{
    const double n = o.cell(maxRow(k), 1).toNumber();
    if (!(n > 0)) {
        return 0;
    }
    return n > kMaxPoints ? kMaxPoints : static_cast<int>(n);
}

// Looks only at the selection's numbers, not the model, and the first matching branch wins. A
// selection carrying both a polygon point and a building number therefore shows only the point
// buttons.
EditButtons editButtonsFor(const Selection& sel)
{
    EditButtons b;
    if (sel.polygonPoint != 0 && sel.of(Kind::Polygone) != 0) {
        b.remove = b.taxi = b.points = true;
    } else if (sel.routePoint != 0 && sel.of(Kind::Route) != 0) {
        b.remove = b.points = true;
    } else if (sel.of(Kind::Batiment) || sel.of(Kind::Poly3d) || sel.of(Kind::Dyn) || sel.of(Kind::Position)) {
        b.rotate = b.remove = true;
    } else if (sel.of(Kind::Piste) || sel.fuel || sel.of(Kind::Atis) || sel.of(Kind::Vor) || sel.of(Kind::Ndb)) {
        b.remove = true;
    }
    return b;
}

// A kind with point 0 or an object outside its table is skipped. A polygon point that lies outside
// the point list returns false at once, without trying the road.
bool selectedPoint(const Scenery& model, const Selection& sel, SelectedPoint& out)
{
    for (Kind k : {Kind::Polygone, Kind::Route}) {
        const int point = k == Kind::Polygone ? sel.polygonPoint : sel.routePoint;
        const int n = sel.of(k);
        if (point == 0 || !inTable(model, k, n)) {
            continue;
        }
        const int count = pointCount(model.object(k, n), k);
        if (point < 1 || point > count) {
            return false;
        }
        out = {k, n, point, count};
        return true;
    }
    return false;
}

// Returns the first kind in kWholeKinds whose number lies in its table.
bool selectedObject(const Scenery& model, const Selection& sel, Kind& kind, int& number)
{
    for (Kind k : kWholeKinds) {
        if (inTable(model, k, sel.of(k))) {
            kind = k;
            number = sel.of(k);
            return true;
        }
    }
    return false;
}

bool selectionPosition(const Scenery& model, const Selection& sel, MapPoint& out)
{
    SelectedPoint p;
    if (selectedPoint(model, sel, p)) {
        const Point& pt = model.object(p.kind, p.object).point(p.point);
        out = {pt.x, pt.y};
        return true;
    }
    const Object* o = nullptr;
    Kind k = Kind::Position;
    int n = 0;
    if (selectedObject(model, sel, k, n)) {
        o = &model.object(k, n);
    } else if (sel.fuel && model.exists(Record::Fuel)) {
        o = &model.record(Record::Fuel);
    }
    if (o == nullptr) {
        return false;
    }
    // Object positions are floored, so -2.5 gives -3.
    out = {static_cast<std::int64_t>(std::floor(o->value(rows::position::PosX).toNumber())),
           static_cast<std::int64_t>(std::floor(o->value(rows::position::PosY).toNumber()))};
    return true;
}

bool moveSelectionBy(Scenery& model, const Selection& sel, std::int64_t dx, std::int64_t dy)
{
    SelectedPoint p;
    if (selectedPoint(model, sel, p)) {
        Point& pt = model.object(p.kind, p.object).point(p.point);
        // Sums in 64 bits before clamping, so a point at INT32_MAX moved by +5 stays at INT32_MAX.
        pt.x = clamp32(std::int64_t{pt.x} + dx);
        pt.y = clamp32(std::int64_t{pt.y} + dy);
        return true;
    }
    Object* o = nullptr;
    Kind k = Kind::Position;
    int n = 0;
    if (selectedObject(model, sel, k, n)) {
        o = &model.object(k, n);
    } else if (sel.fuel && model.exists(Record::Fuel)) {
        o = &model.record(Record::Fuel);
    }
    if (o == nullptr) {
        return false;
    }
    addToCell(o->value(rows::position::PosX), static_cast<double>(dx));
    addToCell(o->value(rows::position::PosY), static_cast<double>(dy));
    return true;
}

// The object's cells are replaced by whole cells of `at` whatever their type was. The fuel area
// moves only when `fuelToo` is set.
bool placeSelectionAt(Scenery& model, const Selection& sel, const MapPoint& at, bool fuelToo)
{
    SelectedPoint p;
    if (selectedPoint(model, sel, p)) {
        Point& pt = model.object(p.kind, p.object).point(p.point);
        pt.x = clamp32(at.x);
        pt.y = clamp32(at.y);
        return true;
    }
    Object* o = nullptr;
    Kind k = Kind::Position;
    int n = 0;
    if (selectedObject(model, sel, k, n)) {
        o = &model.object(k, n);
    } else if (fuelToo && sel.fuel && model.exists(Record::Fuel)) {
        o = &model.record(Record::Fuel);
    }
    if (o == nullptr) {
        return false;
    }
    o->value(rows::position::PosX) = Cell(at.x);
    o->value(rows::position::PosY) = Cell(at.y);
    return true;
}

Selection stepPoint(const Scenery& model, const Selection& sel, int direction)
{
    SelectedPoint p;
    if (!selectedPoint(model, sel, p)) {
        return sel;
    }
    // Any positive direction steps forward and anything else steps back. With 5 points, point 5
    // and +1 gives 1, and point 1 and -1 gives 5.
    int next = p.point + (direction > 0 ? 1 : -1);
    if (next > p.count) {
        next = 1;
    } else if (next < 1) {
        next = p.count;
    }
    Selection s = sel;
    (p.kind == Kind::Polygone ? s.polygonPoint : s.routePoint) = next;
    return s;
}

bool insertPoint(Scenery& model, Selection& sel)
{
    SelectedPoint p;
    // Checking the count first keeps point(n + 1) within the list when the points shift up.
    if (!selectedPoint(model, sel, p) || p.count >= kMaxPoints) {
        return false;
    }
    Object& o = model.object(p.kind, p.object);
    const int n = p.count;
    // The new point goes between `before` and `after` and takes place `at`.
    const int before = p.point;
    // With 4 points and point 4 selected, `after` and `at` are both 1, so the new point lies
    // between the old points 4 and 1 and becomes point 1. With point 2 selected, it goes between 2
    // and 3 as point 3.
    const int after = p.point == n ? 1 : p.point + 1;
    const int at = p.point == n ? 1 : p.point + 1;
    Point fresh;
    fresh.x = halfway(o.point(before).x, o.point(after).x);
    fresh.y = halfway(o.point(before).y, o.point(after).y);
    // Road points always get flag 0.
    fresh.taxi = p.kind == Kind::Polygone && o.point(before).taxi == 1 && o.point(after).taxi == 1 ? 1 : 0;
    // Copies from the top down so that each point is moved before the one below overwrites it.
    for (int i = n; i >= at; --i) {
        o.point(i + 1) = o.point(i);
    }
    o.point(at) = fresh;
    setNumber(o.cell(maxRow(p.kind), 1), n + 1);
    (p.kind == Kind::Polygone ? sel.polygonPoint : sel.routePoint) = at;
    return true;
}

bool toggleTaxiLine(Scenery& model, const Selection& sel)
{
    SelectedPoint p;
    if (!selectedPoint(model, sel, p) || p.kind != Kind::Polygone) {
        return false;
    }
    // The flag that changes is on the following point, wrapping from the last point to point 1.
    Point& next = model.object(Kind::Polygone, p.object).point(p.point == p.count ? 1 : p.point + 1);
    next.taxi = next.taxi == 1 ? 0 : 1;
    return true;
}

// 0 doubles as "does not rotate", which rotateSelection tests for.
int rotationRow(Kind k)
{
    switch (k) {
    case Kind::Batiment:
        return rows::batiment::Orientation;
    case Kind::Poly3d:
        return rows::poly3d::Orientation;
    case Kind::Dyn:
        return rows::dyn::Orientation;
    case Kind::Position:
        return rows::position::Cap;
    default:
        return 0;
    }
}

bool rotateSelection(Scenery& model, const Selection& sel, int step)
{
    Kind k = Kind::Position;
    int n = 0;
    if (!selectedObject(model, sel, k, n) || rotationRow(k) == 0) {
        return false;
    }
    Cell& heading = model.object(k, n).cell(rotationRow(k), 1);
    const double h = heading.toNumber();
    // A heading of 358 turns to 359, and 359 refuses +1. A heading of 0 refuses -1.
    if (step > 0 ? !(h < 359) : !(h > 0)) {
        return false;
    }
    addToCell(heading, step > 0 ? 1.0 : -1.0);
    return true;
}

Deletion deletionOf(const Scenery& model, const Selection& sel)
{
    SelectedPoint p;
    if (selectedPoint(model, sel, p)) {
        // A polygon keeps at least 3 points and a road at least 2. Deleting a point at that
        // minimum removes the whole object, so a selected point of a triangle gives WholeObject.
        return p.count > (p.kind == Kind::Polygone ? 3 : 2) ? Deletion::Point : Deletion::WholeObject;
    }
    Kind k = Kind::Position;
    int n = 0;
    if (selectedObject(model, sel, k, n)) {
        return Deletion::WholeObject;
    }
    if (sel.fuel && model.exists(Record::Fuel)) {
        return Deletion::FuelArea;
    }
    return Deletion::None;
}

QString askDelText(const Scenery& model, const Selection& sel, Language language)
{
    // A selected point names its whole polygon or road, because only whole deletions ask. A road
    // with Largeur 0 is called a line. The fuel text checks only sel.fuel and carries no number,
    // and an empty selection gives an empty string.
    auto t = [language](const char* en, const char* fr) { return QString::fromUtf8(choose(language, en, fr)); };
    auto with = [&](const char* en, const char* fr, int n) { return t(en, fr) + QString::number(n) + QStringLiteral(" ?"); };
    SelectedPoint p;
    if (selectedPoint(model, sel, p)) {
        if (p.kind == Kind::Polygone) {
            return with("Remove polygon ", "Supprimer le polygone ", p.object);
        }
        if (model.object(Kind::Route, p.object).value(rows::route::Largeur).toNumber() != 0) {
            return with("Remove road ", "Supprimer route ", p.object);
        }
        return with("Remove line ", "Supprimer ligne ", p.object);
    }
    Kind k = Kind::Position;
    int n = 0;
    if (selectedObject(model, sel, k, n)) {
        switch (k) {
        case Kind::Batiment:
            return with("Remove building ", "Supprimer b\xc3\xa2timent ", n);
        case Kind::Poly3d:
            return with("Remove poly3d ", "Supprimer poly3d ", n);
        case Kind::Dyn:
            return with("Remove dynamic ", "Supprimer objet dynamique ", n);
        case Kind::Position:
            return with("Remove initial location ", "Supprimer Position de d\xc3\xa9part ", n);
        case Kind::Piste:
            return with("Remove runway ", "Supprimer piste ", n);
        case Kind::Atis:
            return with("Remove Atis ", "Supprimer Atis ", n);
        case Kind::Vor:
            return with("Remove Vor ", "Supprimer Vor ", n);
        case Kind::Ndb:
            return with("Remove Ndb ", "Supprimer Ndb ", n);
        default:
            break;
        }
    }
    if (sel.fuel) {
        return t("Remove fuel area ?", "Supprimer l'aire de carburant ?");
    }
    return {};
}

namespace {

// Removes polygon n; base polygon references (-ALTITUDE column 3) to it are
// emptied, those to later polygons follow them down.
void removePolygon(Scenery& model, int removed)
{
    // The polygon is removed before the loop, so the loop walks the renumbered list. Removing
    // polygon 3 clears a reference to 3, turns 5 into 4 and leaves 2 alone.
    model.removeInstance(Kind::Polygone, removed);
    for (int i = 1; i <= model.count(Kind::Polygone); ++i) {
        Cell& base = model.object(Kind::Polygone, i).cell(rows::polygone::Altitude, cols::mountain::Base);
        if (base.isEmpty()) {
            continue;
        }
        const double ref = base.toNumber();
        if (ref == removed) {
            base.clear();
        } else if (ref > removed) {
            setNumber(base, ref - 1);
        }
    }
}

}  // namespace

Selection deleteSelection(Scenery& model, const Selection& sel)
{
    SelectedPoint p;
    // The deletion is decided again here and then resolved again against the model, so a selection
    // that no longer resolves deletes nothing.
    const Deletion what = deletionOf(model, sel);
    if (what == Deletion::Point && selectedPoint(model, sel, p)) {
        Object& o = model.object(p.kind, p.object);
        // Shifts the later points down one place, then resets the freed last slot to a default
        // Point.
        for (int i = p.point; i < p.count; ++i) {
            o.point(i) = o.point(i + 1);
        }
        o.point(p.count) = Point{};
        setNumber(o.cell(maxRow(p.kind), 1), p.count - 1);
        Selection s = sel;
        (p.kind == Kind::Polygone ? s.polygonPoint : s.routePoint) = p.point == 1 ? p.count - 1 : p.point - 1;
        return s;
    }
    if (what == Deletion::WholeObject) {
        // A point selection at its minimum count deletes the whole polygon or road.
        if (selectedPoint(model, sel, p)) {
            if (p.kind == Kind::Polygone) {
                removePolygon(model, p.object);
            } else {
                model.removeInstance(Kind::Route, p.object);
            }
            return {};
        }
        Kind k = Kind::Position;
        int n = 0;
        if (selectedObject(model, sel, k, n)) {
            model.removeInstance(k, n);
            // Only the removal of runway 1 clears the Dyn2 record.
            if (k == Kind::Piste && n == 1) {
                model.setExists(Record::Dyn2, false);
            }
        }
        return {};
    }
    if (what == Deletion::FuelArea) {
        model.setExists(Record::Fuel, false);
    }
    return {};
}

}  // namespace brv
