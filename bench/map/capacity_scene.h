#pragma once
// The scene of the map benchmarks: every kind filled to its capacity over an
// airport of 6 x 4 km, with a user macro outline for every fourth 3D object.

#include <cmath>
#include <random>

#include "map/macro_outline.h"
#include "map/map_rows.h"
#include "model/defaults.h"
#include "model/kinds.h"

namespace brv::bench {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

inline void setPos(Object& o, double x, double y) {
    o.cell(maprow::kPosX, 1) = Cell(x);
    o.cell(maprow::kPosY, 1) = Cell(y);
}

// Every kind filled to its capacity, spread over an airport of 6 x 4 km.
inline void fillToCapacity(Scenery& s) {
    ClearModel(s, Language::English);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(-3000, 3000), uy(-2000, 2000), deg(0, 360);
    auto fill = [&](Kind k) {
        while (s.addInstance(k) != 0) {
        }
    };

    fill(Kind::Polygone);
    for (int i = 1; i <= s.count(Kind::Polygone); ++i) {
        Object& o = s.object(Kind::Polygone, i);
        const double cx = ux(rng), cy = uy(rng);
        for (int p = 1; p <= kMaxPoints; ++p) {
            const double a = p * 2 * M_PI / kMaxPoints;
            o.point(p) = {static_cast<std::int32_t>(cx + 150 * std::cos(a)),
                          static_cast<std::int32_t>(cy + 100 * std::sin(a)), p % 7 == 0 ? 1 : 0};
        }
        o.cell(maprow::polygone::kMax, 1) = Cell(double(kMaxPoints));
    }
    fill(Kind::Route);
    for (int i = 1; i <= s.count(Kind::Route); ++i) {
        Object& o = s.object(Kind::Route, i);
        double x = ux(rng), y = uy(rng);
        for (int p = 1; p <= kMaxPoints; ++p) {
            x += 10;
            y += (p % 2 ? 6 : -6);
            o.point(p) = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0};
        }
        o.cell(maprow::route::kMax, 1) = Cell(double(kMaxPoints));
        o.cell(maprow::route::kLargeur, 1) = Cell(i % 2 ? 10.0 : 0.0);
        o.cell(maprow::route::kLargeur, 2) = Cell("M");
    }
    fill(Kind::Piste);
    for (int i = 1; i <= s.count(Kind::Piste); ++i) {
        Object& o = s.object(Kind::Piste, i);
        using namespace maprow::piste;
        setPos(o, ux(rng), uy(rng));
        o.cell(kLongueur, 1) = Cell(2000.0);
        o.cell(kLongueur, 2) = Cell("M");
        o.cell(kLargeur, 1) = Cell(45.0);
        o.cell(kLargeur, 2) = Cell("M");
        o.cell(kCap, 1) = Cell(deg(rng));
        for (int row : {kSeuilDebut, kSeuilFin}) {
            o.cell(row, 1) = Cell("1");
            o.cell(row, 2) = Cell(150.0);
            o.cell(row, 3) = Cell("M");
            o.cell(row, 4) = Cell(60.0);
            o.cell(row, 5) = Cell("M");
        }
        for (int row : {kSignalDebut, kSignalFin}) o.cell(row, 2) = Cell("OUI");
        for (int row : {kVasiDebut, kVasiFin}) o.cell(row, 1) = Cell(3.0);
        for (int row : {kPapiDebut, kPapiFin, kTvasiDebut, kTvasiFin}) {
            o.cell(row, 1) = Cell("1");
            o.cell(row, 2) = Cell(1.0);
        }
        o.cell(kIlsDebut, 1) = Cell(110.1);
        o.cell(kIlsDebutRange, 1) = Cell(3.0);
        o.cell(kIlsDebutRange, 2) = Cell("KM");
        for (int m = 0; m < 3; ++m) {
            o.cell(kImDebut + m, 1) = Cell(300.0 + 2000 * m);
            o.cell(kImDebut + m, 2) = Cell("M");
        }
    }
    fill(Kind::Batiment);
    for (int i = 1; i <= s.count(Kind::Batiment); ++i) {
        Object& o = s.object(Kind::Batiment, i);
        setPos(o, ux(rng), uy(rng));
        o.cell(maprow::batiment::kLongueur, 1) = Cell(60.0);
        o.cell(maprow::batiment::kLargeur, 1) = Cell(30.0);
        o.cell(maprow::batiment::kOrientation, 1) = Cell(deg(rng));
    }
    fill(Kind::Poly3d);
    for (int i = 1; i <= s.count(Kind::Poly3d); ++i) {
        Object& o = s.object(Kind::Poly3d, i);
        setPos(o, ux(rng), uy(rng));
        o.cell(maprow::poly3d::kType, 1) = Cell(i % 4 == 0 ? "@c:\\api\\shed.api" : "&HANGAR1");
        o.cell(maprow::poly3d::kType, 2) = Cell(i % 4 == 0 ? 1.0 : 0.0);
        o.cell(maprow::poly3d::kLongueur, 1) = Cell(40.0);
        o.cell(maprow::poly3d::kLargeur, 1) = Cell(16.0);
        o.cell(maprow::poly3d::kTaille, 1) = Cell(1.0);
        o.cell(maprow::poly3d::kOrientation, 1) = Cell(deg(rng));
    }
    fill(Kind::Dyn);
    const char* types[] = {"CESSNA", "LEARJET", "BIGJET", "TRUCK", "MILJET"};
    for (int i = 1; i <= s.count(Kind::Dyn); ++i) {
        Object& o = s.object(Kind::Dyn, i);
        setPos(o, ux(rng), uy(rng));
        o.cell(maprow::dyn::kType, 1) = Cell(types[i % 5]);
        o.cell(maprow::dyn::kOrientation, 1) = Cell(deg(rng));
    }
    for (Kind k : {Kind::Atis, Kind::Vor, Kind::Ndb, Kind::Position}) {
        fill(k);
        for (int i = 1; i <= s.count(k); ++i) setPos(s.object(k, i), ux(rng), uy(rng));
    }
    for (int i = 1; i <= s.count(Kind::Vor); ++i)
        s.object(Kind::Vor, i).cell(maprow::vor::kDme, 1) = Cell(i % 2 ? "O" : "N");
    s.setExists(Record::Fuel, true);
    setPos(s.record(Record::Fuel), 100, 100);
    s.record(Record::Fuel).cell(maprow::fuel::kLargeur, 1) = Cell(100.0);
    s.record(Record::Fuel).cell(maprow::fuel::kLargeur, 2) = Cell("M");
}

inline MacroOutline shedOutline() {
    MacroOutline m;
    const int pts[][2] = {{-20, -8}, {-20, 8}, {20, 8}, {20, -8}, {0, 12}};
    for (int i = 0; i < 5; ++i) {
        m.x[i + 1] = static_cast<std::int16_t>(pts[i][0]);
        m.z[i + 1] = static_cast<std::int16_t>(pts[i][1]);
    }
    m.outline = std::string{1, 2, 2, 3, 3, 4, 4, 1, 2, 5, 5, 3};
    return m;
}

}  // namespace brv::bench
