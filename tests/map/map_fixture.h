/*
 * Builds Scenery objects for the map renderer tests. Each helper asks the Scenery for a new
 * instance of one Kind, fetches that Object by kind and the returned index, and writes the rows
 * that kind is drawn from. The index is returned so a test can reach the object again or select
 * it. Objects placed at a single point share setPos, while polygons and roads store numbered
 * points and a count in their Max row.
 */
#pragma once
// Small builders for map tests: objects placed with the rows the map reads.

#include <initializer_list>
#include <string>

#include "model/rows.h"
#include "model/scenery.h"

namespace brv::test {

inline void setPos(Object& o, double x, double y) {
    o.value(rows::PosX) = Cell(x);
    o.value(rows::PosY) = Cell(y);
}

// Points fill slots from 1 upward, because of the pre-increment, and Max receives the count. A
// three-point list fills slots 1, 2 and 3 and sets Max to 3; an empty list leaves Max at 0.
inline int addPolygon(Scenery& s, std::initializer_list<Point> points) {
    const int n = s.addInstance(Kind::Polygone);
    Object& o = s.object(Kind::Polygone, n);
    int i = 0;
    for (const Point& p : points) o.point(++i) = p;
    o.value(rows::polygone::Max) = Cell(static_cast<double>(i));
    return n;
}

// The points are numbered as in addPolygon. The width goes in the Largeur value, and its unit goes
// in that row's distance unit cell, which is metres unless the caller passes another unit.
inline int addRoad(Scenery& s, std::initializer_list<Point> points, double width, const char* unit = "M") {
    const int n = s.addInstance(Kind::Route);
    Object& o = s.object(Kind::Route, n);
    int i = 0;
    for (const Point& p : points) o.point(++i) = p;
    o.value(rows::route::Max) = Cell(static_cast<double>(i));
    o.value(rows::route::Largeur) = Cell(width);
    o.distance(rows::route::Largeur).unit = Cell(unit);
    return n;
}

// A runway with no lights, stopways or aids (the fill-in defaults).
inline int addRunway(Scenery& s, double x, double y, double length, double width, double heading) {
    const int n = s.addInstance(Kind::Piste);
    Object& o = s.object(Kind::Piste, n);
    setPos(o, x, y);
    o.value(rows::piste::Longueur) = Cell(length);
    o.distance(rows::piste::Longueur).unit = Cell("M");
    o.value(rows::piste::Largeur) = Cell(width);
    o.distance(rows::piste::Largeur).unit = Cell("M");
    o.value(rows::piste::Cap) = Cell(heading);
    // Both runway ends get the same cells: the flash column of the approach row, and the value and
    // unit of the displaced-threshold distance.
    for (int row : {rows::piste::SignalDebut, rows::piste::SignalFin}) {
        o.cell(row, cols::approach::Flash) = Cell("N");
        o.distance(row, cols::threshold::Displaced).value = Cell("NON");
        o.distance(row, cols::threshold::Displaced).unit = Cell("0");
    }
    return n;
}

inline int addBuilding(Scenery& s, double x, double y, double length, double width, double orientation) {
    const int n = s.addInstance(Kind::Batiment);
    Object& o = s.object(Kind::Batiment, n);
    setPos(o, x, y);
    o.value(rows::batiment::Longueur) = Cell(length);
    o.value(rows::batiment::Largeur) = Cell(width);
    o.value(rows::batiment::Orientation) = Cell(orientation);
    return n;
}

inline int addObject3d(Scenery& s, double x, double y, const std::string& type, double length, double width,
                       double orientation) {
    const int n = s.addInstance(Kind::Poly3d);
    Object& o = s.object(Kind::Poly3d, n);
    setPos(o, x, y);
    // The type string goes in a named column of the Type row, and the size factor Taille is fixed
    // at 1.0.
    o.cell(rows::poly3d::Type, cols::objectType::Name) = Cell(type);
    o.value(rows::poly3d::Longueur) = Cell(length);
    o.value(rows::poly3d::Largeur) = Cell(width);
    o.value(rows::poly3d::Taille) = Cell(1.0);
    o.value(rows::poly3d::Orientation) = Cell(orientation);
    return n;
}

inline int addDyn(Scenery& s, double x, double y, const std::string& type, double orientation = 0) {
    const int n = s.addInstance(Kind::Dyn);
    Object& o = s.object(Kind::Dyn, n);
    setPos(o, x, y);
    o.value(rows::dyn::Type) = Cell(type);
    o.value(rows::dyn::Orientation) = Cell(orientation);
    return n;
}

inline int addStartPosition(Scenery& s, double x, double y, double heading) {
    const int n = s.addInstance(Kind::Position);
    Object& o = s.object(Kind::Position, n);
    setPos(o, x, y);
    o.value(rows::position::Cap) = Cell(heading);
    return n;
}

// Only the position is written, so the caller picks the kind, such as Vor, Ndb or Atis.
inline int addStation(Scenery& s, Kind k, double x, double y) {
    const int n = s.addInstance(k);
    setPos(s.object(k, n), x, y);
    return n;
}

}  // namespace brv::test
