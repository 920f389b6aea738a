/*
 * Checks the Macro lines that WriteMacroObjects writes for 3D objects whose key names a catalogue
 * macro ('&') or a user file ('@'). MacroFields holds the expected field values of an untouched
 * object, at() adds the latitude and longitude that latLon gives for a map point, and line() joins
 * the fields, so each test sets only the fields it expects to change. The parameterised suites
 * pull single fields out of the line: heading per key, radius from the two ranges, and the scale
 * factor table.
 */
#include <gtest/gtest.h>

#include "gen/emitters.h"
#include "gen/objects3d.h"
#include "objects_fixture.h"
#include "units/units.h"

namespace brv {
namespace {

using test::addObject3d;
using test::contextFor;
using test::newProject;

// The fields of one Macro line, in order, as the assembler reads them.
struct MacroFields {
    // V2 follows the size passed to addObject3d at 250 per unit: size 2 gives 500 and 1.5 gives
    // 375, while hangar1 keeps 250 at a written scale of 0.1.
    std::string file, lat, lon, radius = " 30", scale, heading = "0", p1 = "00", p2 = "00", p3 = "00", p4 = "00",
                range = "20000", altitude = "0", density = "0", v2 = " V2= 250", season, runway;
    // Fields are joined by two spaces, so empty season and runway fields still leave their
    // separators before the closing '  )'.
    std::string line() const {
        return "Macro(  " + file + "  " + lat + "  " + lon + "  " + radius + "  " + scale + "  " + heading + "  " +
               p1 + "  " + p2 + "  " + p3 + "  " + p4 + "  " + range + "  " + altitude + "  " + density + "  " +
               v2 + "  " + season + "  " + runway + "  )";
    }
};

MacroFields at(const Scenery& s, double x, double y) {
    MacroFields f;
    const LatLon ll = latLon(s, x, y);
    f.lat = ll.lat;
    f.lon = ll.lon;
    return f;
}

// Each object gives three lines (a blank, a '; poly3d n' comment and the Macro line), so object
// k's Macro line is at index 3k - 1.
std::vector<std::string> macros(const Scenery& s) {
    SourceWriter out;
    WriteMacroObjects(s, contextFor(s), out);
    return out.linesUtf8();
}

// A lower-case key still maps to an upper-case file under the context's /app folder; hangar1 is
// written at a tenth of its size and with '0' as its fourth parameter.
TEST(MacroObject, CatalogueHangarLine) {
    Scenery s = newProject();
    addObject3d(s, "&hangar1", 1);
    MacroFields f = at(s, 0, 0);
    f.file = "/app/API/HANGAR1.API";
    f.scale = "0.1";
    f.p4 = "0";
    const std::vector<std::string> expected = {"  ", ";       poly3d  1", f.line()};
    EXPECT_EQ(macros(s), expected);
}

// CHEMINEE2 has the file CHEMINE2.API and factor 1, so its scale equals its size; a user macro
// keeps its path without the '@'.
TEST(MacroObject, FileNamesAndUserMacros) {
    Scenery s = newProject();
    addObject3d(s, "&CHEMINEE2", 2);
    addObject3d(s, "@/data/Own/Tower.api", 1.5);
    const auto lines = macros(s);
    MacroFields chimney = at(s, 0, 0);
    chimney.file = "/app/API/CHEMINE2.API";
    chimney.scale = "2";
    chimney.v2 = " V2= 500";
    EXPECT_EQ(lines[2], chimney.line());
    MacroFields own = at(s, 0, 0);
    own.file = "/data/Own/Tower.api";
    own.scale = "1.5";
    own.v2 = " V2= 375";
    EXPECT_EQ(lines[5], own.line());
}

struct HeadingCase {
    const char* key;
    const char* orientation;
    const char* heading;
};

class MacroHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(MacroHeading, KeyDependentHeadings) {
    const HeadingCase c = GetParam();
    Scenery s = newProject();
    const int i = addObject3d(s, c.key, 1);
    s.object(Kind::Poly3d, i).value(rows::poly3d::Orientation) = Cell(c.orientation);
    const std::string line = macros(s).at(2);
    const std::string lon = latLon(s, 0, 0).lon;
    // The heading follows the radius and the scale.
    const std::size_t from = line.find(lon) + lon.size();
    const std::string rest = line.substr(from);
    // Offset 7 passes the separator and the three-character radius ' 30', so the next double space
    // ends the scale, and the heading lies between it and the following double space.
    const std::size_t scaleEnd = rest.find("  ", 7);
    const std::size_t headingEnd = rest.find("  ", scaleEnd + 2);
    EXPECT_EQ(rest.substr(scaleEnd + 2, headingEnd - scaleEnd - 2), c.heading) << line;
}

// The cases fit key-dependent offsets: TRANSALL adds 270 modulo 360 (120 gives 30), the ILSGLI
// keys add 90, and CAR1 adds 180, with 180 giving 360 rather than 0. Fractions are cut (45.9 gives
// 45), and a user file keeps its orientation.
INSTANTIATE_TEST_SUITE_P(Keys, MacroHeading,
                         ::testing::Values(HeadingCase{"&TRANSALL", "45", "315"},
                                           HeadingCase{"&TRANSALL", "120", "30"},
                                           HeadingCase{"&BRIDGE2", "90", "0"},
                                           HeadingCase{"&ILSGLI2", "300", "30"},
                                           HeadingCase{"&ILSGLI3", "100", "190"},
                                           HeadingCase{"&CAR1", "90", "270"}, HeadingCase{"&CAR1", "200", "20"},
                                           HeadingCase{"&CAR1", "180", "360"},
                                           HeadingCase{"&HANGAR7", "45.9", "45"},
                                           HeadingCase{"@/x/transall.api", "45", "45"}));

// A door colour 'o' or 'O' in the first colour of HANGAR7 or the third of HANGAR3 turns that
// parameter to 1, while '00' gives 0. The COLLINE1 and T lines are only searched for fragments.
TEST(MacroObject, DoorAnswersCollineTextureAndRunwayText) {
    Scenery s = newProject();
    const int h7 = addObject3d(s, "&HANGAR7", 1);
    s.object(Kind::Poly3d, h7).cell(rows::poly3d::Couleur, cols::partColours::First) = Cell("o");
    const int h7closed = addObject3d(s, "&HANGAR7", 1);
    s.object(Kind::Poly3d, h7closed).cell(rows::poly3d::Couleur, cols::partColours::First) = Cell("00");
    const int h3 = addObject3d(s, "&HANGAR3", 1);
    s.object(Kind::Poly3d, h3).cell(rows::poly3d::Couleur, cols::partColours::Third) = Cell("O");
    const int hill = addObject3d(s, "&COLLINE1", 1);
    const int tee = addObject3d(s, "&T", 1);
    s.object(Kind::Poly3d, tee).cell(rows::poly3d::Couleur, cols::partColours::Second) = Cell("27");
    const auto lines = macros(s);

    MacroFields f = at(s, 0, 0);
    f.file = "/app/API/HANGAR7.API";
    f.scale = "1";
    f.p1 = "1";
    EXPECT_EQ(lines[2], f.line());
    f.p1 = "0";
    EXPECT_EQ(lines[5], f.line());
    f = at(s, 0, 0);
    f.file = "/app/API/HANGAR3.API";
    f.scale = "0.1";
    f.p3 = "1";
    EXPECT_EQ(lines[8], f.line());
    EXPECT_NE(lines[11].find("  needle.r8  00  00  00  "), std::string::npos) << lines[11];
    EXPECT_TRUE(lines[14].ends_with("  7FFF  FFFF 270 90  )")) << lines[14];
    EXPECT_NE(lines[14].find("  0.25  "), std::string::npos) << lines[14];
    (void)hill;
}

struct RadiusCase {
    double general;
    double own;
    const char* radius;
};

class MacroRadius : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(MacroRadius, RadiusFromTheSceneryAndTheObjectRange) {
    const RadiusCase c = GetParam();
    Scenery s = newProject();
    s.record(Record::General).value(rows::general::Range) = Cell(c.general);
    const int i = addObject3d(s, "&VOR1", 2);
    s.object(Kind::Poly3d, i).value(rows::poly3d::Range) = Cell(c.own);
    const std::string line = macros(s).at(2);
    const std::string lon = latLon(s, 0, 0).lon;
    // The radius sits between the longitude and the scale, framed by double spaces.
    EXPECT_EQ(line.substr(line.find(lon) + lon.size(), std::string(c.radius).size() + 4),
              "  " + std::string(c.radius) + "  ")
        << line;
}

// An object range of 20 takes the scenery range (30, 50), other values are used as they are (12,
// 8), and anything below 6 becomes 6 (own 5, general 4).
INSTANTIATE_TEST_SUITE_P(Ranges, MacroRadius,
                         ::testing::Values(RadiusCase{30, 20, " 30"}, RadiusCase{30, 5, " 6"},
                                           RadiusCase{30, 12, " 12"}, RadiusCase{50, 20, " 50"},
                                           RadiusCase{4, 20, " 6"}, RadiusCase{50, 8, " 8"}));

// The scene altitude of 150 is added to a non-zero object altitude (10 gives 160, 5 gives 155) and
// left out at zero. The pylon's first colour, 320, is written as its altitude, but the antenna's
// is not.
TEST(MacroObject, AltitudeTexts) {
    Scenery s = newProject();
    s.record(Record::Scene).value(rows::scene::Altitude) = Cell(150.0);
    const int ground = addObject3d(s, "&VILLA1", 1);
    const int raised = addObject3d(s, "&VILLA1", 1);
    s.object(Kind::Poly3d, raised).value(rows::poly3d::Altitude) = Cell(10.0);
    const int pylon = addObject3d(s, "&PYLONE1", 1);
    s.object(Kind::Poly3d, pylon).cell(rows::poly3d::Couleur, cols::partColours::First) = Cell("320");
    const int antenna = addObject3d(s, "&ANTEN2", 1);
    const int antennaUp = addObject3d(s, "&ANTEN2", 1);
    s.object(Kind::Poly3d, antennaUp).cell(rows::poly3d::Couleur, cols::partColours::First) = Cell("320");
    s.object(Kind::Poly3d, antennaUp).value(rows::poly3d::Altitude) = Cell(5.0);
    const auto lines = macros(s);
    auto altitudeOf = [](const std::string& l) {
        // range, altitude and density stand before the V2 text.
        const std::size_t v2 = l.find("   V2= ");
        const std::string head = l.substr(0, v2);
        const std::size_t d = head.rfind("  ");
        const std::size_t a = head.rfind("  ", d - 1);
        return head.substr(a + 2, d - a - 2);
    };
    EXPECT_EQ(altitudeOf(lines[2]), "0");
    EXPECT_EQ(altitudeOf(lines[5]), "160");
    EXPECT_EQ(altitudeOf(lines[8]), "320");
    EXPECT_EQ(altitudeOf(lines[11]), "0");
    EXPECT_EQ(altitudeOf(lines[14]), "155");
    (void)ground;
    (void)antenna;
}

// Trees get a season flag of 1 with the new project's reference and 0 once its hemisphere is set
// to S and UpdateReference runs; the palm leaves the field empty.
TEST(MacroObject, SeasonFlagOfTreesFollowsTheHemisphere) {
    Scenery s = newProject();
    addObject3d(s, "&sapin", 1);
    addObject3d(s, "&PALM", 1);
    EXPECT_TRUE(macros(s)[2].ends_with("  1    )"));
    EXPECT_TRUE(macros(s)[5].ends_with(" V2= 250      )"));
    s.record(Record::Reference).cell(rows::reference::Latitude, cols::latlon::Hemisphere) = Cell("S");
    UpdateReference(s);
    EXPECT_TRUE(macros(s)[2].ends_with("  0    )")) << macros(s)[2];
}

struct FactorCase {
    const char* key;
    float factor;
};

class MacroFactor : public ::testing::TestWithParam<FactorCase> {};

// Keys are matched regardless of case, as &hangar6 shows.
TEST_P(MacroFactor, OwnTableOfFactors) {
    EXPECT_FLOAT_EQ(MacroObjectScaleFactor(GetParam().key), GetParam().factor) << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MacroFactor,
    ::testing::Values(FactorCase{"&CHEMINEE1", 0.5f}, FactorCase{"&CHEMINEE2", 1.0f}, FactorCase{"&hangar6", 0.1f},
                      FactorCase{"&PYLONE5", 0.25f}, FactorCase{"&LAMPAD1", 0.4f}, FactorCase{"&FLAGUK", 0.02f},
                      FactorCase{"&ILSGLI3", 0.1f}, FactorCase{"&ILSLOC4", 0.2f}, FactorCase{"&TENNIS3", 0.2f},
                      FactorCase{"&HELICO", 2.0f}, FactorCase{"&TANK1", 0.15f}, FactorCase{"&CAR2", 0.06f},
                      FactorCase{"&CATS", 0.5f}, FactorCase{"&SILO", 1.0f}));

// A key with neither '&' nor '@' writes no Macro line and no comment lines either.
TEST(MacroObject, ShapesAreLeftToTheirOwnEmitter) {
    Scenery s = newProject();
    addObject3d(s, "HANGAR1", 0);
    EXPECT_TRUE(macros(s).empty());
}

}  // namespace
}  // namespace brv
