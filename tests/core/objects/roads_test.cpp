/*
 * Checks the source text that route objects turn into: plain and dotted lines, coloured roads,
 * textured roads, and lines of placed objects written as Macro calls. Each test starts from
 * newProject, adds a route with addRoute and edits cells of that route object. It then calls
 * allRoutes, which runs the four route writers over one GenContext and one SourceWriter. The
 * checks compare the output from a known anchor line to the end, count lines by prefix, or take
 * the Macro lines apart with placedObjects to compare positions and headings against the LAT and
 * LON helpers.
 */
#include <gtest/gtest.h>

#include <regex>

#include "gen/emitters.h"
#include "gen/roads.h"
#include "objects_fixture.h"

namespace brv {
namespace {

using test::addRoute;
using test::contextFor;
using test::newProject;

// The four writers append to the same SourceWriter in a fixed order: lines, coloured roads,
// textured roads, object lines. A test that compares from an anchor to the end of the output needs
// the writers after its own block to add nothing for that project.
std::vector<std::string> allRoutes(const Scenery& s, Language language = Language::English) {
    const GenContext ctx = contextFor(s, language);
    SourceWriter out;
    WriteLines(s, ctx, out);
    WriteColouredRoads(s, ctx, out);
    WriteTexturedRoads(s, ctx, out);
    WriteObjectLines(s, ctx, out);
    return out.linesUtf8();
}

// rfind with position 0 only tests for a match at the very start, so this counts lines that begin
// with start, not lines that merely contain it.
int countStarting(const std::vector<std::string>& lines, const std::string& start) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

TEST(LineBlock, SolidLineWithDawnAndNightColours) {
    Scenery s = newProject();
    const int i = addRoute(s, {{0, 0}, {100, 0}, {100, 50}});
    Object& o = s.object(Kind::Route, i);
    // The day colour keeps its default, which the output shows as 05. The dusk and night cells are
    // lower case and come out upper case.
    o.cell(rows::route::Couleur, cols::colours::Dusk) = Cell("0b");
    o.cell(rows::route::Couleur, cols::colours::Night) = Cell("0c");
    const auto lines = allRoutes(s);
    EXPECT_EQ(lines[1], ";       line  1");
    const int at = test::indexOf(lines, "    LineColor(  05 F0  )");
    ASSERT_GE(at, 0);
    // Each later colour sits behind an IfVarAnd that jumps to its own label, with masks 0002 and
    // 0004 and labels ending in the route number 1. The coordinates match the points shifted by
    // their mean cut to whole metres: the mean (66.7, 16.7) becomes (66, 16), so the point (100,
    // 50) is written as 34 0 34, with map y going into the third coordinate.
    const std::vector<std::string> expected = {
        "    LineColor(  05 F0  )",
        "    IfVarAnd(  :polyC1  028C  0002  )",
        "    LineColor(  0B F0  )",
        ":polyC1",
        "    IfVarAnd(  :polyD1  028C  0004  )",
        "    LineColor(  0C F0  )",
        ":polyD1",
        "    MoveTo(  -66 0 -16  )  ; 1",
        "    DrawTo(  34 0 -16  )  ; 2",
        "    DrawTo(  34 0 34  )  ; 3",
        ":TagPoly",
        "EndA",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + at, lines.end()), expected);
}

TEST(LineBlock, NightSpacingZeroWritesOnlyTheDayPath) {
    Scenery s = newProject();
    const int i = addRoute(s, {{0, 0}, {100, 0}});
    Object& o = s.object(Kind::Route, i);
    // Only the day and dusk spacings are set. Without a night spacing a single dotted path is
    // written and none of the :ligne guards appear.
    o.cell(rows::route::Espacement, cols::spacing::Day) = Cell(10.0);
    o.cell(rows::route::Espacement, cols::spacing::Dusk) = Cell(20.0);
    const auto lines = allRoutes(s);
    EXPECT_EQ(countStarting(lines, "    IfVarAnd(  :ligne"), 0);
    // DotLine spans two output lines. Its closing 10 matches 100 m of segment over the 10 m day
    // spacing.
    EXPECT_TRUE(test::contains(lines, "    DotLine(  -50 0 0   ; 1"));
    EXPECT_TRUE(test::contains(lines, "        50 0 0  10  ) ; 2"));
}

TEST(LineBlock, ThreeVersionsWhenTheNightSpacingIsSet) {
    Scenery s = newProject();
    const int i = addRoute(s, {{0, 0}, {100, 0}});
    Object& o = s.object(Kind::Route, i);
    o.cell(rows::route::Espacement, cols::spacing::Day) = Cell(10.0);
    o.cell(rows::route::Espacement, cols::spacing::Night) = Cell(200.0);  // longer than the segment: two dots
    const auto lines = allRoutes(s);
    // Mask 0001 holds the day dots, mask 0002 a solid MoveTo/DrawTo because the dusk spacing is
    // empty, and mask 0004 the night dots with their closing 2.
    const int at = test::indexOf(lines, "    IfVarAnd(  :ligneA1  028C  0001  )");
    ASSERT_GE(at, 0);
    const std::vector<std::string> expected = {
        "    IfVarAnd(  :ligneA1  028C  0001  )",
        "    DotLine(  -50 0 0   ; 1",
        "        50 0 0  10  ) ; 2",
        ":ligneA1",
        "    IfVarAnd(  :ligneB1  028C  0002  )",
        "    MoveTo(  -50 0 0  )  ; 1",
        "    DrawTo(  50 0 0  )  ; 2",
        ":ligneB1",
        "    IfVarAnd(  :ligneC1  028C  0004  )",
        "    DotLine(  -50 0 0   ; 1",
        "        50 0 0  2  ) ; 2",
        ":ligneC1",
        ":TagPoly",
        "EndA",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + at, lines.end()), expected);
}

TEST(LineBlock, VisibilityBoxFromTheVerticalRange) {
    Scenery s = newProject();
    const int i = addRoute(s, {{0, 0}, {100, 0}});
    Object& o = s.object(Kind::Route, i);
    // Range has no unit set and comes out as metres, giving ±500 for both horizontal bounds, while
    // Vrange 300 M gives the 0 to 300 vertical span.
    o.value(rows::route::Range) = Cell(500.0);
    o.value(rows::route::Vrange) = Cell(300.0);
    o.distance(rows::route::Vrange).unit = Cell("M");
    EXPECT_TRUE(test::contains(allRoutes(s), "Monitor3d( :TagPoly  -500  500  0  300 -500  500  )"));
    // 50 km is 50,000 m, past 32767, so both horizontal bounds are clamped to ±32767 while the
    // vertical span stays 300.
    o.value(rows::route::Range) = Cell(50.0);
    o.distance(rows::route::Range).unit = Cell("KM");
    EXPECT_TRUE(test::contains(allRoutes(s), "Monitor3d( :TagPoly  -32767  32767  0  300 -32767  32767  )"));
}

struct RoadWidthCase {
    double width;
    const char* scale;   // Str form in the reference point
    const char* moveTo;  // the first road line
};

class RoadWidth : public ::testing::TestWithParam<RoadWidthCase> {};

// 1.5 m is written in tenths of a metre while 2 m is not. At 1.5 m the scale is .1, the -50 m x
// offset becomes -500, and the first RoadMoveTo number is 15 tenths halved and cut to 7. At 10 m
// and 2 m the scale stays 1 and that number is half the width, 5 and 1.
TEST_P(RoadWidth, NarrowRoadsAreWrittenInTenthsOfAMetre) {
    const RoadWidthCase c = GetParam();
    Scenery s = newProject();
    const int i = addRoute(s, {{0, 0}, {100, 0}});
    s.object(Kind::Route, i).value(rows::route::Largeur) = Cell(c.width);
    const auto lines = allRoutes(s);
    EXPECT_EQ(lines[1], ";       colored road 1");
    EXPECT_EQ(countStarting(lines, std::string("    RefPoint( 7  :TagPoly  ") + c.scale + "  "), 1);
    EXPECT_TRUE(test::contains(lines, c.moveTo));
}

INSTANTIATE_TEST_SUITE_P(Widths, RoadWidth,
                         ::testing::Values(RoadWidthCase{1.5, " .1", "    RoadMoveTo(  7  -500  0  0  ) ; 1"},
                                           RoadWidthCase{10, " 1", "    RoadMoveTo(  5  -50  0  0  ) ; 1"},
                                           RoadWidthCase{2, " 1", "    RoadMoveTo(  1  -50  0  0  ) ; 1"}));

TEST(RoadBlock, ColouredRoadBlock) {
    Scenery s = newProject();
    const int i = addRoute(s, {{0, 0}, {100, 0}, {100, 100}});
    s.object(Kind::Route, i).value(rows::route::Largeur) = Cell(10.0);
    const auto lines = allRoutes(s);
    // The line just before the guarded block carries V1 and V2, and it is checked only by
    // substring. The road starts with 5, half its 10 m width, and its points are shifted by their
    // mean cut to whole metres, (66, 33).
    const int at = test::indexOf(lines, "    IfVarAnd(  :TagPoly  028c  0001  )");
    ASSERT_GE(at, 1);
    EXPECT_NE(lines[at - 1].find("V1= 2000  V2= 141  )"), std::string::npos) << lines[at - 1];
    const std::vector<std::string> expected = {
        "    IfVarAnd(  :TagPoly  028c  0001  )",
        ":TagRoad",
        "    SurfaceColor(  05 F0 )",
        "    SetVar(  033b  0  )",
        "    RoadMoveTo(  5  -66  0  -33  ) ; 1",
        "    RoadLineTo(  34  0  -33  ) ; 2",
        "    RoadLineTo(  34  0  67  ) ; 3",
        ":TagPoly",
        "EndA",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + at, lines.end()), expected);
}

TEST(RoadBlock, LongRoadHasNoSecondVisibility) {
    Scenery s = newProject();
    // At 4000 m no output line holds V2=. point indices start at 1, so point(2) is the far end,
    // and moving it to 3999 m gives exactly one RefPoint with scale 1.
    const int i = addRoute(s, {{0, 0}, {4000, 0}});
    s.object(Kind::Route, i).value(rows::route::Largeur) = Cell(10.0);
    for (const auto& l : allRoutes(s)) EXPECT_EQ(l.find("V2="), std::string::npos) << l;
    s.object(Kind::Route, i).point(2).x = 3999;
    EXPECT_EQ(countStarting(allRoutes(s), "    RefPoint( 7  :TagPoly   1  "), 1);
}

TEST(RoadBlock, TexturedRoadKinds) {
    Scenery s = newProject();
    const int road = addRoute(s, {{0, 0}, {100, 0}});
    const int night = addRoute(s, {{0, 0}, {100, 0}});
    const int river = addRoute(s, {{0, 0}, {100, 0}});
    // Kinds are matched regardless of case, as the lower-case route shows, since all three become
    // textured blocks. Two of the blocks write a Jump and two use bitmap brnvk001. The checks
    // below show the night road, block 2, is the one without a Jump.
    for (auto [i, kind] : {std::pair{road, "route"}, std::pair{night, "ROUTENUIT"}, std::pair{river, "FLEUVE"}}) {
        s.object(Kind::Route, i).value(rows::route::Largeur) = Cell(10.0);
        s.object(Kind::Route, i).value(rows::route::Type) = Cell(kind);
    }
    const auto lines = allRoutes(s);
    EXPECT_EQ(test::countOf(lines, "    Jump(  :TagPoly  )"), 2);
    EXPECT_EQ(test::countOf(lines, "    Bitmap(  brnvk001.oav  0 0 0 0  )"), 2);
    EXPECT_EQ(test::countOf(lines, "    Bitmap(  brnvk002.oav  0 0 0 0  )"), 1);

    const int at = test::indexOf(lines, ";       textured road 2");
    ASSERT_GE(at, 0);
    const int end = test::indexOf(lines, ";       textured road 3");
    const std::vector<std::string> block(lines.begin() + at, lines.begin() + end);
    EXPECT_FALSE(test::contains(block, "    Jump(  :TagPoly  )"));
    // In the night road the taxi outline comes first, with colour 01 and a negative half-width.
    // The road follows with colour 03 and half-width 5, then an empty surface, and the two-space
    // line closes the block.
    const int taxi = test::indexOf(block, "    SurfaceColor(  01 F0  )");
    ASSERT_GE(taxi, 0);
    const std::vector<std::string> expected = {
        "    SurfaceColor(  01 F0  )",
        "    TaxiMoveTo(  -5  -50  0  0  ) ; 1",
        "    TaxiLineTo(  50  0  0  ) ; 2",
        "    SurfaceColor(  03 F0  )",
        "    RoadMoveTo(  5  -50  0  0  ) ; 1",
        "    RoadLineTo(  50  0  0  ) ; 2",
        "    StartSurface",
        "    MoveTo( 0 0 0 )",
        "    EndSurface",
        ":TagPoly",
        "EndA",
        "  ",
    };
    EXPECT_EQ(std::vector<std::string>(block.begin() + taxi, block.end()), expected);
}

TEST(RoadBlock, ZeroWidthWithATextureKindIsALine) {
    Scenery s = newProject();
    const int i = addRoute(s, {{0, 0}, {100, 0}});
    // Width decides the block: with no width, a texture kind still gives a plain line and no Taxi
    // lines.
    s.object(Kind::Route, i).value(rows::route::Type) = Cell("ROUTE");
    const auto lines = allRoutes(s);
    EXPECT_EQ(lines[1], ";       line  1");
    EXPECT_EQ(countStarting(lines, "    Taxi"), 0);
}

TEST(RoadBlock, FrenchComments) {
    Scenery s = newProject();
    // Four routes, one for each writer, in a French context. The number after each header is the
    // route's index across all routes, so it runs 1 to 4 through the different block kinds.
    addRoute(s, {{0, 0}, {100, 0}});
    const int coloured = addRoute(s, {{0, 0}, {100, 0}});
    s.object(Kind::Route, coloured).value(rows::route::Largeur) = Cell(10.0);
    const int textured = addRoute(s, {{0, 0}, {100, 0}});
    s.object(Kind::Route, textured).value(rows::route::Largeur) = Cell(10.0);
    s.object(Kind::Route, textured).value(rows::route::Type) = Cell("FLEUVE");
    const int objects = addRoute(s, {{0, 0}, {100, 0}});
    s.object(Kind::Route, objects).cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("&SAPIN");
    const auto lines = allRoutes(s, Language::French);
    EXPECT_TRUE(test::contains(lines, ";       ligne  1"));
    EXPECT_TRUE(test::contains(lines, ";       route colorée 2"));
    EXPECT_TRUE(test::contains(lines, ";       route texturée 3"));
    EXPECT_TRUE(test::contains(lines, ";       ligne (de poly3d)  4"));
}

// The Macro lines of a line of objects, with the x, y the objects stand at.
struct Placed {
    std::string lat, lon, heading;
};

std::vector<Placed> placedObjects(const std::vector<std::string>& lines) {
    // The groups are the macro path, latitude, longitude, the field after the literal 10, and the
    // heading, and only groups 2, 3 and 5 are kept. The last two groups each take one leading
    // space or minus sign and one trailing space. A line whose fourth field is not 10 does not
    // match and is skipped.
    static const std::regex macro(R"(^Macro\(  (\S+)  (\S+)  (\S+)   10   ([ -]\S+ )  ([ -]\S+ )  )");
    std::vector<Placed> out;
    for (const auto& l : lines) {
        std::smatch m;
        if (std::regex_search(l, m, macro)) out.push_back({m[2], m[3], m[5]});
    }
    return out;
}

TEST(ObjectLine, ObjectsStandAtTheSpacingAndCarryRoundTheBend) {
    Scenery s = newProject();
    // With the default spacing of 100 m, a 250 m line holds objects at 0, 100 and 200 m, and none
    // at its 250 m end.
    const int straight = addRoute(s, {{0, 0}, {250, 0}});
    s.object(Kind::Route, straight).cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("&SAPIN");
    auto placed = placedObjects(allRoutes(s));
    ASSERT_EQ(placed.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(placed[k].lon, LON(s, 100.0 * k, 0)) << k;
        EXPECT_EQ(placed[k].heading, " 90 ");
    }

    // Max is raised to 3 so the third point takes part, and the route now runs 150 m east and then
    // 100 m north. After the object at 100 m, 50 m remain to the bend at x 150. The other 50 m of
    // spacing carry onto the north leg, which puts the third object at (150, 50) with that leg's
    // heading.
    s.object(Kind::Route, straight).value(rows::route::Max) = Cell(3.0);
    s.object(Kind::Route, straight).point(2).x = 150;
    s.object(Kind::Route, straight).point(3).x = 150;
    s.object(Kind::Route, straight).point(3).y = 100;
    placed = placedObjects(allRoutes(s));
    ASSERT_EQ(placed.size(), 3u);  // 0 and 100 m east, then 50 m after the bend
    EXPECT_EQ(placed[1].lon, LON(s, 100, 0));
    EXPECT_EQ(placed[2].lat, LAT(s, 150, 50));
    EXPECT_EQ(placed[2].lon, LON(s, 150, 50));
    EXPECT_EQ(placed[2].heading, " 180 ");
}

struct HeadingCase {
    int x2, y2;
    const char* heading;
};

class ObjectLineHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(ObjectLineHeading, HeadingFollowsTheSegment) {
    const HeadingCase c = GetParam();
    Scenery s = newProject();
    // A distance of 1000 is longer than each of these segments, so only the object at the start is
    // written. The table shows that a segment and its reverse give the same heading: east and west
    // both 90, +y and -y both 180, and the two diagonals 225 and 315.
    const int i = addRoute(s, {{0, 0}, {c.x2, c.y2}});
    s.object(Kind::Route, i).cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("&SAPIN");
    s.object(Kind::Route, i).value(rows::route::Distance) = Cell(1000.0);
    const auto placed = placedObjects(allRoutes(s));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].heading, c.heading);
}

INSTANTIATE_TEST_SUITE_P(Segments, ObjectLineHeading,
                         ::testing::Values(HeadingCase{100, 0, " 90 "}, HeadingCase{0, 100, " 180 "},
                                           HeadingCase{-100, 0, " 90 "}, HeadingCase{0, -100, " 180 "},
                                           HeadingCase{100, 100, " 225 "}, HeadingCase{100, -100, " 315 "}));

TEST(ObjectLine, ZeroSpacingAndRepeatedPointsEndTheWalk) {
    Scenery s = newProject();
    // The zero-length first and last segments are passed over, so the first object takes the
    // heading of the 300 m leg. The walk lands exactly on 300 m, so unlike the 250 m case an
    // object stands at the end.
    const int i = addRoute(s, {{0, 0}, {0, 0}, {300, 0}, {300, 0}});
    s.object(Kind::Route, i).cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("&SAPIN");
    auto placed = placedObjects(allRoutes(s));
    ASSERT_EQ(placed.size(), 4u);  // 0, 100, 200 and 300 m; the repeated points add nothing
    EXPECT_EQ(placed[0].heading, " 90 ");
    EXPECT_EQ(placed[3].lon, LON(s, 300, 0));

    // With a spacing of 0 the walk cannot advance and stops after the first object.
    s.object(Kind::Route, i).value(rows::route::Distance) = Cell(0.0);
    placed = placedObjects(allRoutes(s));
    EXPECT_EQ(placed.size(), 1u);
}

TEST(ObjectLine, MacroLineOfOneObject) {
    Scenery s = newProject();
    const int i = addRoute(s, {{0, 0}, {100, 0}});
    Object& o = s.object(Kind::Route, i);
    // A name starting with & becomes an upper-cased .API file under /app/API in this context.
    o.cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("&hangar1");
    o.cell(rows::route::Poly3d, cols::lineObject::Scale) = Cell(2.0);
    o.cell(rows::route::Poly3d, cols::lineObject::Heading) = Cell("300");
    o.cell(rows::route::Poly3d, cols::lineObject::FirstParameter) = Cell("1a");
    o.cell(rows::route::Poly3d, cols::lineObject::FirstParameter + 3) = Cell("o");
    o.value(rows::route::Detail) = Cell("DENSE");
    const GenContext ctx = contextFor(s);
    SourceWriter out;
    // Calls the one-object writer directly with 10.7, 0.2 and 90. The expected position comes from
    // latLon at (10, 0), and .2 appears as the field after 10. Lower-case parameter cells come out
    // upper case (1A, O), and the unset parameters between them are written as 00.
    WriteLineObject(s, ctx, out, i, 10.7, 0.2, 90);
    const LatLon ll = latLon(s, 10, 0);
    EXPECT_EQ(out.linesUtf8().at(0), "Macro(  /app/API/HANGAR1.API  " + ll.lat + "  " + ll.lon +
                                         "   10    .2    30   1A  00  00  O  0   0     3  V2= 250    )");
}

struct LineFactorCase {
    const char* name;
    float factor;
};

class LineObjectFactor : public ::testing::TestWithParam<LineFactorCase> {};

TEST_P(LineObjectFactor, OwnTableOfFactors) {
    // Each name maps to its own factor, and lookups ignore case, as &villa2 shows. A user path
    // starting with @ gets 1.
    EXPECT_FLOAT_EQ(LineObjectScaleFactor(GetParam().name), GetParam().factor) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, LineObjectFactor,
                         ::testing::Values(LineFactorCase{"&GRUE1", 0.1f}, LineFactorCase{"&villa2", 0.2f},
                                           LineFactorCase{"&PLOT9", 0.25f}, LineFactorCase{"&LAMPAD1", 0.04f},
                                           LineFactorCase{"&LAMPAD2", 0.4f}, LineFactorCase{"&FLAGFR", 0.016f},
                                           LineFactorCase{"&HELICO", 1.2f}, LineFactorCase{"&TENNIS2", 1.0f},
                                           LineFactorCase{"&CAR3", 0.09f}, LineFactorCase{"&SAPIN", 1.0f},
                                           LineFactorCase{"@/x/own.api", 1.0f}));

TEST(ObjectLine, UserMacroKeepsItsPathAndTreesGetTheSeasonFlag) {
    Scenery s = newProject();
    const int user = addRoute(s, {{0, 0}, {10, 0}});
    s.object(Kind::Route, user).cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("@/home/me/Trees.api");
    s.object(Kind::Route, user).cell(rows::route::Poly3d, cols::lineObject::Scale) = Cell(1.0);
    const int tree = addRoute(s, {{0, 0}, {10, 0}});
    s.object(Kind::Route, tree).cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("&cheminee1");
    const int pine = addRoute(s, {{0, 0}, {10, 0}});
    s.object(Kind::Route, pine).cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("&sapin");
    // Each 10 m route holds one object at its start, so the Macro lines follow route order: the
    // user macro, then &cheminee1, then &sapin.
    const auto lines = allRoutes(s);
    int macros = 0;
    for (const auto& l : lines) {
        if (l.rfind("Macro(", 0) != 0) continue;
        ++macros;
        if (macros == 1) {
            EXPECT_EQ(l.rfind("Macro(  /home/me/Trees.api  ", 0), 0u) << l;
        }
        if (macros == 2) {
            EXPECT_EQ(l.rfind("Macro(  /app/API/CHEMINE1.API  ", 0), 0u) << l;
            EXPECT_TRUE(l.ends_with("  V2= 250    )")) << l;
        }
        if (macros == 3) {
            EXPECT_TRUE(l.ends_with("  V2= 250  1  )")) << l;
        }
    }
    EXPECT_EQ(macros, 3);
}

}  // namespace
}  // namespace brv
