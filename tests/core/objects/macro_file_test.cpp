/*
 * Checks the scanner that turns macro text into an outline (point tables x and z, one vertex
 * string per polygon and one edge-pair string) together with the counts in MacroScan. It also
 * checks ParseMacroFile, which runs that scanner for a 3D object. Each call takes the next free
 * slot of a MacroOutlines, writes the slot and counts into the object's Type row, and reports
 * unreadable files in the chosen language. The last test reaches the same reader through the hook
 * that readProject calls for user macros.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "catalogue/hooks.h"
#include "catalogue/macro_file.h"
#include "objects_fixture.h"
#include "project/paths.h"
#include "project/project.h"
#include "support/temp_folder.h"

namespace brv {
namespace {

// Folder of the tower.api and sized.api fixtures, fixed at build time through
// BRENVIK_FIXTURES_DIR.
const std::string kFixtures = std::string(BRENVIK_FIXTURES_DIR) + "/objects";

// The outline is returned, and the scan counters are copied out only when result is non-null; a
// scale of 1 leaves coordinates as written.
MacroOutline scan(const std::string& text, float scale = 1, MacroScan* result = nullptr) {
    MacroOutline o;
    MacroScan r = ScanMacroText(text, scale, o);
    if (result) *result = r;
    return o;
}

// Vertex numbers and the 'Z' marker each become one char, which is how outlines and polygon lists
// are stored, so expected strings can be written as number lists.
std::string edges(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(c == 'Z' ? 'Z' : static_cast<char>(c));
    return s;
}

// A non-zero size header replaces the points with a centred rectangle and its four edges, although
// a Points block and a Poly follow; 30 by 20 gives corners at plus or minus 15 and 10, and the
// Poly is still counted.
TEST(MacroScan, SizeHeaderGivesARectangleWhateverFollows) {
    MacroScan r;
    const MacroOutline o = scan(";API_SIZE 30 20\r\n    Points( 1\r\n 900 0 900\r\n )\r\nPoly( a 1 2 3 )\r\nEndA\r\n", 1, &r);
    EXPECT_TRUE(r.sizeHeader);
    EXPECT_EQ(r.polygons, 1);
    const int xs[] = {0, -15, -15, 15, 15}, zs[] = {0, -10, 10, 10, -10};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(o.x[k], xs[k]) << k;
        EXPECT_EQ(o.z[k], zs[k]) << k;
    }
    EXPECT_EQ(o.outline, edges({1, 2, 2, 3, 3, 4, 4, 1}));

    // Lower case and a missing underscore are accepted, and the scale applies: 30 by 21 at scale 2
    // is 60 by 42, whose corner 3 is (30, 21).
    const MacroOutline scaled = scan(";apisize 30 21\n", 2);
    EXPECT_EQ(scaled.x[3], 30);
    EXPECT_EQ(scaled.z[3], 21);
}

// With a zero side the header is ignored, so the three points are read normally from number 1.
TEST(MacroScan, ApisizeWithAZeroIsNoHeader) {
    MacroScan r;
    const MacroOutline o =
        scan(";APISIZE 0 20\r\nPoints( 1\r\n-5 0 -5\r\n5 0 5\r\n5 0 -5\r\n)\r\nPoly( a 1 2 3 )\r\nEndA\r\n", 1, &r);
    EXPECT_FALSE(r.sizeHeader);
    EXPECT_EQ(r.pointsRead, 3);
    EXPECT_EQ(o.x[2], 5);
    EXPECT_EQ(o.polygons, (std::vector<std::string>{edges({1, 2, 3})}));
}

// The base square gives the pairs 1-2 to 4-1 and each side triangle three more. An edge already in
// the string, in either direction, is written as Z Z, so every polygon edge keeps one pair.
TEST(MacroScan, TowerFixtureSharedEdgesAreDrawnOnce) {
    std::string text;
    ASSERT_TRUE(ReadFileBytes(kFixtures + "/tower.api", text));
    MacroScan r;
    const MacroOutline o = scan(text, 1, &r);
    EXPECT_EQ(r.pointsRead, 5);
    EXPECT_EQ(r.polygons, 5);
    EXPECT_EQ(o.x[1], -5);
    EXPECT_EQ(o.z[1], -5);
    EXPECT_EQ(o.z[2], 5);
    EXPECT_EQ(o.x[5], 0);
    EXPECT_EQ(o.outline, edges({1, 2, 2, 3, 3, 4, 4, 1,  'Z', 'Z', 2, 5, 5, 1,  'Z', 'Z', 3, 5, 'Z', 'Z',
                                'Z', 'Z', 4, 5, 'Z', 'Z',  'Z', 'Z', 'Z', 'Z', 'Z', 'Z'}));
}

TEST(MacroScan, EdgeDrawnBothWaysKeepsOneAndAZZ) {
    const MacroOutline o = scan("Poly( a 1 2 3 4 )\nPoly( a 4 3 5 6 )\nEndA\n");
    EXPECT_EQ(o.outline, edges({1, 2, 2, 3, 3, 4, 4, 1, 'Z', 'Z', 3, 5, 5, 6, 6, 4}));
}

// 300 does not fit in a char and is written as vertex 1, while 255 still fits; the x line only
// keeps the Poly from being the last line.
TEST(MacroScan, VertexNumbersBeyondACharacterBecomeOne) {
    const MacroOutline o = scan("Poly( a 300 2 255 )\nx\n");
    ASSERT_EQ(o.polygons.size(), 1u);
    EXPECT_EQ(o.polygons[0], edges({1, 2, 255}));
}

// The Poly is kept only when another line, even an empty one or a lone ';', comes after its own
// line end.
TEST(MacroScan, TheLastLineIsNeverUsed) {
    EXPECT_TRUE(scan("Poly( a 1 2 3 )").polygons.empty());
    EXPECT_TRUE(scan("Poly( a 1 2 3 )\r\n").polygons.empty());
    EXPECT_EQ(scan("Poly( a 1 2 3 )\r\n\r\n").polygons.size(), 1u);
    EXPECT_EQ(scan("Poly( a 1 2 3 )\n;\n").polygons.size(), 1u);
}

// The first pass ends at EndA, so Points( 5 is never filed: one point read, x[5] still 0, one
// polygon.
TEST(MacroScan, EndaStopsEveryPass) {
    MacroScan r;
    const MacroOutline o =
        scan("Points( 0\n1 0 1\n)\nPoly( a 0 1 2 )\nEndA\nPoints( 5\n9 0 9\n)\nPoly( a 5 6 7 )\nEND\n", 1, &r);
    EXPECT_EQ(r.pointsRead, 1);
    EXPECT_EQ(o.x[5], 0);
    EXPECT_EQ(r.polygons, 1);
    // Passes two and three stop at any token beginning with ENDA.
    EXPECT_EQ(scan("Poly( a 1 2 3 )\nENDAREA\nPoly( a 4 5 6 )\nx\n").polygons.size(), 1u);
}

// The first number, 10, is the number of the first point. Coordinates run on across lines until
// ')', and text after ';' is not read. Each value is scaled, then cut to its whole part: -2.5 x 2
// gives -5, and (3, 4) gives (6, 8).
TEST(MacroScan, VecPointsCountFromTheirFirstNumberAcrossLines) {
    MacroScan r;
    const MacroOutline o = scan("VecPoints( a 10 1.9 0 -2.5\n 3 7 4 ; comment\n\t5 0 6 )\n)\nx\n", 2, &r);
    EXPECT_EQ(r.pointsRead, 3);
    EXPECT_EQ(o.x[10], 3);   // whole part of 1.9 x 2
    EXPECT_EQ(o.z[10], -5);
    EXPECT_EQ(o.x[11], 6);
    EXPECT_EQ(o.z[11], 8);
    EXPECT_EQ(o.x[12], 10);
}

// Point numbers go up to 400, so the third point of the block at 399 and the block at -3 are
// dropped. Point 7, with x 40000, is dropped too, but its number is used up, so the next point is
// 8 and keeps -32768 and 32767.
TEST(MacroScan, PointsOutsideTheTablesAreLeftOut) {
    MacroScan r;
    const MacroOutline o =
        scan("Points( 399\n1 0 1\n2 0 2\n3 0 3\n)\nPoints( -3\n4 0 4\n)\nPoints( 7\n40000 0 1\n-32768 0 32767\n)\nx\n",
             1, &r);
    EXPECT_EQ(r.pointsRead, 3);  // 399, 400 and 8; 401, -3 and the too-far point 7 are not filed
    EXPECT_EQ(o.x[399], 1);
    EXPECT_EQ(o.x[400], 2);
    EXPECT_EQ(o.x[7], 0);
    EXPECT_EQ(o.x[8], -32768);
    EXPECT_EQ(o.z[8], 32767);
}

// When the token after the command is not a mode, five tokens counting that one are skipped: in
// the last Poly, tokens 1 to 5 go and 6, 7, 8 remain. A word on a continuation line becomes vertex
// 0.
TEST(MacroScan, PolygonCommandsModesAndContinuationLines) {
    const MacroOutline o = scan(
        "ShadedPoly( ai 1 2 LONG 3\n 4 LONGER )\n"       // long tokens are skipped on the command line only
        "VecPoly( 0 0 1 0 9 5 6 7 )\n"                // an unknown mode: five plane tokens skipped
        "Poly( 1 2 3 4 5 6 7 8 )\nx\n");
    ASSERT_EQ(o.polygons.size(), 3u);
    EXPECT_EQ(o.polygons[0], edges({1, 2, 3, 4, 0}));
    EXPECT_EQ(o.polygons[1], edges({5, 6, 7}));
    EXPECT_EQ(o.polygons[2], edges({6, 7, 8}));
}

// Among the counted tokens of textured polygons, only every third, starting with the first, is a
// vertex: positions 0 and 3 give 1 and 2, and with the count at 4, position 6 gives 9.
TEST(MacroScan, TexturedPolygonsCountTriplesAcrossPolygons) {
    const MacroOutline o = scan(
        "Poly( a 1 2 3 )\n"
        "TexPoly( a 1 0 0 2 )\n"      // four counted tokens: vertices 1 and 2
        "TexVecPoly( a 7 8 9 4 )\n"   // the count runs on: only 9 is a vertex
        "x\n");
    ASSERT_EQ(o.polygons.size(), 3u);
    EXPECT_EQ(o.polygons[1], edges({1, 2}));
    EXPECT_EQ(o.polygons[2], edges({9}));
}

TEST(MacroScan, LongLinesKeepTheirFirstTwoHundredTokens) {
    std::string line = "Poly( a";
    // The 250 numbers make 252 tokens before ')'; the 200 kept are Poly(, a and 198 numbers.
    for (int k = 1; k <= 250; ++k) line += " " + std::to_string(k % 200);
    line += " )\nPoly( a 1 2 3 )\nx\n";
    const MacroOutline o = scan(line);
    ASSERT_EQ(o.polygons.size(), 1u);
    // 198 vertices on the command line, whose ")" was cut; the next line
    // continues the polygon up to its ")".
    EXPECT_EQ(o.polygons[0].size(), 198u + 5u);
}

// Each call takes the next slot: tower.api fills slot 1 and writes the slot, point and polygon
// counts into the object's Type row.
TEST(ParseMacroFile, SlotsPointsAndPolygonsOfTheObject) {
    Scenery s = test::newProject();
    const int p = test::addObject3d(s, "@" + kFixtures + "/tower.api", 1);
    MacroOutlines outlines;
    MacroParseResult r = ParseMacroFile(s, p, outlines, Language::English);
    ASSERT_TRUE(r.opened) << r.error;
    Object& o = s.object(Kind::Poly3d, p);
    EXPECT_EQ(o.cell(rows::poly3d::Type, cols::objectType::Slot).toNumber(), 1);
    EXPECT_EQ(o.cell(rows::poly3d::Type, cols::objectType::Points).toNumber(), 5);
    EXPECT_EQ(o.cell(rows::poly3d::Type, cols::objectType::Polygons).toNumber(), 5);
    ASSERT_NE(outlines.slot(1), nullptr);
    EXPECT_EQ(outlines.slot(1)->x[3], 5);

    r = ParseMacroFile(s, p, outlines, Language::English);
    EXPECT_EQ(r.slot, 2);
    EXPECT_EQ(o.cell(rows::poly3d::Type, cols::objectType::Slot).toNumber(), 2);
    EXPECT_EQ(outlines.slot(3), nullptr);

    // After reset the next call gets slot 1 again; sized.api starts with a size header, so its
    // outline is the rectangle.
    outlines.reset();
    o.cell(rows::poly3d::Type, cols::objectType::Name) = Cell("@" + kFixtures + "/sized.api");
    r = ParseMacroFile(s, p, outlines, Language::English);
    EXPECT_EQ(r.slot, 1);
    EXPECT_EQ(o.cell(rows::poly3d::Type, cols::objectType::Polygons).toNumber(), 1);
    EXPECT_EQ(outlines.slot(1)->x[1], -15);
}

// The object number in the text is 2 because the catalogue object came first. A missing file still
// takes slot 1, with an empty outline, and the Points cell keeps its earlier 7.
TEST(ParseMacroFile, MissingFileTellsTheUser) {
    Scenery s = test::newProject();
    test::addObject3d(s, "&HANGAR1", 1);
    const int p = test::addObject3d(s, "@/nowhere/gone.api", 1);
    Object& o = s.object(Kind::Poly3d, p);
    o.cell(rows::poly3d::Type, cols::objectType::Points) = Cell("7");
    MacroOutlines outlines;
    MacroParseResult r = ParseMacroFile(s, p, outlines, Language::English);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.error, "3D object # 2 : the file /nowhere/gone.api does not exist.");
    EXPECT_EQ(o.cell(rows::poly3d::Type, cols::objectType::Slot).toNumber(), 1);
    EXPECT_EQ(o.cell(rows::poly3d::Type, cols::objectType::Points).toText(), "7");
    EXPECT_TRUE(outlines.slot(1)->outline.empty());
    r = ParseMacroFile(s, p, outlines, Language::French);
    EXPECT_EQ(r.error, "Objet 3D n° 2 : le fichier /nowhere/gone.api est inexistant.");
}

TEST(ParseMacroFile, OnlyRegularFilesOfAtMostOneMegabyteAreRead) {
    const test::TempFolder temp("bvm");
    const std::filesystem::path dir = temp.path();
    const std::string fifo = (dir / "pipe.api").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = (dir / "big.api").string();
    const std::string limit = (dir / "limit.api").string();
    {
        // big is one byte over kMaxMacroFileBytes; limit is four bytes under it and ends with a
        // ';x' line.
        std::ofstream(big, std::ios::binary) << std::string(kMaxMacroFileBytes + 1, ' ');
        std::ofstream(limit, std::ios::binary) << std::string(kMaxMacroFileBytes - 8, ' ') << "\n;x\n";
    }
    struct Case {
        std::string path;
        bool opened;
        std::string error;
    };
    const Case cases[] = {
        // A pipe with no writer would block a plain open for ever.
        {fifo, false, "3D object # 1 : " + fifo + " is not a macro file and was not read."},
        {dir.string(), false, "3D object # 1 : " + dir.string() + " is not a macro file and was not read."},
        {"/dev/zero", false, "3D object # 1 : /dev/zero is not a macro file and was not read."},
        {big, false, "3D object # 1 : the file " + big + " is larger than 1 MB and was not read."},
        {limit, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Scenery s = test::newProject();
        const int p = test::addObject3d(s, "@" + c.path, 1);
        MacroOutlines outlines;
        const MacroParseResult r = ParseMacroFile(s, p, outlines, Language::English);
        EXPECT_EQ(r.opened, c.opened);
        EXPECT_EQ(r.error, c.error);
    }
    Scenery s = test::newProject();
    const int p = test::addObject3d(s, "@" + big, 1);
    MacroOutlines outlines;
    EXPECT_EQ(ParseMacroFile(s, p, outlines, Language::French).error,
              "Objet 3D n\u00b0 1 : le fichier " + big + " d\u00e9passe 1 Mo et n'a pas \u00e9t\u00e9 lu.");
}

// projectFolder lets '@tower.api' resolve in the fixture folder. The hook parses each user macro
// as the project is read, so the missing absent.api yields one error message while both objects
// take a slot.
TEST(ParseMacroFile, ProjectReaderParsesUserMacrosBesideTheProject) {
    MacroOutlines outlines;
    std::vector<CatalogueMessage> messages;
    ProjectContext ctx;
    ctx.projectFolder = kFixtures;
    ctx.onUserMacro = MakeUserMacroHook(outlines, Language::English, &messages);
    const std::string project =
        "GENERAL\r\n-ECHELLE = 1 CM\r\nPOLY3D 1\r\n-POSX = 0 \r\n-POSY = 0 \r\n-TYPE = @tower.api \r\n"
        "-TAILLE = 1\r\nPOLY3D 2\r\n-TYPE = @absent.api \r\n-TAILLE = 1\r\n\r\nFIN\r\n";
    Scenery s;
    const LoadResult r = readProject(project, s, ctx);
    ASSERT_TRUE(r.ok()) << r.code;
    EXPECT_EQ(s.object(Kind::Poly3d, 1).cell(rows::poly3d::Type, cols::objectType::Polygons).toNumber(), 5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].severity, CatalogueMessage::Severity::Error);
    EXPECT_NE(messages[0].text.find("absent.api does not exist."), std::string::npos) << messages[0].text;
    EXPECT_EQ(outlines.count(), 2);
}

}  // namespace
}  // namespace brv
