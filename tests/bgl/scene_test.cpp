// The scene reader on small areas: one per opcode family, the jumps, calls
// and variable tests that choose what is drawn, and files it cannot follow.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bgl/layout.h"
#include "bgl/scene.h"
#include "helpers.h"
#include "morva.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The area frame around each case: its reference point is the origin.
const char* const kLat = "45:30:00.0000";
// The area and its reference point both use this latitude and longitude, so scene coordinates are
// measured from this point.
const char* const kLon = "-005:00:00.0000";

// The given lines go between an Area header, with a RefPoint of scale 1, and EndA. The whole is
// framed and assembled. A failed assembly is reported, and its empty output then fails the
// assertion in the test.
Bytes assemble(const std::vector<std::string>& code) {
    std::vector<std::string> body = {std::string("Area( 5 ") + kLat + " " + kLon + " 20 )",
                                     std::string("    RefPoint( 7 : 1 ") + kLat + " " + kLon + " )"};
    body.insert(body.end(), code.begin(), code.end());
    body.push_back("EndA");
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(morvatest::withFrame(body), files, {});
    EXPECT_TRUE(r.ok()) << morvatest::describe(r);
    return r.bgl;
}

// The palette puts the colour code in the low byte of an opaque colour, so code 2C is expected as
// 0xFF00002C.
bgl::Scene read(const Bytes& b, bgl::TimeOfDay t = bgl::TimeOfDay::Day) {
    bgl::SceneOptions o;
    o.time = t;
    o.palette = [](int code) { return 0xFF000000u | static_cast<bgl::Argb>(code); };  // the code shows through
    return bgl::readScene(b, o);
}

// Each axis is compared on its own, within a default tolerance of 5 cm.
bool near(bgl::Vec3 p, double x, double y, double z, double tol = 0.05) {
    return std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol;
}

// name becomes the parameterised test's name, so it must be unique and usable as a test name.
struct Case {
    const char* name;
    std::vector<std::string> code;
    bgl::TimeOfDay time;
    std::function<void(const bgl::Scene&)> check;
};

// A square of 20 m around the reference point, in colour 2C.
const std::vector<std::string> kSquare = {
    "    SurfaceColor( 2C F0 )",
    "    Points( 1  -10 0 -10  10 0 -10  10 0 10  -10 0 10 )",
    "    Poly( a 1 2 3 4 )",
};

// a is taken by value, so the caller's vector is not changed.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Case kCases[] = {
    {"PolygonFromPointsIsTwoTrianglesInItsColour", kSquare, bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         // The four points of the square give two triangles. A point's x becomes the scene x
         // (east), its z becomes y (north), and its y becomes z (up), so (-10, 0, -10) lands at
         // (-10, -10, 0).
         ASSERT_EQ(s.triangles.size(), 2u);
         EXPECT_EQ(s.triangles[0].colour, 0xFF00002Cu);
         // x east from the point's x, y north from its z.
         EXPECT_TRUE(near(s.triangles[0].v[0], -10, -10, 0));
         EXPECT_TRUE(near(s.triangles[0].v[2], 10, 10, 0));
     }},
    {"SurfaceOfMovesAndDrawsIsFilled",
     {"    SurfaceColor( 05 F0 )", "    StartSurface", "    MoveTo( 0 0 0 )", "    DrawTo( 30 0 0 )", "    DrawTo( 30 0 40 )",
      "    EndSurface"},
     bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         // The move and two draws close into one triangle. Inside a surface, the draws make no
         // lines.
         ASSERT_EQ(s.triangles.size(), 1u);
         EXPECT_TRUE(near(s.triangles[0].v[2], 30, 40, 0));
         EXPECT_TRUE(s.lines.empty());
     }},
    {"ConcavePolygonIsCutWithoutCoveringItsNotch",
     {"    SurfaceColor( 05 F0 )", "    Points( 1  0 0 0  40 0 0  40 0 40  20 0 10  0 0 40 )", "    ConcavePoly",
      "    Poly( a 1 2 3 4 5 )"},
     bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         // The polygon (0,0), (40,0), (40,40), (20,10), (0,40) has a shoelace area of 2000/2 =
         // 1000. A fan from the first point would give triangles of 800, 200 and 400, covering the
         // notch.
         ASSERT_EQ(s.triangles.size(), 3u);
         // The triangles cover the polygon and no more.
         double area = 0;
         for (const auto& t : s.triangles)
             area += std::fabs((t.v[1].x - t.v[0].x) * (t.v[2].y - t.v[0].y) - (t.v[2].x - t.v[0].x) * (t.v[1].y - t.v[0].y)) / 2;
         // Each triangle's area is half the absolute cross product of its two edges from v[0].
         EXPECT_NEAR(area, 1000, 1);  // a fan would cover the notch: 1400
     }},
    {"LinesBetweenDefinedPointsInTheLineColour",
     {"    LineColor( 11 F0 )", "    Points( 1  0 0 0  50 0 0  50 0 50 )", "    MoveToPt( 1 )", "    DrawToPt( 2 3 )"},
     bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         // MoveToPt 1 and DrawToPt 2 3 draw 1→2 and 2→3. The second line ends at point 3, (50, 0,
         // 50), which is (50, 50, 0) in the scene.
         ASSERT_EQ(s.lines.size(), 2u);
         EXPECT_EQ(s.lines[1].colour, 0xFF000011u);
         EXPECT_TRUE(near(s.lines[1].b, 50, 50, 0));
     }},
    {"RoadIsABandOfItsWidth",
     {"    LineColor( 01 F0 )", "    RoadMoveTo( 8 0 0 0 )", "    RoadLineTo( 0 0 100 )"}, bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         ASSERT_EQ(s.triangles.size(), 2u);
         float minX = 1e9f, maxX = -1e9f;
         for (const auto& t : s.triangles)
             for (const auto& v : t.v) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
         // The road runs north along z, so its width shows as the x spread: the 8 given as
         // RoadMoveTo's first value.
         EXPECT_NEAR(maxX - minX, 8, 0.01);
     }},
    {"DotLineIsARowOfLights", {"    LineColor( 09 F0 )", "    DotLine( -100 0 0 100 0 0 5 )"}, bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         // Five lights are placed with both ends included, from x = -100 to x = 100.
         ASSERT_EQ(s.lights.size(), 5u);
         EXPECT_TRUE(near(s.lights[0].p, -100, 0, 0));
         EXPECT_TRUE(near(s.lights[4].p, 100, 0, 0));
         EXPECT_EQ(s.lights[2].colour, 0xFF000009u);
     }},
    {"BuildingHasWallsRoofAndFloorAtItsHeight", {"    Building( 0 0 0 3 60 20 D FFFF )"}, bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         // Six faces of two triangles each make 12. The top at 12 m for three floors gives 4 m a
         // floor. A 60 × 20 footprint centred on the point reaches x = 30 and y = 10.
         ASSERT_EQ(s.triangles.size(), 12u);
         float top = 0, east = 0, north = 0;
         for (const auto& t : s.triangles)
             for (const auto& v : t.v) top = std::max(top, v.z), east = std::max(east, v.x), north = std::max(north, v.y);
         EXPECT_NEAR(top, 12, 0.01);  // three floors
         EXPECT_NEAR(east, 30, 0.01);
         EXPECT_NEAR(north, 10, 0.01);
     }},
    {"RunwayByDayIsSurfaceAndMarkingsWithoutLights",
     {std::string("    RunwayData( ") + kLat + " " + kLon + " Alt 420 Heading 90 Length 3281 Width 148 Markers 7F Id 09 Surface 1 Lights 3 AprLF 6 )"},
     bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         ASSERT_EQ(s.runways.size(), 1u);
         const bgl::Runway& r = s.runways[0];
         // Length and width are given in feet: 3281 × 0.3048 ≈ 1000 m and 148 × 0.3048 ≈ 45.1 m.
         // With heading 90 the runway lies along x, with its ends at ±500 m.
         EXPECT_NEAR(r.lengthM, 1000, 0.1);
         EXPECT_NEAR(r.widthM, 45.1, 0.1);
         EXPECT_EQ(r.number, 9);
         EXPECT_TRUE(near(r.nearEnd, -500, 0, 0, 0.1)) << r.nearEnd.x << " " << r.nearEnd.y;  // its altitude is the ground
         EXPECT_TRUE(near(r.farEnd, 500, 0, 0, 0.1));
         EXPECT_DOUBLE_EQ(s.groundAltitude, 420);
         EXPECT_GT(s.triangles.size(), 2u);  // the surface and its markings
         EXPECT_TRUE(s.lights.empty());
     }},
    {"RunwayAtNightHasEdgeThresholdAndApproachLights",
     {std::string("    RunwayData( ") + kLat + " " + kLon + " Alt 420 Heading 90 Length 3281 Width 148 Markers 7F Id 09 Surface 1 Lights 3 AprLF 6 )"},
     bgl::TimeOfDay::Night,
     [](const bgl::Scene& s) {
         ASSERT_EQ(s.runways.size(), 1u);
         // Lights past 600 m east can only be approach lights beyond the far end at 500 m.
         bool beyondFar = false, beyondNear = false;
         for (const auto& l : s.lights) {
             beyondFar = beyondFar || l.p.x > 600;
             beyondNear = beyondNear || l.p.x < -600;
         }
         EXPECT_TRUE(beyondFar);    // the far end's approach lights
         EXPECT_FALSE(beyondNear);  // the near end has none
         EXPECT_GT(s.lights.size(), 40u);
     }},
    {"JumpSkipsWhatItJumpsOver", join({"    Jump( :after )"}, join(kSquare, {":after"})), bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) { EXPECT_TRUE(s.triangles.empty()); }},
    {"CallRunsTheSubroutineAndComesBack",
     join({"    Call( :sub )", "    Call( :sub )", "    Jump( : )", ":sub"}, join(kSquare, {"    Return"})), bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         // Two calls draw the square twice. The Jump after them keeps the subroutine's body from
         // being run a third time without a call, which would add triangles and a stray Return.
         EXPECT_EQ(s.triangles.size(), 4u);
         EXPECT_TRUE(s.problems.empty());
     }},
    {"RotatedCallTurnsTheObjectClockwise",
     {"    RotatedCall( :obj 0 0 90 )", "    Jump( : )", ":obj", "    LineColor( 01 F0 )", "    MoveTo( 0 0 0 )", "    DrawTo( 0 0 100 )",
      "    Return"},
     bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) {
         ASSERT_EQ(s.lines.size(), 1u);
         // A line running 100 m north, turned 90 degrees clockwise, ends 100 m east.
         EXPECT_TRUE(near(s.lines[0].b, 100, 0, 0, 0.1)) << s.lines[0].b.x << " " << s.lines[0].b.y;  // north turned to east
     }},
    {"IfVarRangeByDayKeepsTheDayColour",
     join({"    SurfaceColor( 2C F0 )", "    IfVarRange( :day 028C 2 4 )", "    SurfaceColor( 06 F0 )", ":day"},
          {"    Points( 1  0 0 0  10 0 0  10 0 10 )", "    Poly( a 1 2 3 )"}),
     bgl::TimeOfDay::Day, [](const bgl::Scene& s) { ASSERT_EQ(s.triangles.size(), 1u); EXPECT_EQ(s.triangles[0].colour, 0xFF00002Cu); }},
    {"IfVarRangeAtNightTakesTheNightColour",
     join({"    SurfaceColor( 2C F0 )", "    IfVarRange( :day 028C 2 4 )", "    SurfaceColor( 06 F0 )", ":day"},
          {"    Points( 1  0 0 0  10 0 0  10 0 10 )", "    Poly( a 1 2 3 )"}),
     bgl::TimeOfDay::Night, [](const bgl::Scene& s) { ASSERT_EQ(s.triangles.size(), 1u); EXPECT_EQ(s.triangles[0].colour, 0xFF000006u); }},
    {"IfVarAndTestsTheDuskBit",
     join({"    SurfaceColor( 2C F0 )", "    IfVarAnd( :no 028C 0002 )", "    SurfaceColor( 2D F0 )", ":no"},
          {"    Points( 1  0 0 0  10 0 0  10 0 10 )", "    Poly( a 1 2 3 )"}),
     bgl::TimeOfDay::Dusk, [](const bgl::Scene& s) { ASSERT_EQ(s.triangles.size(), 1u); EXPECT_EQ(s.triangles[0].colour, 0xFF00002Du); }},
    {"SetVarChangesWhatALaterTestSees",
     join({"    SetVar( 0346 1 )", "    IfVarRange( : 0346 2 4 )"}, kSquare), bgl::TimeOfDay::Day,
     [](const bgl::Scene& s) { EXPECT_TRUE(s.triangles.empty()); }},
};

class SceneOpcodes : public ::testing::TestWithParam<Case> {};

// Every case must assemble to non-empty bytes and read as one area with an origin. Any problem the
// reader reports fails the case before its own check runs.
TEST_P(SceneOpcodes, DrawsWhatTheCodeSays) {
    const Bytes b = assemble(GetParam().code);
    ASSERT_FALSE(b.empty());
    const bgl::Scene s = read(b, GetParam().time);
    EXPECT_EQ(s.areas, 1);
    EXPECT_TRUE(s.hasOrigin);
    for (const auto& p : s.problems) ADD_FAILURE() << p;
    GetParam().check(s);
}

INSTANTIATE_TEST_SUITE_P(Table, SceneOpcodes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(SceneReference, RefPointScaleAndPositionPlaceTheCode) {
    // A reference point 1 km north of the area, with 2 m units.
    const Bytes b = assemble({"    RefPoint( 7 : 2 45:30:32.3884 -005:00:00.0000 )", "    LineColor( 01 F0 )", "    MoveTo( 0 0 0 )",
                              "    DrawTo( 10 0 0 )"});
    const bgl::Scene s = read(b);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_NEAR(s.lines[0].a.y, 1000, 1);
    EXPECT_NEAR(s.lines[0].b.x - s.lines[0].a.x, 20, 0.01);
}

TEST(SceneReference, GivenOriginMovesEveryThing) {
    const Bytes b = assemble(kSquare);
    bgl::SceneOptions o;
    // An origin 100 m south shifts every y by +100, so the square's corner at y = -10 reads as 90.
    o.originLat = 45.5 - 100 / bgl::kMetresPerDegree;  // 100 m south of the square
    o.originLon = -5.0;
    const bgl::Scene s = bgl::readScene(b, o);
    ASSERT_EQ(s.triangles.size(), 2u);
    EXPECT_NEAR(s.triangles[0].v[0].y, 90, 0.1);
}

// ---- files the reader cannot follow ----

// A file of one area whose code is given as bytes (the EOF word is added).
Bytes handFile(const Bytes& code, bool withEof = true) {
    // Only the static-section offset at byte 58 is set in the 128-byte header, written
    // little-endian by put32. The index follows at 128, and the area at 138.
    Bytes f(128, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(58, 128);  // static scenery section
    // Index: one entry (code 21, keys, offset 10 from the section), its 0.
    f.insert(f.end(), {21, 0, 0, 0, 0, 10, 0, 0, 0, 0});
    // The area length counts its 12 header bytes, the code and the optional two EOF bytes, and is
    // stored little-endian in header bytes 10 and 11.
    const std::size_t len = 12 + code.size() + (withEof ? 2 : 0);
    Bytes area = {5, 0, 0, 0, 0, 0, 0, 0, 0, 20, static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8)};
    area.insert(area.end(), code.begin(), code.end());
    if (withEof) area.insert(area.end(), {0, 0});
    f.insert(f.end(), area.begin(), area.end());
    f.push_back(0);
    return f;
}

// 150 is the 128-byte header, plus the 10-byte index, plus the 12-byte area header.
constexpr std::size_t kCode = 128 + 10 + 12;  // where the area's code starts

std::string at(std::size_t offset) {
    char buf[32];
    // Offsets are printed as 8 uppercase hex digits; kCode prints as "at 00000096: ".
    std::snprintf(buf, sizeof buf, "at %08zX: ", offset);
    return buf;
}

// A problem matches when it starts with the prefix and contains the words anywhere after it.
bool hasProblem(const bgl::Scene& s, const std::string& prefix, const std::string& words) {
    for (const auto& p : s.problems)
        if (p.rfind(prefix, 0) == 0 && p.find(words) != std::string::npos) return true;
    return false;
}

// All problems are joined one per line, to show them when an expectation fails.
std::string all(const bgl::Scene& s) {
    std::string t;
    for (const auto& p : s.problems) t += p + "\n";
    return t;
}

// SPNT 0 0 0, CPNT 10 0 0: one line, readable before the fault.
const Bytes kLine = {0x51, 0, 1, 0xF0, 0x06, 0, 0, 0, 0, 0, 0, 0, 0x07, 0, 10, 0, 0, 0, 0, 0};

Bytes plus(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SceneBadInput, ShortFileHasNoScene) {
    const bgl::Scene s = bgl::readScene(Bytes(60, 0));
    EXPECT_TRUE(hasProblem(s, at(0), "shorter than the 128-byte header")) << all(s);
    EXPECT_TRUE(s.triangles.empty());
}

TEST(SceneBadInput, UnknownOpcodeKeepsWhatCameBeforeIt) {
    const bgl::Scene s = bgl::readScene(handFile(plus(kLine, {0xEE, 0x7F})));
    EXPECT_EQ(s.lines.size(), 1u);
    // The bytes EE 7F are read as the little-endian word 7FEE. The problem is reported at the
    // unknown opcode, 20 bytes into the code, and the line before it is kept.
    EXPECT_TRUE(hasProblem(s, at(kCode + kLine.size()), "unknown opcode 7FEE")) << all(s);
}

TEST(SceneBadInput, JumpOutOfTheAreaStopsIt) {
    // JUMP -400: before the area's start.
    const bgl::Scene s = bgl::readScene(handFile(plus(kLine, {0x0D, 0, 0x70, 0xFE})));
    EXPECT_EQ(s.lines.size(), 1u);
    EXPECT_TRUE(hasProblem(s, at(kCode + kLine.size()), "jump out of its area")) << all(s);
}

TEST(SceneBadInput, EndlessLoopEndsWithAMessage) {
    // JUMP 0: to itself, for ever.
    const bgl::Scene s = bgl::readScene(handFile({0x0D, 0, 0, 0}));
    // A jump to itself must end with a message, not loop for ever; the message points at the jump.
    EXPECT_TRUE(hasProblem(s, at(kCode), "runs on without end")) << all(s);
}

TEST(SceneBadInput, CallToItselfStopsAtTheDepthLimit) {
    // A call with offset 0 calls itself until the nesting limit stops it, after the line has been
    // drawn once.
    const bgl::Scene s = bgl::readScene(handFile(plus(kLine, {0x23, 0, 0, 0})));
    EXPECT_EQ(s.lines.size(), 1u);
    EXPECT_TRUE(hasProblem(s, at(kCode + kLine.size()), "calls nested deeper")) << all(s);
}

TEST(SceneBadInput, OpcodeCutShortByTheAreaEnd) {
    // SPNT needs 6 bytes of fields; the area ends after 2.
    const bgl::Scene s = bgl::readScene(handFile(plus(kLine, {0x06, 0, 1, 0}), false));
    EXPECT_EQ(s.lines.size(), 1u);
    EXPECT_TRUE(hasProblem(s, at(kCode + kLine.size()), "cut short")) << all(s);
}

TEST(SceneBadInput, TruncatedFileReadsNoAreaPastItsEnd) {
    Bytes f = handFile(kLine);
    // The full file is 173 bytes. After cutting 8, the area at 138, which claims 34 bytes, would
    // end at 172, past the 165 bytes that remain.
    f.resize(f.size() - 8);
    const bgl::Scene s = bgl::readScene(f);
    EXPECT_TRUE(hasProblem(s, at(138), "area length outside the file")) << all(s);
    EXPECT_TRUE(s.lines.empty());
}

TEST(SceneBadInput, PolygonOfUndefinedPointsIsLeftOut) {
    // FACET of 3 points never defined.
    const bgl::Scene s = bgl::readScene(handFile({0x3E, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0}));
    EXPECT_TRUE(s.triangles.empty());
    EXPECT_TRUE(hasProblem(s, at(kCode), "never defined")) << all(s);
}

TEST(SceneBadInput, SectionOffsetOutsideTheFile) {
    Bytes f = handFile(kLine);
    // These bytes make the section offset at 58 far larger than the 173-byte file, and the problem
    // is reported at the offset field.
    f[58] = 0xFF, f[59] = 0xFF, f[60] = 0x0F;
    const bgl::Scene s = bgl::readScene(f);
    EXPECT_TRUE(hasProblem(s, at(58), "outside the file")) << all(s);
}

TEST(SceneNavaids, StationsBecomeSymbolsAtTheirPlace) {
    morvatest::MapFiles files;
    // The Ndb comes after EndA, outside the area. 32.3884 seconds north of the origin is about
    // 1000 m, which is the y checked below within 2 m.
    const std::string src = morvatest::withFrame({std::string("Area( 5 ") + kLat + " " + kLon + " 20 )", "    LineColor( 01 F0 )", "EndA",
                                                  std::string("Ndb( 385 27 BV Beauvoir 45:30:32.3884 -005:00:00.0000 400 )")});
    morva::Result r = morva::assemble(src, files, {});
    ASSERT_TRUE(r.ok()) << morvatest::describe(r);
    const bgl::Scene s = bgl::readScene(r.bgl);
    ASSERT_EQ(s.symbols.size(), 1u) << all(s);
    EXPECT_EQ(s.symbols[0].kind, bgl::Symbol::Kind::Ndb);
    EXPECT_EQ(s.symbols[0].ident, "BV");
    EXPECT_NEAR(s.symbols[0].p.y, 1000, 2);
}

}  // namespace
