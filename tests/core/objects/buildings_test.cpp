/*
 * Tests the emitters that turn building and 3D shape objects of a Scenery into source text lines.
 * Each test either compares the whole output line by line or looks for single lines in it.
 * addBuilding and addShape seed one object with fixed values, and each test then changes only the
 * field under test. buildings and shapes run a writer into a fresh SourceWriter with a context
 * taken from the scenery and return its UTF-8 lines. The last few tests call the shape writers
 * straight into a SourceWriter, without any scenery.
 */
#include <gtest/gtest.h>

#include "gen/emitters.h"
#include "gen/shapes.h"
#include "objects_fixture.h"

namespace brv {
namespace {

using test::contextFor;
using test::newProject;

// Places a building at the origin with a 100 by 50 footprint, height text "5", type "00000",
// orientation "0", altitude 0 in metres and detail "VERYSPARSE", then returns the instance index
// so callers can edit it.
int addBuilding(Scenery& s) {
    const int i = s.addInstance(Kind::Batiment);
    Object& o = s.object(Kind::Batiment, i);
    o.value(rows::batiment::PosX) = Cell(0.0);
    o.value(rows::batiment::PosY) = Cell(0.0);
    o.value(rows::batiment::Longueur) = Cell(100.0);
    o.value(rows::batiment::Largeur) = Cell(50.0);
    o.value(rows::batiment::Hauteur) = Cell("5");
    o.value(rows::batiment::Type) = Cell("00000");
    o.value(rows::batiment::Orientation) = Cell("0");
    o.value(rows::batiment::Altitude) = Cell(0.0);
    // The altitude unit sits on the distance part of the row, not on its value; the heading test
    // relies on metres to get E= 160 from 150 plus 10.
    o.distance(rows::batiment::Altitude).unit = Cell("M");
    o.value(rows::batiment::Detail) = Cell("VERYSPARSE");
    return i;
}

// Each call writes into a new SourceWriter, so calling it twice on the same scenery gives the same
// lines.
std::vector<std::string> buildings(const Scenery& s) {
    SourceWriter out;
    WriteBuildings(s, contextFor(s), out);
    return out.linesUtf8();
}

// The Building line carries height 5, length 100 and width 50, then type value 0 and flag FFFF;
// orientation "0" is written as 90 in RotatedCall.
TEST(BuildingBlock, DefaultBuildingLineByLine) {
    Scenery s = newProject();
    addBuilding(s);
    // The building stands at map point (0, 0), so the latitude and longitude text of that point
    // appears in both Area and RefPoint.
    const LatLon ll = latLon(s, 0, 0);
    const std::string pos = ll.lat + "  " + ll.lon;
    const std::vector<std::string> expected = {
        "  ",
        "  ",
        ";       building 1",
        "  ",
        "Area(  5  " + pos + "  10  )",
        "    PerspectiveCall(  :P0  )",
        "    ShadowCall(       :S0  )",
        "    Jump(  :  )",
        ":P0",
        "    Perspective",
        ":S0",
        "    RefPoint(  7  :S1  1  " + pos + " V1= 10000  V2=  111  )",
        "    RotatedCall(  :R0  000 000 90   )",
        ":S1",
        "    Return",
        ":R0",
        "    Building(    0  0  0  5  100  50  0 FFFF  )",
        "    Return",
        "EndA",
    };
    EXPECT_EQ(buildings(s), expected);
}

TEST(BuildingBlock, AreaRadiusFollowsRangeKm) {
    Scenery s = newProject();
    addBuilding(s);
    s.record(Record::General).value(rows::general::Range) = Cell(5.0);
    // Index 4 is the Area line; its last six characters hold the radius, so a range of 5 must give
    // "  5  )".
    EXPECT_EQ(buildings(s)[4].substr(buildings(s)[4].size() - 6), "  5  )");
}

struct TypeCase {
    const char* type;
    const char* written;
};

class BuildingType : public ::testing::TestWithParam<TypeCase> {};

// Index 16 is the Building line; the five-digit type is read as binary and written in hex, e.g.
// "00101" gives 5 and "10000" gives 10 (sixteen). In these cases the flag is 01FF exactly when the
// first two digits are both 1.
TEST_P(BuildingType, TypeValueAndFlagText) {
    Scenery s = newProject();
    const int i = addBuilding(s);
    s.object(Kind::Batiment, i).value(rows::batiment::Type) = Cell(GetParam().type);
    EXPECT_EQ(buildings(s)[16], std::string("    Building(    0  0  0  5  100  50  ") + GetParam().written + "  )");
}

INSTANTIATE_TEST_SUITE_P(Types, BuildingType,
                         ::testing::Values(TypeCase{"11111", "1F 01FF"}, TypeCase{"00101", "5 FFFF"},
                                           TypeCase{"00000", "0 FFFF"}, TypeCase{"10000", "10 FFFF"},
                                           TypeCase{"11000", "18 01FF"}, TypeCase{"01111", "F FFFF"}));

// The heading is the orientation plus 90, wrapped at 360: 270 gives 0, 0 gives 90 and 300 gives
// 390 - 360 = 30.
TEST(BuildingBlock, HeadingAltitudeAndDensity) {
    Scenery s = newProject();
    const int i = addBuilding(s);
    Object& o = s.object(Kind::Batiment, i);
    for (const auto& [orientation, line] :
         std::vector<std::pair<const char*, const char*>>{{"270", "    RotatedCall(  :R0  000 000 0   )"},
                                                          {"0", "    RotatedCall(  :R0  000 000 90   )"},
                                                          {"300", "    RotatedCall(  :R0  000 000 30   )"}}) {
        o.value(rows::batiment::Orientation) = Cell(orientation);
        // Streaming the orientation labels which of the three cases failed.
        EXPECT_TRUE(test::contains(buildings(s), line)) << orientation;
    }
    // The scene altitude of 150 plus the object altitude of 10 gives E= 160. With detail "normal",
    // the RefPoint mode becomes 2 instead of 7 and an IfVarRange line is written.
    s.record(Record::Scene).value(rows::scene::Altitude) = Cell(150.0);
    o.value(rows::batiment::Altitude) = Cell(10.0);
    o.value(rows::batiment::Detail) = Cell("normal");
    const auto lines = buildings(s);
    const LatLon ll = latLon(s, 0, 0);
    EXPECT_TRUE(test::contains(lines, "    IfVarRange(  :  0346  2  4  )"));
    EXPECT_TRUE(test::contains(lines, "    RefPoint(  2  :S1  1  " + ll.lat + "  " + ll.lon +
                                          " E=  160 V1= 10000  V2=  111  )"));
}

// A 3D object drawn by a built-in shape: -TAILLE 0.
int addShape(Scenery& s, const std::string& key, double length, double width, double h1, double h2) {
    // A taille of 0 is passed to addObject3d; two heights and three lowercase colour codes are
    // set, and the written colours come out in upper case.
    const int i = test::addObject3d(s, key, 0);
    Object& o = s.object(Kind::Poly3d, i);
    o.value(rows::poly3d::Longueur) = Cell(length);
    o.value(rows::poly3d::Largeur) = Cell(width);
    o.cell(rows::poly3d::Hauteur, cols::heights::First) = Cell(h1);
    o.cell(rows::poly3d::Hauteur, cols::heights::Second) = Cell(h2);
    o.cell(rows::poly3d::Couleur, cols::partColours::First) = Cell("1a");
    o.cell(rows::poly3d::Couleur, cols::partColours::Second) = Cell("2b");
    o.cell(rows::poly3d::Couleur, cols::partColours::Third) = Cell("3c");
    return i;
}

std::vector<std::string> shapes(const Scenery& s) {
    SourceWriter out;
    WriteShapeObjects(s, contextFor(s), out);
    return out.linesUtf8();
}

// Returns the n lines that start at the first line equal to first. If that line is missing or
// fewer than n lines follow it, the result is empty, so a comparison fails instead of reading past
// the end.
std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& first, std::size_t n) {
    const int at = test::indexOf(lines, first);
    if (at < 0 || at + n > lines.size()) return {};
    return std::vector<std::string>(lines.begin() + at, lines.begin() + at + n);
}

// For hangar1 at 40 by 20 with height 6 the points are in tenths of a unit about the centre: x =
// ±40/2*10 = ±200, z = ±20/2*10 = ±100, y = 6*10 = 60, matching scale 0.1 in RefPoint. The four
// walls use the first colour and the roof uses the second.
TEST(ShapeObject, BoxHangarBlockLineByLine) {
    Scenery s = newProject();
    addShape(s, "hangar1", 40, 20, 6, 0);
    const LatLon ll = latLon(s, 0, 0);
    const std::vector<std::string> expected = {
        "  ",
        "  ",
        ";       poly3d 1",
        "  ",
        "Area(  b  " + ll.lat + " " + ll.lon + "  30   )",
        "    PerspectiveCall(  :P0  )",
        "    ShadowCall(  :S0  )",
        "    Jump(  :  )",
        "  ",
        ":P0",
        "    Perspective",
        ":S0",
        "    RefPoint(  7  :S1  0.1  " + ll.lat + "  " + ll.lon + "  V1= 20000  V2= 250  )",
        "    RotatedCall(  :R0  000 000 90  )",
        ":S1",
        "    Return",
        ":R0",
        "; forme 02",
        "    Points(  0",
        "          -200    0    100 ",
        "          -200    60    100 ",
        "          -200    60   -100 ",
        "          -200    0   -100 ",
        "           200    0    100 ",
        "           200    60    100 ",
        "           200    60   -100 ",
        "           200    0   -100 ",
        "     )",
        "    SurfaceColor(  1A F0  )",
        "    Poly(  a  0 1 2 3  )",
        "    Poly(  a  7 6 5 4  )",
        "    Poly(  a  4 5 1 0  )",
        "    Poly(  a  3 2 6 7  )",
        "    SurfaceColor(  2B F0  )",
        "    Poly(  a  5 6 2 1  )",
        "    Return",
        "EndA",
    };
    EXPECT_EQ(shapes(s), expected);
}

// HANGAR2 at orientation 300 gets heading 30 by the same plus-90 rule. The tower, with altitude 10
// over a scene at 150, gets a mode-2 RefPoint with E= 160. Both RefPoints here use scale 1, so
// these points are not multiplied by ten.
TEST(ShapeObject, ReferenceScaleRotationAndHeight) {
    Scenery s = newProject();
    const int gable = addShape(s, "HANGAR2", 20, 14, 8, 12);
    s.object(Kind::Poly3d, gable).value(rows::poly3d::Orientation) = Cell("300");
    const int tower = addShape(s, "TOURCT1", 10, 10, 20, 25);
    s.object(Kind::Poly3d, tower).value(rows::poly3d::Orientation) = Cell("45");
    s.object(Kind::Poly3d, tower).value(rows::poly3d::Altitude) = Cell(10.0);
    s.record(Record::Scene).value(rows::scene::Altitude) = Cell(150.0);
    const auto lines = shapes(s);
    const LatLon ll = latLon(s, 0, 0);
    EXPECT_TRUE(test::contains(lines, "    RefPoint(  7  :S1  1  " + ll.lat + "  " + ll.lon + "  V1= 20000  V2= 250  )"));
    EXPECT_TRUE(test::contains(lines, "    RotatedCall(  :R0  000 000 30  )"));
    EXPECT_TRUE(test::contains(lines, "    RefPoint(  2  :S1  1  " + ll.lat + "  " + ll.lon +
                                          "  V1= 20000  E=  160  V2= 250  )"));
    const std::vector<std::string> six = {
        "    RotatedCall( :R0  000 000 000  )", "    RotatedCall( :R0  000 000 060  )",
        "    RotatedCall( :R0  000 000 120  )", "    RotatedCall( :R0  000 000 180  )",
        "    RotatedCall( :R0  000 000 240  )", "    RotatedCall( :R0  000 000 300  )"};
    // The six RotatedCall lines must follow each other in 60-degree steps from 000 to 300.
    EXPECT_EQ(after(lines, six[0], 6), six);
    // The gable hangar's door points are rounded halves away from zero.
    EXPECT_EQ(after(lines, "           10    0   -5 ", 4),
              (std::vector<std::string>{"           10    0   -5 ", "           10    6   -5 ",
                                        "           10    6    5 ", "           10    0    5 "}));
}

// With length 40, width 10 and height 8, each end of the arch has 13 points 15 degrees apart, from
// z = +50 through the top at y = 80 to z = -50. Point 13 starts the far end at x = +200, and the
// list closes at offset 27.
TEST(ShapeObject, ArchPointsOfHangar3) {
    Scenery s = newProject();
    addShape(s, "HANGAR3", 40, 10, 8, 0);
    const auto lines = shapes(s);
    const int at = test::indexOf(lines, "    VecPoints(  a 0");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "          -200    0    50 ");   // 0 degrees
    EXPECT_EQ(lines[at + 7], "          -200    80    0 ");   // 90 degrees
    EXPECT_EQ(lines[at + 13], "          -200    0   -50 ");  // 180 degrees
    EXPECT_EQ(lines[at + 14], "           200    0    50 ");
    EXPECT_EQ(lines[at + 27], "     )");
    // Each face joins points k and k+1 of the near end to k+14 and k+13 of the far end. The faces
    // are listed from k = 11 down to k = 0.
    EXPECT_EQ(after(lines, "    ShadedPoly(  a  11 12 25 24  )", 12).back(), "    ShadedPoly(  a  0 1 14 13  )");
}

TEST(ShapeObject, WaterTowerClosesItsRing) {
    SourceWriter out;
    WriteWaterTower(out, 5, 10, 14, "1A", "2B", "3C");
    const auto lines = out.linesUtf8();
    ASSERT_EQ(lines[0], "    VecPoints(  a 0");
    ASSERT_EQ(lines[101], "     )");
    for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[97 + k], lines[1 + k]) << k;
    EXPECT_EQ(lines[1], "           0    140    50 ");
    EXPECT_EQ(lines[4], "           0    0    25 ");
    EXPECT_EQ(lines[104], "     93 89 85 81 77 73 69 65 61 57 53 49 45 41 37 33 29 25 21 17 13 9 5 1 ");
    EXPECT_EQ(lines[107], "    ShadedPoly(  a  2 3 7 6  )");
    EXPECT_EQ(lines.back(), "     )");
    EXPECT_EQ(lines[lines.size() - 2], "     0 4 8 12 16 20 24 28 32 36 40 44 48 52 56 60 64 68 72 76 80 84 88 92 ");
}

// These face lines are written as fixed text, so their uneven inner and trailing blanks must
// survive exactly as they are.
TEST(ShapeObject, LiteralFaceLinesKeepTheirBlanks) {
    SourceWriter square, church, hex;
    WriteSquareTower(square, 3, 20, 24, "1A", "2B", "3C");
    WriteChurch(church, 5, 10, 8, 20, "1A", "2B", "3C");
    WriteHexTower(hex, 10, 20, 25, "1A", "2B", "3C");
    EXPECT_TRUE(test::contains(square.linesUtf8(), "    Poly(  a  1 2 6 5   )"));
    EXPECT_TRUE(test::contains(square.linesUtf8(), "    SurfaceColor(  3C  68  )"));
    EXPECT_TRUE(test::contains(square.linesUtf8(), "          -5    24    5 "));
    EXPECT_TRUE(test::contains(church.linesUtf8(), "    Poly(  a  5 12  6 )"));
    EXPECT_TRUE(test::contains(church.linesUtf8(), "          -3    8   -10 "));  // r(-2.5) = -3
    EXPECT_TRUE(test::contains(hex.linesUtf8(), "    Poly( a  0 1 2 3  )"));
    EXPECT_TRUE(test::contains(hex.linesUtf8(), "    SurfaceColor(  3C 68  )"));
    EXPECT_EQ(hex.linesUtf8()[1], "          -5    0    9 ");  // s = 5, t = r(8.5) = 9
}

// A key with no matching shape still opens and closes the block, but writes nothing between :R0
// and Return.
TEST(ShapeObject, UnknownKeyWritesNoGeometry) {
    Scenery s = newProject();
    addShape(s, "NOSUCH", 10, 10, 5, 5);
    const auto lines = shapes(s);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{":R0", "    Return", "EndA"}));
}

}  // namespace
}  // namespace brv
