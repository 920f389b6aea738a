// Runway generation: LandMe, runway blocks, ILS and marker lines.

#include <gtest/gtest.h>

#include "gen/runways.h"
#include "model/rows.h"
#include "gen_test_util.h"
#include "text/numbers.h"

namespace brv {
namespace {

using test::linesStarting;
using test::projectOf;

// One runway at the reference point, heading 90, 1000 m by 45 m, plus rows.
Scenery runwayProject(const std::vector<std::string>& rows, const std::vector<std::string>& scene = {}) {
    // Scene rows go in before PISTE 1 so they land in the SCENE record. Extra rows come last, so a
    // repeated key such as -ID replaces the default given here.
    std::vector<std::string> lines = {"REFERENCE", "-LATITUDE = N 45 D 30 M 0 S", "-LONGITUDE = W 5 D 0 M 0 S",
                                      "SCENE", "-NOM = Testfield", "-ALTITUDE = 100 FT"};
    lines.insert(lines.end(), scene.begin(), scene.end());
    lines.insert(lines.end(), {"PISTE 1", "-POSX = 0", "-POSY = 0", "-LONGUEUR = 1000 M", "-LARGEUR = 45 M",
                               "-CAP = 90", "-ID = 09", "-TYPE = 0000000 0", "-SURFACE = BETON"});
    lines.insert(lines.end(), rows.begin(), rows.end());
    return projectOf(lines);
}

// Writes runway i's block with the default English, non-OAVI context.
std::vector<std::string> block(const Scenery& s, int i = 1) {
    SourceWriter w;
    WriteRunwayBlock(s, test::contextOf(s), w, i);
    return w.linesUtf8();
}

std::string field(const std::vector<std::string>& lines, const std::string& label) {
    const auto found = linesStarting(lines, label);
    return found.empty() ? std::string("<none>") : found[0].substr(label.size());
}

TEST(NearFar, WholePartsTowardMinusInfinity) {
    // Heading 90: the start end lies west.
    MapPos n = nearPoint(100, 50, 90, 375);
    EXPECT_EQ(n.x, -275);
    EXPECT_EQ(n.y, 50);
    MapPos f = farPoint(100, 50, 90, 375);
    EXPECT_EQ(f.x, 475);
    EXPECT_EQ(f.y, 50);
    // Not the exact mirror for non-whole offsets: heading 45, d = 10.
    n = nearPoint(0, 0, 45, 10);  // -7.07 -> -8
    f = farPoint(0, 0, 45, 10);   // 0 - (-8) = 8
    EXPECT_EQ(n.x, -8);
    EXPECT_EQ(f.x, 8);
}

// The 1000 m runway has a half length of 500, so each LandMe point lies 0.75 * 500 = 375 m from
// the centre. The near end carries the id 09, the far end the opposite number 27, and the scene
// name closes the entry.
TEST(LandMe, PointsThreeQuartersOfTheHalfLength) {
    Scenery s = runwayProject({});
    SourceWriter w;
    WriteLandMe(s, test::contextOf(s), w);
    const auto lines = w.linesUtf8();
    const LatLon a = latLon(s, -375, 0);
    const LatLon b = latLon(s, 375, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         " ", "LandMe(       " + a.lat + "  " + a.lon + "   30  09 ",
                         std::string(14, ' ') + b.lat + "  " + b.lon + "   30  27 ", std::string(14, ' ') + "Testfield  )"}));
}

TEST(LandMe, ThresholdsShortenTheDistance) {
    // tN = 100 m, tF = 200 m (stopway only at the start: not a displaced threshold).
    Scenery s = runwayProject({"-SEUILDEBUT = 3 100 M 50 M", "-SEUILFIN = 1 200 M"});
    SourceWriter w;
    WriteLandMe(s, test::contextOf(s), w);
    const auto lines = w.linesUtf8();
    EXPECT_NE(lines[1].find(latLon(s, -300, 0).lon), std::string::npos);  // (500 - 100) * 0.75
    EXPECT_NE(lines[2].find(latLon(s, 225, 0).lon), std::string::npos);   // (500 - 200) * 0.75
}

TEST(LandMe, OppositeRunwayNumber) {
    struct Case {
        const char* id;
        const char* rid;
    };
    // The opposite number adds 18 and wraps past 36, and it is written as a plain number: 27 gives
    // 9, not 09.
    for (const Case c : {Case{"09", "27"}, Case{"18", "36"}, Case{"36", "18"}, Case{"1", "19"}, Case{"27", "9"}}) {
        Scenery s = runwayProject({std::string("-ID = ") + c.id});
        SourceWriter w;
        WriteLandMe(s, test::contextOf(s), w);
        const std::string l2 = w.linesUtf8()[2];
        EXPECT_EQ(l2.substr(l2.size() - std::string(c.rid).size() - 3), std::string("  ") + c.rid + " ") << c.id;
        EXPECT_EQ(w.linesUtf8()[1].substr(w.linesUtf8()[1].size() - std::string(c.id).size() - 1),
                  std::string(c.id) + " ");
    }
}

// With all seven marker bits and lights code 2, the block holds a surface Area and a runway-data
// Area. Lengths go out in whole feet using 3.2808: 1000 m gives 3280 and 45 m gives 147. The
// altitude of 100 FT appears as 30.48 m.
TEST(RunwayBlock, WholeBlockOfASimpleRunway) {
    Scenery s = runwayProject({"-TYPE = 1111111 2"});
    const auto lines = block(s);
    const LatLon c = latLon(s, 0, 0);
    const std::string area = "Area( b  " + c.lat + "  " + c.lon + "  30 )";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         " ", " ", " ", "; runway  1", " ", " ", area,
                         "    RefPoint(     7  :  1  " + c.lat + "  " + c.lon + " )",
                         "    SurfaceType(  0  3000 3000  30 )", "EndA", " ", area, "    LayerCall( :rwy  24 )",
                         "    Jump( : )", ":rwy", "    RunwayData(   " + c.lat + " " + c.lon + " ",
                         "      Alt         30.48", "      Heading     90", "      Length      3280",
                         "      Width       147", "      Markers     7F", "      Id          09",
                         "      Surface     1", "      Lights      3", "      )", "    Return", "EndA"}));
}

// With French, only the comment line changes.
TEST(RunwayBlock, FrenchComment) {
    Scenery s = runwayProject({});
    SourceWriter w;
    WriteRunwayBlock(s, test::contextOf(s, Language::French), w, 1);
    EXPECT_EQ(w.linesUtf8()[3], "; piste  1");
}

TEST(RunwayBlock, MarkersSurfaceLightsAndId) {
    struct Case {
        const char* row;
        const char* label;
        const char* value;
    };
    // Markers read the seven digits as binary written in hex: 0010100 is 20, written as 14. Lights
    // pass through except 2, which becomes 3. Surface names match in any case, unknown ones give
    // 0, and a one-digit id gets a leading zero.
    const Case cases[] = {
        {"-TYPE = 1111111 0", "      Markers     ", "7F"}, {"-TYPE = 0000001 0", "      Markers     ", "1"},
        {"-TYPE = 1000000 0", "      Markers     ", "40"},  {"-TYPE = 0010100 0", "      Markers     ", "14"},
        {"-TYPE = 0000000 0", "      Lights      ", "0"},   {"-TYPE = 0000000 1", "      Lights      ", "1"},
        {"-TYPE = 0000000 2", "      Lights      ", "3"},   {"-TYPE = 0000000 4", "      Lights      ", "4"},
        {"-TYPE = 0000000 5", "      Lights      ", "5"},   {"-TYPE = 0000000 7", "      Lights      ", "7"},
        {"-SURFACE = BETON", "      Surface     ", "1"},    {"-SURFACE = goudron", "      Surface     ", "2"},
        {"-SURFACE = HERBE", "      Surface     ", "3"},    {"-SURFACE = TERRE", "      Surface     ", "0"},
        {"-ID = 9 L", "      Id          ", "09L"},         {"-ID = 27 R", "      Id          ", "27R"},
        // Feet go to metres and back with 3.2808: 304.8 m * 3.2808 = 999.99 -> 999.
        {"-LONGUEUR = 1000 FT", "      Length      ", "999"}, {"-LARGEUR = 100 FT", "      Width       ", "99"},
    };
    for (const Case& c : cases) {
        Scenery s = runwayProject({c.row});
        EXPECT_EQ(field(block(s), c.label), c.value) << c.row;
    }
}

// Heading is CAP minus CORMAG, 5 - 10.5 = -5.5, left negative rather than wrapped into 0 to 360.
TEST(RunwayBlock, HeadingIsMagneticAndMayBeNegative) {
    Scenery s = runwayProject({"-CAP = 5"}, {"-CORMAG = 10.5 D"});
    EXPECT_EQ(field(block(s), "      Heading     "), "-5.5");
}

TEST(RunwayBlock, VasiLinesOfBothEnds) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<std::string> expected;  // lines between "Lights" and "      )"
    };
    // A VASI count of 2 gives 1 bar and a count of 3 gives 2, so bars are the count minus one, and
    // threshold lights 04 go with VASI. A displaced threshold of 100 m adds ThrOffN 328, which is
    // 100 * 3.2808 in whole feet. A VASI count of 0 with no flash writes nothing.
    const Case cases[] = {
        {{"-VASIDEBUT = 2 B 3 D"},
         {"      ThrLightsN  04", "      VasiBarsN   1", "      VasiSlopeN  3", "      VasiSpaceN  200",
          "      VasiDistN   1427", "      VasiSideN   88"}},
        {{"-VASIFIN = 3 B 2.5 D", "-SIGNALFIN = OUI NON 0"},
         {"      ThrLightsF  04", "      VasiBarsF   2", "      VasiSlopeF  2.5", "      VasiSpaceF  200",
          "      VasiDistF   1377", "      VasiSideF   88"}},
        // A displaced threshold shortens the VASI distance: e = 1000 - 2 * 100.
        {{"-VASIDEBUT = 2 B 3 D", "-SEUILDEBUT = 1 100 M"},
         {"      ThrLightsN  04", "      VasiBarsN   1", "      VasiSlopeN  3", "      VasiSpaceN  200",
          "      VasiDistN   1141", "      VasiSideN   88", "      ThrOffN     328"}},
        // Flash lights without VASI; a stopway does not count.
        {{"-SIGNALDEBUT = OUI NON 0", "-SIGNALFIN = oui NON 0"}, {"      ThrLightsN  05", "      ThrLightsF  05"}},
        {{"-SIGNALDEBUT = NON NON 0", "-VASIDEBUT = 0 B 3 D"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0]);
        const auto lines = block(runwayProject(c.rows));
        // Only the lines between the Lights line and the closing parenthesis are compared, so the
        // rest of the block can differ per case.
        const int from = test::indexOf(lines, "      Lights      0") + 1;
        const int to = test::indexOf(lines, "      )");
        ASSERT_GT(from, 0);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + from, lines.begin() + to), c.expected);
    }
}

TEST(RunwayBlock, ApproachLightsStrobesAndOffsets) {
    // ALSF-2 gives approach code 7 with 12 strobes. Threshold type 3 gives both an offset and an
    // extension (100 m as 328 ft, 50 m as 164 ft). Type 2 gives only the extension, here 0.1 KM as
    // 328 ft.
    const auto lines = block(runwayProject({"-SIGNALDEBUT = NON ALSF-2 12", "-SIGNALFIN = NON flash 0",
                                            "-SEUILDEBUT = 3 100 M 50 M", "-SEUILFIN = 2 0 M 0.1 KM"}));
    const int from = test::indexOf(lines, "      Lights      0") + 1;
    const int to = test::indexOf(lines, "      )");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + from, lines.begin() + to),
              (std::vector<std::string>{"      AprLN       7", "      StrobesN    12", "      AprLF       1",
                                        "      ThrOffN     328", "      ExtN        164", "      ExtF        328"}));
    struct Code {
        const char* kind;
        int code;
    };
    // Approach system names match in any case, and NON gives 0.
    for (const Code c : {Code{"FLASH", 1}, Code{"MALSF", 2}, Code{"MALSR", 3}, Code{"ALSF-1", 6}, Code{"ALSF-2", 7},
                         Code{"STROBES", 8}, Code{"ICAOIII-1", 9}, Code{"icaoiii-2", 10}, Code{"NON", 0}})
        EXPECT_EQ(approachLightCode(c.kind), c.code) << c.kind;
}

TEST(RunwayBlock, PapiAndTVasiMacros) {
    // PAPIFIN = 2 0 writes no macro, so only three appear. Far-end macros use the opposite
    // heading, 270.
    Scenery s = runwayProject({"-PAPIDEBUT = 1 3", "-PAPIFIN = 2 0", "-TVASIDEBUT = 1 3.5", "-TVASIFIN = 3 2.8",
                               "-LONGUEUR = 1001 M"});
    const auto macros = linesStarting(block(s), "    Macro( ");
    const LatLon c = latLon(s, 0, 0);
    const std::string pos = c.lat + " " + c.lon + " null null ";
    EXPECT_EQ(macros, (std::vector<std::string>{
                          "    Macro( /opt/brenvik/api/papi02.api " + pos + "90 200 -22 1 3 null  30 )",
                          "    Macro( /opt/brenvik/api/tvasi.api " + pos + "90 220 -22 1 3.5 null  30 )",
                          "    Macro( /opt/brenvik/api/tvasi.api " + pos + "270 220 -22 3 2.8 null  30 )"}));
}

TEST(IlsLines, FlagsRangesAndBothEnds) {
    // The start ILS gets the default flags D3, and the far one, with all four options, gets 2. A 1
    // KM range is written as 10 and 20 NM as 20.
    Scenery s = runwayProject({"-ILSDEBUT = 110.3 MHZ 3 D IABC Saint_Martin", "-ILSDEBUTRANGE = 1 KM",
                               "-ILSFIN = 110.5 MHZ 2.5 D IXYZ Far NODME DMELOC NOGLIDE NOLOC",
                               "-ILSFINRANGE = 20 NM"});
    SourceWriter w;
    WriteIlsLines(s, test::contextOf(s), w, 1);
    const auto lines = w.linesUtf8();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], " ");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[2], "; ILS rwy 1");
    // Start end: localizer at Far(0.95 * 500), glide slope at Near(0.75 * 500).
    const LatLon z = latLon(s, 475, 0), g = latLon(s, -375, 0);
    EXPECT_EQ(lines[3], "Ils( 110.3 10 D3 000 IABC Saint_Martin " + z.lat + " " + z.lon + " 30 90 " + g.lat + " " +
                            g.lon + " 30 3  )");
    const LatLon zf = latLon(s, -475, 0), gf = latLon(s, 375, 0);
    EXPECT_EQ(lines[4], "Ils( 110.5 20 2 000 IXYZ Far " + zf.lat + " " + zf.lon + " 30 270 " + gf.lat + " " + gf.lon +
                            " 30 2.5  )");
    // The line keeps the name's underscore, while the model's name cell reads with a space.
    EXPECT_EQ(s.object(Kind::Piste, 1).cell(rows::piste::IlsDebut, cols::ils::Name).toText(), "Saint Martin");
}

TEST(IlsLines, FlagsTable) {
    struct Case {
        const char* options;
        const char* hex;
    };
    // Each option clears one bit of the default 0xD3: NODME clears 0x01, DMELOC 0x10, NOGLIDE 0x40
    // and NOLOC 0x80. Options match in any case, and a repeated option clears its bit only once.
    for (const Case c : {Case{"", "D3"}, Case{"NODME", "D2"}, Case{"DMELOC", "C3"}, Case{"NOGLIDE", "93"},
                         Case{"NOLOC", "53"}, Case{"nodme nodme", "D2"}, Case{"NODME DMELOC NOGLIDE NOLOC", "2"}}) {
        Scenery s = runwayProject({std::string("-ILSDEBUT = 110.3 MHZ 3 D I N ") + c.options});
        EXPECT_EQ(num::hex(ilsFlags(s.object(Kind::Piste, 1), 15)), c.hex) << c.options;
    }
}

// A zero frequency drops the Ils lines but keeps the two blank lines and the comment.
TEST(IlsLines, ZeroFrequencyWritesOnlyTheComment) {
    Scenery s = runwayProject({});
    // The frequency cell is set directly instead of through a project row.
    s.object(Kind::Piste, 1).cell(rows::piste::IlsDebut, cols::ils::Frequency) = Cell("0");
    SourceWriter w;
    WriteIlsLines(s, test::contextOf(s), w, 1);
    EXPECT_EQ(w.linesUtf8(), (std::vector<std::string>{" ", " ", "; ILS rwy 1"}));
    // Generating leaves the model alone: a second run writes the same.
    EXPECT_TRUE(s.object(Kind::Piste, 1).cell(rows::piste::IlsDebut, cols::ils::Frequency).equals("0"));
    SourceWriter again;
    WriteIlsLines(s, test::contextOf(s), again, 1);
    EXPECT_EQ(again.linesUtf8(), w.linesUtf8());
}

TEST(IlsLines, OaviPrefix) {
    Scenery s = runwayProject({"-ILSDEBUT = 110.3 MHZ 3 D IABC Test"});
    SourceWriter w;
    WriteIlsLines(s, test::contextOf(s, Language::English, true), w, 1);
    // rfind at position 0 checks that the line starts with the OAVI prefix.
    EXPECT_EQ(w.linesUtf8()[3].rfind("; OAVI mode   Ils( 110.3 ", 0), 0u);
}

TEST(MarkerLines, StartAndFarEndsFromTheirThresholds) {
    // Each marker distance is measured outward from its own end's threshold. An MMDEBUT of 0 M
    // writes no Mm line for the start end, and the lines come out in the order Im, Mm, Om.
    Scenery s = runwayProject({"-LONGUEUR = 2000 M", "-SEUILFIN = 1 200 M", "-OMFIN = 7 KM", "-IMDEBUT = 300 M",
                               "-MMDEBUT = 0 M", "-MMFIN = 1 NM"});
    SourceWriter w;
    WriteMarkerLines(s, test::contextOf(s), w);
    const auto lines = w.linesUtf8();
    const LatLon im = latLon(s, -1300, 0);         // 300 + 1000
    const LatLon mm = latLon(s, 1852 + 800, 0);    // 1852 + 1000 - 200
    const LatLon om = latLon(s, 7000 + 800, 0);    // 7000 + 1000 - 200
    EXPECT_EQ(lines, (std::vector<std::string>{" ", " ", "Im( " + im.lat + " " + im.lon + " 30 )",
                                               "Mm( " + mm.lat + " " + mm.lon + " 30 )",
                                               "Om( " + om.lat + " " + om.lon + " 30 )"}));
}

// With no runway, not even the blank separator lines are written.
TEST(MarkerLines, NothingWithoutRunways) {
    Scenery s = projectOf({"SCENE"});
    SourceWriter w;
    WriteMarkerLines(s, test::contextOf(s), w);
    EXPECT_EQ(w.lineCount(), 0u);
}

}  // namespace
}  // namespace brv
