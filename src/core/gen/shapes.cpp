/*
 * Writes the point lists and face commands of the built-in catalogue shapes as text lines through
 * a SourceWriter. WriteShape upper-cases the key and picks one writer. Each writer first emits a
 * Points or VecPoints block closed by endPoints, then colour lines, each followed by Poly,
 * ShadedPoly or line commands. The numbers in those commands are zero-based indices into the
 * block, so the order of the point() calls fixes every face. Box, arch and water tower pass
 * coordinates through dm and write tenths of a metre, as shapeInDecimetres reports; the other
 * shapes write whole metres, rounding derived sizes with r.
 */
#include "gen/shapes.h"

#include <cmath>

#include "catalogue/object_rows.h"
#include "text/numbers.h"

namespace brv {

namespace {

// Radians per degree. The arch and water tower step their angle by 15 times this.
constexpr double kDegree = 0.017453292522222223;

// Rounds the fractions of a size (such as 2/3 of b or 1.3 times a half side) so the metre shapes
// write whole numbers.
double r(double v) { return num::roundHalfAway(v); }
// A coordinate in tenths of a metre.
double dm(double v) { return num::roundHalfAway(10 * v); }

std::string print(double v) {
    // The comparison is also true for -0.0, and assigning 0 replaces it with +0.0, so a coordinate
    // that rounds to minus zero is written without a sign.
    if (v == 0) v = 0;  // no "-0"
    return num::printDouble(v);
}
// Writes point indices and other whole numbers in the face lines.
std::string pw(int v) { return num::plainWhole(v); }

// One point line: a ten-space indent, then x, y and z separated by two spaces. y is the height,
// and x and z are the two ground axes.
void point(SourceWriter& out, double x, double y, double z) {
    out.line("          " + print(x) + "  " + print(y) + "  " + print(z));
}

// Closes the block opened by a "Points(" or "VecPoints(" line.
void endPoints(SourceWriter& out) { out.line("     )"); }

// Sets the colour used by the faces written after it, until the next colour line.
void surface(SourceWriter& out, const std::string& c) { out.line("    SurfaceColor(  " + c + " F0  )"); }

// Writes each text as its own line, in the order given.
void lines(SourceWriter& out, std::initializer_list<const char*> texts) {
    for (const char* t : texts) out.line(t);
}

}  // namespace

// This list must match the writers that use dm: HANGAR1 and HANGAR4 (WriteBox, and WriteArch for
// HANGAR4), HANGAR3 (WriteArch) and CHATEAU1 (WriteWaterTower).
bool shapeInDecimetres(const std::string& key) {
    const std::string k = upperAscii(key);
    return k == "HANGAR1" || k == "HANGAR3" || k == "CHATEAU1" || k == "HANGAR4";
}

// Points 0..3 lie at x=-a and points 4..7 at x=+a. Each group goes ground front (z=b), top front,
// top back, ground back. The c1 faces are the two ends (wound in opposite directions) and the
// sides z=b and z=-b; the c2 face 5 6 2 1 is the roof at height h. No ground face is written.
// Example: a=10, h=5, b=4 gives the first point -100 0 40.
void WriteBox(SourceWriter& out, double a, double h, double b, const std::string& c1, const std::string& c2) {
    out.line("; forme 02");
    out.line("    Points(  0");
    const double xs[2] = {-a, a};
    for (double x : xs) {
        point(out, dm(x), dm(0), dm(b));
        point(out, dm(x), dm(h), dm(b));
        point(out, dm(x), dm(h), dm(-b));
        point(out, dm(x), dm(0), dm(-b));
    }
    endPoints(out);
    surface(out, c1);
    lines(out, {"    Poly(  a  0 1 2 3  )", "    Poly(  a  7 6 5 4  )", "    Poly(  a  4 5 1 0  )",
                "    Poly(  a  3 2 6 7  )"});
    surface(out, c2);
    out.line("    Poly(  a  5 6 2 1  )");
}

void WriteArch(SourceWriter& out, double a, double base, double h, double b, const std::string& c1,
               const std::string& c2) {
    out.line("; forme 01");
    out.line("    VecPoints(  a 0");
    const double xs[2] = {-a, a};
    for (double x : xs) {
        for (int k = 0; k <= 12; ++k) {
            const double theta = 15.0 * k * kDegree;
            point(out, dm(x), dm(base + h * std::sin(theta)), dm(b * std::cos(theta)));
        }
    }
    endPoints(out);
    surface(out, c1);
    out.line("    Poly(  a  0 1 2 3 4 5 6 7 8 9 10 11 12  )");
    out.line("    Poly(  a  25 24 23 22 21 20 19 18 17 16 15 14 13  )");
    out.line("    ShadedColor(  " + c2 + " F0  )");
    // Each of the 12 strips joins points n and n+1 at x=-a with n+14 and n+13 at x=+a, which
    // covers the curved roof. Point n+13 lies across from n.
    for (int n = 11; n >= 0; --n) {
        out.line("    ShadedPoly(  a  " + pw(n) + " " + pw(n + 1) + " " + pw(n + 14) + " " + pw(n + 13) + "  )");
    }
}

// Points 0..4 form the x=-a gable: ground, eaves, ridge at z=0, eaves, ground. Points 5..9 repeat
// it at x=+a. Points 10..13 are a rectangle on the x=+a end, reaching 2/3 of b each side of the
// centre and 0.8 of the eaves height. Example: b=12 and eaves=10 give z=±8 and height 8. The roof
// halves are drawn in c2, the walls and ends in c1, and the rectangle in c3.
void WriteGableHangar(SourceWriter& out, double a, double b, double ridge, double eaves, const std::string& c1,
                      const std::string& c2, const std::string& c3) {
    out.line("    Points(  0");
    point(out, -a, 0, b);
    point(out, -a, eaves, b);
    point(out, -a, ridge, 0);
    point(out, -a, eaves, -b);
    point(out, -a, 0, -b);
    point(out, a, 0, b);
    point(out, a, eaves, b);
    point(out, a, ridge, 0);
    point(out, a, eaves, -b);
    point(out, a, 0, -b);
    point(out, a, 0, r(-2 * b / 3));
    point(out, a, r(0.8 * eaves), r(-2 * b / 3));
    point(out, a, r(0.8 * eaves), r(2 * b / 3));
    point(out, a, 0, r(2 * b / 3));
    endPoints(out);
    surface(out, c1);
    lines(out, {"    Poly(  a  0 1 2 3 4  )", "    Poly(  a  5 6 1 0  )"});
    surface(out, c2);
    lines(out, {"    Poly(  a  6 7 2 1  )", "    Poly(  a  7 8 3 2  )"});
    surface(out, c1);
    lines(out, {"    Poly(  a  8 9 4 3  )", "    Poly(  a  9 8 7 6 5  )"});
    out.line("    SurfaceColor(  " + c3 + " F0 )");
    out.line("    Poly(  a  10 11 12 13  )");
}

void WriteHexTower(SourceWriter& out, double a, double h1, double h2, const std::string& c1,
                   const std::string& c2, const std::string& c3) {
    // Example: a=8 gives s=4 and t=r(6.8)=7.
    const double s = r(a / 2);
    const double t = r(1.7 * s);
    out.line("    Points(  0");
    // Points 0..3 make a wall at z=t from the ground to h1. Points 4 and 5 lie at h2, spread 1.3
    // times wider and further out. Point 6 is the apex on the axis at 1.04·h2.
    point(out, -s, 0, t);
    point(out, s, 0, t);
    point(out, s, h1, t);
    point(out, -s, h1, t);
    point(out, r(-1.3 * s), h2, r(1.3 * t));
    point(out, r(1.3 * s), h2, r(1.3 * t));
    point(out, 0, r(1.04 * h2), 0);
    point(out, 0, h1, 0);
    endPoints(out);
    surface(out, c1);
    out.line("    Poly( a  0 1 2 3  )");
    out.line("    SurfaceColor(  " + c3 + " 68  )");
    out.line("    Poly( a  5 4 3 2  )");
    lines(out, {"    LineColor(  1C F0  )", "    MoveToPt(  3  )", "    DrawToPt(  4  )"});
    surface(out, c2);
    // The triangle is listed in both windings, so it shows from either side.
    lines(out, {"    Poly( a  4 5 6  )", "    Poly( a  6 5 4  )"});
}

// Points 0..3 (x=-a) and 4..7 (x=+a) form the box up to h1. Points 8..11 are corners at h2, spread
// to ±1.5a. Points 12..15 make two short vertical segments beside the axis. Example: a=4 puts the
// upper corners at ±6.
void WriteSquareTower(SourceWriter& out, double a, double h1, double h2, const std::string& c1,
                      const std::string& c2, const std::string& c3) {
    out.line("    Points(  0");
    point(out, -a, 0, a);
    point(out, -a, h1, a);
    point(out, -a, h1, -a);
    point(out, -a, 0, -a);
    point(out, a, 0, a);
    point(out, a, h1, a);
    point(out, a, h1, -a);
    point(out, a, 0, -a);
    point(out, r(-1.5 * a), h2, r(1.5 * a));
    point(out, r(-1.5 * a), h2, r(-1.5 * a));
    point(out, r(1.5 * a), h2, r(1.5 * a));
    point(out, r(1.5 * a), h2, r(-1.5 * a));
    point(out, 1, h2, 1);
    point(out, 1, r(1.2 * h2), 1);
    point(out, -1, h2, -1);
    point(out, -1, r(1.1 * h2), -1);
    endPoints(out);
    // Both branches call :part1 and :part2; they differ only in the order of the calls, which the
    // VectorJump chooses with face 8 10 11 9. :part2 draws the four lines from the wall tops 1, 2,
    // 5 and 6 up to corners 8, 9, 10 and 11.
    lines(out, {"    VectorJump( :up   a  8 10 11 9  )", "    Call(  :part2  )", "    Call(  :part1  )",
                "    Return", ":up  ", "    Call(  :part1  )", "    Call(  :part2  )", "    Return", ":part1",
                "    LineColor(  03 f0  )", "    MoveToPt(  12  )", "    DrawToPt(  13  )", "    MoveToPt(  14  )",
                "    DrawToPt(  15  )", "    Return", ":part2", "    LineColor(  01 f0  )", "    MoveToPt(  1  )",
                "    DrawToPt(  8  )", "    MoveToPt(  2  )", "    DrawToPt(  9  )", "    MoveToPt(  5  )",
                "    DrawToPt(  10  )", "    MoveToPt(  6  )", "    DrawToPt(  11  )"});
    surface(out, c1);
    lines(out, {"    Poly(  a  0 1 2 3  )", "    Poly(  a  7 6 5 4  )", "    Poly(  a  4 5 1 0  )",
                "    Poly(  a  3 2 6 7  )"});
    surface(out, c2);
    out.line("    Poly(  a  1 2 6 5   )");
    out.line("    SurfaceColor(  " + c3 + "  68  )");
    // The four sloping faces join the wall top to the upper corners.
    lines(out, {"    Poly(  ai  1 8 9 2  )", "    Poly(  ai  6 11 10 5 )", "    Poly(  ai  5 10 8 1 )",
                "    Poly(  ai  2 9 11 6  )"});
    surface(out, c2);
    // The top face at h2 is written twice, once with "a" and once with "ai".
    out.line("    Poly(  a  8 10 11 9  )");
    surface(out, c2);
    out.line("    Poly(  ai  8 10 11 9  )");
}

void WriteWaterTower(SourceWriter& out, double a, double h1, double h2, const std::string& c1,
                     const std::string& c2, const std::string& c3) {
    const double radius = a;
    out.line("    VecPoints(  a 0");
    // Writes 25 steps of 15 degrees; step 24 repeats step 0 at 360°. Each step writes four points:
    // 4k is the top rim (radius a, height h2), 4k+1 the lower rim (radius a, h1), 4k+2 the stem
    // top (radius a/3, h1) and 4k+3 the stem foot (radius a/2, ground). That gives 100 points,
    // numbered 0..99.
    for (int k = 0; k <= 24; ++k) {
        const double theta = 15.0 * k * kDegree;
        const double sn = std::sin(theta), cs = std::cos(theta);
        point(out, dm(radius * sn), dm(h2), dm(radius * cs));
        point(out, dm(radius * sn), dm(h1), dm(radius * cs));
        point(out, dm(radius / 3 * sn), dm(h1), dm(radius / 3 * cs));
        point(out, dm(radius / 2 * sn), dm(0), dm(radius / 2 * cs));
    }
    endPoints(out);
    out.line("    ShadedColor(  " + c3 + " F0  )");
    out.line("    ShadedPoly(  a");
    std::string ring = "     ";
    // Lists the lower rim points 4k+1 for k=23 down to 0, which makes the bottom disc of the tank.
    for (int k = 23; k >= 0; --k) ring += pw(4 * k + 1) + " ";
    out.line(ring);
    endPoints(out);
    out.line("    ShadedColor(  " + c1 + " F0  )");
    // Writes 24 stem quads from the stem top to the foot. o runs to 92, so o+7 reaches 99, the
    // repeated step 24, which closes the ring.
    for (int o = 0; o <= 92; o += 4) {
        out.line("    ShadedPoly(  a  " + pw(o + 2) + " " + pw(o + 3) + " " + pw(o + 7) + " " + pw(o + 6) + "  )");
    }
    out.line("    ShadedColor(  " + c3 + " F0  )");
    // Writes 24 tank wall quads between the top rim (o, o+4) and the lower rim (o+1, o+5).
    for (int o = 0; o <= 92; o += 4) {
        out.line("    ShadedPoly(  a  " + pw(o) + " " + pw(o + 1) + " " + pw(o + 5) + " " + pw(o + 4) + "  )");
    }
    out.line("    ShadedColor(  " + c2 + " F0  )");
    out.line("    ShadedPoly(  a");
    std::string top = "     ";
    // Lists the top rim points 0, 4, …, 92 to make the lid at h2.
    for (int o = 0; o <= 92; o += 4) top += pw(o) + " ";
    out.line(top);
    endPoints(out);
}

void WriteChurch(SourceWriter& out, double a, double b, double h1, double h2, const std::string& c1,
                 const std::string& c2, const std::string& c3) {
    // Example: h1=8 and h2=16 give m=12 and q=10.
    const double m = r(h1 + (h2 - h1) / 2);
    const double q = r(h1 + (h2 - h1) / 4);
    out.line("    Points(  0");
    // Points 0..6 are on the z=-b side: ground corners, the wall top at x=a, a step at x=-a/2 up
    // to m, and the corner x=-a at m. Point 6 is the spire apex at x=-3a/4, height h2, z=0. Points
    // 7..12 mirror 0..5 at z=b. Points 13 and 14 are the ridge at height q. Points 15..18 are a
    // rectangle on the x=a end.
    point(out, -a, 0, -b);
    point(out, a, 0, -b);
    point(out, a, h1, -b);
    point(out, r(-a / 2), h1, -b);
    point(out, r(-a / 2), m, -b);
    point(out, -a, m, -b);
    point(out, r(-3 * a / 4), h2, 0);
    point(out, -a, 0, b);
    point(out, a, 0, b);
    point(out, a, h1, b);
    point(out, r(-a / 2), h1, b);
    point(out, r(-a / 2), m, b);
    point(out, -a, m, b);
    point(out, r(-a / 2), q, 0);
    point(out, a, q, 0);
    point(out, a, 0, r(-b / 2));
    point(out, a, r(3 * h1 / 4), r(-b / 2));
    point(out, a, r(3 * h1 / 4), r(b / 2));
    point(out, a, 0, r(b / 2));
    endPoints(out);
    out.twoBlank();
    surface(out, c1);
    out.line("    Poly(  ai  4 11 10 3  )");
    surface(out, c2);
    // Faces 13 14 2 3 and 14 13 10 9 are the two roof slopes. The four triangles to apex 6 form a
    // pyramid on the square 4 5 12 11 at height m.
    lines(out, {"    Poly(  a  13 14 2 3  )", "    Poly(  a  14 13 10 9  )", "    Poly(  a  4 5 6  )",
                "    Poly(  a  11 4 6  )", "    Poly(  a  12 11 6  )", "    Poly(  a  5 12  6 )"});
    surface(out, c1);
    // The two side walls are six-point L-shaped outlines, so each is preceded by ConcavePoly.
    lines(out, {"    ConcavePoly", "    Poly(  a  5 4 3 2 1 0  )", "    ConcavePoly",
                "    Poly(  a  7 8 9 10 11 12  )", "    Poly(  a  2 9 8 1  )", "    Poly(  a  0 7 12 5  )",
                "    Poly(  a  14 9 2  )"});
    surface(out, c3);
    out.line("    Poly(  a  16 17 18 15  )");
}

void WriteShape(SourceWriter& out, const std::string& key, double a, double b, double h1, double h2,
                const std::string& c1, const std::string& c2, const std::string& c3) {
    // The keys use the heights differently. HANGAR1 is a box up to h1. HANGAR2 has its ridge at h2
    // and eaves at h1. HANGAR3 is an arch rising h1 from the ground. HANGAR4 is a box up to h1
    // with an arch of height h2-h1 on top, so it reaches h2. Example: h1=20 and h2=40 give a 20 m
    // box and a 20 m arch. Any other key writes nothing.
    const std::string k = upperAscii(key);
    if (k == "HANGAR1") {
        WriteBox(out, a, h1, b, c1, c2);
    } else if (k == "HANGAR2") {
        WriteGableHangar(out, a, b, h2, h1, c1, c2, c3);
    } else if (k == "HANGAR3") {
        WriteArch(out, a, 0, h1, b, c1, c2);
    } else if (k == "HANGAR4") {
        WriteBox(out, a, h1, b, c1, c2);
        WriteArch(out, a, h1, h2 - h1, b, c1, c2);
    } else if (k == "CHATEAU1") {
        WriteWaterTower(out, a, h1, h2, c1, c2, c3);
    } else if (k == "EGLISE1") {
        WriteChurch(out, a, b, h1, h2, c1, c2, c3);
    } else if (k == "TOURCT1") {
        WriteHexTower(out, a, h1, h2, c1, c2, c3);
    } else if (k == "TOURCT2") {
        WriteSquareTower(out, a, h1, h2, c1, c2, c3);
    }
}

}  // namespace brv
