// Start-position menu, ATIS, VOR and NDB lines, the refuelling area and the
// station model macros.

#include <gtest/gtest.h>

#include "gen/navaids.h"
#include "gen_test_util.h"

namespace brv {
namespace {

using test::projectOf;

// Builds a fresh context and SourceWriter for each call, so one emitter's output never mixes with
// another's. The lines come back as UTF-8 strings for direct comparison.
std::vector<std::string> run(void (*emit)(const Scenery&, const GenContext&, SourceWriter&), const Scenery& s,
                             Language language = Language::English, bool oavi = false) {
    SourceWriter w;
    emit(s, test::contextOf(s, language, oavi), w);
    return w.linesUtf8();
}

// Puts a fixed REFERENCE point and a SCENE at 100 FT ahead of the given rows, so latLon gives
// stable coordinates. The 30 that appears in the expected station lines matches that altitude in
// whole metres.
std::vector<std::string> withReference(std::vector<std::string> rows) {
    std::vector<std::string> lines = {"REFERENCE", "-LATITUDE = N 45 D 30 M 0 S", "-LONGITUDE = W 5 D 0 M 0 S",
                                      "SCENE", "-ALTITUDE = 100 FT"};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

// A scene with no POSITION object writes nothing at all, not even the Menu line.
TEST(StartMenu, NoStartPositionNoMenu) {
    Scenery s = projectOf({"SCENE"});
    EXPECT_TRUE(run(WriteStartMenu, s).empty());
}

TEST(StartMenu, MenuAndEntriesWithFrequencies) {
    // The 30-character scene name is cut to 20 in the Menu line. Position 2 has no POSX or POSY,
    // so it sits at map 0,0. Its COM of 8.1 is padded to 008.10, its missing NAV frequencies are
    // written as 000.00, and underscores in names become spaces.
    Scenery s = projectOf(withReference({"-NOM = " + std::string(30, 'N'), "POSITION 1", "-POSX = 100", "-POSY = -50",
                                         "-NOM = Runway_27", "-CAP = 270", "-COM = 118", "-NAV1 = 108.1",
                                         "-OBI1 = 90", "-NAV2 = 122.8", "-OBI2 = 0", "POSITION 2", "-NOM = Apron",
                                         "-COM = 8.1"}));
    const LatLon p1 = latLon(s, 100, -50), p2 = latLon(s, 0, 0);
    const auto lines = run(WriteStartMenu, s);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Menu(         " + std::string(20, 'N') + "  )",
                         "MenuEntry(    " + p1.lat + " " + p1.lon + "  30 270 118.00 108.10 90 122.80 0 Runway 27  )",
                         "MenuEntry(    " + p2.lat + " " + p2.lon + "  30  008.10 000.00  000.00  Apron  )"}));
    // OAVI mode turns each menu line into a comment by prefixing it.
    const auto oavi = run(WriteStartMenu, s, Language::English, true);
    EXPECT_EQ(oavi[0], "; OAVI mode   " + lines[0]);
    EXPECT_EQ(oavi[1], "; OAVI mode   " + lines[1]);
}

// ATIS range is written in whole kilometres: 20 KM stays 20, and 20 NM is 20 * 1.852 = 37.04,
// written as 37. Underscores in the text become spaces and parentheses become braces, and two
// blank lines open the output.
TEST(AtisLines, RangeInKilometresAndTransformedText) {
    Scenery s = projectOf(withReference({"ATIS 1", "-POSX = 10", "-POSY = 20", "-FREQUENCE = 126.25 MHZ",
                                         "-PORTEE = 20 KM", "-PISTES = 18 27 00 09",
                                         "-TEXTE = Wind_calm_(gusts_later)", "ATIS 2", "-PORTEE = 20 NM"}));
    const auto lines = run(WriteAtisLines, s);
    const LatLon a = latLon(s, 10, 20), b = latLon(s, 0, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         " ", " ", "Atis( 20 " + a.lat + " " + a.lon + " 126.25 18 27 00 09 Wind calm {gusts later} )",
                         "Atis( 37 " + b.lat + " " + b.lon + "       )"}));
    // The stored text keeps its parentheses, so the brace swap happens only in the written line.
    EXPECT_EQ(s.object(Kind::Atis, 1).value(rows::atis::Texte).toText(), "Wind calm (gusts later)");
}

TEST(VorLines, FlagsRangesAndEscapedName) {
    struct Case {
        const char* dme;
        const char* tacan;
        const char* range;
        const char* flags;
        const char* written;
    };
    // In the flags, DME counts 1 and TACAN counts 2, and "oui" reads as yes. Range goes out in
    // whole nautical miles: 20 km is 10.8 NM, written as 10.
    const Case cases[] = {
        {"O", "O", "20 KM", "3", "10"}, {"N", "N", "20 KM", "0", "10"}, {"oui", "N", "1 NM", "1", "1"},
        {"N", "O", "100 NM", "2", "100"},
    };
    for (const Case& c : cases) {
        Scenery s = projectOf(withReference({"-CORMAG = -2.5 D", "VOR 1", "-POSX = 0", "-POSY = 0",
                                             "-FREQUENCE = 113.9 MHZ", std::string("-DME = ") + c.dme,
                                             std::string("-TACAN = ") + c.tacan,
                                             std::string("-PORTEE = ") + c.range, "-NOM = SMT Saint_Martin"}));
        const auto lines = run(WriteVorLines, s);
        const LatLon p = latLon(s, 0, 0);
        ASSERT_EQ(lines.size(), 3u);
        // The magnetic correction -2.5 is written as given. The name keeps its underscore in the
        // line, while the model's name cell below reads with a space.
        EXPECT_EQ(lines[2], std::string("Vor( 113.9 ") + c.written + " " + c.flags + " -2.5 SMT Saint_Martin " + p.lat +
                                " " + p.lon + " 30  0 )");
        EXPECT_EQ(s.object(Kind::Vor, 1).cell(rows::vor::Nom, cols::stationName::Name).toText(), "Saint Martin");
    }
}

// The 375 KHZ frequency is written as 375, and 20 KM becomes 10 whole nautical miles, as for a
// VOR. Unlike the fuel area, NDB lines take the OAVI prefix.
TEST(NdbLines, LineAndOaviPrefix) {
    Scenery s = projectOf(withReference({"NDB 1", "-POSX = -100", "-POSY = 0", "-FREQUENCE = 375 KHZ",
                                         "-PORTEE = 20 KM", "-NOM = SM Saint_Martin"}));
    const LatLon p = latLon(s, -100, 0);
    const std::string line = "Ndb( 375 10 SM Saint_Martin " + p.lat + " " + p.lon + " 30  )";
    EXPECT_EQ(run(WriteNdbLines, s), (std::vector<std::string>{" ", " ", line}));
    EXPECT_EQ(run(WriteNdbLines, s, Language::English, true)[2], "; OAVI mode   " + line);
}

// The range tests use the fuel area's width in metres as both bounds: 50 M gives -50 and 50.
TEST(FuelArea, RangeTestsBoundedByItsSize) {
    Scenery s = projectOf(withReference({"FUEL", "-POSX = 5", "-POSY = 6", "-LARGEUR = 50 M"}));
    const LatLon p = latLon(s, 5, 6);
    const std::string t = " " + p.lat + " " + p.lon + " ";
    const std::vector<std::string> expected = {" ",
                                               ";       refueling zone",
                                               "Area(  5  " + t + "   10 )",
                                               "    RefPoint( 7  :TagPoly  1 " + t + "  )",
                                               "    IfVarRange(  :TagPoly 37E  -50 50  )",
                                               "    IfVarRange(  :TagPoly 386  -50 50  )",
                                               "    SetVar(  288  1  )",
                                               ":TagPoly",
                                               "EndA"};
    EXPECT_EQ(run(WriteFuelArea, s), expected);
    // No OAVI prefix on the fuel area; French comment.
    auto french = expected;
    french[1] = ";       zone de refueling";
    EXPECT_EQ(run(WriteFuelArea, s, Language::French, true), french);

    // Feet become whole metres: 100 FT is 30.48 m, written as 30.
    Scenery feet = projectOf(withReference({"FUEL", "-LARGEUR = 100 FT"}));
    EXPECT_EQ(run(WriteFuelArea, feet)[4], "    IfVarRange(  :TagPoly 37E  -30 30  )");
    // Without a FUEL record nothing is written.
    Scenery none = projectOf({"SCENE"});
    EXPECT_TRUE(run(WriteFuelArea, none).empty());
}

// Models come out ATIS first, then VOR, then NDB, whatever the file order. A VISIBLE of N or non
// hides a station; O and oui show it. The NDB uses the same macro file as the VOR, and OAVI mode
// adds no prefix here.
TEST(StationModels, VisibleStationsInOrderAtisVorNdb) {
    Scenery s = projectOf(withReference({"NDB 1", "-POSX = 3", "-POSY = 3", "-VISIBLE = O", "VOR 1", "-POSX = 2",
                                         "-POSY = 2", "-VISIBLE = N", "VOR 2", "-POSX = 4", "-POSY = 4",
                                         "-VISIBLE = oui", "ATIS 1", "-POSX = 1", "-POSY = 1", "ATIS 2",
                                         "-VISIBLE = non"}));
    // An empty -VISIBLE counts as visible; FillDefaults writes "O" anyway.
    s.object(Kind::Atis, 1).value(rows::atis::Visible).clear();
    const auto lines = run(WriteStationModels, s, Language::English, true);
    const LatLon a = latLon(s, 1, 1), v = latLon(s, 4, 4), n = latLon(s, 3, 3);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "  ", ";       Atis 1",
                         "Macro(  /opt/brenvik/API/brnvkati.api  " + a.lat + "  " + a.lon + "  )", "  ",
                         ";       Vor 2", "Macro(  /opt/brenvik/API/brnvkvor.api  " + v.lat + "  " + v.lon + "  )",
                         "  ", ";       Ndb 1",
                         "Macro(  /opt/brenvik/API/brnvkvor.api  " + n.lat + "  " + n.lon + "  )"}));
}

}  // namespace
}  // namespace brv

namespace brv {
namespace {

TEST(AtisLines, LineBreakInTheMessageStaysOnTheLine) {
    // "~" in the project file is a CR; the LF after it is kept by the reader.
    Scenery s = test::projectOf({"ATIS 1", "-TEXTE = Runway_09~\nQNH_1013"});
    SourceWriter w;
    WriteAtisLines(s, test::contextOf(s), w);
    const auto lines = w.linesUtf8();
    ASSERT_EQ(lines.size(), 3u);
    // The CR and the LF each become a space, so the message stays on one Atis line.
    EXPECT_TRUE(lines[2].ends_with(" Runway 09  QNH 1013 )")) << lines[2];
}

// A position given by latitude and longitude instead of POSX and POSY is converted to whole map
// units before the entry is written.
TEST(StartMenu, PositionGivenByLatitudeAndLongitude) {
    Scenery s = test::projectOf({"REFERENCE", "-LATITUDE = N 45 D 30 M 0 S", "-LONGITUDE = W 5 D 0 M 0 S",
                                 "POSITION 1", "-NOM = Stand", "-LATITUDE = N 45 D 30 M 10 S",
                                 "-LONGITUDE = W 5 D 0 M 20 S"});
    // A copy is kept to show that generating does not write the converted position back into the
    // model.
    const Scenery before = s;
    SourceWriter w;
    WriteStartMenu(s, test::contextOf(s), w);
    const std::string entry = w.linesUtf8()[1];
    // 10 arc seconds north and 20 west, in whole map units: 308 m and -432 m.
    const LatLon p = latLon(s, -433, 308);
    EXPECT_EQ(entry.substr(0, 14 + p.lat.size() + 1 + p.lon.size()), "MenuEntry(    " + p.lat + " " + p.lon);
    // The whole-unit conversion moves the written latitude from 45:30:10 to 45:30:09.
    EXPECT_EQ(entry.substr(14, 8), "45:30:09");
    EXPECT_EQ(s.object(Kind::Position, 1).cell(rows::position::Latitude, cols::latlon::Hemisphere), before.object(Kind::Position, 1).cell(rows::position::Latitude, cols::latlon::Hemisphere));
    // PosX stays empty: the map position exists only in the written line.
    EXPECT_TRUE(s.object(Kind::Position, 1).value(rows::position::PosX).isEmpty());
}

}  // namespace
}  // namespace brv
