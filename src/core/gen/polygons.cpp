/*
 * Writes a scenery polygon as one Area block. A flat polygon becomes a coloured or textured
 * surface, with optional dotted taxi lines. A polygon named as the base of another becomes a
 * mountain that joins the two outlines with faces. derive first computes the shared values: point
 * count, centre, object scale, range, density and layer. WriteAreaHeader then opens the area, a
 * body writer emits points and faces, and WritePolygonBlock closes with :TagPoly and EndA. Points
 * are written relative to the centre, divided by ctx.scale and the object scale, and rounded
 * through Wholes labelled with the polygon number.
 */
#include "gen/polygons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "catalogue/object_rows.h"
#include "gen/emitters.h"
#include "model/rows.h"
#include "text/numbers.h"

namespace brv {

namespace {

std::string pw(std::int64_t v) { return num::plainWhole(v); }
std::string sw(std::int64_t v) { return num::strDouble(static_cast<double>(v)); }

Wholes polygonWholes(const GenContext& ctx, int i) { return Wholes(ctx, "polygon", "polygone", i); }

// Point count of a polygon, kept within the point list.
int pointCount(const Object& o) {
    // A Max that is not positive, NaN included, gives 0 points. A larger Max is clipped to
    // kMaxPoints.
    const double n = o.value(polyrow::Max).toNumber();
    if (!(n > 0)) return 0;
    return static_cast<int>(std::min<double>(n, kMaxPoints));
}

// Everything a polygon block needs besides its rows.
struct PolygonValues {
    // Number of points used from the point list.
    int n = 0;
    // Object Range in whole metres.
    std::int64_t range = 0;
    std::string v1;
    // Centre as the mean of the points, rounded to whole map units. With no points it stays 0,0.
    std::int64_t cx = 0, cy = 0;
    std::string position;
    // Object scale: the texture resolution when it is a non-zero number, else 1. It is multiplied
    // by 10 when an offset is too large.
    float scale = 1;
    // Density test text, empty when Detail names no level.
    std::string density;
    LayerValue layer;
};

PolygonValues derive(const Scenery& s, const GenContext& ctx, int i) {
    const Object& o = s.object(Kind::Polygone, i);
    PolygonValues v;
    v.n = pointCount(o);
    v.range = genMetresWhole(ctx, o.distance(polyrow::Range),
                             "polygon " + pw(i) + " -RANGE");
    v.v1 = "V1= " + pw(v.range);
    // Sums are taken in double, so many large int32 coordinates cannot overflow.
    double sx = 0, sy = 0;
    for (int k = 1; k <= v.n; ++k) {
        sx += o.point(k).x;
        sy += o.point(k).y;
    }
    const Wholes whole = polygonWholes(ctx, i);
    if (v.n > 0) {
        v.cx = whole(sx / v.n);
        v.cy = whole(sy / v.n);
    }
    const LatLon ll = latLon(s, static_cast<double>(v.cx), static_cast<double>(v.cy));
    v.position = " " + ll.lat + " " + ll.lon + " ";

    const Cell& res = o.cell(polyrow::Texture, cols::texture::Resolution);
    // Resolution counts when it is a number or numeric text. Zero leaves the scale at 1.
    const bool resNumber = res.isNumber() || (res.isText() && num::isNumeric(res.toText()));
    if (resNumber && res.toNumber() != 0) v.scale = static_cast<float>(whole.checked(res.toNumber()));
    const double e = ctx.scale;
    for (int k = 1; k <= v.n; ++k) {
        const double dx = (o.point(k).x - v.cx) / e / v.scale;
        const double dy = (o.point(k).y - v.cy) / e / v.scale;
        // Only one step of 10 is taken, at the first point found out of range. For example, an
        // offset of 50000 at scale 1 is written as 5000 at scale 10.
        if (std::fabs(dx) > 32765 || std::fabs(dy) > 32765) {
            v.scale *= 10;
            break;
        }
    }
    v.density = densityText(o.value(polyrow::Detail));
    v.layer = layerOf(o.value(polyrow::Layer));
    return v;
}

// A point written relative to a centre at an object scale.
std::int64_t written(const Wholes& whole, std::int32_t coord, std::int64_t centre, const GenContext& ctx, float scale) {
    // For example, coord 1500, centre 1000, ctx.scale 2 and scale 1 give 250.
    return whole(static_cast<double>(coord - centre) / ctx.scale / scale);
}

// Builds x (pattern 00000), the height text, z (00000), then a comment holding the index k (000).
std::string pointLine(std::int64_t x, const std::string& height, std::int64_t z, int k) {
    std::string line;
    line.reserve(48);
    line = "          ";
    num::appendFormat(line, static_cast<double>(x), "00000");
    line += height;
    num::appendFormat(line, static_cast<double>(z), "00000");
    line += "     ;  ";
    num::appendFormat(line, k, "000");
    return line;
}

// The three or six colour lines of a coloured surface. shaded selects the
// mountain form (ShadedColor, two blanks after IfVarAnd).
void colourLines(SourceWriter& out, const Object& o, int label, bool shaded) {
    const std::string c1 = commandUpper(o.cell(polyrow::Couleur, cols::colours::Day));
    const std::string c2 = commandUpper(o.cell(polyrow::Couleur, cols::colours::Dusk));
    const std::string c3 = commandUpper(o.cell(polyrow::Couleur, cols::colours::Night));
    const std::string n = pw(label);
    if (shaded) {
        out.line("    ShadedColor(  " + c1 + " F0  )");
    } else {
        out.line("    SurfaceColor( " + c1 + " F0  )");
    }
    // Without a dusk colour only the day colour is written, and the night colour is ignored too.
    if (o.cell(polyrow::Couleur, cols::colours::Dusk).toText().empty()) return;
    const std::string ifVar = shaded ? "    IfVarAnd(  " : "    IfVarAnd( ";
    // Labels end with the given number, so each polygon's block has its own :polyA/:polyB pair.
    out.line(ifVar + ":polyA" + n + "  028C  0002  )");
    out.line(shaded ? "    ShadedColor(  " + c2 + " F0  )" : "    SurfaceColor(  " + c2 + " F0  )");
    out.line(":polyA" + n);
    out.line(ifVar + ":polyB" + n + "  028C  0004  )");
    out.line(shaded ? "    ShadedColor(  " + c3 + " F0  )" : "    SurfaceColor( " + c3 + " F0 )");
    out.line(":polyB" + n);
}

// Decides concavity from turn direction. The sign of the cross product of edges a-b and b-c is
// fixed at the first non-straight corner; any later corner with the other sign means concave.
// Straight corners are skipped. closingCorners also tests corners n-1,n,1 and n,1,2. A unit square
// traced in order gives the same sign at every corner, so it is not concave.
bool concave(const Object& o, int n, bool closingCorners) {
    int sign = 0;
    auto corner = [&](int a, int b, int c) {
        // 64-bit differences keep the cross products from overflowing int32 coordinates.
        const std::int64_t ux = std::int64_t(o.point(a).x) - o.point(b).x;
        const std::int64_t uy = std::int64_t(o.point(a).y) - o.point(b).y;
        const std::int64_t vx = std::int64_t(o.point(b).x) - o.point(c).x;
        const std::int64_t vy = std::int64_t(o.point(b).y) - o.point(c).y;
        const std::int64_t d = ux * vy - uy * vx;
        if (d == 0) return false;
        const int sd = d > 0 ? 1 : -1;
        if (sign == 0) {
            sign = sd;
            return false;
        }
        return sd != sign;
    };
    for (int k = 1; k + 2 <= n; ++k) {
        if (corner(k, k + 1, k + 2)) return true;
    }
    if (closingCorners && n >= 3) {
        if (corner(n - 1, n, 1)) return true;
        if (corner(n, 1, 2)) return true;
    }
    return false;
}

void writePolygonBody(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i,
                      const PolygonValues& v, const std::string& visibility) {
    const Object& o = s.object(Kind::Polygone, i);
    const std::string texture = commandText(o.cell(polyrow::Texture, cols::texture::File).toText());
    // Textured when the texture file text is non-empty; otherwise colour lines are written.
    const bool textured = !texture.empty();
    const int n = v.n;
    const Wholes whole = polygonWholes(ctx, i);

    if (textured) {
        out.line("    Bitmap( " + texture + "  0 0 0 0  )");
        out.line("    Smoothing( 1 )");
    } else {
        colourLines(out, o, i, false);
    }

    out.line("    Points( 1");
    for (int k = 1; k <= n; ++k) {
        out.line(pointLine(written(whole, o.point(k).x, v.cx, ctx, v.scale), "  0  ",
                           written(whole, o.point(k).y, v.cy, ctx, v.scale), k));
    }
    out.line("             )");

    // Triangles are never tested; only outlines of four or more points can be marked concave.
    if (n > 3 && concave(o, n, true)) out.line("    ConcavePoly");

    out.line("    StartSurface");
    out.line("    MoveToPt( 1 )");
    // Moves to point 1, then draws 2..n. For example, n 4 gives "DrawToPt( 2 3 4  )".
    std::string draw = "    DrawToPt( ";
    for (int k = 2; k <= n; ++k) {
        num::appendPlainWhole(draw, k);
        draw += ' ';
    }
    draw += " )";
    out.line(draw);
    out.line("    EndSurface");
    if (textured) out.line("    Smoothing( 0 )");

    bool anyTaxi = false;
    // Taxi lines follow only when some point's taxi flag is exactly 1.
    for (int k = 1; k <= n; ++k) anyTaxi = anyTaxi || o.point(k).taxi == 1;
    if (!anyTaxi) return;

    out.twoBlank();
    out.line(";       taxiway " + sw(i));
    out.twoBlank();
    if (textured) {
        // Textured polygons add a reference point here, with the header's scale, position and
        // visibility. The visibility is empty if WriteAreaHeader cleared it.
        out.line("    RefPoint( 7  :TagPoly  " + num::strSingle(v.scale) + "  " + v.position + visibility + "  )");
    }
    out.line("    LineColor( " + commandUpper(o.cell(polyrow::Cltaxi, cols::taxiColours::Day)) + " F0  )");
    out.line("    IfVarRange(  :Suite" + pw(i) + "  028c 0002 0004  )");
    out.line("    LineColor( " + commandUpper(o.cell(polyrow::Cltaxi, cols::taxiColours::Night)) + " F0  )");
    out.line(":Suite" + pw(i));

    // Draws a dotted segment in the same written units as Points. The count is 1 plus (length/20,
    // at least 1) divided by the scale. For example, length 100 at scale 1 gives f 5 and count 6.
    auto dotLine = [&](int a, int b, bool closing) {
        const std::int64_t x1 = written(whole, o.point(a).x, v.cx, ctx, v.scale);
        const std::int64_t z1 = written(whole, o.point(a).y, v.cy, ctx, v.scale);
        const std::int64_t x2 = written(whole, o.point(b).x, v.cx, ctx, v.scale);
        const std::int64_t z2 = written(whole, o.point(b).y, v.cy, ctx, v.scale);
        const double dx = static_cast<double>(x2 - x1), dz = static_cast<double>(z2 - z1);
        const std::int64_t length = num::nearestEven(std::sqrt(dx * dx + dz * dz));
        std::int64_t f = whole(static_cast<double>(length) / 20);
        if (f == 0) f = 1;
        const std::int64_t count = 1 + whole(static_cast<double>(f) / v.scale);
        out.line("    DotLine(  " + pw(x1) + " 0 " + pw(z1) + " " + pw(x2) + " 0 " + pw(z2) + "   " +
                 pw(count) + " )  ; " + (closing ? pw(n) + " /1" : pw(a) + " / " + pw(b)));
    };
    for (int k = 1; k <= n; ++k) {
        // A point's taxi flag marks the edge ending at it. Point 1's flag marks the closing edge n
        // to 1, which is written last.
        if (k == n && o.point(1).taxi == 1) dotLine(n, 1, true);
        if (k < n && o.point(k + 1).taxi == 1) dotLine(k, k + 1, false);
    }
}

// Writes base points 1..n at height 0 and top points 101..100+n at the top's Altitude. Both use
// the base's centre, scale and point count n. Each base edge then gets a triangle to its nearest
// top point. The top points lying between neighbouring faces' choices are filled with more
// triangles, and finally the top face is drawn.
void writeMountainBody(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i, int j,
                       const PolygonValues& v) {
    const Object& base = s.object(Kind::Polygone, i);
    const Object& top = s.object(Kind::Polygone, j);
    const int n = v.n;
    const std::string baseTexture = commandText(base.cell(polyrow::Texture, cols::texture::File).toText());
    const std::string topTexture = commandText(top.cell(polyrow::Texture, cols::texture::File).toText());
    const Wholes whole = polygonWholes(ctx, i);
    const bool texturedBase = !baseTexture.empty();
    const bool texturedTop = !topTexture.empty();

    out.line("    VecPoints( a 1");
    for (int k = 1; k <= n; ++k) {
        out.line(pointLine(written(whole, base.point(k).x, v.cx, ctx, v.scale), "  0  ",
                           written(whole, base.point(k).y, v.cy, ctx, v.scale), k));
    }
    out.line("             )");

    // Height of the top outline: the top polygon's Altitude in whole metres.
    const std::int64_t h = genMetresWhole(ctx, top.distance(polyrow::Altitude),
                                          "polygon " + pw(j) + " -ALTITUDE");
    out.line("    VecPoints( a 101");
    for (int k = 1; k <= n; ++k) {
        out.line(pointLine(written(whole, top.point(k).x, v.cx, ctx, v.scale), " " + pw(h) + " ",
                           written(whole, top.point(k).y, v.cy, ctx, v.scale), k));
    }
    out.line("             )");

    // The French heading is written with rawLine, as its bytes stand.
    if (ctx.language == Language::French) {
        out.rawLine(";       facettes des c\x93t\x82s");
    } else {
        out.line(";       base faces ");
    }

    if (texturedBase) {
        out.line("    Smoothing( 1 )");
    } else {
        colourLines(out, base, i, true);
    }

    const std::string face = texturedBase ? "    Poly( a  " : "    ShadedPoly( a  ";
    const std::string bitmap = "    Bitmap(  " + baseTexture + "  0 0 0 0  )";
    // Top point (101..100+n) of each face; face n+1 repeats face 1.
    std::vector<int> topOf(n + 2, 101);
    // Each base edge k..k+1 (n wraps to 1) is joined to the top point nearest its midpoint. Ties
    // keep the lower index, and the choice is stored in topOf.
    for (int k = 1; k <= n; ++k) {
        const int next = k < n ? k + 1 : 1;
        const float mx = (static_cast<float>(base.point(k).x) + static_cast<float>(base.point(next).x)) / 2;
        const float my = (static_cast<float>(base.point(k).y) + static_cast<float>(base.point(next).y)) / 2;
        double best = 9999999;
        int t = 1;
        for (int q = 1; q <= n; ++q) {
            const double dx = mx - static_cast<double>(top.point(q).x);
            const double dy = my - static_cast<double>(top.point(q).y);
            const double dist = std::sqrt(dx * dx + dy * dy);
            if (dist < best) {
                best = dist;
                t = q;
            }
        }
        topOf[k] = t + 100;
        if (texturedBase) out.line(bitmap);
        if (k < n) {
            out.line(face + sw(k) + " " + sw(k + 1) + " " + sw(t + 100) + " )");
        } else {
            out.line(face + pw(n) + " 1 " + sw(t + 100) + " )");
        }
    }
    // Copies face 1 into slot n+1 so the gap loop can pair the last face with the first.
    topOf[n + 1] = topOf[1];
    out.blank();

    // Counts whether consecutive faces' top points mostly rise or fall. A tie counts as rising,
    // and the result sets the direction gaps are walked.
    int up = 0, down = 0;
    for (int k = 1; k <= n - 1; ++k) {
        if (topOf[k] < topOf[k + 1]) ++up;
        if (topOf[k] > topOf[k + 1]) ++down;
    }
    const bool sameWay = up >= down;
    const int last = 100 + n;
    auto triangle = [&](int p, int q, int sPoint) {
        if (texturedBase) out.line(bitmap);
        out.line(face + sw(p) + " " + sw(q) + " " + sw(sPoint) + " )");
    };
    // Between faces k and k+1, the top points from a to b become triangles sharing base point k+1
    // (1 after n). Equal a and b leave no gap. The first and last top points are joined by a
    // single triangle across the wrap.
    for (int k = 1; k <= n; ++k) {
        const int a = topOf[k], b = topOf[k + 1];
        const int sPoint = k < n ? k + 1 : 1;
        if (a == b) continue;
        if ((a == last && b == 101) || (a == 101 && b == last)) {
            triangle(101, last, sPoint);
        } else if (sameWay) {
            // Steps of up to four are filled one by one. For example, a 103 and b 105 give
            // triangles 104-103 and 105-104.
            for (int m = 1; m <= 4; ++m) {
                if (b >= a + m) triangle(a + m, a + m - 1, sPoint);
            }
            if (b < a) {
                int c = a, c2 = 0;
                do {
                    // When b lies below a, the walk goes up from a and wraps from the last top
                    // point to 101 until it reaches b.
                    c2 = c + 1 > last ? 101 : c + 1;
                    triangle(c2, c, sPoint);
                    c = c2;
                } while (c2 != b);
            }
        } else {
            for (int m = 1; m <= 4; ++m) {
                if (b <= a - m) triangle(a - m, a - m + 1, sPoint);
            }
            if (b > a) {
                // The top runs the other way and the gap wraps from the first
                // top point back to the last: walk down, wrapping at 101.
                int c = a, c2 = 0;
                do {
                    c2 = c - 1 < 101 ? last : c - 1;
                    triangle(c2, c, sPoint);
                    c = c2;
                } while (c2 != b);
            }
        }
    }
    if (texturedBase) out.line("    Smoothing( 0 )");

    out.blank();
    out.line(std::string(ctx.tr(";       top face ", ";       surface en altitude ")) + sw(i));
    if (texturedTop) {
        out.line("    Smoothing( 1 )");
        out.line("    Bitmap(  " + topTexture + "  0 0 0 0  )");
    } else {
        colourLines(out, top, j, true);
    }
    // The top outline gets the same concavity test as a flat polygon.
    if (n > 3 && concave(top, n, true)) out.line("    ConcavePoly");
    std::string topFace = texturedTop ? "    Poly( au  " : "    ShadedPoly( au  ";
    for (int k = 1; k <= n; ++k) topFace += sw(100 + k) + " ";
    out.line(topFace + " )");
    if (texturedTop) out.line("    Smoothing(0) ");
}

}  // namespace

// An empty cell gives a default-constructed LayerValue. Otherwise the text is kept with a point
// decimal, and zero records whether its number is 0.
LayerValue layerOf(const Cell& c1) {
    LayerValue v;
    if (c1.isEmpty() || c1.toText().empty()) return v;
    v.text = commandText(num::pointDecimal(c1.toText()));
    v.zero = c1.toNumber() == 0;
    return v;
}

// Detail names are matched uppercased. For example, dense gives " 3 4 ". Other text gives empty,
// which WriteAreaHeader takes as no density test.
std::string densityText(const Cell& detail) {
    const std::string d = upper(detail);
    if (d == "SPARSE") return " 1 4 ";
    if (d == "NORMAL") return " 2 4 ";
    if (d == "DENSE") return " 3 4 ";
    if (d == "VERYDENSE") return " 4 4 ";
    return "";
}

int densityNumber(const Cell& detail) {
    const std::string d = upper(detail);
    if (d == "SPARSE") return 1;
    if (d == "NORMAL") return 2;
    if (d == "DENSE") return 3;
    if (d == "VERYDENSE") return 4;
    return 0;
}

// Mirrors WriteAreaHeader's choice. A block needs a closing Return when the layer is not zero or
// the general record's Compatible text is set.
bool blockUsesLayerCall(const Scenery& s, const LayerValue& layer) {
    return !layer.zero || !s.record(Record::General).value(rows::general::Compatible).toText().empty();
}

// Range becomes whole kilometres, at least 6 and at most ctx.rangeKmValue, or 0 when range is 0.
// For example, 25400 m gives 25 and the b form, 15000 m gives 15 and the 5 form, and 3000 m gives
// 6.
void WriteAreaHeader(const Scenery& s, const GenContext& ctx, SourceWriter& out, std::string& visibility,
                     std::int64_t range, const std::string& position, const std::string& density,
                     const LayerValue& layer, const std::string& altitude, float objectScale,
                     bool perspective) {
    out.twoBlank();
    std::int64_t r = 0;
    if (range != 0) {
        const double km = static_cast<double>(range) / 1000;
        r = km > 6 ? static_cast<std::int64_t>(std::floor(km)) : 6;
        if (r > ctx.rangeKmValue) r = ctx.rangeKmValue;
    }
    out.line(std::string(r < 23 ? "Area(  5  " : "Area(  b  ") + position + "  " + sw(r) + "  )");
    if (!density.empty()) out.line("IfVarRange( :  0346 " + density + "  )");
    // Mountain blocks enter through PerspectiveCall and skip the layer. Flat blocks may be wrapped
    // in a LayerCall to :Taglayer.
    if (perspective) {
        out.line("    PerspectiveCall(  :P0  )");
        out.line("    Jump( : )");
        out.line(":P0  ");
        out.line("    Perspective");
    } else {
        std::string target;
        if (!layer.zero) {
            target = layer.text;
        } else {
            const Cell& compat = s.record(Record::General).value(rows::general::Compatible);
            // Compatible text EUROPE1, in any case, selects layer 17. Other text is used as
            // written.
            if (upper(compat) == "EUROPE1") target = "17";
            else target = commandText(compat.toText());
        }
        if (!target.empty()) {
            out.line("    LayerCall(  :Taglayer  " + target + "  )");
            out.line("    Jump( : )");
            out.line(":Taglayer  ");
        }
    }
    // Ranges over 32767 m drop V1 in the caller's string too, so a later taxi RefPoint has no
    // visibility either.
    if (range > 32767) visibility.clear();
    (void)altitude;  // every caller passes ALT; the reference point carries no height
    out.line("    RefPoint( 7  :TagPoly  " + num::strSingle(objectScale) + "  " + position + visibility + "  )");
}

void WritePolygonBlock(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i) {
    const Object& o = s.object(Kind::Polygone, i);
    if (!o.cell(polyrow::Altitude, cols::mountain::Base).toText().empty()) return;  // the top of a mountain
    PolygonValues v = derive(s, ctx, i);
    if (v.n == 0) return;  // nothing to draw

    int top = 0;
    // The first polygon whose Base cell names i is its top. With no such polygon the block is
    // flat.
    for (int j = 1; j <= s.count(Kind::Polygone); ++j) {
        const Cell& baseNo = s.object(Kind::Polygone, j).cell(polyrow::Altitude, cols::mountain::Base);
        if (!baseNo.toText().empty() && baseNo.toNumber() == i) {
            top = j;
            break;
        }
    }

    std::string visibility = v.v1;
    out.twoBlank();
    if (top == 0) {
        out.line(std::string(ctx.tr(";       polygon ", ";       polygone ")) + sw(i));
        WriteAreaHeader(s, ctx, out, visibility, v.range, v.position, v.density, v.layer, ctx.alt, v.scale, false);
        writePolygonBody(s, ctx, out, i, v, visibility);
        out.line(":TagPoly");
        // Flat blocks end with Return only when the header entered a LayerCall. Mountains, entered
        // through PerspectiveCall, always do.
        if (blockUsesLayerCall(s, v.layer)) out.line("    Return");
        out.line("EndA");
        return;
    }
    out.line(std::string(ctx.tr(";       polygon (mountain ", ";       montagne (polygone ")) + pw(i) + ")");
    WriteAreaHeader(s, ctx, out, visibility, v.range, v.position, v.density, v.layer, ctx.alt, v.scale, true);
    writeMountainBody(s, ctx, out, i, top, v);
    out.line(":TagPoly");
    out.line("    Return");
    out.line("EndA");
}

}  // namespace brv
