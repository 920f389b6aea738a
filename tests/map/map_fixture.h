#pragma once
// Small builders for map tests: objects placed with the rows the map reads.

#include <initializer_list>
#include <string>

#include "map/map_rows.h"
#include "model/scenery.h"

namespace brv::test {

inline void setPos(Object& o, double x, double y) {
    o.cell(maprow::kPosX, 1) = Cell(x);
    o.cell(maprow::kPosY, 1) = Cell(y);
}

inline int addPolygon(Scenery& s, std::initializer_list<Point> points) {
    const int n = s.addInstance(Kind::Polygone);
    Object& o = s.object(Kind::Polygone, n);
    int i = 0;
    for (const Point& p : points) o.point(++i) = p;
    o.cell(maprow::polygone::kMax, 1) = Cell(static_cast<double>(i));
    return n;
}

inline int addRoad(Scenery& s, std::initializer_list<Point> points, double width, const char* unit = "M") {
    const int n = s.addInstance(Kind::Route);
    Object& o = s.object(Kind::Route, n);
    int i = 0;
    for (const Point& p : points) o.point(++i) = p;
    o.cell(maprow::route::kMax, 1) = Cell(static_cast<double>(i));
    o.cell(maprow::route::kLargeur, 1) = Cell(width);
    o.cell(maprow::route::kLargeur, 2) = Cell(unit);
    return n;
}

// A runway with no lights, stopways or aids (the fill-in defaults).
inline int addRunway(Scenery& s, double x, double y, double length, double width, double heading) {
    const int n = s.addInstance(Kind::Piste);
    Object& o = s.object(Kind::Piste, n);
    setPos(o, x, y);
    o.cell(maprow::piste::kLongueur, 1) = Cell(length);
    o.cell(maprow::piste::kLongueur, 2) = Cell("M");
    o.cell(maprow::piste::kLargeur, 1) = Cell(width);
    o.cell(maprow::piste::kLargeur, 2) = Cell("M");
    o.cell(maprow::piste::kCap, 1) = Cell(heading);
    for (int row : {maprow::piste::kSignalDebut, maprow::piste::kSignalFin}) {
        o.cell(row, 1) = Cell("N");
        o.cell(row, 2) = Cell("NON");
        o.cell(row, 3) = Cell("0");
    }
    return n;
}

inline int addBuilding(Scenery& s, double x, double y, double length, double width, double orientation) {
    const int n = s.addInstance(Kind::Batiment);
    Object& o = s.object(Kind::Batiment, n);
    setPos(o, x, y);
    o.cell(maprow::batiment::kLongueur, 1) = Cell(length);
    o.cell(maprow::batiment::kLargeur, 1) = Cell(width);
    o.cell(maprow::batiment::kOrientation, 1) = Cell(orientation);
    return n;
}

inline int addObject3d(Scenery& s, double x, double y, const std::string& type, double length, double width,
                       double orientation) {
    const int n = s.addInstance(Kind::Poly3d);
    Object& o = s.object(Kind::Poly3d, n);
    setPos(o, x, y);
    o.cell(maprow::poly3d::kType, 1) = Cell(type);
    o.cell(maprow::poly3d::kLongueur, 1) = Cell(length);
    o.cell(maprow::poly3d::kLargeur, 1) = Cell(width);
    o.cell(maprow::poly3d::kTaille, 1) = Cell(1.0);
    o.cell(maprow::poly3d::kOrientation, 1) = Cell(orientation);
    return n;
}

inline int addDyn(Scenery& s, double x, double y, const std::string& type, double orientation = 0) {
    const int n = s.addInstance(Kind::Dyn);
    Object& o = s.object(Kind::Dyn, n);
    setPos(o, x, y);
    o.cell(maprow::dyn::kType, 1) = Cell(type);
    o.cell(maprow::dyn::kOrientation, 1) = Cell(orientation);
    return n;
}

inline int addStartPosition(Scenery& s, double x, double y, double heading) {
    const int n = s.addInstance(Kind::Position);
    Object& o = s.object(Kind::Position, n);
    setPos(o, x, y);
    o.cell(maprow::position::kCap, 1) = Cell(heading);
    return n;
}

inline int addStation(Scenery& s, Kind k, double x, double y) {
    const int n = s.addInstance(k);
    setPos(s.object(k, n), x, y);
    return n;
}

}  // namespace brv::test
