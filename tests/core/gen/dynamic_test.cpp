// The dynamic scenery section: pattern table, standing programs and the
// runway traffic circuit.

#include <gtest/gtest.h>

#include "gen/dynamic.h"
#include "gen_test_util.h"

namespace brv {
namespace {

using test::indexOf;
using test::linesStarting;
using test::projectOf;

// Writes only the dynamic scenery section of the model, with a context built from the fixed
// options in the chosen language, and returns its lines. Warnings are collected only when a vector
// is passed.
std::vector<std::string> run(const Scenery& s, Language language = Language::English, std::vector<std::string>* warnings = nullptr) {
    SourceWriter w;
    WriteDynamicScenery(s, test::contextOf(s, language), w, warnings);
    return w.linesUtf8();
}

// Every project here has its reference point at N 45 13 20, W 5 and a scene altitude (0 M unless
// given) before the test's own rows.
std::vector<std::string> base(std::vector<std::string> rows, const char* altitude = "-ALTITUDE = 0 M") {
    std::vector<std::string> lines = {"REFERENCE", "-LATITUDE = N 45 D 13 M 20 S", "-LONGITUDE = W 5 D 0 M 0 S",
                                      "SCENE", altitude};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

// The rule line is a semicolon, 69 dashes and a trailing blank.
const std::string kRule = ";" + std::string(69, '-') + " ";

// Without DYN or DYN2 rows the section is left out entirely, its header included.
TEST(DynamicScenery, NothingWithoutObjectsOrTraffic) {
    Scenery s = projectOf(base({}));
    EXPECT_TRUE(run(s).empty());
}

TEST(DynamicScenery, FrameAreaAndStandingPrograms) {
    Scenery s = projectOf(base({"DYN 1", "-POSX = 10", "-POSY = 20", "-TYPE = truck", "-ORIENTATION = 45.7",
                                "-DETAIL = dense", "DYN 2", "-POSX = 0", "-POSY = 0", "-TYPE = LEARJET",
                                "-ORIENTATION = -0.5", "-COULEUR = 0a 01 02 03 04", "-DETAIL = VERYSPARSE", "DYN 3",
                                "-TYPE = HELI", "-DETAIL = SPARSE"}));
    const auto lines = run(s);
    const LatLon p1 = latLon(s, 10, 20), p2 = latLon(s, 0, 0);
    // Types are written in upper case, and HELI is written as FE10. DETAIL gives the density
    // number: dense 3, VERYSPARSE 0, SPARSE 1. Headings are floored, so 45.7 gives 45 and -0.5
    // gives -1. Colours are upper-cased; LEARJET takes four SetColor lines, and HELI takes five
    // empty ones when no colour is given. DYN 3 has no position, so it lands at 0, 0 like DYN 2.
    // The Area15 box spans 0.05 degree on either side of the reference.
    const std::vector<std::string> expected = {
        " ", " ", kRule, ";  Dynamic scenery", kRule, " ",
        // 45 + 13/60 in double precision; the seconds are not used.
        "Area15(      45.2666666666667   45.1666666666667   -4.95   -5.05  &   )",
        "    LatRef(  " + LAT(s, 0, 0) + "  )",
        ":OBJ_1", "   Pattern(   :DYN_1  TRUCK  7  3  )",
        ":OBJ_2", "   Pattern(   :DYN_2  LEARJET  3  0  )",
        ":OBJ_3", "   Pattern(   :DYN_3  FE10  7  1  )",
        "   Exit",
        " ", ":DYN_1",
        "    Setpos(   " + p1.lat + "  " + p1.lon + "  1.102  )",
        "    Heading(   45  )", "    Sleep", "    Jump(      :DYN_1  )",
        " ", ":DYN_2",
        "    SetColor(   0  0A  )", "    SetColor(   1  01  )", "    SetColor(   2  02  )", "    SetColor(   3  03  )",
        "    Setpos(   " + p2.lat + "  " + p2.lon + "  1.186  )",
        "    Heading(   -1  )", "    Sleep", "    Jump(      :DYN_2  )",
        " ", ":DYN_3",
        "    SetColor(   0    )", "    SetColor(   1    )", "    SetColor(   2    )", "    SetColor(   3    )",
        "    SetColor(   4    )",
        "    Setpos(   " + p2.lat + "  " + p2.lon + "  1.221  )",
        "    Heading(   0  )", "    Sleep", "    Jump(      :DYN_3  )",
        " ", "End15 ", " "};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(run(s, Language::French)[3], ";  Scene dynamique");
}

TEST(DynamicScenery, TypeConstantsTable) {
    struct Case {
        const char* type;
        const char* written;
        const char* kind;
        std::size_t colours;
        const char* z;  // airport at 100 m
    };
    // Each type adds its own height above the scene altitude: at 100 m, TRUCK gives 101.102, while
    // BOAT and UFO stay at 100. The kind number (7 or 3) and the number of colours also depend on
    // the type.
    const Case cases[] = {
        {"CESSNA", "CESSNA", "3", 5, "101.221"}, {"HELI", "FE10", "7", 5, "101.221"},
        {"LEARJET", "LEARJET", "3", 4, "101.186"}, {"BIGJET", "BIGJET", "3", 5, "102.637"},
        {"MILJET", "MILJET", "3", 0, "101.582"}, {"BOAT", "BOAT", "7", 3, "100"},
        {"TRUCK", "TRUCK", "7", 0, "101.102"},   {"UFO", "UFO", "3", 0, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Scenery s = projectOf(base({"DYN 1", std::string("-TYPE = ") + c.type}, "-ALTITUDE = 100 M"));
        const auto lines = run(s);
        EXPECT_EQ(linesStarting(lines, "   Pattern(")[0],
                  std::string("   Pattern(   :DYN_1  ") + c.written + "  " + c.kind + "  0  )");
        EXPECT_EQ(linesStarting(lines, "    SetColor(").size(), c.colours);
        const std::string setpos = linesStarting(lines, "    Setpos(")[0];
        // The tail of the Setpos line is two blanks, the height and "  )", five characters besides
        // the height, so this compares the height alone.
        EXPECT_EQ(setpos.substr(setpos.size() - std::string(c.z).size() - 5), std::string("  ") + c.z + "  )");
    }
}

TEST(DynamicScenery, DensityNumbers) {
    struct Case {
        const char* detail;
        const char* number;
    };
    // Detail names are matched regardless of case (normal gives 2), and an unknown name such as
    // HUGE gives density 0.
    for (const Case c : {Case{"VERYSPARSE", "0"}, Case{"SPARSE", "1"}, Case{"normal", "2"}, Case{"DENSE", "3"},
                         Case{"VERYDENSE", "4"}, Case{"HUGE", "0"}}) {
        Scenery s = projectOf(base({"DYN 1", "-TYPE = BOAT", std::string("-DETAIL = ") + c.detail}));
        EXPECT_EQ(linesStarting(run(s), "   Pattern(")[0], std::string("   Pattern(   :DYN_1  BOAT  7  ") + c.number + "  )")
            << c.detail;
    }
}

// Runway 1 with heading 90 and no magnetic variation at the reference point.
std::vector<std::string> circuitProject(const char* type) {
    // A 1000 m runway at the origin with heading 90, and traffic of the given type with five
    // colours and normal density.
    return base({"PISTE 1", "-POSX = 0", "-POSY = 0", "-LONGUEUR = 1000 M", "-LARGEUR = 45 M", "-CAP = 90",
                 "DYN2", std::string("-TYPE = ") + type, "-COULEUR = 01 02 03 04 05", "-DETAIL = NORMAL"});
}

TEST(RunwayTraffic, CessnaCircuitLineByLine) {
    Scenery s = projectOf(circuitProject("cessna"));
    const auto lines = run(s);
    // Only the traffic: the pattern table holds its entry alone and there are no standing programs.
    const int exit = indexOf(lines, "   Exit");
    ASSERT_GT(exit, 0);
    // The traffic object is named OBJ_DYN2 and its program DYN_OBJ_DYN2. NORMAL density gives the
    // 2 at the end of its Pattern line.
    EXPECT_EQ(lines[exit - 2], ":OBJ_DYN2");
    EXPECT_EQ(lines[exit - 1], "   Pattern(   :DYN_OBJ_DYN2  CESSNA  3  2  )");
    EXPECT_EQ(linesStarting(lines, ":OBJ_").size(), 1u);

    // S = Near(0.75 * 500) with heading 90: 375 m west of the centre.
    const LatLon st = latLon(s, -375, 0);
    // The circuit ends the section, so it is compared with the last lines. The turn targets run 0,
    // -90, -180 and -270, each 90 degrees below the one before, starting from heading 90. The
    // program then jumps back to its own label to fly again.
    const std::vector<std::string> program = {
        " ", ":DYN_OBJ_DYN2",
        "    SetColor(   0  01  )", "    SetColor(   1  02  )", "    SetColor(   2  03  )",
        "    SetColor(   3  04  )", "    SetColor(   4  05  )",
        "    Setpos(        " + st.lat + "  " + st.lon + "  1.221  )",
        "    Heading(       90  )",
        "    Hold(          3 )",
        "    AccelerateXY(  35  2.0   600   -1   )",          // V1 = (600, -1)
        "    PitchTo(       -10  -4.5  )",
        "    Move3D(         57    2000   145  -1   )",       // b / v = 57, V2 = (2000, -1), c = 145
        "    Gear(          up  )",
        "    PitchTo(       0  2.5  )",
        "    BankTo(        30  6  )",
        "    Turn(          15   0  200  )",
        "    BankTo(        0  -6  )",
        "    MoveXY(         28    0    1000   )",            // V3 = (0, 1000)
        "    BankTo(        30  6  )",
        "    Turn(          15   -90  200  )",
        "    BankTo(        0  -6  )",
        "    MoveXY(         148   -5200   -1   )",           // V4 = (-5200, -1)
        "    BankTo(        30  6  )",
        "    Turn(          15   -180  200  )",
        "    BankTo(        0  -6  )",
        "    MoveXY(         28    0   -1000   )",            // V5 = (0, -1000)
        "    Gear(          down  )",
        "    BankTo(        30  6  )",
        "    Turn(          15   -270  200  )",
        "    BankTo(        0  -6  )",
        "    PitchTo(       -4  -4.5  )",
        "    Move3D(        92    2600   -145    0   )",      // V6 = (2600, 0)
        "    PitchTo(       0  4  )",
        "    AccelerateXY(  35  0.5   600   -1   )",
        "    Hold(          2 )",
        "    Jump(          :DYN_OBJ_DYN2  )",
        " ", "End15 ", " "};
    // Checking the size first keeps lines.end() - program.size() inside the vector.
    ASSERT_GE(lines.size(), program.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - program.size(), lines.end()), program);
}

TEST(RunwayTraffic, CircuitConstantsOfEachType) {
    struct Case {
        const char* type;
        const char* move3d;  // first Move3D line
        const char* colours;
    };
    // c = floor(b / v / 60 * 0.3048 * h).
    const Case cases[] = {
        {"LEARJET", "    Move3D(         35    2500   272  -1   )", "4"},
        {"BIGJET", "    Move3D(         42    3000   261  -1   )", "5"},
        {"MILJET", "    Move3D(         23    2000   239  -1   )", "0"},
    };
    // Only the first Move3D line and the number of SetColor lines are checked per type. MILJET
    // gets no SetColor lines even though five colours are given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto lines = run(projectOf(circuitProject(c.type)));
        EXPECT_EQ(linesStarting(lines, "    Move3D(")[0], c.move3d);
        EXPECT_EQ(std::to_string(linesStarting(lines, "    SetColor(").size()), c.colours);
    }
}

TEST(RunwayTraffic, HeadingIsTheWholeMagneticHeading) {
    auto project = circuitProject("CESSNA");
    // Index 5 is just after the scene altitude line, so the variation belongs to the SCENE
    // section.
    project.insert(project.begin() + 5, "-CORMAG = 0.5 D");  // D = 89.5 -> H = 89
    const auto lines = run(projectOf(project));
    EXPECT_EQ(linesStarting(lines, "    Heading(       ")[0], "    Heading(       89  )");
    // Turn targets follow the whole heading: the first is H - 90, which is 0 for heading 90 and -1
    // for 89.
    EXPECT_EQ(linesStarting(lines, "    Turn(")[0], "    Turn(          15   -1  200  )");
}

TEST(RunwayTraffic, TypeWithoutCircuitIsSkippedWithAMessage) {
    std::vector<std::string> warnings;
    Scenery onlyTraffic = projectOf(circuitProject("HELI"));
    // When the only dynamic content is skipped traffic, nothing is written and exactly one warning
    // is given.
    EXPECT_TRUE(run(onlyTraffic, Language::English, &warnings).empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "The runway traffic of type 'HELI' was not written: only the types CESSNA, LEARJET, "
                           "BIGJET and MILJET fly circuits.");

    auto project = circuitProject("TRUCK");
    // With a BOAT object beside the skipped TRUCK traffic, the section is written for the object
    // only, and the warning is in French.
    project.insert(project.end(), {"DYN 1", "-TYPE = BOAT"});
    warnings.clear();
    const auto lines = run(projectOf(project), Language::French, &warnings);
    EXPECT_EQ(linesStarting(lines, ":OBJ_"), std::vector<std::string>{":OBJ_1"});
    EXPECT_EQ(indexOf(lines, ":DYN_OBJ_DYN2"), -1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'TRUCK' n'a pas été écrit"), std::string::npos);
}

TEST(RunwayTraffic, NoRunwayToFlyRound) {
    std::vector<std::string> warnings;
    // DYN2 without a PISTE 1 section gives no output and a warning naming runway 1.
    Scenery s = projectOf(base({"DYN2", "-TYPE = CESSNA"}));
    EXPECT_TRUE(run(s, Language::English, &warnings).empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("runway 1"), std::string::npos);
}

}  // namespace
}  // namespace brv
