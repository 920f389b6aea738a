// Checking of sources: every command family the designer writes assembles,
// and each kind of fault is reported with its line.

#include <gtest/gtest.h>

#include "bgl.h"
#include "bgl_walk.h"
#include "helpers.h"
#include "morva.h"

using morvatest::joinCrLf;
using morvatest::describe;
using morvatest::withFrame;

namespace {

// This is a latitude followed by a longitude in the degrees:minutes:seconds form the commands
// take. Most sources below place their objects here by concatenation.
const std::string P = "45:30:00.0000 -005:00:00.0000";  // a position

// A family is a readable name plus the source lines that withFrame puts after its frame lines. The
// families are assembled one by one in FamilyTest and all together in MorvaBgl.
struct Family {
    const char* name;
    std::vector<std::string> body;
};

// Sources in the exact shapes the designer's emitters write.
const Family kFamilies[] = {
    {"frame, copyright and exclusion",
     {"set( areamx 64 )", "Copyright(    A. Author [Brenvik v2.10] )",
      "GenExcl(  /p/demo_exc.bgl  D3",
      "          45:30:10.0000  45:29:50.0000  -005:00:10.0000  -005:00:20.0000  ",
      "          45:30:10.0000  45:29:50.0000  -005:00:10.0000  -005:00:20.0000   )", " "}},
    {"menu and start positions",
     {"Menu(         Demo field  )",
      "MenuEntry(    " + P + "  30 90 118.00 108.10 0 108.00 0 Runway 09  )",
      "MenuEntry(    " + P + "  30 270 122.80 110.30 270 108.00 0 Apron  )"}},
    {"LandMe, runway block and ILS",
     {" ", "LandMe(       45:30:00.0000  -005:00:10.0000   30  09 ",
      "              45:30:00.0000  -004:59:50.0000   30  27 ", "              Demo field  )", " ", " ", " ",
      "; runway  1", " ", " ", "Area( b  " + P + "  30 )", "    RefPoint(     7  :  1  " + P + " )",
      "    SurfaceType(  0  3000 3000  30 )", "EndA", " ", "Area( b  " + P + "  30 )", "    LayerCall( :rwy  24 )",
      "    Jump( : )", ":rwy", "    RunwayData(   " + P + " ", "      Alt        30.48", "      Heading     -2.5",
      "      Length      3280", "      Width       147", "      Markers     7F", "      Id          09L",
      "      Surface     1", "      Lights      3", "      ThrLightsN  04", "      VasiBarsN   1",
      "      VasiSlopeN  3", "      VasiSpaceN  200", "      VasiDistN   1427", "      VasiSideN   88",
      "      ThrLightsF  05", "      AprLN       6", "      StrobesN    3", "      ThrOffN     656",
      "      ExtF        328", "      )",
      "    Macro( /app/api/papi02.api " + P + " null null -2.5 200 -22 1 3 null  30 )", "    Return", "EndA", " ",
      "; ILS rwy 1",
      "Ils( 110.3 10 D3 000 IDMO Demo_ILS 45:30:00.0000 -004:59:40.0000 30 -2.5 45:30:00.0000 -005:00:10.0000 30 3  )",
      "Ils( 110.3 18 2 000 IDMX Other 45:30:00.0000 -004:59:40.0000 30 177.5 " + P + " 30 2.5  )"}},
    {"stations and markers",
     {"Atis( 20 " + P + " 121.5 9 27 0 0 Information Alpha {wind calm} )",
      "Vor( 113.4 10 3 -1.5 DMO Saint_Martin 45:31:00.0000 -005:01:00.0000 30  0 )",
      "Ndb( 350 10 DM Demo_NDB 45:29:00.0000 -005:02:00.0000 30  )", "Im( " + P + " 30 )",
      "Mm( 45:30:00.0000 -005:01:00.0000 30 )", "Om( 45:30:00.0000 -005:05:00.0000 30 )"}},
    {"synthetic tiles across the column wrap",
     {"Synth  5 -00003", "Block    04094  80  00  1111   30.48", "Block    04095  80  00  1111   30.48",
      "Block    00000  80  00  1111   30.48", "Block    00001   01   00  0000    30.48", "Synth  5 -00004",
      "Block    04094  80  00  1111   30.48", "Block    00000  80  00  1111   30.48"}},
    {"fuel area",
     {"Area(  5   " + P + "    10 )", "    RefPoint( 7  :TagPoly  1  " + P + "   )",
      "    IfVarRange(  :TagPoly 37E  -50 50  )", "    IfVarRange(  :TagPoly 386  -50 50  )", "    SetVar(  288  1  )",
      ":TagPoly", "EndA"}},
    {"polygon with dawn colours, layer and taxiway edges",
     {"  ", ";       polygon  3", "  ", "Area(  5  " + P + "   6  )", "IfVarRange( :  0346  2 4   )",
      "    LayerCall(  :Taglayer  17  )", "    Jump( : )", ":Taglayer  ",
      "    RefPoint( 7  :TagPoly   .1  " + P + " V1= 2000  )", "    SurfaceColor( 0A F0  )",
      "    IfVarAnd( :polyA3  028C  0002  )", "    SurfaceColor(  0B F0  )", ":polyA3",
      "    IfVarAnd( :polyB3  028C  0004  )", "    SurfaceColor( 0C F0 )", ":polyB3", "    Points( 1",
      "          00010  0  00010     ;  001", "          -0010  0  00010     ;  002",
      "          -0010  0  -0010     ;  003", "          00010  0  -0010     ;  004", "             )",
      "    ConcavePoly", "    StartSurface", "    MoveToPt( 1 )", "    DrawToPt( 2 3 4  )", "    EndSurface", "  ",
      ";       taxiway  3", "  ", "    LineColor( 1C F0  )", "    IfVarRange(  :Suite3  028c 0002 0004  )",
      "    LineColor( 1D F0  )", ":Suite3", "    DotLine(  12 0 -40 30 0 25   6 )  ; 3 / 4", ":TagPoly", "    Return",
      "EndA"}},
    {"textured mountain",
     {"Area(  5  " + P + "   6  )", "    PerspectiveCall(  :P0  )", "    Jump( : )", ":P0  ", "    Perspective",
      "    RefPoint( 7  :TagPoly   1  " + P + "  )", "    VecPoints( a 1", "          00010  0  00010     ;  001",
      "          -0010  0  00010     ;  002", "          00000  0  -0010     ;  003", "             )",
      "    VecPoints( a 101", "          00005 120 00005     ;  001", "          -0005 120 00005     ;  002",
      "          00000 120 -0005     ;  003", "             )", ";       base faces ", "    Smoothing( 1 )",
      "    Bitmap(  rock.r8  0 0 0 0  )", "    Poly( a   1  2  102 )", "    Bitmap(  rock.r8  0 0 0 0  )",
      "    Poly( a   2  3  103 )", "    Bitmap(  rock.r8  0 0 0 0  )", "    Poly( a  3 1  101 )", "    Smoothing( 0 )",
      " ", ";       top face  1", "    Smoothing( 1 )", "    Bitmap(  rock.r8  0 0 0 0  )",
      "    Poly( au   101  102  103  )", "    Smoothing(0) ", ":TagPoly", "    Return", "EndA"}},
    {"lines and roads",
     {"Area(  5  " + P + "   6  )", "    RefPoint( 7  :TagPoly   1  " + P + " V1= 500  )",
      "Monitor3d( :TagPoly  -500  500  0  300 -500  500  )", "    LineColor(  0A F0  )",
      "    IfVarAnd(  :ligneA1  028C  0001  )", "    DotLine(  0 0 0   ; 1", "        50 0 20  2  ) ; 2", ":ligneA1",
      "    MoveTo(  0 0 0  )  ; 1", "    DrawTo(  50 0 20  )  ; 2", ":TagPoly", "EndA",
      "Area(  5  " + P + "   6  )", "    RefPoint( 7  :TagPoly   1  " + P + " V1= 500  V2= 120  )",
      "    IfVarAnd(  :TagRoad  028c  0004  )", "    Jump(  :TagPoly  )", ":TagRoad",
      "    Bitmap(  brnvk001.oav  0 0 0 0  )", "    SurfaceColor(  01 F0  )", "    TaxiMoveTo(  -5  -40  0  10  ) ; 1",
      "    TaxiLineTo(  40  0  -10  ) ; 2", "    SurfaceColor(  03 F0  )", "    RoadMoveTo(  5  -40  0  10  ) ; 1",
      "    RoadLineTo(  40  0  -10  ) ; 2", "    StartSurface", "    MoveTo( 0 0 0 )", "    EndSurface", ":TagPoly",
      "EndA"}},
    {"building",
     {"  ", "  ", ";       building 1", "  ", "Area(  5  " + P + "  10  )", "    IfVarRange(  :  0346  2  4  )",
      "    PerspectiveCall(  :P0  )", "    ShadowCall(       :S0  )", "    Jump(  :  )", ":P0", "    Perspective",
      ":S0", "    RefPoint(  2  :S1  1  " + P + " E=  160 V1= 10000  V2=  111  )",
      "    RotatedCall(  :R0  000 000 0   )", ":S1", "    Return", ":R0",
      "    Building(    0  0  0  5  100  50  1F 01FF  )", "    Return", "EndA"}},
    {"control tower shape with subroutines",
     {"Area(  b  " + P + "  30   )", "    PerspectiveCall(  :P0  )", "    ShadowCall(  :S0  )", "    Jump(  :  )",
      "  ", ":P0", "    Perspective", ":S0", "    RefPoint(  7  :S1  1  " + P + "  V1= 5000  V2= 250  )",
      "    RotatedCall(  :R0  000 000 90  )", ":S1", "    Return", ":R0", "    Points(  0",
      "           -2    0    2 ", "           -2    10    2 ", "           -2    10   -2 ", "           -2    0   -2 ",
      "           2    0    2 ", "           2    10    2 ", "           2    10   -2 ", "           2    0   -2 ",
      "           -3    12    3 ", "           -3    12   -3 ", "           3    12    3 ", "           3    12   -3 ",
      "     )", "    VectorJump( :up   a  8 10 11 9  )", "    Call(  :part2  )", "    Call(  :part1  )", "    Return",
      ":up  ", "    Call(  :part1  )", "    Call(  :part2  )", "    Return", ":part1", "    LineColor(  03 f0  )",
      "    MoveToPt(  8  )", "    DrawToPt(  9  )", "    Return", ":part2", "    LineColor(  01 f0  )",
      "    MoveToPt(  1  )", "    DrawToPt(  8  )", "    SurfaceColor(  1A F0  )", "    Poly(  a  0 1 2 3  )",
      "    SurfaceColor(  1B  68  )", "    Poly(  ai  1 8 9 2  )", "    ShadedColor(  1C F0  )",
      "    ShadedPoly(  a", "     7 6 5 4 ", "     )", "    Return", "EndA"}},
    {"macro objects, station models and includes",
     {"  ", ";       poly3d  1",
      "Macro(  /app/API/HANGAR1.API  " + P + "   30  0.1  90  00  00  00  1  20000  0  2   V2= 250      )",
      "Macro(  /app/API/AULNE.API  " + P + "   10   0.2   45  00  00  00  00  0   0    2  V2= 250  1  )",
      "Macro(  /proj/object.api   param1  param2  )"}},
    {"dynamic scenery with a circuit",
     {" ", " ", ";---------------------------------------------------------------------- ", ";  Dynamic scenery",
      "Area15(      45.55   45.45   -4.95   -5.05  &   )", "    LatRef(  45:30:00.0000  )", ":OBJ_1",
      "   Pattern(   :DYN_1  FE10  7  2  )", ":OBJ_DYN2", "   Pattern(   :DYN_OBJ_DYN2  CESSNA  3  0  )", "   Exit",
      " ", ":DYN_1", "    SetColor(   0  1F  )", "    Setpos(   " + P + "  31.221  )", "    Heading(   90  )",
      "    Sleep", "    Jump(      :DYN_1  )", " ", ":DYN_OBJ_DYN2", "    Setpos(        " + P + "  31.221  )",
      "    Heading(       90  )", "    Hold(          3 )", "    AccelerateXY(  35  2.0   600   -1   )",
      "    PitchTo(       -10  -4.5  )", "    Move3D(         57    2000   145   -1   )", "    Gear(          up  )",
      "    PitchTo(       0  2.5  )", "    BankTo(        30  6  )", "    Turn(          15   0  200  )",
      "    BankTo(        0  -6  )", "    MoveXY(         28    0   1000   )", "    Gear(          down  )",
      "    Move3D(        92    2600   -145    0   )", "    Hold(          2 )",
      "    Jump(          :DYN_OBJ_DYN2  )", " ", "End15 ", " "}},
};

// Each family runs as its own parameterised case.
class FamilyTest : public ::testing::TestWithParam<Family> {};

// The macro files are stored under paths whose case differs from the commands naming them
// (papi02.api, HANGAR1.API, OBJECT.API). A family therefore assembles with no diagnostics only if
// macro names are matched without regard to case, since an unmatched macro warns.
TEST_P(FamilyTest, AssemblesWithoutError) {
    morvatest::MapFiles files;
    files.files["/app/api/papi02.api"] = "; papi\r\n";
    files.files["/app/api/hangar1.api"] = "; hangar\r\n";
    files.files["/app/api/aulne.api"] = "; tree\r\n";
    files.files["/proj/OBJECT.API"] = "; user macro\r\n";
    morva::Result r = morva::assemble(withFrame(GetParam().body), files, {});
    EXPECT_EQ(r.diagnostics.size(), 0u) << describe(r);
    EXPECT_TRUE(r.ok());
    // A bare header is 128 bytes (see EmptySceneryIsAHeaderAlone), so each family must write
    // something after it.
    EXPECT_GE(r.bgl.size(), 128u);
}

// Parameter names come from the index, because gtest accepts only letters, digits and underscores
// there and the family names hold spaces.
INSTANTIATE_TEST_SUITE_P(Morva, FamilyTest, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& i) { return std::to_string(i.index); });

// A fault case is a source that must fail: a label for the failure output, the lines given to
// withFrame, the body line the error must carry, and a piece of its text.
struct Fault {
    const char* what;
    std::vector<std::string> body;
    int line;             // line within the body (1-based) where the fault is reported
    const char* message;  // part of the message
};

const Fault kFaults[] = {
    {"unknown command", {"Foo( 1 2 )"}, 1, "unknown command \"Foo\""},
    {"too few arguments", {"Vor( 113.4 10 3 -1.5 DMO 45:31:00.0000 -005:01:00.0000 30  0 )"}, 1, "wrong number of arguments (9 given, at least 10 expected)"},
    {"too many arguments", {"Im( " + P + " 30 40 )"}, 1, "wrong number of arguments (4 given, 3 expected)"},
    {"decimal comma", {"Ndb( 350,5 10 DM Demo 45:29:00.0000 -005:02:00.0000 30  )"}, 1, "argument 1 (\"350,5\") is not a number"},
    {"latitude beyond 90", {"Im( 95:00:00.0000 -005:00:00.0000 30 )"}, 1, "is not a latitude"},
    {"minutes of 60", {"Im( 45:60:00.0000 -005:00:00.0000 30 )"}, 1, "is not a latitude"},
    {"VOR frequency outside the band", {"Vor( 118.0 10 0 0 DMO Name " + P + " 30  0 )"}, 1, "frequency 118.0 is out of range"},
    {"ILS frequency off channel", {"Ils( 110.32 10 D3 000 ID Nm " + P + " 30 90 " + P + " 30 3 )"}, 1, "is not a 50 kHz channel"},
    {"NDB frequency too low", {"Ndb( 150 10 DM Demo " + P + " 30  )"}, 1, "out of range"},
    {"EndA without Area", {" ", "EndA"}, 2, "EndA without Area"},
    {"Area never closed", {"Area(  5  " + P + "  6  )", "    RefPoint( 7  :  1  " + P + " )"}, 1, "not closed (EndA missing)"},
    {"Area inside Area", {"Area(  5  " + P + "  6  )", "Area(  5  " + P + "  6  )", "EndA"}, 2, "inside the Area block of line 3"},
    {"End15 closing an Area", {"Area(  5  " + P + "  6  )", "End15", "EndA"}, 2, "End15 closes an Area block"},
    {"EndA closing an Area15", {"Area15( 45.5 45.4 -4.9 -5.0 & )", "EndA", "End15"}, 2, "EndA closes an Area15 block"},
    {"jump to an undefined label", {"Area(  5  " + P + "  6  )", "    Jump(  :Nowhere  )", "EndA"}, 2, "label :NOWHERE is not defined"},
    {"label defined twice", {"Area(  5  " + P + "  6  )", ":A", ":a", "EndA"}, 3, "defined twice"},
    {"label outside a block", {":TagPoly"}, 1, "outside an area block"},
    {"Return without a call", {"Area(  5  " + P + "  6  )", "    Return", "EndA"}, 2, "Return without a call"},
    {"layer block without its closing Return",
     {"Area(  5  " + P + "  6  )", "    LayerCall(  :Taglayer  17  )", "    Jump( : )", ":Taglayer  ", ":TagPoly", "EndA"}, 6,
     "does not end with Return"},
    {"Return outside a block", {"Return"}, 1, "Return outside an area block"},
    {"drawing an undefined point",
     {"Area(  5  " + P + "  6  )", "    Points( 1", "   0 0 0", "   1 0 0", "   )", "    DrawToPt( 2 3 )", "EndA"}, 6,
     "point 3 is not defined"},
    {"coordinate beyond 16 bits", {"Area(  5  " + P + "  6  )", "    DotLine(  40000 0 0 1 0 1  2 )", "EndA"}, 2, "does not fit its field (-32768 to 32767)"},
    {"missing closing parenthesis", {"Menu(  Demo", "Om( " + P + " 30 )"}, 1, "missing \")\""},
    {"Block without Synth", {"Block    00001  80  00  1111   30"}, 1, "Block without Synth"},
    {"tile column beyond the level", {"Synth  3 00010", "Block    01024  80  00  1111   30"}, 2, "column 01024 is out of range (0 to 1023)"},
    {"MenuEntry before Menu", {"MenuEntry(    " + P + "  30 90 118.00 108.10 0 108.00 0 Rwy  )"}, 1, "MenuEntry before Menu"},
    {"RefPoint type 2 without altitude", {"Area(  5  " + P + "  6  )", "    RefPoint(  2  :  1  " + P + "  V1= 10  )", "EndA"}, 2, "needs its altitude"},
    {"runway record without its length",
     {"Area( b  " + P + "  30 )", "    RunwayData(   " + P + " Alt 30 Heading 90 Width 147 )", "EndA"}, 2, "Length missing"},
    {"unknown runway keyword", {"Area( b  " + P + "  30 )", "    RunwayData(   " + P + " Alt 30 Colour 90 )", "EndA"}, 2, "unknown keyword \"Colour\""},
    {"exclusion file that is not a BGL",
     {"GenExcl(  /p/.profile  D3", P + " " + P + " )"}, 1, "must be a .bgl file"},
    {"command without its parenthesis", {"Im 45:30:00.0000 -005:00:00.0000 30"}, 1, "\"(\" expected"},
    {"second Header", {"Header(  1  46 45 -4 -5  )"}, 1, "second Header command"},
    {"unknown area type", {"Area(  7  " + P + "  6  )", "EndA"}, 1, "unknown area type 7"},
    {"Area15 bounds upside down", {"Area15( 45.4 45.5 -4.9 -5.0 & )", "End15"}, 1, "north bound is south of the south bound"},
    {"dynamic command in a static block", {"Area(  5  " + P + "  6  )", "    Sleep", "EndA"}, 2, "Sleep outside an Area15 block"},
};

class FaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(FaultTest, ReportedWithItsLine) {
    const Fault& f = GetParam();
    morvatest::MapFiles files;
    morva::Options opts;
    opts.sourceName = "demo.mrv";
    morva::Result r = morva::assemble(withFrame(f.body), files, opts);
    // Any error stops output: no BGL bytes come back at all.
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.bgl.empty());
    const int line = f.line + static_cast<int>(morvatest::frame().size());
    bool found = false;
    for (const morva::Diagnostic& d : r.diagnostics)
        found = found || (d.severity == morva::Severity::Error && d.line == line && d.file == "demo.mrv" &&
                          d.text.find(f.message) != std::string::npos);
    EXPECT_TRUE(found) << f.what << ": expected line " << line << " with \"" << f.message << "\", got:\n" << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Morva, FaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& i) { return std::to_string(i.index); });

TEST(MorvaSource, LineEndsOfEveryKindCountTheSame) {
    // A fault on the fourth line is reported there whatever the line ends.
    const std::string body[] = {"Header(  1  46 45 -4 -5  )", " ", "; comment", "Bogus( 1 )"};
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        std::string src;
        // No frame is used here. The body carries its own Header, so lines are counted from the
        // first line of the source.
        for (const std::string& l : body) src += l + eol;
        morvatest::MapFiles files;
        morva::Result r = morva::assemble(src, files, {});
        // Only the unknown command is an error; the blank line and the comment line raise nothing.
        ASSERT_EQ(r.errorCount(), 1) << describe(r);
        EXPECT_EQ(r.diagnostics[0].line, 4);
    }
}

TEST(MorvaSource, HeaderMustComeFirst) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(joinCrLf({"Om( " + P + " 30 )", "Header(  1  46 45 -4 -5  )"}), files, {});
    ASSERT_EQ(r.errorCount(), 1) << describe(r);
    EXPECT_EQ(r.diagnostics[0].line, 2);
    EXPECT_NE(r.diagnostics[0].text.find("must come before every other command"), std::string::npos);
}

TEST(MorvaSource, NamesMayHoldParentheses) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(
        withFrame({"Copyright(    Bob (the builder) [Brenvik v2.10] )", "Menu(         Lyon (Bron)  )",
                   "LandMe(       45:30:00.0000  -005:00:10.0000   30  09 ", "              45:30:00.0000  -004:59:50.0000   30  27 ",
                   "              Lyon (Bron)  )", "Om( " + P + " 30 )"}),
        files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    // bglwalk reads the output back section by section, and an empty fault means it found nothing
    // wrong with the layout.
    const bglwalk::Walk w = bglwalk::walk(r.bgl);
    ASSERT_EQ(w.fault, "");
    // The Menu name is stored as a zero-terminated string starting 7 bytes into section 11, with
    // its parentheses kept.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.bgl[w.sections.at(11).offset + 7])), "Lyon (Bron)");
    const std::string copyright = "Bob (the builder) [Brenvik v2.10]";
    EXPECT_EQ(std::string(r.bgl.begin() + 128, r.bgl.begin() + 128 + static_cast<long>(copyright.size())), copyright);
    // Section 16 holds the LandMe record and the outer marker record.
    EXPECT_EQ(w.sections.at(16).records.size(), 2u);
}

TEST(MorvaSource, EveryFaultIsReportedNotOnlyTheFirst) {
    morvatest::MapFiles files;
    // Each of the three body lines is faulty: an unknown command, an Im given 1 2 3, and an EndA
    // with no open Area. Checking goes on after the first error, so all three are reported.
    morva::Result r = morva::assemble(withFrame({"Foo( )", "Im( 1 2 3 )", "EndA"}), files, {});
    EXPECT_GE(r.errorCount(), 3) << describe(r);
}

TEST(MorvaSource, OaviSourceWithoutHeaderTakesTheObjectsBounds) {
    morvatest::MapFiles files;
    // The Header on the first line sits inside a comment, so the source has none. It still
    // assembles, with one warning that says so.
    morva::Result r = morva::assemble(joinCrLf({"; OAVI mode   Header(  1  46 45 -4 -5  )", "Om( 45:30:00.0000 -005:05:00.0000 30 )",
                                           "Im( 45:40:00.0000 -005:00:00.0000 30 )"}),
                                      files, {});
    EXPECT_TRUE(r.ok()) << describe(r);
    ASSERT_EQ(r.warningCount(), 1);
    EXPECT_NE(r.diagnostics[0].text.find("no Header"), std::string::npos);
}

TEST(MorvaSource, BlockTooLargeForOneRecordIsAnErrorNotATruncatedRecord) {
    std::vector<std::string> body = {"Area(  5  " + P + "  6  )", "    Points( 0"};
    for (int i = 0; i < 12000; ++i) body.push_back("   1 0 1");
    body.push_back("   )");
    body.push_back("EndA");
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(withFrame(body), files, {});
    ASSERT_EQ(r.errorCount(), 1) << describe(r);
    EXPECT_EQ(r.diagnostics[0].line, 12006);  // its EndA
    EXPECT_NE(r.diagnostics[0].text.find("too large for one record"), std::string::npos);
    // The oversize block is refused outright rather than written cut short: no bytes come back.
    EXPECT_TRUE(r.bgl.empty());
}

TEST(MorvaMacros, NamesAreMatchedWithoutRegardToCaseAndMissingOnesWarn) {
    morvatest::MapFiles files;
    // The stored macro differs from the command's spelling only in case, and is found.
    // brnvkati.api is not stored at all.
    files.files["/app/API/Brnvkvor.api"] = "; vor model\r\n";
    morva::Options opts;
    opts.sourceName = "demo.mrv";
    morva::Result r = morva::assemble(withFrame({"Macro(  /app/api/BRNVKVOR.API  " + P + "  )",
                                                 "Macro(  /app/api/brnvkati.api  " + P + "  )"}),
                                      files, opts);
    EXPECT_TRUE(r.ok()) << describe(r);
    ASSERT_EQ(r.diagnostics.size(), 1u) << describe(r);
    EXPECT_EQ(r.diagnostics[0].severity, morva::Severity::Warning);
    EXPECT_EQ(r.diagnostics[0].line, 4);
    EXPECT_NE(r.diagnostics[0].text.find("/app/api/brnvkati.api"), std::string::npos);
    EXPECT_FALSE(r.bgl.empty());

    // warningsAreErrors turns that same warning into a failure, and then no BGL is produced.
    opts.warningsAreErrors = true;
    morva::Result strict = morva::assemble(withFrame({"Macro(  /app/api/brnvkati.api  " + P + "  )"}), files, opts);
    EXPECT_FALSE(strict.ok());
    EXPECT_TRUE(strict.bgl.empty());
}

TEST(MorvaIncludes, IncludedSourceIsCheckedWithItsOwnNameAndLines) {
    morvatest::MapFiles files;
    // The fault sits on the included file's own third line, and the blank second line still
    // counts.
    files.files["/proj/EXTRA.MRV"] = joinCrLf({"Om( " + P + " 30 )", " ", "Foo( 1 2 3 )"});
    morva::Options opts;
    opts.sourceName = "demo.mrv";
    opts.sourceDir = "/proj";
    // The name in Include is looked up under sourceDir and matched to /proj/EXTRA.MRV without
    // regard to case. The diagnostic carries that stored name, not demo.mrv.
    morva::Result r = morva::assemble(withFrame({"Include(  extra.mrv  )"}), files, opts);
    ASSERT_EQ(r.errorCount(), 1) << describe(r);
    EXPECT_EQ(r.diagnostics[0].file, "EXTRA.MRV");
    EXPECT_EQ(r.diagnostics[0].line, 3);
}

TEST(MorvaIncludes, NestingStopsAtEightLevels) {
    morvatest::MapFiles files;
    // i1 to i9 each include the next, and i10 holds the one real command, so the chain is ten
    // files deep below the main source.
    for (int i = 1; i <= 9; ++i)
        files.files["/p/i" + std::to_string(i) + ".mrv"] = joinCrLf({"Include( i" + std::to_string(i + 1) + ".mrv )"});
    files.files["/p/i10.mrv"] = joinCrLf({"Om( " + P + " 30 )"});
    morva::Options opts;
    opts.sourceDir = "/p";
    morva::Result r = morva::assemble(withFrame({"Include( i1.mrv )"}), files, opts);
    // The refusal is reported inside i8, at its Include of i9. Eight included levels below the
    // main source are accepted and the ninth is not, so i9 and i10 are never opened.
    ASSERT_EQ(r.errorCount(), 1) << describe(r);
    EXPECT_EQ(r.diagnostics[0].file, "i8.mrv");
    EXPECT_NE(r.diagnostics[0].text.find("nested too deeply"), std::string::npos);
}

// Files that include each other several times each: the work grows with
// every level, so the run stops including after a fixed number of files.
TEST(MorvaIncludes, IncludedFilesAreCountedOverTheWholeRun) {
    // CountingFiles counts every read the assembler makes through read and returns no content
    // after 20000 reads, so an unchecked fan-out would still end.
    struct CountingFiles : morvatest::MapFiles {
        int reads = 0;
        std::optional<std::string> read(const std::string& path, std::size_t maxBytes) override {
            if (++reads > 20000) return std::nullopt;  // far beyond any limit: stop the fan-out here
            return MapFiles::read(path, maxBytes);
        }
    } files;
    // Seven levels, each file including the next twelve times: nearly three
    // million files to read, all within the nesting limit.
    for (int i = 1; i <= 6; ++i) {
        // Each of f1 to f6 holds twelve identical Include lines naming the next file.
        std::vector<std::string> lines(12, "Include( f" + std::to_string(i + 1) + ".mrv )");
        files.files["/p/f" + std::to_string(i) + ".mrv"] = joinCrLf(lines);
    }
    files.files["/p/f7.mrv"] = joinCrLf({"Om( " + P + " 30 )"});
    morva::Options opts;
    opts.sourceDir = "/p";
    morva::Result r = morva::assemble(withFrame({"Include( f1.mrv )"}), files, opts);
    // Reading stops at the limit: the 4097th include is refused before its file is read.
    EXPECT_EQ(files.reads, 4096);
    ASSERT_FALSE(r.ok());
    // The first diagnostic must be the limit error itself. The failure output keeps only the first
    // 2000 characters of describe.
    const morva::Diagnostic& first = r.diagnostics[0];
    EXPECT_EQ(first.severity, morva::Severity::Error);
    EXPECT_EQ(first.text, "Include: too many included files (4096 in one run)") << describe(r).substr(0, 2000);
    // Read depth first, a whole f6 subtree is 13 files, an f5 157, an f4
    // 1885: f1, f2, f3, two f4 subtrees, the third f4, two f5 subtrees, the
    // third f5 and an f6 make 4090, and that f6 names the 4097th file on its
    // seventh line.
    EXPECT_EQ(first.file, "f6.mrv");
    EXPECT_EQ(first.line, 7);
}

TEST(MorvaIncludes, IncludedBytesAreCountedOverTheWholeRun) {
    // Sixteen includes of 16 MB fill the 256 MB of a run; the seventeenth is refused.
    morvatest::MapFiles files;
    std::string big;
    // Each comment line is 1 + 1021 + 2 = 1024 bytes, so the loop fills the 16 MiB (16 << 20
    // bytes) with exactly 16384 of them, and the space padding after it has nothing to add.
    const std::string comment = ";" + std::string(1021, 'c') + "\r\n";
    while (big.size() + comment.size() <= (16u << 20)) big += comment;
    big += std::string((16u << 20) - big.size(), ' ');
    files.files["/p/big.mrv"] = std::move(big);
    morva::Options opts;
    opts.sourceName = "demo.mrv";
    opts.sourceDir = "/p";
    // The same file is included seventeen times, and every inclusion counts toward the total, not
    // only distinct files.
    morva::Result r = morva::assemble(withFrame(std::vector<std::string>(17, "Include( big.mrv )")), files, opts);
    ASSERT_EQ(r.errorCount(), 1) << describe(r);
    EXPECT_EQ(r.diagnostics[0].file, "demo.mrv");
    EXPECT_EQ(r.diagnostics[0].line, 19);
    EXPECT_EQ(r.diagnostics[0].text, "Include: included files too large in total (256 MB in one run)");
}

TEST(MorvaIncludes, MissingAndSelfIncludingFilesAreErrors) {
    morvatest::MapFiles files;
    // loop.mrv names itself by a full path in upper case, so the self-include is caught even
    // though the spelling differs.
    files.files["/proj/loop.mrv"] = joinCrLf({"Include(  /proj/LOOP.MRV  )"});
    morva::Options opts;
    opts.sourceDir = "/proj";
    // An absolute path that is not stored is reported as not found.
    morva::Result missing = morva::assemble(withFrame({"Include(  /proj/none.mrv  )"}), files, opts);
    EXPECT_EQ(missing.errorCount(), 1) << describe(missing);
    EXPECT_NE(describe(missing).find("not found"), std::string::npos);
    morva::Result loop = morva::assemble(withFrame({"Include(  loop.mrv  )"}), files, opts);
    EXPECT_EQ(loop.errorCount(), 1) << describe(loop);
    EXPECT_NE(describe(loop).find("includes itself"), std::string::npos);
}

// All families in one source, read back as the linker reads it.
TEST(MorvaBgl, EverySectionReadsBackWithTheRightRecords) {
    // The families are joined in order into one body under one frame.
    std::vector<std::string> body;
    for (const Family& f : kFamilies) body.insert(body.end(), f.body.begin(), f.body.end());
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(withFrame(body), files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    const bglwalk::Walk w = bglwalk::walk(r.bgl);
    ASSERT_EQ(w.fault, "");

    // Header: format word and the bounds of the Header command.
    EXPECT_EQ(bglwalk::u16(r.bgl, 0), 1);
    // The four 32-bit values after the format word are the Header bounds in the order north,
    // south, east, west, converted with latUnits and lonUnits.
    EXPECT_EQ(bglwalk::s32(r.bgl, 2), morva::latUnits(45.63));
    EXPECT_EQ(bglwalk::s32(r.bgl, 6), morva::latUnits(45.38));
    EXPECT_EQ(bglwalk::s32(r.bgl, 10), morva::lonUnits(-4.88));
    EXPECT_EQ(bglwalk::s32(r.bgl, 14), morva::lonUnits(-5.13));
    // The copyright follows the header as its text.
    const std::string text(r.bgl.begin() + 128, r.bgl.begin() + 128 + 27);
    // The text is stored with CR LF appended: 25 characters + 2 = 27 bytes.
    EXPECT_EQ(text, "A. Author [Brenvik v2.10]\r\n");
    EXPECT_EQ(bglwalk::u32(r.bgl, 18), 128 + 27);  // the first section follows the text

    // VOR/ILS: 110.30 is channel 46 (two ILS), 113.40 channel 108 (one VOR).
    ASSERT_TRUE(w.sections.count(0));
    // Channels count 50 kHz steps from 108.00: (110.30 − 108.00) / 0.05 = 46 and (113.40 − 108.00)
    // / 0.05 = 108. lowFreq and highFreq are the lowest and highest channels in use.
    EXPECT_EQ(w.lowFreq, 46);
    EXPECT_EQ(w.highFreq, 108);
    EXPECT_EQ(w.stationsPerFreq.at(46), 2);
    EXPECT_EQ(w.stationsPerFreq.at(108), 1);
    EXPECT_EQ(w.stationsPerFreq.size(), 2u);
    const auto& nav = w.sections.at(0).records;
    // The first record is an ILS of type 5, 54 bytes long, and the last is the VOR of type 4, 44
    // bytes long.
    ASSERT_EQ(nav.size(), 3u);
    EXPECT_EQ(nav[0].type, 5);
    EXPECT_EQ(nav[0].length, 54u);
    EXPECT_EQ(nav[2].type, 4);
    EXPECT_EQ(nav[2].length, 44u);
    // The VOR: range 10 NM in 2048 m units, the latitude on 24 bits in 2 m
    // units at offset 5, identifier (5 bytes) and name (24 bytes).
    EXPECT_EQ(r.bgl[nav[2].at + 1], 9);
    // The 24-bit latitude is a 16-bit word at offset 5 with its high byte at offset 7.
    EXPECT_EQ(bglwalk::u16(r.bgl, nav[2].at + 5) | (r.bgl[nav[2].at + 7] << 16), morva::lat24(45.0 + 31.0 / 60));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.bgl[nav[2].at + 15]), 3), "DMO");
    // The name is read up to its zero terminator, so the test also requires that terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.bgl[nav[2].at + 20])), "Saint_Martin");
    // Each station's band holds its latitude.
    for (std::size_t i = 0; i < w.sections.at(0).key1.size(); ++i) {
        EXPECT_LT(w.sections.at(0).key1[i], morva::latKey(45.5));
        EXPECT_GT(w.sections.at(0).key2[i], morva::latKey(45.5));
    }

    // Synthetic tiles of level 5. Row -3: two runs of two columns (the
    // column wrap splits them); row -4: two single tiles.
    ASSERT_TRUE(w.sections.count(5));
    // Rows are keyed in source order, −3 before −4.
    EXPECT_EQ(w.sections.at(5).key1, (std::vector<std::int16_t>{-3, -4}));
    const auto& tiles = w.sections.at(5).records;
    ASSERT_EQ(tiles.size(), 4u);
    // Type 4 holds a single tile and type 5 a run. Row −3's runs are 4094 to 4095 and 0 to 1,
    // split where the column number wraps to 0.
    EXPECT_EQ(tiles[2].type, 4);  // single tiles of the second row
    EXPECT_EQ(tiles[3].type, 4);
    EXPECT_EQ(tiles[0].type, 5);
    EXPECT_EQ(bglwalk::u16(r.bgl, tiles[0].at + 1), 4094);
    EXPECT_EQ(bglwalk::u16(r.bgl, tiles[0].at + 3), 4095);
    EXPECT_EQ(bglwalk::u16(r.bgl, tiles[1].at + 1), 0);
    // The record whose run starts at column 0 carries the code 01 of its second tile, the Block at
    // column 1.
    EXPECT_EQ(r.bgl[tiles[1].at + 5 + 7], 0x01);  // second tile of the run: code 01

    // Static visual: one record per Area block, one per placed macro.
    ASSERT_TRUE(w.sections.count(9));
    int area5 = 0, areaB = 0, macros = 0;
    // Area type "b" is read as hexadecimal and becomes record type 11. Any record of another type
    // is counted as a placed macro.
    for (const auto& rec : w.sections.at(9).records) (rec.type == 5 ? area5 : rec.type == 11 ? areaB : macros)++;
    EXPECT_EQ(area5, 6);   // fuel, polygon, mountain, line, road, building
    EXPECT_EQ(areaB, 3);   // two runway areas, the tower
    EXPECT_EQ(macros, 0);  // the macro files are missing here: nothing is placed

    EXPECT_EQ(w.sections.at(11).records.size(), 2u);  // menu entries
    EXPECT_EQ(w.sections.at(13).records.size(), 1u);  // ATIS
    EXPECT_EQ(w.sections.at(14).records.size(), 1u);  // NDB
    EXPECT_EQ(w.sections.at(14).records[0].length, 42u);
    EXPECT_EQ(w.sections.at(15).records.size(), 1u);  // dynamic scenery
    EXPECT_EQ(w.sections.at(16).records.size(), 4u);  // LandMe and three markers
    // Sections that no family here produces must be absent altogether, not present and empty.
    for (int unsupported : {7, 8, 10, 12, 17, 18, 19, 20, 21}) EXPECT_FALSE(w.sections.count(unsupported)) << unsupported;

    // The ATIS record keeps its runways and its message.
    const auto& atis = w.sections.at(13).records[0];
    EXPECT_EQ(r.bgl[atis.at + 14], 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.bgl[atis.at + 20])), "Information Alpha {wind calm}");

    // The exclusion file: its own BGL with one exclusion record.
    ASSERT_EQ(r.extraFiles.size(), 1u);
    // GenExcl writes a file of its own, under the path it names, apart from the main BGL.
    EXPECT_EQ(r.extraFiles[0].path, "/p/demo_exc.bgl");
    const bglwalk::Walk x = bglwalk::walk(r.extraFiles[0].bytes);
    ASSERT_EQ(x.fault, "");
    ASSERT_EQ(x.sections.size(), 1u);
    ASSERT_EQ(x.sections.at(19).records.size(), 1u);
    const std::size_t e = x.sections.at(19).records[0].at;
    // The flags word comes first, then north, south, east and west.
    EXPECT_EQ(bglwalk::u16(r.extraFiles[0].bytes, e + 1), 0xD3);
    // North is the first latitude of the GenExcl corner lines, 45:30:10.
    EXPECT_EQ(bglwalk::s32(r.extraFiles[0].bytes, e + 3), morva::latUnits(45.0 + 30.0 / 60 + 10.0 / 3600));
}

TEST(MorvaBgl, LabelsOfABlockPointAtTheirCommands) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(withFrame({"Area(  5  " + P + "  6  )", "    Jump( :End )", "    Smoothing( 1 )", ":End",
                                                 "    Smoothing( 0 )", "EndA"}),
                                      files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    const bglwalk::Walk w = bglwalk::walk(r.bgl);
    ASSERT_EQ(w.fault, "");
    // The drawing commands begin 12 bytes into the Area record.
    const std::size_t code = w.sections.at(9).records[0].at + 12;
    // JUMP (0Dh) with the offset of the second ANTI_ALIAS counted from the
    // JUMP's first byte (JUMP 4 bytes, ANTI_ALIAS 4 bytes), then EOF.
    const std::vector<std::uint8_t> want = {0x0D, 0, 8, 0, 0x81, 0, 1, 0, 0x81, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(r.bgl.begin() + static_cast<std::ptrdiff_t>(code), r.bgl.begin() + static_cast<std::ptrdiff_t>(code + want.size())), want);
}

TEST(MorvaBgl, EmptySceneryIsAHeaderAlone) {
    morvatest::MapFiles files;
    // With an empty body the frame alone yields exactly the 128-byte header and no sections. This
    // is the size that FamilyTest requires every family to reach.
    morva::Result r = morva::assemble(withFrame({}), files, {});
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.bgl.size(), 128u);
    EXPECT_EQ(bglwalk::walk(r.bgl).sections.size(), 0u);
}

}  // namespace
