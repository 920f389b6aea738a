/*
 * Builds the map benchmarks' scene: fillToCapacity clears the model and fills each kind with
 * addInstance until it refuses, then sets each object's position, size, heading and runway
 * details. All values come from one fixed-seed generator, so every run draws the same map.
 * shedOutline builds the outline that the benchmarks hand out for slot 1, the slot that every
 * fourth Poly3d object names. kWidth and kHeight give the canvas size that each benchmark uses.
 */
#pragma once
// The scene of the map benchmarks: every kind filled to its capacity over an
// airport of 6 x 4 km, with a user macro outline for every fourth 3D object.

#include <cmath>
#include <random>

#include "map/macro_outline.h"
#include "model/rows.h"
#include "model/defaults.h"
#include "model/kinds.h"

namespace brv::bench {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

inline void setPos(Object& o, double x, double y) {
    o.value(rows::PosX) = Cell(x);
    o.value(rows::PosY) = Cell(y);
}

// Every kind filled to its capacity, spread over an airport of 6 x 4 km.
inline void fillToCapacity(Scenery& s) {
    ClearModel(s, Language::English);
    // The fixed seed 7 yields the same scene only while the order of draws stays the same;
    // inserting or removing a draw shifts every later value.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(-3000, 3000), uy(-2000, 2000), deg(0, 360);
    auto fill = [&](Kind k) {
        // A return value of 0 from addInstance is taken to mean the kind is full.
        while (s.addInstance(k) != 0) {
        }
    };

    fill(Kind::Polygone);
    for (int i = 1; i <= s.count(Kind::Polygone); ++i) {
        Object& o = s.object(Kind::Polygone, i);
        const double cx = ux(rng), cy = uy(rng);
        for (int p = 1; p <= kMaxPoints; ++p) {
            // Points lie on an ellipse with radii 150 and 100 around a random centre; at p =
            // kMaxPoints the angle reaches 2π, so the last point lands where angle 0 would be and
            // closes the ring.
            const double a = p * 2 * M_PI / kMaxPoints;
            o.point(p) = {static_cast<std::int32_t>(cx + 150 * std::cos(a)),
                          static_cast<std::int32_t>(cy + 100 * std::sin(a)), p % 7 == 0 ? 1 : 0};
        }
        o.value(rows::polygone::Max) = Cell(double(kMaxPoints));
    }
    fill(Kind::Route);
    for (int i = 1; i <= s.count(Kind::Route); ++i) {
        Object& o = s.object(Kind::Route, i);
        double x = ux(rng), y = uy(rng);
        for (int p = 1; p <= kMaxPoints; ++p) {
            // Each road steps 10 east per point and zigzags 6 north and then 6 south.
            x += 10;
            y += (p % 2 ? 6 : -6);
            o.point(p) = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0};
        }
        o.value(rows::route::Max) = Cell(double(kMaxPoints));
        // Odd-numbered roads are 10 M wide and even-numbered roads have width 0.
        o.value(rows::route::Largeur) = Cell(i % 2 ? 10.0 : 0.0);
        o.distance(rows::route::Largeur).unit = Cell("M");
    }
    fill(Kind::Piste);
    for (int i = 1; i <= s.count(Kind::Piste); ++i) {
        Object& o = s.object(Kind::Piste, i);
        using namespace rows::piste;
        setPos(o, ux(rng), uy(rng));
        o.value(Longueur) = Cell(2000.0);
        o.distance(Longueur).unit = Cell("M");
        o.value(Largeur) = Cell(45.0);
        o.distance(Largeur).unit = Cell("M");
        o.value(Cap) = Cell(deg(rng));
        for (int row : {SeuilDebut, SeuilFin}) {
            o.cell(row, cols::threshold::Kind) = Cell("1");
            o.distance(row, cols::threshold::Displaced).value = Cell(150.0);
            o.distance(row, cols::threshold::Displaced).unit = Cell("M");
            o.distance(row, cols::threshold::Stopway).value = Cell(60.0);
            o.distance(row, cols::threshold::Stopway).unit = Cell("M");
        }
        for (int row : {SignalDebut, SignalFin}) o.cell(row, cols::approach::System) = Cell("OUI");
        for (int row : {VasiDebut, VasiFin}) o.cell(row, cols::vasi::Bars) = Cell(3.0);
        for (int row : {PapiDebut, PapiFin, TvasiDebut, TvasiFin}) {
            o.cell(row, cols::glideLights::Kind) = Cell("1");
            o.cell(row, cols::glideLights::Angle) = Cell(1.0);
        }
        o.cell(IlsDebut, cols::ils::Frequency) = Cell(110.1);
        o.value(IlsDebutRange) = Cell(3.0);
        o.distance(IlsDebutRange).unit = Cell("KM");
        // The three rows from ImDebut onward get 300, 2300 and 4300 M, which relies on those rows
        // being numbered consecutively.
        for (int m = 0; m < 3; ++m) {
            o.value(ImDebut + m) = Cell(300.0 + 2000 * m);
            o.distance(ImDebut + m).unit = Cell("M");
        }
    }
    fill(Kind::Batiment);
    for (int i = 1; i <= s.count(Kind::Batiment); ++i) {
        Object& o = s.object(Kind::Batiment, i);
        setPos(o, ux(rng), uy(rng));
        o.value(rows::batiment::Longueur) = Cell(60.0);
        o.value(rows::batiment::Largeur) = Cell(30.0);
        o.value(rows::batiment::Orientation) = Cell(deg(rng));
    }
    fill(Kind::Poly3d);
    for (int i = 1; i <= s.count(Kind::Poly3d); ++i) {
        Object& o = s.object(Kind::Poly3d, i);
        setPos(o, ux(rng), uy(rng));
        // Only every fourth object (i = 4, 8, …) names a file and slot 1; all the others use slot
        // 0.
        o.cell(rows::poly3d::Type, cols::objectType::Name) = Cell(i % 4 == 0 ? "@c:\\api\\shed.api" : "&HANGAR1");
        o.cell(rows::poly3d::Type, cols::objectType::Slot) = Cell(i % 4 == 0 ? 1.0 : 0.0);
        o.value(rows::poly3d::Longueur) = Cell(40.0);
        o.value(rows::poly3d::Largeur) = Cell(16.0);
        o.value(rows::poly3d::Taille) = Cell(1.0);
        o.value(rows::poly3d::Orientation) = Cell(deg(rng));
    }
    fill(Kind::Dyn);
    const char* types[] = {"CESSNA", "LEARJET", "BIGJET", "TRUCK", "MILJET"};
    for (int i = 1; i <= s.count(Kind::Dyn); ++i) {
        Object& o = s.object(Kind::Dyn, i);
        setPos(o, ux(rng), uy(rng));
        // Since i starts at 1, the first object gets LEARJET and every fifth object gets CESSNA.
        o.value(rows::dyn::Type) = Cell(types[i % 5]);
        o.value(rows::dyn::Orientation) = Cell(deg(rng));
    }
    for (Kind k : {Kind::Atis, Kind::Vor, Kind::Ndb, Kind::Position}) {
        fill(k);
        for (int i = 1; i <= s.count(k); ++i) setPos(s.object(k, i), ux(rng), uy(rng));
    }
    for (int i = 1; i <= s.count(Kind::Vor); ++i)
        s.object(Kind::Vor, i).value(rows::vor::Dme) = Cell(i % 2 ? "O" : "N");
    s.setExists(Record::Fuel, true);
    setPos(s.record(Record::Fuel), 100, 100);
    s.record(Record::Fuel).value(rows::fuel::Largeur) = Cell(100.0);
    s.record(Record::Fuel).distance(rows::fuel::Largeur).unit = Cell("M");
}

inline MacroOutline shedOutline() {
    MacroOutline m;
    const int pts[][2] = {{-20, -8}, {-20, 8}, {20, 8}, {20, -8}, {0, 12}};
    // The five points are stored at indices 1 to 5, and index 0 is left unset.
    for (int i = 0; i < 5; ++i) {
        m.x[i + 1] = static_cast<std::int16_t>(pts[i][0]);
        m.z[i + 1] = static_cast<std::int16_t>(pts[i][1]);
    }
    m.outline = std::string{1, 2, 2, 3, 3, 4, 4, 1, 2, 5, 5, 3};
    return m;
}

}  // namespace brv::bench
