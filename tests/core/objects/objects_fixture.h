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
    o.cell(1, 1) = Cell("0A");
    o.cell(2, 2) = Cell(1.0);
    o.cell(3, 1) = Cell(2000.0);
    o.cell(3, 2) = Cell("M");
    o.cell(4, 1) = Cell("02");
    o.cell(4, 2) = Cell("11");
    o.cell(5, 1) = Cell(0.0);
    o.cell(5, 2) = Cell("KM");
    o.cell(7, 1) = Cell("VERYSPARSE");
    o.cell(9, 1) = Cell(static_cast<double>(points.size()));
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
    o.cell(1, 1) = Cell("05");
    o.cell(2, 1) = Cell(0.0);
    o.cell(2, 2) = Cell("M");
    o.cell(5, 1) = Cell(100.0);
    o.cell(5, 2) = Cell("M");
    for (int c = 1; c <= 5; c += 2) {
        o.cell(6, c) = Cell(0.0);
        o.cell(6, c + 1) = Cell("M");
    }
    o.cell(7, 1) = Cell(2000.0);
    o.cell(7, 2) = Cell("M");
    o.cell(10, 1) = Cell("VERYSPARSE");
    o.cell(12, 1) = Cell(static_cast<double>(points.size()));
    for (std::size_t k = 0; k < points.size(); ++k) {
        o.point(static_cast<int>(k) + 1).x = points[k].first;
        o.point(static_cast<int>(k) + 1).y = points[k].second;
    }
    return i;
}

inline int addObject3d(Scenery& s, const std::string& type, double taille) {
    const int i = s.addInstance(Kind::Poly3d);
    Object& o = s.object(Kind::Poly3d, i);
    o.cell(1, 1) = Cell(0.0);
    o.cell(2, 1) = Cell(0.0);
    o.cell(3, 1) = Cell(type);
    o.cell(4, 1) = Cell(50.0);
    o.cell(5, 1) = Cell(25.0);
    o.cell(6, 1) = Cell(20.0);
    o.cell(6, 2) = Cell("M");
    o.cell(6, 3) = Cell(40.0);
    o.cell(6, 4) = Cell("M");
    o.cell(7, 1) = Cell(taille);
    o.cell(8, 1) = Cell(0.0);
    o.cell(10, 1) = Cell(20.0);
    o.cell(10, 2) = Cell("KM");
    o.cell(11, 1) = Cell(0.0);
    o.cell(11, 2) = Cell("M");
    o.cell(12, 1) = Cell("VERYSPARSE");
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
