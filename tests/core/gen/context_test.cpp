// The generation context (file names, ALT, ALTM, RANGEKM, OAVI) and the
// output sink's text conventions.

#include <gtest/gtest.h>

#include "gen/context.h"
#include "gen_test_util.h"

namespace brv {
namespace {

// One row of the file-name table holds the project path given to makeGenContext and each name and
// path expected back. An empty exclusion field means no exclusion line, and then all three
// exclusion fields are expected empty.
struct NamesCase {
    const char* projectPath;
    const char* exclusion;  // SCENE -EXCLUSION line, "" for none
    const char* src;
    const char* srcPath;
    const char* bglPath;
    const char* excName;
    const char* excPath;
    const char* excSceneryPath;
};

class ContextNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ContextNames, DerivesFileNamesFromTheProjectName) {
    const NamesCase& c = GetParam();
    std::vector<std::string> lines = {"SCENE"};
    // A non-empty C string adds the exclusion line under SCENE.
    if (*c.exclusion) lines.push_back(c.exclusion);
    Scenery s = test::projectOf(lines);
    GenerateOptions o = test::fixedOptions();
    o.projectPath = c.projectPath;
    // The separator and the simulator scenery folder are given Windows forms, so the expected
    // paths are joined with backslashes.
    o.sep = '\\';
    o.fsSceneryPath = "C:\\fs98\\scenery\\";
    // Source and BGL names replace only the last extension of the project file, so a.b.brv gives
    // a.b.mrv. The exclusion name keeps at most four characters of the base name, so airfield
    // gives airf_exc.bgl. excSceneryPath puts that name in the simulator scenery folder.
    const GenContext ctx = makeGenContext(s, o);
    EXPECT_EQ(ctx.src, c.src);
    EXPECT_EQ(ctx.srcPath, c.srcPath);
    EXPECT_EQ(ctx.bglPath, c.bglPath);
    EXPECT_EQ(ctx.excName, c.excName);
    EXPECT_EQ(ctx.excPath, c.excPath);
    EXPECT_EQ(ctx.excSceneryPath, c.excSceneryPath);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContextNames,
    ::testing::Values(
        NamesCase{"C:\\work\\rwy.brv", "", "rwy.mrv", "C:\\work\\rwy.mrv", "C:\\work\\rwy.bgl", "", "", ""},
        NamesCase{"C:\\work\\rwy.brv", "-EXCLUSION = 1000 M 1000 M 1", "rwy.mrv", "C:\\work\\rwy.mrv",
                  "C:\\work\\rwy.bgl", "rwy_exc.bgl", "C:\\work\\rwy_exc.bgl", "C:\\fs98\\scenery\\rwy_exc.bgl"},
        NamesCase{"C:\\work\\airfield.brv", "-EXCLUSION = 1000 M 1000 M 1", "airfield.mrv",
                  "C:\\work\\airfield.mrv", "C:\\work\\airfield.bgl", "airf_exc.bgl", "C:\\work\\airf_exc.bgl",
                  "C:\\fs98\\scenery\\airf_exc.bgl"},
        // Exactly five characters already cuts to four; four keep all.
        NamesCase{"C:\\work\\abcde.brv", "-EXCLUSION = 1 M 1 M 1", "abcde.mrv", "C:\\work\\abcde.mrv",
                  "C:\\work\\abcde.bgl", "abcd_exc.bgl", "C:\\work\\abcd_exc.bgl", "C:\\fs98\\scenery\\abcd_exc.bgl"},
        NamesCase{"C:\\work\\a.b.brv", "", "a.b.mrv", "C:\\work\\a.b.mrv", "C:\\work\\a.b.bgl", "", "", ""}));

TEST(ContextValues, AltitudeInStrFormAndRangeInWholeKilometres) {
    struct Case {
        const char* altitude;
        const char* range;
        const char* alt;
        const char* altm;
        std::int64_t whole;
        const char* rangeKm;
    };
    // Altitudes are converted to metres and written with a leading blank and no leading zero: 100
    // FT gives ALTM " 30.48", while ALT and the whole value are 30. 3 FT gives " .9144" and whole
    // 0. The range goes to kilometres and is cut, not rounded: 20 NM is 37.04 km and is written
    // 37, and 999 M gives 0.
    const Case cases[] = {
        {"-ALTITUDE = 0 M", "-RANGE = 30 KM", " 0", " 0", 0, "30"},
        {"-ALTITUDE = 100 FT", "-RANGE = 30 KM", " 30", " 30.48", 30, "30"},
        {"-ALTITUDE = 1500 M", "-RANGE = 20 NM", " 1500", " 1500", 1500, "37"},
        {"-ALTITUDE = 3 FT", "-RANGE = 999 M", " 0", " .9144", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        Scenery s = test::projectOf({"GENERAL", c.range, "SCENE", c.altitude});
        const GenContext ctx = test::contextOf(s);
        EXPECT_EQ(ctx.alt, c.alt);
        EXPECT_EQ(ctx.altm, c.altm);
        EXPECT_EQ(ctx.altWhole, c.whole);
        EXPECT_EQ(ctx.rangeKm, c.rangeKm);
    }
}

TEST(ContextValues, OaviModeSetsThePrefix) {
    Scenery s = test::projectOf({"SCENE"});
    GenerateOptions o = test::fixedOptions();
    // Each of these modes, the word yes included, turns OAVI on and sets the same prefix. Only "0"
    // is shown to turn it off and leave the prefix empty.
    for (const char* mode : {"1", "2", "yes"}) {
        o.oaviMode = mode;
        const GenContext ctx = makeGenContext(s, o);
        EXPECT_TRUE(ctx.oavi) << mode;
        EXPECT_EQ(ctx.p, "; OAVI mode   ");
    }
    o.oaviMode = "0";
    const GenContext off = makeGenContext(s, o);
    EXPECT_FALSE(off.oavi);
    EXPECT_EQ(off.p, "");
}

// An unknown unit stops context building with a GenerationError whose text names the converter and
// repeats the unit as written.
TEST(ContextValues, UnknownAltitudeUnitRaisesTheDesignersMessage) {
    Scenery s = test::projectOf({"SCENE", "-ALTITUDE = 100 mètres"});
    try {
        test::contextOf(s);
        FAIL() << "no error for an unknown unit";
    } catch (const GenerationError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Erreur ConverDistanceM"), std::string::npos) << m;
        EXPECT_NE(m.find("mètres"), std::string::npos) << m;
    }
}

// blank writes a line of one space and twoBlank a single line of two spaces, so four calls give
// four lines. line converts UTF-8 to Windows-1252 (é becomes byte E9), rawLine writes its bytes
// unchanged, and linesUtf8 converts back.
TEST(SourceWriter, BlankLinesCrLfAndWindows1252) {
    SourceWriter w;
    w.blank();
    w.twoBlank();
    w.line(";       paysage synthétique");
    w.rawLine("\x93" "a\x82");
    EXPECT_EQ(w.bytes(), " \r\n  \r\n;       paysage synth\xE9tique\r\n\x93" "a\x82\r\n");
    EXPECT_EQ(w.lineCount(), 4u);
    const std::vector<std::string> lines = w.linesUtf8();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], ";       paysage synthétique");
}

// Each CR or LF inside a line becomes one space, so a CR LF pair leaves two spaces between Field
// and Include, and the line count does not grow.
TEST(SourceWriter, LineBreaksInsideALineBecomeBlanks) {
    SourceWriter w;
    w.line("Menu(         Field\r\nInclude(  /tmp/x.mrv  )  )");
    w.rawLine("a\nb\rc");
    EXPECT_EQ(w.bytes(), "Menu(         Field  Include(  /tmp/x.mrv  )  )\r\na b c\r\n");
    EXPECT_EQ(w.lineCount(), 2u);
}

// Names swap spaces for underscores and CR for a tilde. ATIS text turns underscores back into
// spaces and round brackets into braces. withPoint writes a comma decimal, or a number, with a
// point.
TEST(TextConventions, NameEscapingAndAtisTransformation) {
    EXPECT_EQ(escapeName(Cell("Saint Martin")), "Saint_Martin");
    EXPECT_EQ(escapeName(Cell("two\rlines")), "two~lines");
    EXPECT_EQ(atisText(Cell("Wind_calm_(gusts)")), "Wind calm {gusts}");
    EXPECT_EQ(withPoint(Cell("122,8")), "122.8");
    EXPECT_EQ(withPoint(Cell(108.1)), "108.1");
}

TEST(ProgramFiles, FolderCaseFollowsTheProgramFolder) {
    GenContext ctx;
    ctx.sep = '/';
    ctx.appDir = "/nonexistent/brenvik";
    EXPECT_EQ(ctx.programFile("API", "brnvkati.api"), "/nonexistent/brenvik/API/brnvkati.api");
    // When the program folder does not exist, the folder keeps the case it was asked for. When the
    // fixture program folder holds a lowercase api folder, both API and api resolve to it.
    ctx.appDir = BRENVIK_FIXTURES_DIR "/gen/appdir";
    EXPECT_EQ(ctx.programFile("API", "brnvkvor.api"), ctx.appDir + "/api/brnvkvor.api");
    EXPECT_EQ(ctx.programFile("api", "papi02.api"), ctx.appDir + "/api/papi02.api");
}

}  // namespace
}  // namespace brv
