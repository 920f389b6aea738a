/*
 * Checks WritePolygonBlock, which writes one ground polygon as a block of source lines, or a whole
 * mountain for a polygon that another one names as its base. Each test makes polygons with
 * addPolygon, changes a few cells, and compares the block whole or searches single lines with the
 * fixture helpers. Cases cover colours by time of day, the Area kind and radius, concave outlines,
 * far points, textures, taxiway dots, layer and compatibility calls, and the density test. They
 * also cover mountains with their side, filling and top faces, and the French comments as raw
 * bytes.
 */
#include <gtest/gtest.h>

#include "gen/emitters.h"
#include "objects_fixture.h"

namespace brv {
namespace {

using test::addPolygon;
using test::contextFor;
using test::newProject;

// Latitude and longitude of a map point framed by single spaces, as they appear in the Area and
// RefPoint lines.
std::string positionText(const Scenery& s, double x, double y) {
    const LatLon ll = latLon(s, x, y);
    return " " + ll.lat + " " + ll.lon + " ";
}

// The third polygon is numbered 3 in the comment. The square's centre (50, 50) becomes the
// reference point, so the corners are written at plus or minus 50 with five-digit zero padding,
// and the day colour 0a is written in upper case.
TEST(PolygonBlock, ColouredPolygonWritesTheDocumentedBlockLineByLine) {
    Scenery s = newProject();
    addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    const int i = addPolygon(s, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    Object& o = s.object(Kind::Polygone, i);
    o.cell(rows::polygone::Couleur, cols::colours::Day) = Cell("0a");
    o.value(rows::polygone::Detail) = Cell("normal");
    const GenContext ctx = contextFor(s);
    // The context range is 30, yet the Area radius here follows the polygon's own range and is 6.
    ASSERT_EQ(ctx.rangeKm, "30");
    SourceWriter out;
    WritePolygonBlock(s, ctx, out, i);
    const std::string pos = positionText(s, 50, 50);
    const std::vector<std::string> expected = {
        "  ",
        ";       polygon  3",
        "  ",
        "Area(  5  " + pos + "   6  )",
        "IfVarRange( :  0346  2 4   )",
        "    RefPoint( 7  :TagPoly   1  " + pos + "V1= 2000  )",
        "    SurfaceColor( 0A F0  )",
        "    Points( 1",
        "          -00050  0  -00050     ;  001",
        "          00050  0  -00050     ;  002",
        "          00050  0  00050     ;  003",
        "          -00050  0  00050     ;  004",
        "             )",
        "    StartSurface",
        "    MoveToPt( 1 )",
        "    DrawToPt( 2 3 4  )",
        "    EndSurface",
        ":TagPoly",
        "EndA",
    };
    EXPECT_EQ(out.linesUtf8(), expected);
}

// Dusk and night colours each add an IfVarAnd test guarding an extra SurfaceColor, closed by a
// label polyA1 or polyB1. The day colour line appears although only dusk and night were set.
TEST(PolygonBlock, FrenchCommentAndDawnNightColours) {
    Scenery s = newProject();
    const int i = addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    Object& o = s.object(Kind::Polygone, i);
    o.cell(rows::polygone::Couleur, cols::colours::Dusk) = Cell("1b");
    o.cell(rows::polygone::Couleur, cols::colours::Night) = Cell("2c");
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s, Language::French), out, i);
    const auto lines = out.linesUtf8();
    EXPECT_EQ(lines[1], ";       polygone  1");
    const int at = test::indexOf(lines, "    SurfaceColor( 0A F0  )");
    ASSERT_GE(at, 0);
    // Seven lines from the day colour cover both guarded colours; the uneven spacing inside them
    // is part of the expected text.
    const std::vector<std::string> colours(lines.begin() + at, lines.begin() + at + 7);
    const std::vector<std::string> expected = {
        "    SurfaceColor( 0A F0  )",      "    IfVarAnd( :polyA1  028C  0002  )",
        "    SurfaceColor(  1B F0  )",     ":polyA1",
        "    IfVarAnd( :polyB1  028C  0004  )", "    SurfaceColor( 2C F0 )",
        ":polyB1"};
    EXPECT_EQ(colours, expected);
}

struct RadiusCase {
    double range;
    const char* unit;
    const char* areaStart;
    const char* radius;
};

class PolygonAreaRadius : public ::testing::TestWithParam<RadiusCase> {};

// The radius is read from the end of the line, just before '  )'.
TEST_P(PolygonAreaRadius, RadiusAndAreaKindFollowTheRange) {
    const RadiusCase c = GetParam();
    Scenery s = newProject();
    const int i = addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    s.object(Kind::Polygone, i).value(rows::polygone::Range) = Cell(c.range);
    s.object(Kind::Polygone, i).distance(rows::polygone::Range).unit = Cell(c.unit);
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, i);
    const std::string area = out.linesUtf8()[3];
    EXPECT_EQ(area.substr(0, 10), c.areaStart);
    EXPECT_EQ(area.substr(area.size() - 3 - std::string(c.radius).size()), std::string(c.radius) + "  )");
}

// From 23 km up, the Area kind is b and the radius is capped at 30 (40 km gives 30). Below that
// the kind is 5 and the radius is the range in whole km (22999 m gives 22), raised to 6 for 2000
// m, while 0 stays 0.
INSTANTIATE_TEST_SUITE_P(Ranges, PolygonAreaRadius,
                         ::testing::Values(RadiusCase{40, "KM", "Area(  b  ", " 30"},
                                           RadiusCase{22999, "M", "Area(  5  ", " 22"},
                                           RadiusCase{23, "KM", "Area(  b  ", " 23"},
                                           RadiusCase{2000, "M", "Area(  5  ", " 6"},
                                           RadiusCase{0, "M", "Area(  5  ", " 0"}));

struct ConvexityCase {
    const char* name;
    std::vector<std::pair<int, int>> points;
    bool concave;
};

class PolygonConvexity : public ::testing::TestWithParam<ConvexityCase> {};

TEST_P(PolygonConvexity, ConcaveOutlinesAloneGetConcavePoly) {
    const ConvexityCase& c = GetParam();
    Scenery s = newProject();
    const int i = addPolygon(s, c.points);
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, i);
    EXPECT_EQ(test::contains(out.linesUtf8(), "    ConcavePoly"), c.concave) << c.name;
}

// The collinear case shows that straight runs are not dents; the last case puts the only inward
// corner at point 1, so the corner closing the outline must be checked too.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PolygonConvexity,
    ::testing::Values(
        ConvexityCase{"triangle", {{0, 0}, {0, 100}, {100, 0}}, false},
        ConvexityCase{"square", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, false},
        ConvexityCase{"L-shaped hexagon", {{0, 0}, {0, 200}, {100, 200}, {100, 100}, {200, 100}, {200, 0}}, true},
        ConvexityCase{"collinear points on a rectangle", {{0, 0}, {0, 50}, {0, 100}, {100, 100}, {100, 0}}, false},
        ConvexityCase{"dent seen only at the closing corner", {{50, 40}, {0, 0}, {0, 100}, {100, 100}, {100, 0}},
                      true}));

TEST(PolygonBlock, FarPointMultipliesTheObjectScaleByTenOnce) {
    Scenery s = newProject();
    const int i = addPolygon(s, {{0, 0}, {400000, 0}, {0, 400000}});
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, i);
    const auto lines = out.linesUtf8();
    // RefPoint sits two lines above the point list, with SurfaceColor between them.
    const int ref = test::indexOf(lines, "    Points( 1") - 2;
    ASSERT_GE(ref, 0);
    EXPECT_EQ(lines[ref].substr(0, 30), "    RefPoint( 7  :TagPoly   10");
    // The centre is (133333, 133333); the far point lies 266667 map units
    // east, that is 26666 after one factor of 10 (never a second one).
    EXPECT_EQ(lines[ref + 3], "          -13334  0  -13334     ;  001");
    EXPECT_EQ(lines[ref + 4], "          26666  0  -13334     ;  002");
}

TEST(PolygonBlock, TexturedPolygonUsesItsResolutionAsScale) {
    Scenery s = newProject();
    const int i = addPolygon(s, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    Object& o = s.object(Kind::Polygone, i);
    o.cell(rows::polygone::Texture, cols::texture::File) = Cell("grass.r8");
    // A resolution of 2 becomes the scale: the corners at plus or minus 50 are written as plus or
    // minus 25, and RefPoint carries 2.
    o.cell(rows::polygone::Texture, cols::texture::Resolution) = Cell(2.0);
    o.point(2).taxi = 1;
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, i);
    const auto lines = out.linesUtf8();
    EXPECT_TRUE(test::contains(lines, "    Bitmap( grass.r8  0 0 0 0  )"));
    EXPECT_EQ(test::countOf(lines, "    Smoothing( 1 )"), 1);
    EXPECT_EQ(test::countOf(lines, "    Smoothing( 0 )"), 1);
    EXPECT_TRUE(test::contains(lines, "          -00025  0  -00025     ;  001"));
    // The taxiway block of a textured polygon repeats the reference point.
    int refs = 0;
    for (const auto& l : lines) refs += l.rfind("    RefPoint( 7  :TagPoly   2  ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(refs, 2);
}

// A taxi flag on point k marks the edge that ends at k, and dot lines follow the point order, so
// the closing edge comes last. Ends are relative to the centre (200, 200), and a 400-unit edge
// gets 21 dots.
TEST(PolygonBlock, TaxiwayDotLinesFollowThePointListWithTheClosingEdgeLast) {
    Scenery s = newProject();
    const int i = addPolygon(s, {{0, 0}, {0, 400}, {400, 400}, {400, 0}});
    Object& o = s.object(Kind::Polygone, i);
    o.point(1).taxi = 1;  // closing edge 4 -> 1
    o.point(3).taxi = 1;  // edge 2 -> 3
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, i);
    const auto lines = out.linesUtf8();
    const int at = test::indexOf(lines, ";       taxiway  1");
    ASSERT_GE(at, 0);
    const std::vector<std::string> expected = {
        ";       taxiway  1",
        "  ",
        "    LineColor( 02 F0  )",
        "    IfVarRange(  :Suite1  028c 0002 0004  )",
        "    LineColor( 11 F0  )",
        ":Suite1",
        "    DotLine(  -200 0 200 200 0 200   21 )  ; 2 / 3",
        "    DotLine(  200 0 -200 -200 0 -200   21 )  ; 4 /1",
        ":TagPoly",
        "EndA",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + at, lines.end()), expected);
}

// The centre is the mean (4, 3), so the 12-unit edge from (0, 0) to (12, 0) runs from (-4, -3) to
// (8, -3) and still gets two dots.
TEST(PolygonBlock, ShortTaxiwayEdgeGetsTwoDots) {
    Scenery s = newProject();
    const int i = addPolygon(s, {{0, 0}, {12, 0}, {0, 9}});
    s.object(Kind::Polygone, i).point(2).taxi = 1;
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, i);
    EXPECT_TRUE(test::contains(out.linesUtf8(), "    DotLine(  -4 0 -3 8 0 -3   2 )  ; 1 / 2"));
}

// Without a layer or compatibility setting the block has no Return; a layer value is passed to
// LayerCall and adds a Return.
TEST(PolygonBlock, CompatibilityAndLayerCalls) {
    Scenery s = newProject();
    const int plain = addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    const int layered = addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    s.object(Kind::Polygone, layered).value(rows::polygone::Layer) = Cell("5");

    SourceWriter none;
    WritePolygonBlock(s, contextFor(s), none, plain);
    EXPECT_FALSE(test::contains(none.linesUtf8(), "    Return"));

    SourceWriter own;
    WritePolygonBlock(s, contextFor(s), own, layered);
    EXPECT_TRUE(test::contains(own.linesUtf8(), "    LayerCall(  :Taglayer  5  )"));
    EXPECT_TRUE(test::contains(own.linesUtf8(), "    Return"));

    // europe1 turns into layer 17, followed by an empty Jump, the Taglayer label and a Return as
    // the next-to-last line, while usa2 is written as the layer as it stands.
    s.record(Record::General).value(rows::general::Compatible) = Cell("europe1");
    SourceWriter europe;
    WritePolygonBlock(s, contextFor(s), europe, plain);
    const auto lines = europe.linesUtf8();
    const int at = test::indexOf(lines, "    LayerCall(  :Taglayer  17  )");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "    Jump( : )");
    EXPECT_EQ(lines[at + 2], ":Taglayer  ");
    EXPECT_EQ(lines[lines.size() - 2], "    Return");

    s.record(Record::General).value(rows::general::Compatible) = Cell("usa2");
    SourceWriter other;
    WritePolygonBlock(s, contextFor(s), other, plain);
    EXPECT_TRUE(test::contains(other.linesUtf8(), "    LayerCall(  :Taglayer  usa2  )"));
}

// 40 km is 40000 m, above 32767, so no line carries V1= text.
TEST(PolygonBlock, RangeAbove32767DropsTheVisibilityText) {
    Scenery s = newProject();
    const int i = addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    s.object(Kind::Polygone, i).value(rows::polygone::Range) = Cell(40.0);
    s.object(Kind::Polygone, i).distance(rows::polygone::Range).unit = Cell("KM");
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, i);
    for (const auto& l : out.linesUtf8()) EXPECT_EQ(l.find("V1="), std::string::npos) << l;
}

TEST(PolygonBlock, DensityTestOnlyForKnownKeywords) {
    Scenery s = newProject();
    const int i = addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    // The fifth line holds the density test: SPARSE gives 1, dense 3 (lower case works) and
    // VERYDENSE 4, while VERYSPARSE gets no test; normal gives 2 in the first test.
    for (const auto& [detail, line] : std::vector<std::pair<std::string, std::string>>{
             {"VERYSPARSE", ""}, {"SPARSE", "IfVarRange( :  0346  1 4   )"},
             {"dense", "IfVarRange( :  0346  3 4   )"}, {"VERYDENSE", "IfVarRange( :  0346  4 4   )"}}) {
        s.object(Kind::Polygone, i).value(rows::polygone::Detail) = Cell(detail);
        SourceWriter out;
        WritePolygonBlock(s, contextFor(s), out, i);
        const std::string fifth = out.linesUtf8()[4];
        if (line.empty()) {
            EXPECT_EQ(fifth.rfind("IfVarRange", 0), std::string::npos) << detail;
        } else {
            EXPECT_EQ(fifth, line) << detail;
        }
    }
}

// A polygon with a base number set writes nothing of its own, even here where no polygon 9 exists.
TEST(PolygonBlock, TopPolygonsAreLeftOut) {
    Scenery s = newProject();
    addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    const int orphan = addPolygon(s, {{0, 0}, {10, 10}, {20, 0}});
    s.object(Kind::Polygone, orphan).value(rows::polygone::Altitude) = Cell(100.0);
    s.object(Kind::Polygone, orphan).distance(rows::polygone::Altitude).unit = Cell("M");
    s.object(Kind::Polygone, orphan).cell(rows::polygone::Altitude, cols::mountain::Base) = Cell("9");
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, orphan);
    EXPECT_EQ(out.lineCount(), 0u);
}

// A square base with a diamond top whose corners face the base edges, both
// drawn the same way round.
Scenery mountain() {
    // Polygon 1 is the base; the top gets a 120 m altitude and base 1, which makes polygon 1 write
    // the mountain.
    Scenery s = newProject();
    addPolygon(s, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    const int top = addPolygon(s, {{10, 50}, {50, 90}, {90, 50}, {50, 10}});
    Object& t = s.object(Kind::Polygone, top);
    t.cell(rows::polygone::Couleur, cols::colours::Day) = Cell("1c");
    t.value(rows::polygone::Altitude) = Cell(120.0);
    t.distance(rows::polygone::Altitude).unit = Cell("M");
    t.cell(rows::polygone::Altitude, cols::mountain::Base) = Cell("1");
    return s;
}

// The base block writes every face. Ground points are numbered from 1 and top points from 101.
// Each base edge is joined to its chosen top point, and for each base corner, triangles join the
// top points between its two edges' tops to that corner. The top face comes last.
TEST(MountainBlock, FacesFillingTrianglesAndTopFace) {
    Scenery s = mountain();
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, 1);
    SourceWriter topOut;
    WritePolygonBlock(s, contextFor(s), topOut, 2);
    EXPECT_EQ(topOut.lineCount(), 0u);

    const auto lines = out.linesUtf8();
    EXPECT_EQ(lines[1], ";       polygon (mountain 1)");
    EXPECT_TRUE(test::contains(lines, "    PerspectiveCall(  :P0  )"));
    EXPECT_TRUE(test::contains(lines, "    VecPoints( a 1"));
    EXPECT_TRUE(test::contains(lines, "    VecPoints( a 101"));
    // Top point 1 at (10, 50) lies at x offset -40 from the centre (50, 50), at height 120.
    EXPECT_TRUE(test::contains(lines, "          -00040 120 00000     ;  001"));
    const int faces = test::indexOf(lines, ";       base faces ");
    ASSERT_GE(faces, 0);
    const std::vector<std::string> expected = {
        ";       base faces ",
        "    ShadedColor(  0A F0  )",
        "    ShadedPoly( a   1  2  101 )",
        "    ShadedPoly( a   2  3  102 )",
        "    ShadedPoly( a   3  4  103 )",
        "    ShadedPoly( a  4 1  104 )",
        " ",
        "    ShadedPoly( a   102  101  2 )",
        "    ShadedPoly( a   103  102  3 )",
        "    ShadedPoly( a   104  103  4 )",
        "    ShadedPoly( a   101  104  1 )",
        " ",
        ";       top face  1",
        "    ShadedColor(  1C F0  )",
        "    ShadedPoly( au   101  102  103  104  )",
        ":TagPoly",
        "    Return",
        "EndA",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + faces, lines.end()), expected);
}

TEST(MountainBlock, GapsBetweenTopPointsGetFillingTriangles) {
    Scenery s = newProject();
    // The base edges are nearest to top points 1, 2, 4 and 2: the top points
    // skipped between two faces are joined to their base corner.
    addPolygon(s, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    const int top = addPolygon(s, {{10, 50}, {40, 60}, {60, 60}, {90, 50}});
    Object& t = s.object(Kind::Polygone, top);
    t.value(rows::polygone::Altitude) = Cell(50.0);
    t.distance(rows::polygone::Altitude).unit = Cell("M");
    t.cell(rows::polygone::Altitude, cols::mountain::Base) = Cell("1");
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, 1);
    const auto lines = out.linesUtf8();
    const int faces = test::indexOf(lines, "    ShadedPoly( a   1  2  101 )");
    ASSERT_GE(faces, 0);
    // Tops 101, 102, 104, 102: faces 2 and 3 fill upward, faces 3 and 4
    // wrap from the last top point back to the first.
    const std::vector<std::string> expected = {
        "    ShadedPoly( a   1  2  101 )", "    ShadedPoly( a   2  3  102 )",
        "    ShadedPoly( a   3  4  104 )", "    ShadedPoly( a  4 1  102 )",
        " ",
        "    ShadedPoly( a   102  101  2 )", "    ShadedPoly( a   103  102  3 )",
        "    ShadedPoly( a   104  103  3 )", "    ShadedPoly( a   101  104  4 )",
        "    ShadedPoly( a   102  101  4 )", "    ShadedPoly( a   103  102  1 )",
        "    ShadedPoly( a   104  103  1 )", "    ShadedPoly( a   101  104  1 )",
        " ",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + faces, lines.begin() + faces + expected.size()), expected);
}

TEST(MountainBlock, TopRunningTheOtherWayWrapsDownward) {
    Scenery s = newProject();
    addPolygon(s, {{0, 0}, {0, 100}, {100, 150}, {200, 100}, {200, 0}});
    // Each top point sits next to the base edge it should serve: the faces
    // get the tops 102, 105, 104, 103, 102, mostly counting down.
    const int top = addPolygon(s, {{100, 75}, {40, 20}, {185, 50}, {150, 110}, {50, 110}});
    Object& t = s.object(Kind::Polygone, top);
    t.value(rows::polygone::Altitude) = Cell(30.0);
    t.distance(rows::polygone::Altitude).unit = Cell("M");
    t.cell(rows::polygone::Altitude, cols::mountain::Base) = Cell("1");
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, 1);
    const auto lines = out.linesUtf8();
    // Corner 2 goes from top 102 down to 105 through 101, giving two triangles; corners 3 to 5
    // step one down each, and corner 1 gets none because edges 5-1 and 1-2 share top 102.
    const int faces = test::indexOf(lines, "    ShadedPoly( a   1  2  102 )");
    ASSERT_GE(faces, 0);
    const std::vector<std::string> expected = {
        "    ShadedPoly( a   1  2  102 )", "    ShadedPoly( a   2  3  105 )",
        "    ShadedPoly( a   3  4  104 )", "    ShadedPoly( a   4  5  103 )",
        "    ShadedPoly( a  5 1  102 )",
        " ",
        "    ShadedPoly( a   101  102  2 )", "    ShadedPoly( a   105  101  2 )",
        "    ShadedPoly( a   104  105  3 )", "    ShadedPoly( a   103  104  4 )",
        "    ShadedPoly( a   102  103  5 )",
        " ",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + faces, lines.begin() + faces + expected.size()), expected);
}

TEST(MountainBlock, FrenchCommentKeepsItsOwnBytes) {
    Scenery s = mountain();
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s, Language::French), out, 1);
    // bytes() gives the output with CRLF line ends, so the French mountain comments are matched
    // byte for byte rather than through the UTF-8 lines.
    EXPECT_NE(out.bytes().find(";       facettes des c\x93t\x82s\r\n"), std::string::npos);
    EXPECT_NE(out.bytes().find(";       montagne (polygone 1)\r\n"), std::string::npos);
    EXPECT_NE(out.bytes().find(";       surface en altitude  1\r\n"), std::string::npos);
}

// Textures switch the side and filling faces from ShadedPoly to Poly, with the base bitmap before
// each of the eight, and the top face to Poly au with its own bitmap. Smoothing(0) comes just
// before the last three lines.
TEST(MountainBlock, TexturedBaseAndTopUseBitmapsAndSmoothing) {
    Scenery s = mountain();
    s.object(Kind::Polygone, 1).cell(rows::polygone::Texture, cols::texture::File) = Cell("rock.r8");
    s.object(Kind::Polygone, 2).cell(rows::polygone::Texture, cols::texture::File) = Cell("snow.r8");
    SourceWriter out;
    WritePolygonBlock(s, contextFor(s), out, 1);
    const auto lines = out.linesUtf8();
    EXPECT_EQ(test::countOf(lines, "    Bitmap(  rock.r8  0 0 0 0  )"), 8);
    EXPECT_TRUE(test::contains(lines, "    Poly( a   1  2  101 )"));
    EXPECT_TRUE(test::contains(lines, "    Bitmap(  snow.r8  0 0 0 0  )"));
    EXPECT_TRUE(test::contains(lines, "    Poly( au   101  102  103  104  )"));
    EXPECT_EQ(lines[lines.size() - 4], "    Smoothing(0) ");
}

}  // namespace
}  // namespace brv
