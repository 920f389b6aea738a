/*
 * Writes every route object as one of four kinds of block, chosen per route by useOf: a plain
 * line, a coloured road, a textured road, or a line of placed objects. Each public writer walks
 * all routes and handles only routes of its own kind, so a route ends up in exactly one of them.
 * derive turns a route into its centroid, position text, ranges, density, layer and metre offsets
 * of its points. roadShape adds the half width, object scale and rescaled coordinates a road
 * needs. Each block is opened by WriteAreaHeader and ended by closeBlock, whose :TagPoly label is
 * the target of the jumps written in between.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "catalogue/object_rows.h"
#include "gen/emitters.h"
#include "gen/polygons.h"
#include "gen/roads.h"
#include "text/numbers.h"

namespace brv {

namespace {

// Thin wrappers over the num formatters; sw and printWhole first convert the value to double.
std::string pw(std::int64_t v) { return num::plainWhole(v); }
std::string sw(std::int64_t v) { return num::strDouble(static_cast<double>(v)); }
std::string printWhole(std::int64_t v) { return num::printDouble(static_cast<double>(v)); }

// Every rounding to whole numbers for road i in this file goes through a Wholes built here.
Wholes roadWholes(const GenContext& ctx, int i) { return Wholes(ctx, "road", "route", i); }

// The -MAX value gives the number of points used. A value that is not above zero, including a NaN
// from non-numeric text, gives 0. Larger values are capped at kMaxPoints, and the cast drops any
// fraction, so 3.7 gives 3.
int pointCount(const Object& o) {
    const double n = o.value(routerow::Max).toNumber();
    if (!(n > 0)) return 0;
    return static_cast<int>(std::min<double>(n, kMaxPoints));
}

enum class RouteUse { Line, ColouredRoad, TexturedRoad, ObjectLine };

// Classification order matters: a named Poly3d object makes an object line whatever the width.
// Otherwise a zero width gives a line, and a non-zero width gives a road, textured only when -TYPE
// has text.
RouteUse useOf(const GenContext& ctx, const Object& o, int i) {
    if (!o.cell(routerow::Poly3d, cols::lineObject::Name).toText().empty()) return RouteUse::ObjectLine;
    const double w = genMetres(ctx, o.distance(routerow::Largeur),
                               "road " + pw(i) + " -LARGEUR");
    if (w / 2 == 0) return RouteUse::Line;
    return o.value(routerow::Type).toText().empty() ? RouteUse::ColouredRoad : RouteUse::TexturedRoad;
}

// Values shared by the blocks of lines and roads.
struct RouteValues {
    int n = 0;
    // Centroid of the points in map units, rounded to whole numbers; it stays 0, 0 when there are
    // no points.
    std::int64_t cx = 0, cy = 0;
    std::string position;
    std::int64_t range = 0;
    // A zero vertical range means no Monitor3d box is written.
    std::int64_t vrange = 0;
    std::string density;
    LayerValue layer;
    std::vector<std::int64_t> mx, mz;  // metre offsets, index 1..n
};

// The coordinates are summed in float and then divided by the point count. Offsets are stored in
// metres relative to the centroid, dividing the map distance by ctx.scale. Both offset vectors get
// n + 1 entries so that point k sits at index k, and index 0 is never filled.
RouteValues derive(const Scenery& s, const GenContext& ctx, int i) {
    const Object& o = s.object(Kind::Route, i);
    RouteValues v;
    const Wholes whole = roadWholes(ctx, i);
    v.n = pointCount(o);
    float sx = 0, sy = 0;
    for (int k = 1; k <= v.n; ++k) {
        sx += static_cast<float>(o.point(k).x);
        sy += static_cast<float>(o.point(k).y);
    }
    if (v.n > 0) {
        v.cx = whole(sx / static_cast<float>(v.n));
        v.cy = whole(sy / static_cast<float>(v.n));
    }
    const LatLon ll = latLon(s, static_cast<double>(v.cx), static_cast<double>(v.cy));
    v.position = " " + ll.lat + " " + ll.lon + " ";
    v.range = genMetresWhole(ctx, o.distance(routerow::Range),
                             "road " + pw(i) + " -RANGE");
    v.vrange = genMetresWhole(ctx, o.distance(routerow::Vrange),
                              "road " + pw(i) + " -VRANGE");
    v.density = densityText(o.value(routerow::Detail));
    v.layer = layerOf(o.value(routerow::Layer));
    // Sized here, after n is known, so writeLinePath, roadShape and roadPath can index 1..n.
    v.mx.assign(v.n + 1, 0);
    v.mz.assign(v.n + 1, 0);
    for (int k = 1; k <= v.n; ++k) {
        v.mx[k] = whole(static_cast<float>(o.point(k).x - v.cx) / ctx.scale);
        v.mz[k] = whole(static_cast<float>(o.point(k).y - v.cy) / ctx.scale);
    }
    return v;
}

// :TagPoly comes before the optional Return and EndA, so every IfVarAnd, Jump or Monitor3d aimed
// at it still ends the block properly.
void closeBlock(const Scenery& s, SourceWriter& out, const RouteValues& v) {
    out.line(":TagPoly");
    if (blockUsesLayerCall(s, v.layer)) out.line("    Return");
    out.line("EndA");
}

// Range and vertical range are clamped to 32767 before being written. For example, range 40000 and
// vrange 500 give the six values -32767 32767 0 500 -32767 32767.
void visibilityBox(SourceWriter& out, const RouteValues& v) {
    if (v.vrange == 0) return;
    const std::int64_t r = std::min<std::int64_t>(v.range, 32767);
    const std::int64_t vr = std::min<std::int64_t>(v.vrange, 32767);
    out.line("Monitor3d( :TagPoly  " + printWhole(-r) + printWhole(r) + printWhole(0) + printWhole(vr) +
             printWhole(-r) + printWhole(r) + " )");
}

// version 1, 2 or 3 selects the day, dusk or night spacing column, so it must stay within 1..3. A
// zero spacing writes one solid polyline of MoveTo then DrawTo. Otherwise each segment becomes a
// DotLine whose dot count is the segment length divided by the spacing, rounded.
void writeLinePath(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i, int version,
                   const RouteValues& v) {
    const Object& o = s.object(Kind::Route, i);
    const Wholes whole = roadWholes(ctx, i);
    static constexpr int kSpacing[] = {cols::spacing::Day, cols::spacing::Dusk, cols::spacing::Night};
    const std::int64_t spacing = genMetresWhole(ctx, o.distance(routerow::Espacement, kSpacing[version - 1]),
                                                "road " + pw(i) + " -ESPACEMENT");
    if (spacing == 0) {
        for (int p = 1; p <= v.n; ++p) {
            out.line(std::string(p == 1 ? "    MoveTo(  " : "    DrawTo(  ") + pw(v.mx[p]) + " 0 " + pw(v.mz[p]) +
                     "  )  ; " + pw(p));
        }
        return;
    }
    for (int p = 1; p + 1 <= v.n; ++p) {
        const double dx = static_cast<double>(v.mx[p + 1] - v.mx[p]);
        const double dz = static_cast<double>(v.mz[p + 1] - v.mz[p]);
        // Example: a segment from (0, 0) to (30, 40) has length 50, so a spacing of 10 gives 5
        // dots.
        std::int64_t count = whole(std::sqrt(dx * dx + dz * dz) / static_cast<double>(spacing));
        // A segment shorter than the spacing still gets two dots, its two ends.
        if (count == 0) count = 2;
        out.line("    DotLine(  " + pw(v.mx[p]) + " 0 " + pw(v.mz[p]) + "   ; " + pw(p));
        out.line("        " + pw(v.mx[p + 1]) + " 0 " + pw(v.mz[p + 1]) + "  " + pw(count) + "  ) ; " + pw(p + 1));
    }
}

// Width, object scale, visibility text and written coordinates of a road.
struct RoadShape {
    // Half the road width in written units; it is the first argument of RoadMoveTo and, negated,
    // of TaxiMoveTo.
    std::int64_t h = 0;
    float scale = 1;
    std::string visibility;
    // Written point coordinates; like RouteValues' offsets, point k is at index k.
    std::vector<std::int64_t> rx, rz;
};

RoadShape roadShape(const Scenery& s, const GenContext& ctx, int i, const RouteValues& v) {
    const Object& o = s.object(Kind::Route, i);
    const Wholes whole = roadWholes(ctx, i);
    RoadShape r;
    const double w = genMetres(ctx, o.distance(routerow::Largeur),
                               "road " + pw(i) + " -LARGEUR");
    if (w >= 2) {
        r.h = whole(w / 2);
        r.scale = 1;
    } else {
        r.scale = 0.1f;
        r.h = whole(10 * w / 2);
    }
    // The min/max start at 0, the centroid, so the bounding box always contains the centroid.
    std::int64_t largest = 0, minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (int k = 1; k <= v.n; ++k) {
        largest = std::max<std::int64_t>({largest, v.mx[k] < 0 ? -v.mx[k] : v.mx[k], v.mz[k] < 0 ? -v.mz[k] : v.mz[k]});
        minX = std::min(minX, v.mx[k]);
        maxX = std::max(maxX, v.mx[k]);
        minZ = std::min(minZ, v.mz[k]);
        maxZ = std::max(maxZ, v.mz[k]);
    }
    // Offsets beyond 32765 would not fit the written coordinates; a tenfold scale shrinks them by
    // ten.
    if (largest > 32765) r.scale *= 10;
    const double bx = static_cast<double>(maxX - minX), bz = static_cast<double>(maxZ - minZ);
    const std::int64_t diagonal = whole(std::sqrt(bx * bx + bz * bz));
    r.visibility = "V1= " + pw(v.range);
    // Example: x from -300 to 500 and z from -200 to 400 give a 800 by 600 box, a diagonal of
    // 1000, and "V1= range  V2= 1000". A diagonal of 4000 or more leaves only V1.
    if (diagonal < 4000) r.visibility += "  V2= " + pw(diagonal);
    r.rx.assign(v.n + 1, 0);
    r.rz.assign(v.n + 1, 0);
    for (int k = 1; k <= v.n; ++k) {
        r.rx[k] = whole(static_cast<float>(o.point(k).x - v.cx) / ctx.scale / r.scale);
        r.rz[k] = whole(static_cast<float>(o.point(k).y - v.cy) / ctx.scale / r.scale);
    }
    return r;
}

// Only the first point, RoadMoveTo, carries the half width; the later points use RoadLineTo.
void roadPath(SourceWriter& out, const RoadShape& r, int n) {
    // One line buffer for the whole path: a road has up to 200 points.
    std::string line;
    line.reserve(64);
    for (int p = 1; p <= n; ++p) {
        if (p == 1) {
            line = "    RoadMoveTo(  ";
            num::appendPlainWhole(line, r.h);
            line += "  ";
        } else {
            line = "    RoadLineTo(  ";
        }
        num::appendPlainWhole(line, r.rx[p]);
        line += "  0  ";
        num::appendPlainWhole(line, r.rz[p]);
        line += "  ) ; ";
        num::appendPlainWhole(line, p);
        out.line(line);
    }
}

// Expects the name already upper-cased and matches it exactly against the list; WriteLineObject
// uses it to decide whether a season value is written.
bool isTree(const std::string& n) {
    static const char* const kTrees[] = {"&AULNE", "&BOULEAU", "&CHARME", "&CHENE",   "&CYPRES",
                                         "&HETRE", "&PEUPLIER", "&PLATANE", "&SAPIN", "&TILLEUL"};
    for (const char* t : kTrees) {
        if (n == t) return true;
    }
    return false;
}

}  // namespace

// Matching ignores case because the name is upper-cased first. Names are matched exactly, except
// for the &PLOT, &FLAG and &CAR prefixes. The first test that matches decides the factor.
float LineObjectScaleFactor(const std::string& name) {
    const std::string n = upperAscii(name);
    auto is = [&n](std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            if (n == k) return true;
        }
        return false;
    };
    if (is({"&GRUE1", "&CHATEAU2", "&CHATEAU3", "&TOURTLCM", "&HANGAR1", "&HANGAR2", "&HANGAR3", "&HANGAR4",
            "&HANGAR5", "&HANGAR6", "&PYLONE3", "&TRANSFO1", "&POMPES1", "&TRIBUNE1", "&TRIBUNE2", "&TRIBUNE3",
            "&SHIP2", "&SHIP4"}))
        return 1.0f / 10;
    if (is({"&VILLA1", "&VILLA2"})) return 1.0f / 5;
    if (is({"&PYLONE4", "&ARBRE3", "&MOULIN1", "&PHARE1", "&T"}) || startsWith(n, "&PLOT")) return 0.25f;
    if (is({"&LAMPAD1"})) return 0.04f;
    if (is({"&ANTEN1", "&ANTEN2", "&LAMPAD2"})) return 0.4f;
    if (is({"&ARBRE1"})) return 0.23f;
    if (is({"&ARBRE2"})) return 0.45f;
    if (is({"&ARBRE5"})) return 0.35f;
    if (startsWith(n, "&FLAG")) return 0.016f;
    if (is({"&HELICO"})) return 1.2f;
    if (is({"&WINDSAIL", "&WINDSAI2"})) return 0.02f;
    if (is({"&CATS", "&RWYSIGN", "&RWYS", "&RAMP", "&RAMPR", "&RAMPL"})) return 0.5f;
    if (is({"&TENNIS"})) return 0.2f;
    if (is({"&TRANSALL"})) return 0.082f;
    if (startsWith(n, "&CAR")) return 0.09f;
    return 1.0f;
}

// Routes with no points write nothing. The day colour is always set first.
void WriteLines(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Route); ++i) {
        const Object& o = s.object(Kind::Route, i);
        if (useOf(ctx, o, i) != RouteUse::Line) continue;
        RouteValues v = derive(s, ctx, i);
        if (v.n == 0) continue;
        out.twoBlank();
        out.line(std::string(ctx.tr(";       line ", ";       ligne ")) + sw(i));
        // Passed by reference because WriteAreaHeader may empty it.
        std::string visibility = "V1= " + pw(v.range);
        WriteAreaHeader(s, ctx, out, visibility, v.range, v.position, v.density, v.layer, ctx.alt, 1.0f, false);
        visibilityBox(out, v);
        out.line("    LineColor(  " + commandUpper(o.cell(routerow::Couleur, cols::colours::Day)) + " F0  )");
        // With a dusk colour, the dusk and night colours follow, guarded by IfVarAnd tests on 028C
        // with masks 0002 and 0004. Each label carries the route number so that labels stay
        // distinct between blocks.
        if (!o.cell(routerow::Couleur, cols::colours::Dusk).toText().empty()) {
            out.line("    IfVarAnd(  :polyC" + pw(i) + "  028C  0002  )");
            out.line("    LineColor(  " + commandUpper(o.cell(routerow::Couleur, cols::colours::Dusk)) + " F0  )");
            out.line(":polyC" + pw(i));
            out.line("    IfVarAnd(  :polyD" + pw(i) + "  028C  0004  )");
            out.line("    LineColor(  " + commandUpper(o.cell(routerow::Couleur, cols::colours::Night)) + " F0  )");
            out.line(":polyD" + pw(i));
        }
        // Only the night spacing decides. When it is zero, one path using the day spacing is
        // written. Otherwise three paths are written, one per spacing, each behind a 028C test
        // with mask 0001, 0002 or 0004.
        if (o.cell(routerow::Espacement, cols::spacing::Night).toNumber() == 0) {
            writeLinePath(s, ctx, out, i, 1, v);
        } else {
            static const char* const kLabels[] = {":ligneA", ":ligneB", ":ligneC"};
            static const char* const kMasks[] = {"0001", "0002", "0004"};
            for (int k = 1; k <= 3; ++k) {
                out.line(std::string("    IfVarAnd(  ") + kLabels[k - 1] + pw(i) + "  028C  " + kMasks[k - 1] + "  )");
                writeLinePath(s, ctx, out, i, k, v);
                out.line(kLabels[k - 1] + pw(i));
            }
        }
        closeBlock(s, out, v);
    }
}

// Passes r.scale to the header so the header matches the scale used for the written coordinates
// and half width.
void WriteColouredRoads(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Route); ++i) {
        const Object& o = s.object(Kind::Route, i);
        if (useOf(ctx, o, i) != RouteUse::ColouredRoad) continue;
        RouteValues v = derive(s, ctx, i);
        if (v.n == 0) continue;
        RoadShape r = roadShape(s, ctx, i, v);
        out.twoBlank();
        out.line(std::string(ctx.tr(";       colored road ", ";       route colorée ")) + pw(i));
        WriteAreaHeader(s, ctx, out, r.visibility, v.range, v.position, v.density, v.layer, ctx.alt, r.scale,
                        false);
        out.line("    IfVarAnd(  :TagPoly  028c  0001  )");
        out.line(":TagRoad");
        visibilityBox(out, v);
        out.line("    SurfaceColor(  " + commandUpper(o.cell(routerow::Couleur, cols::colours::Day)) + " F0 )");
        out.line("    SetVar(  033b  0  )");
        roadPath(out, r, v.n);
        closeBlock(s, out, v);
    }
}

// The -TYPE text, upper-cased, picks the texture and extra steps: ROUTE and ROUTENUIT use
// brnvk001.oav, FLEUVE uses brnvk002.oav, and other kinds get no Bitmap line.
void WriteTexturedRoads(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Route); ++i) {
        const Object& o = s.object(Kind::Route, i);
        if (useOf(ctx, o, i) != RouteUse::TexturedRoad) continue;
        RouteValues v = derive(s, ctx, i);
        if (v.n == 0) continue;
        RoadShape r = roadShape(s, ctx, i, v);
        const std::string kind = upper(o.value(routerow::Type));
        out.twoBlank();
        out.line(std::string(ctx.tr(";       textured road ", ";       route texturée ")) + pw(i));
        WriteAreaHeader(s, ctx, out, r.visibility, v.range, v.position, v.density, v.layer, ctx.alt, r.scale,
                        false);
        // For ROUTE and FLEUVE, the surface is drawn only when the 028c test with mask 0004 sends
        // control to :TagRoad; otherwise the Jump skips to :TagPoly.
        if (kind == "ROUTE" || kind == "FLEUVE") {
            out.line("    IfVarAnd(  :TagRoad  028c  0004  )");
            out.line("    Jump(  :TagPoly  )");
            out.line(":TagRoad");
        }
        visibilityBox(out, v);
        if (kind == "ROUTE" || kind == "ROUTENUIT") out.line("    Bitmap(  brnvk001.oav  0 0 0 0  )");
        else if (kind == "FLEUVE") out.line("    Bitmap(  brnvk002.oav  0 0 0 0  )");
        out.line("    SurfaceColor(  01 F0  )");
        for (int p = 1; p <= v.n; ++p) {
            if (p == 1) {
                // The taxiway path starts with the negated half width, unlike roadPath, which uses
                // h as it is.
                out.line("    TaxiMoveTo(  " + pw(-r.h) + "  " + pw(r.rx[p]) + "  0  " + pw(r.rz[p]) + "  ) ; 1");
            } else {
                out.line("    TaxiLineTo(  " + pw(r.rx[p]) + "  0  " + pw(r.rz[p]) + "  ) ; " + pw(p));
            }
        }
        // ROUTENUIT draws the same points a second time as a road path in colour 03 on top of the
        // textured surface.
        if (kind == "ROUTENUIT") {
            out.line("    SurfaceColor(  03 F0  )");
            roadPath(out, r, v.n);
        }
        out.line("    StartSurface");
        out.line("    MoveTo( 0 0 0 )");
        out.line("    EndSurface");
        closeBlock(s, out, v);
    }
}

// The map position is cut to its whole part before being converted to latitude and longitude.
void WriteLineObject(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i, double x, double y,
                     std::int64_t heading) {
    const Object& o = s.object(Kind::Route, i);
    const LatLon ll = latLon(s, num::wholePart(x), num::wholePart(y));
    const std::string original = o.cell(routerow::Poly3d, cols::lineObject::Name).toText();
    const std::string n = upperAscii(original);
    std::string file;
    if (startsWith(n, "&")) {
        // For built-in names starting with "&", the file is the name without "&" in the program's
        // API folder. &CHEMINE... names keep only their last character after "CHEMINE".
        const std::string name = startsWith(n, "&CHEMINE") ? "CHEMINE" + n.substr(n.size() - 1) : n.substr(1);
        file = ctx.programFile("API", name + ".API");
    } else {
        // A user macro keeps the spelling of its path: the host's file
        // names may depend on case.
        file = original.substr(1);
    }
    file = commandText(file);
    // The column heading is added to the segment heading, and one wrap brings the sum back near
    // 0..360, so 300 plus 100 gives 40.
    float h = static_cast<float>(heading);
    if (!o.cell(routerow::Poly3d, cols::lineObject::Heading).toText().empty()) {
        h += static_cast<float>(o.cell(routerow::Poly3d, cols::lineObject::Heading).toNumber());
        if (h > 360) h -= 360;
        if (h < 0) h += 360;
    }
    // The column's scale is multiplied by the per-name factor from LineObjectScaleFactor.
    const float scale = static_cast<float>(o.cell(routerow::Poly3d, cols::lineObject::Scale).toNumber()) * LineObjectScaleFactor(n);
    const std::string detail = upper(o.value(routerow::Detail));
    std::string density = "  0";
    if (detail == "SPARSE") density = "  1";
    else if (detail == "NORMAL") density = "  2";
    else if (detail == "DENSE") density = "  3";
    else if (detail == "VERYDENSE") density = "  4";
    std::string season;
    // Trees get season "0" when the latitude text is negative and "1" otherwise. Other objects
    // leave the season empty.
    if (isTree(n)) season = startsWith(ll.lat, "-") ? "0" : "1";
    std::string p[4];
    for (int k = 0; k < 4; ++k) {
        const Cell& c = o.cell(routerow::Poly3d, cols::lineObject::FirstParameter + k);
        // Empty parameter cells are written as "00", so the Macro line always has four parameters.
        p[k] = c.toText().empty() ? "00" : commandUpper(c);
    }
    out.line("Macro(  " + file + "  " + ll.lat + "  " + ll.lon + "  " + " 10 " + "  " + num::printSingle(scale) +
             "  " + num::printSingle(h) + "  " + p[0] + "  " + p[1] + "  " + p[2] + "  " + p[3] + "  0  " +
             " 0 " + "  " + density + "  " + "V2= 250" + "  " + season + "  )");
}

// Objects are spaced along the whole polyline, and d carries the distance still to walk from one
// segment into the next. Each segment's heading comes from its slope. Example: a horizontal
// segment gives a = pi and |360 - 270| = 90, a vertical one gives 180, and slope 1 gives 225.
void WriteObjectLines(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    constexpr double kDegree = 0.017453292522222223;
    for (int i = 1; i <= s.count(Kind::Route); ++i) {
        const Object& o = s.object(Kind::Route, i);
        if (useOf(ctx, o, i) != RouteUse::ObjectLine) continue;
        const Wholes whole = roadWholes(ctx, i);
        const int n = pointCount(o);
        out.twoBlank();
        out.line(std::string(ctx.tr(";       line (of poly3d) ", ";       ligne (de poly3d) ")) + sw(i));
        out.twoBlank();
        const std::int64_t metres = genMetresWhole(ctx, o.distance(routerow::Distance),
                                                   "road " + pw(i) + " -DISTANCE");
        // Converts the spacing from metres to map units and drops the fraction.
        const double spacing = num::wholePart(static_cast<double>(metres) * ctx.scale);
        double d = spacing;
        bool first = true;
        for (int j = 1; j + 1 <= n; ++j) {
            const double px = o.point(j).x, py = o.point(j).y;
            const double qx = o.point(j + 1).x, qy = o.point(j + 1).y;
            // Two points at the same place make no segment: nothing stands on
            // it and the spacing carries on to the next one.
            if (px == qx && py == qy) continue;
            const double m = qx != px ? (qy - py) / (qx - px) : 0;
            const double m2 = qy != py ? (qx - px) / (qy - py) : 0;
            double a = 0;
            if (m != 0 && m2 != 0) a = std::atan(m);
            else if (qy == py) a = 3.141592654;
            else a = 1.570796327;
            const double raw = std::fabs(360 - (90 + a / kDegree));
            std::int64_t heading = whole(raw);
            if (raw - static_cast<double>(heading) > 0.5) heading += 1;

            double x = px, y = py;
            // Only the start of the first segment that has any length gets an object before the
            // walk begins.
            if (first) {
                WriteLineObject(s, ctx, out, i, x, y, heading);
                first = false;
            }
            // Without a spacing the walk would never move: only the object at
            // the start of the line is written.
            if (!(spacing > 0)) break;
            const bool east = qx >= px, north = qy >= py;
            while (true) {
                double sx = 0, sy = 0;
                if (qy == py) {
                    sx = d;
                } else if (qx == px) {
                    sy = d;
                } else {
                    // The step d is split into x and y parts by the slope; the east and north
                    // flags then give the signs.
                    sx = std::sqrt(d * d / (m * m + 1));
                    sy = std::sqrt(d * d / (1 / (m * m) + 1));
                }
                x += east ? sx : -sx;
                y += north ? sy : -sy;
                // Once the step passes the segment's end on either axis, d becomes the overshoot
                // distance. Example: spacing 100 on a 250-long segment places objects at 100 and
                // 200; the next step lands at 300, and the next segment's first object is 50 in
                // from its start.
                const bool passed = (east ? x > qx : x < qx) || (north ? y > qy : y < qy);
                if (passed) {
                    d = std::sqrt((x - qx) * (x - qx) + (y - qy) * (y - qy));
                    break;
                }
                WriteLineObject(s, ctx, out, i, x, y, heading);
                d = spacing;
            }
        }
    }
}

}  // namespace brv
