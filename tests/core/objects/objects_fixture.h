#pragma once
// A small scenery model and generation context for the object emitter tests.

#include <string>
#include <utility>
#include <vector>

#include "gen/context.h"
#include "gen/generate.h"
#include "model/defaults.h"
#include "model/scenery.h"

namespace brv::test {

inline Scenery freshModel() {
    Scenery s;
    ClearModel(s, Language::English);
    return s;
}

inline GenContext contextFor(const Scenery& s, Language language = Language::English) {
    GenerateOptions opt;
    opt.projectPath = std::string("/prj/test.brv");
    opt.appDir = "/app";
    opt.language = language;
    return makeGenContext(s, opt);
}

inline int addPolygon(Scenery& s, const std::vector<std::pair<int, int>>& points) {
    const int i = s.addInstance(Kind::Polygone);
    Object& o = s.object(Kind::Polygone, i);
    o.cell(rows::polygone::Couleur, cols::colours::Day) = Cell("0A");
    o.cell(rows::polygone::Texture, cols::texture::Resolution) = Cell(1.0);
    o.value(rows::polygone::Range) = Cell(2000.0);
    o.distance(rows::polygone::Range).unit = Cell("M");
    o.cell(rows::polygone::Cltaxi, cols::taxiColours::Day) = Cell("02");
    o.cell(rows::polygone::Cltaxi, cols::taxiColours::Night) = Cell("11");
    o.value(rows::polygone::Altitude) = Cell(0.0);
    o.distance(rows::polygone::Altitude).unit = Cell("KM");
    o.value(rows::polygone::Detail) = Cell("VERYSPARSE");
    o.value(rows::polygone::Max) = Cell(static_cast<double>(points.size()));
    for (std::size_t k = 0; k < points.size(); ++k) {
        o.point(static_cast<int>(k) + 1).x = points[k].first;
        o.point(static_cast<int>(k) + 1).y = points[k].second;
        o.point(static_cast<int>(k) + 1).taxi = 0;
    }
    return i;
}

inline int addRoute(Scenery& s, const std::vector<std::pair<int, int>>& points) {
    const int i = s.addInstance(Kind::Route);
    Object& o = s.object(Kind::Route, i);
    o.cell(rows::route::Couleur, cols::colours::Day) = Cell("05");
    o.value(rows::route::Largeur) = Cell(0.0);
    o.distance(rows::route::Largeur).unit = Cell("M");
    o.value(rows::route::Distance) = Cell(100.0);
    o.distance(rows::route::Distance).unit = Cell("M");
    for (int c : {cols::spacing::Day, cols::spacing::Dusk, cols::spacing::Night}) {
        o.cell(rows::route::Espacement, c) = Cell(0.0);
        o.distance(rows::route::Espacement, c).unit = Cell("M");
    }
    o.value(rows::route::Range) = Cell(2000.0);
    o.distance(rows::route::Range).unit = Cell("M");
    o.value(rows::route::Detail) = Cell("VERYSPARSE");
    o.value(rows::route::Max) = Cell(static_cast<double>(points.size()));
    for (std::size_t k = 0; k < points.size(); ++k) {
        o.point(static_cast<int>(k) + 1).x = points[k].first;
        o.point(static_cast<int>(k) + 1).y = points[k].second;
    }
    return i;
}

inline int addObject3d(Scenery& s, const std::string& type, double taille) {
    const int i = s.addInstance(Kind::Poly3d);
    Object& o = s.object(Kind::Poly3d, i);
    o.value(rows::poly3d::PosX) = Cell(0.0);
    o.value(rows::poly3d::PosY) = Cell(0.0);
    o.cell(rows::poly3d::Type, cols::objectType::Name) = Cell(type);
    o.value(rows::poly3d::Longueur) = Cell(50.0);
    o.value(rows::poly3d::Largeur) = Cell(25.0);
    o.cell(rows::poly3d::Hauteur, cols::heights::First) = Cell(20.0);
    o.distance(rows::poly3d::Hauteur).unit = Cell("M");
    o.cell(rows::poly3d::Hauteur, cols::heights::Second) = Cell(40.0);
    o.distance(rows::poly3d::Hauteur, cols::heights::Second).unit = Cell("M");
    o.value(rows::poly3d::Taille) = Cell(taille);
    o.value(rows::poly3d::Orientation) = Cell(0.0);
    o.value(rows::poly3d::Range) = Cell(20.0);
    o.distance(rows::poly3d::Range).unit = Cell("KM");
    o.value(rows::poly3d::Altitude) = Cell(0.0);
    o.distance(rows::poly3d::Altitude).unit = Cell("M");
    o.value(rows::poly3d::Detail) = Cell("VERYSPARSE");
    return i;
}

inline std::vector<std::string> linesOf(const SourceWriter& out) { return out.linesUtf8(); }

inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

inline int countOf(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines)
        if (l == line) ++n;
    return n;
}

inline int indexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k] == line) return static_cast<int>(k);
    return -1;
}

}  // namespace brv::test
