// The bytes that morva writes: each command family against the layout of
// the SDK's macro file, the records of the documents' worked examples, the
// values that do not fit their fields, and the round trip through the
// inspector (source -> BGL -> morva --dump --source -> BGL).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "bgl.h"
#include "bgl_walk.h"
#include "dump.h"
#include "encoders.h"
#include "helpers.h"
#include "morva.h"
#include "opcodes.h"

using morvatest::describe;
using morvatest::withFrame;

namespace {

using Bytes = std::vector<std::uint8_t>;
// The position used throughout: 45:30:00 north and 5 degrees west, which the expected bytes encode
// as latitude48(45.5) and longitude48(-5.0).
const std::string P = "45:30:00.0000 -005:00:00.0000";

// The opcodes of the first static scenery area, without the final EOF.
Bytes areaCode(const morva::Result& r, std::size_t index = 0) {
    // Takes the index-th record of section 9. With no such record the result is empty, so the
    // caller's comparison fails. The first 12 bytes are the record's header, which ends with the
    // u16 length at offset 10 that recordLength reads.
    const bglwalk::Walk w = bglwalk::walk(r.bgl);
    EXPECT_EQ(w.fault, "");
    if (!w.sections.count(9) || w.sections.at(9).records.size() <= index) return {};
    const auto& rec = w.sections.at(9).records[index];
    Bytes code(r.bgl.begin() + static_cast<std::ptrdiff_t>(rec.at + 12), r.bgl.begin() + static_cast<std::ptrdiff_t>(rec.at + rec.length));
    EXPECT_GE(code.size(), 2u);
    // Every area ends with a zero word; it is checked and dropped so that cases list only their
    // own opcodes.
    EXPECT_EQ(code[code.size() - 2], 0);  // EOF
    EXPECT_EQ(code[code.size() - 1], 0);
    code.resize(code.size() - 2);
    return code;
}

// Writes v as 6 little-endian bytes, the low 16 bits and then the next 32. For a value carrying a
// 16-bit fraction, 180 * 65536 gives 00 00 B4 00 00 00.
void append48(Bytes& b, std::int64_t v) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(((v >> 16) >> (8 * i)) & 0xFF));
}

// family names the row in failure messages and in the round-trip test.
struct OpcodeCase {
    const char* family;
    std::vector<std::string> body;  // lines inside one Area block
    Bytes want;                     // its opcodes, byte by byte
};

Bytes refPointBytes() {
    // SCALE_AGL: label to the EOF 32 bytes on, V1= 20000, V2= 0, 0, scale 1
    // (65536), then latitude, longitude and altitude on 48 bits.
    Bytes b = {0x77, 0, 32, 0, 0x20, 0x4E, 0, 0, 0, 0, 0, 0, 1, 0};
    // The 45:30:00 of P is 45.5 degrees; the altitude field is zero.
    append48(b, morva::latitude48(45.5));
    append48(b, morva::longitude48(-5.0));
    append48(b, 0);
    return b;
}

// Offsets in these bytes are signed, little-endian and counted from the start of their own opcode.
// In the calls row, :A lies 28 bytes after LayerCall (6 + 4 + 4 + 4 + 10), so the offsets fall to
// 22, 18, 14 and 10 as each call starts later. Jump( :Top ) is FE FF, that is -2, back over the
// two bytes of Perspective. Angles are fractions of 65536 per turn, so the 90 of RotatedCall is
// 0x4000.
const OpcodeCase kOpcodeCases[] = {
    {"colours", {"SurfaceColor( 2C F0 )", "LineColor( 7F F0 )", "ShadedColor( 1A 68 )"},
     {0x52, 0, 0x2C, 0xF0, 0x51, 0, 0x7F, 0xF0, 0x50, 0, 0x1A, 0x68}},
    {"variables and tests", {"IfVarRange( :A 0346 2 4 )", ":A", "IfVarAnd( :B 028C 0002 )", ":B", "SetVar( 288 1 )"},
     {0x24, 0, 10, 0, 0x46, 0x03, 2, 0, 4, 0, 0x39, 0, 8, 0, 0x8C, 0x02, 2, 0, 0x26, 0, 0x88, 0x02, 1, 0}},
    {"jump to the end of the area", {"Jump( : )", "Perspective"}, {0x0D, 0, 6, 0, 0x7D, 0}},
    {"jump backwards", {":Top", "Perspective", "Jump( :Top )"}, {0x7D, 0, 0x0D, 0, 0xFE, 0xFF}},
    {"points and a surface",
     {"Points( 1 -200 0 -100  200 0 100 )", "StartSurface", "MoveToPt( 1 )", "DrawToPt( 2 1 )", "EndSurface"},
     {0x1A, 0, 1, 0, 2, 0, 0x38, 0xFF, 0, 0, 0x9C, 0xFF, 0xC8, 0, 0, 0, 0x64, 0, 0x05, 0, 0x0F, 0, 1, 0, 0x10, 0, 2, 0, 0x10, 0, 1, 0,
      0x08, 0}},
    {"polygon with its plane",
     {"Points( 0  0 0 0  10 0 0  10 10 0 )", "ConcavePoly", "Poly( a 0 1 2 )"},
     {0x1A, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 10, 0, 10, 0, 0, 0, 0x38, 0, 0x3E, 0, 3, 0, 0, 0, 0, 0, 0xFF, 0x7F, 0,
      0, 0, 0, 0, 0, 1, 0, 2, 0}},
    {"shaded polygon on points with normals",
     {"VecPoints( a 1  0 10 0  0 0 10  10 0 0 )", "ShadedPoly( xz 1 2 3 )"},
     {0x29, 0, 1, 0, 3, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0xFF, 0x7F, 10, 0, 0, 0, 0, 0, 0xFF,
      0x7F, 0, 0, 0, 0, 0x2A, 0, 3, 0, 0, 0, 0xFF, 0x7F, 0, 0, 0xF6, 0xFF, 0x04, 0, 1, 0, 2, 0, 3, 0}},
    {"lines", {"MoveTo( 0 0 0 )", "DrawTo( 1 -1 2 )", "DotLine( -200 0 -100 200 0 -100 21 )"},
     {0x06, 0, 0, 0, 0, 0, 0, 0, 0x07, 0, 1, 0, 0xFF, 0xFF, 2, 0, 0x35, 0, 0x38, 0xFF, 0, 0, 0x9C, 0xFF, 0xC8, 0, 0, 0, 0x9C, 0xFF, 21, 0}},
    {"roads and taxiways", {"RoadMoveTo( 4 300 0 -566 )", "RoadLineTo( 300 0 34 )", "TaxiMoveTo( -6 -2525 0 -75 )", "TaxiLineTo( 1 2 3 )"},
     {0x69, 0, 4, 0, 0x2C, 0x01, 0, 0, 0xCA, 0xFD, 0x6A, 0, 0x2C, 0x01, 0, 0, 0x22, 0, 0x6E, 0, 0xFA, 0xFF, 0x23, 0xF6, 0, 0, 0xB5, 0xFF, 0x6F,
      0, 1, 0, 2, 0, 3, 0}},
    {"texture and smoothing", {"Bitmap( gazon.r8 1 0 0 0 )", "Smoothing( 1 )"},
     {0x18, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 'g', 'a', 'z', 'o', 'n', '.', 'r', '8', 0, 0, 0, 0, 0, 0, 0x81, 0, 1, 0}},
    {"building and surface type", {"Building( 0 0 0 3 60 25 D FFFF )", "SurfaceType( 0 3000 3000 420 )"},
     {0x49, 0, 0x0D, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 3, 0, 60, 0, 25, 0, 0x55, 0, 0, 0, 0xB8, 0x0B, 0xB8, 0x0B, 0xA4, 0x01}},
    {"calls", {"LayerCall( :A 24 )", "PerspectiveCall( :A )", "ShadowCall( :A )", "Call( :A )", "RotatedCall( :A 0 0 90 )", ":A", "Return"},
     {0x74, 0, 28, 0, 24, 0, 0x32, 0, 22, 0, 0x3F, 0, 18, 0, 0x23, 0, 14, 0, 0x33, 0, 10, 0, 0, 0, 0, 0, 0, 0x40, 0x22, 0}},
    {"monitor box", {"Monitor3d( : -20000 20000 0 3000 -20000 20000 )"},
     {0x73, 0, 16, 0, 0xE0, 0xB1, 0x20, 0x4E, 0, 0, 0xB8, 0x0B, 0xE0, 0xB1, 0x20, 0x4E}},
    {"reference point", {"RefPoint( 7 : 1 " + P + " V1= 20000 )"}, refPointBytes()},
    {"raw words", {"Raw( 0002 0002 )"}, {0x02, 0, 0x02, 0}},
};

class OpcodeTest : public ::testing::TestWithParam<OpcodeCase> {};

TEST_P(OpcodeTest, AssemblesToTheDocumentedBytes) {
    const OpcodeCase& c = GetParam();
    // Each row is wrapped in an area of radius 6 at P and closed with EndA; withFrame puts the
    // common frame lines in front.
    std::vector<std::string> body = {"Area(  5  " + P + "  6  )"};
    body.insert(body.end(), c.body.begin(), c.body.end());
    body.push_back("EndA");
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(withFrame(body), files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    // Only the area's own opcodes are compared, since areaCode strips the record header and the
    // final EOF.
    EXPECT_EQ(areaCode(r), c.want) << c.family;
}

// Tests are named by row index, since family texts contain blanks that gtest does not accept in
// names.
INSTANTIATE_TEST_SUITE_P(Morva, OpcodeTest, ::testing::ValuesIn(kOpcodeCases),
                         [](const ::testing::TestParamInfo<OpcodeCase>& i) { return std::to_string(i.index); });

TEST(MorvaOpcodes, RunwayIsTheSixtyFourBytesOfTheMacroFile) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(
        withFrame({"Area( b  " + P + "  30 )", "    RunwayData(   " + P + " Alt 420 Heading 90 Length 5905 Width 147 Markers 7F Id 09L",
                   "      Surface 1 Lights 7 ThrLightsN 4 ThrLightsF 2 AprLN 7 StrobesN 2 VasiBarsN 1 VasiSlopeN 3 VasiSpaceN 360",
                   "      VasiDistN 2140 VasiSideN 88 ThrOffN 492 ExtF 199 )", "EndA"}),
        files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    const Bytes code = areaCode(r);
    // The area's opcodes are exactly one runway record.
    ASSERT_EQ(code.size(), morva::kRunwaySize);
    EXPECT_EQ(code[0], 0x44);
    Bytes lat;
    append48(lat, morva::latitude48(45.5));
    // Bytes 2 to 7 hold the 48-bit latitude, laid out as by append48.
    EXPECT_EQ(Bytes(code.begin() + 2, code.begin() + 8), lat);
    EXPECT_EQ(bglwalk::s32(code, 16), 420);         // whole metres of the altitude
    EXPECT_EQ(bglwalk::u16(code, 20), 0x4000);     // 90 degrees
    EXPECT_EQ(bglwalk::u16(code, 22), 5905);       // feet
    EXPECT_EQ(bglwalk::u16(code, 24), 147);
    EXPECT_EQ(code[26], 0x7F);                     // markers
    EXPECT_EQ(code[27], 9);                        // runway 09
    EXPECT_EQ(code[28], 7);                        // lights
    // The L of Id 09L takes its own byte after the number 9.
    EXPECT_EQ(code[29], 1);                        // L
    EXPECT_EQ(code[30], 1);                        // surface
    // The near count takes the low nibble and the far count the high one, so 4 and 2 make 0x24.
    EXPECT_EQ(code[31], 0x24);                     // threshold lights near 4, far 2
    EXPECT_EQ(bglwalk::u16(code, 32), 492);
    EXPECT_EQ(bglwalk::u16(code, 38), 199);
    EXPECT_EQ(code[41], 7);                        // near approach lights
    EXPECT_EQ(code[42], 2);
    EXPECT_EQ(code[43], 1);
    // 3/360 of 65536 is 546.13, kept as 546.
    EXPECT_EQ(bglwalk::u16(code, 44), 546);        // 3 degrees
    EXPECT_EQ(bglwalk::u16(code, 46), 88);
    EXPECT_EQ(bglwalk::u16(code, 48), 2140);
    EXPECT_EQ(bglwalk::u16(code, 50), 360);
}

// The ADF Radio Entities example: GLENVIEW at 269 kHz, 2339677 (23B35Dh)
// units of 2 m north, C17AB5h of 2^24 per turn, 180 m, range 80 x 2048 m.
TEST(MorvaGolden, NdbOfTheAdfRadioExample) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(
        withFrame({"Ndb( 269 88 GLNxx GLENVIEW ADF xxxxxxxxxxx 42:06:24.5423 -087:55:10.9205 180 )"}), files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    const bglwalk::Walk w = bglwalk::walk(r.bgl);
    ASSERT_EQ(w.fault, "");
    const auto& rec = w.sections.at(14).records.at(0);
    // The record is type 4, then 269 as the hex digits 02 69, the three-byte latitude and
    // longitude, 180 as B4 00, the range byte 80 and a five-byte identifier.
    Bytes want = {0x04, 0x69, 0x02, 0x00, 0x5D, 0xB3, 0x23, 0xB5, 0x7A, 0xC1, 0xB4, 0x00, 80, 'G', 'L', 'N', 'x', 'x'};
    // The 24-character name brings the record to 13 + 5 + 24 = 42 bytes, the length recordLength
    // gives type 4 in section 14.
    for (char c : std::string("GLENVIEW ADF xxxxxxxxxxx")) want.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(Bytes(r.bgl.begin() + static_cast<std::ptrdiff_t>(rec.at), r.bgl.begin() + static_cast<std::ptrdiff_t>(rec.at + 42)), want);
}

// The Object Entities example (a pier): a large object header of range 100
// km, SCALE at 4655147 m and 3249680518 pseudo-degrees, 180 m, scale 4096,
// six points, a white surface behind a test of the ground texture. The
// language has no command for SET_BRIGHTNESS, HAZE and a texture name with
// blanks: those are Raw words. The document's object ends without EOF;
// morva ends every area with one.
TEST(MorvaGolden, ObjectOfTheObjectEntitiesExample) {
    const std::string lat = "41:53:20.3727347714", lon = "-087:36:53.7321487069";
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(
        withFrame({"Area( 5 " + lat + " " + lon + " 100 )", "RefPoint( 2 :end 0.0625 " + lat + " " + lon + " E= 180 V1= 0 V2= 0 )",
                   "Points( 0  -65 0 199  -50 0 199  66 0 52  87 0 24  88 0 -56  -65 0 -56 )", "SurfaceColor( 04 F0 )", "Raw( 0030 1000 )",
                   "StartSurface", "IfVarAnd( :cont 0340 FFFF )", "Raw( 0018 0000 0000 0000 0000 656D 7264 7369 2065 722E 2038 0000 )",
                   "Raw( 001E 0000 )", ":cont", "MoveToPt( 0 )", "DrawToPt( 1 2 3 4 5 )", "EndSurface", ":end", "EndA"}),
        files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    const bglwalk::Walk w = bglwalk::walk(r.bgl);
    ASSERT_EQ(w.fault, "");
    const std::size_t at = w.sections.at(9).records.at(0).at;
    // Type 5 is one of the three types recordLength accepts in section 9; the latitude follows at
    // +1, the longitude at +5 and the range byte at +9.
    EXPECT_EQ(r.bgl[at], 5);
    EXPECT_EQ(bglwalk::s32(r.bgl, at + 1), 4655147);
    EXPECT_EQ(static_cast<std::uint32_t>(bglwalk::u32(r.bgl, at + 5)), 3249680518u);
    EXPECT_EQ(r.bgl[at + 9], 100);
    // The scale field at bytes 10 to 13 is 0x00001000, which is 4096, or 0.0625 of the 65536 that
    // stands for scale 1 in refPointBytes.
    Bytes want = {0x2F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0, 0};  // SCALE, its end patched below
    append48(want, std::int64_t{4655147} * 65536);
    // This is the header's 3249680518 read as signed: 3249680518 - 2^32 = -1045286778.
    append48(want, std::int64_t{-1045286778} * 65536);
    append48(want, std::int64_t{180} * 65536);
    // Each value is one little-endian word: 0xF004 gives the 04 F0 of SurfaceColor, the points are
    // 0x1A, first index 0, count 6 and three words each, and the offset after 0x39 is left 0 to be
    // patched.
    for (int v : {0x1A, 0, 6, -65, 0, 199, -50, 0, 199, 66, 0, 52, 87, 0, 24, 88, 0, -56, -65, 0, -56, 0x52, 0xF004, 0x30, 0x1000, 0x05, 0x39, 0,
                  0x340, 0xFFFF, 0x18, 0, 0, 0, 0})
        for (int k = 0; k < 2; ++k) want.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF));
    // The texture name's Raw words are expected back as these twelve characters, each word stored
    // low byte first.
    for (char c : std::string("medrise .r8 ")) want.push_back(static_cast<std::uint8_t>(c));
    // The zero word ends the texture words and 0x1E 0 is the HAZE Raw. Then come MoveToPt, one
    // 0x10 opcode per point of DrawToPt, and EndSurface.
    for (int v : {0, 0x1E, 0, 0x0F, 0, 0x10, 1, 0x10, 2, 0x10, 3, 0x10, 4, 0x10, 5, 0x08})
        for (int k = 0; k < 2; ++k) want.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF));
    // :end is the end of these 146 bytes; since SCALE starts at 0, its offset is the whole size,
    // which fits in the low byte.
    want[2] = static_cast<std::uint8_t>(want.size());  // SCALE jumps to object_end
    // IFMSK at its place jumps to #cont, after the texture and HAZE.
    const std::size_t ifmsk = 32 + 6 + 36 + 4 + 4 + 2;
    // Counted from its own start, the offset skips its own 8 bytes, the 24 of the texture Raw and
    // the 4 of HAZE, landing on MoveToPt at byte 120.
    want[ifmsk + 2] = 8 + 24 + 4;
    EXPECT_EQ(areaCode(r), want);
}

// The VOR Placement Example: one VOR on 110.60 MHz (channel 52), so both
// channel words of the header are 52; its band is 200 keys either way of
// its own key 9113 (a range of 50 x 2048 m).
TEST(MorvaGolden, VorOfThePlacementExample) {
    morvatest::MapFiles files;
    // Key 9113 is 41.984 degrees; 55 NM are 50 units of 2048 m.
    morva::Result r = morva::assemble(withFrame({"Vor( 110.60 55 1 0 ORD OHARE 41:59:03.0000 -087:54:17.0000 200 0 )"}), files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    EXPECT_EQ(bglwalk::s16(r.bgl, 22), 52);
    EXPECT_EQ(bglwalk::s16(r.bgl, 24), 52);
    // Header offset 18 is section 0 in bgl_walk's table. Its only frequency-table entry is for 52,
    // since low and high are both 52.
    const std::size_t sec = bglwalk::u32(r.bgl, 18);
    EXPECT_EQ(r.bgl[sec], 1);                       // BAND_SET_DEFINE
    // The table entry's u32 at +1 counts from the section start, as walk() reads it.
    const std::size_t index = sec + bglwalk::u32(r.bgl, sec + 1);
    EXPECT_EQ(r.bgl[index], 21);                    // LATBAND_REL
    // The band keys are 9113 less and plus the 200 given.
    EXPECT_EQ(bglwalk::s16(r.bgl, index + 1), 9113 - 200);
    EXPECT_EQ(bglwalk::s16(r.bgl, index + 3), 9113 + 200);
    // One 9-byte entry comes first, then the 0 that ends the index list.
    EXPECT_EQ(r.bgl[index + 9], 0);                 // EOL
    const std::size_t rec = sec + bglwalk::u32(r.bgl, index + 5);
    EXPECT_EQ(r.bgl[rec], 4);
    EXPECT_EQ(r.bgl[rec + 1], 50);                  // range
    EXPECT_EQ(r.bgl[rec + 4], 1);                   // flags
    // The latitude has 24 bits: a u16 at +5 with the byte at +7 as its high part.
    EXPECT_EQ(bglwalk::u16(r.bgl, rec + 5) | (r.bgl[rec + 7] << 16), morva::lat24(41.0 + 59.0 / 60 + 3.0 / 3600));
    EXPECT_EQ(bglwalk::s16(r.bgl, rec + 11), 200);  // altitude
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.bgl[rec + 15]), 3), "ORD");
    // 44 is the length recordLength gives a type 4 record of section 0, so the list's end byte
    // follows the only station.
    EXPECT_EQ(r.bgl[rec + 44], 0);                  // end of the station list
}

// The Facilities Entities example: STATE records with BCD frequencies,
// COM 121.30 as 2130h, NAV1 114.20 as 1420h, NAV2 113.90 as 1390h.
TEST(MorvaGolden, MenuEntryOfTheFacilitiesExample) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(
        withFrame({"Menu( USA - Illinois )", "MenuEntry( 41:51:36.0000 -087:36:30.0000 180 0 121.30 114.20 355 113.90 121 Chicago Meigs Runway 36 )"}),
        files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    const bglwalk::Walk w = bglwalk::walk(r.bgl);
    ASSERT_EQ(w.fault, "");
    // The record is type 3 of section 11, whose signed length sits at +1.
    const std::size_t e = w.sections.at(11).records.at(0).at;
    EXPECT_EQ(bglwalk::s32(r.bgl, e + 11), 180 * 256);  // altitude in 1/256 m
    EXPECT_EQ(bglwalk::u16(r.bgl, e + 17), 0x2130);
    EXPECT_EQ(bglwalk::u16(r.bgl, e + 19), 0x1420);
    // The 355 and the 121 at +25 are plain binary words, unlike the BCD frequencies around them.
    EXPECT_EQ(bglwalk::u16(r.bgl, e + 21), 355);
    EXPECT_EQ(bglwalk::u16(r.bgl, e + 23), 0x1390);
    EXPECT_EQ(bglwalk::u16(r.bgl, e + 25), 121);
    // The name is read up to its 0 byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.bgl[e + 27])), "Chicago Meigs Runway 36");
}

// The Seed Entities example: row 65 of its level holds the seed at
// longitude coordinate 386, flat (class and status 11h), 180 m and 1/256.
TEST(MorvaGolden, SeedOfTheSeedEntitiesExample) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(withFrame({"Synth  2 00065", "Block    00386  80  00  1111   180.00390625"}), files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    // Header offset 30 is section 2 in bgl_walk's table.
    const std::size_t sec = bglwalk::u32(r.bgl, 30);  // the SDK's level 9, as in its example
    // A 7-byte type 22 entry holds key 65 and a list offset of 8 from the section start, just past
    // itself and the 0 that ends the index.
    EXPECT_EQ(Bytes(r.bgl.begin() + static_cast<std::ptrdiff_t>(sec), r.bgl.begin() + static_cast<std::ptrdiff_t>(sec + 8)),
              (Bytes{22, 65, 0, 8, 0, 0, 0, 0}));  // COORD_LATBAND_REL, EOL
    // 386 is 0x0182, stored as 82 01. The altitude is a fraction byte 01 (1/256) and then 180 as a
    // whole-metre word. These 10 bytes match the length recordLength gives type 4 in sections 1 to
    // 6, and the list's 0 follows.
    EXPECT_EQ(Bytes(r.bgl.begin() + static_cast<std::ptrdiff_t>(sec + 8), r.bgl.begin() + static_cast<std::ptrdiff_t>(sec + 19)),
              (Bytes{4, 0x82, 0x01, 0x80, 0x00, 0x11, 0x11, 0x01, 180, 0, 0}));  // SEED_ENTITY, EOL
}

TEST(MorvaGolden, TileAltitudeIsAFractionByteThenWholeMetres) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(withFrame({"Synth  5 00592", "Block    00067  80  00  1111   420.5"}), files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    const bglwalk::Walk w = bglwalk::walk(r.bgl);
    const std::size_t t = w.sections.at(5).records.at(0).at;
    // 420.5 gives the fraction byte 0x80 (0.5 * 256), then 420 as A4 01; 67 comes first as a word.
    EXPECT_EQ(Bytes(r.bgl.begin() + static_cast<std::ptrdiff_t>(t), r.bgl.begin() + static_cast<std::ptrdiff_t>(t + 10)),
              (Bytes{4, 67, 0, 0x80, 0x00, 0x11, 0x11, 0x80, 0xA4, 0x01}));
}

// line counts body lines from 1, and the test adds the frame's length; message is a fragment
// searched for in the error text.
struct Misfit {
    const char* what;
    std::vector<std::string> body;
    int line;
    const char* message;
};

// 6000 points of three two-byte coordinates put 36000 bytes between Jump and :Far, beyond 32767,
// the farthest a signed 16-bit offset reaches forward.
std::vector<std::string> farJump() {
    std::vector<std::string> b = {"Area(  5  " + P + "  6  )", "    Jump( :Far )", "    Points( 0"};
    for (int i = 0; i < 6000; ++i) b.push_back("   1 0 1");
    b.push_back("   )");
    b.push_back(":Far");
    b.push_back("EndA");
    return b;
}

// The last row uses /api/one.api, which takes three parameters, while its Macro line gives only
// two, the two parts of P.
const Misfit kMisfits[] = {
    {"jump beyond 16 bits", farJump(), 2, "beyond the 16-bit offset"},
    {"VOR range beyond its byte", {"Vor( 113.4 300 3 -1.5 DMO Name " + P + " 30  0 )"}, 1, "range 300 NM does not fit"},
    {"NDB frequency below 100 Hz", {"Ndb( 385.25 10 DM Demo " + P + " 30 )"}, 1, "digits below 100 Hz"},
    {"NDB identifier too long", {"Ndb( 385 10 DMABCD Demo " + P + " 30 )"}, 1, "longer than its field (5 characters)"},
    {"COM frequency off its steps", {"Menu( Demo )", "MenuEntry( " + P + " 30 90 118.005 108.10 0 108.00 0 Rwy )"}, 2, "not a 10 kHz step"},
    {"area radius between its steps", {"Area(  5  " + P + "  305  )", "EndA"}, 1, "does not fit its field"},
    {"area radius beyond its byte", {"Area(  5  " + P + "  1110  )", "EndA"}, 1, "does not fit its field"},
    {"texture name too long", {"Area(  5  " + P + "  6  )", "    Bitmap( averylongname.r8 0 0 0 0 )", "EndA"}, 2, "longer than its field"},
    {"colour beyond its byte", {"Area(  5  " + P + "  6  )", "    SurfaceColor( 12C F0 )", "EndA"}, 2, "does not fit its field (0 to FF)"},
    {"layer beyond 16 bits", {"Area(  5  " + P + "  6  )", "    LayerCall( :A 70000 )", ":A", "    Return", "EndA"}, 2, "does not fit"},
    {"marker altitude beyond 16 bits", {"Om( " + P + " 40000 )"}, 1, "altitude 40000 does not fit"},
    {"ATIS range beyond its byte", {"Atis( 300 " + P + " 121.5 9 Information )"}, 1, "range (km) 300 does not fit"},
    {"copyright longer than the header text", {"Copyright( " + std::string(600, 'x') + " )"}, 1, "longer than its field (508"},
    {"ATIS message longer than its record", {"Atis( 20 " + P + " 121.5 9 " + std::string(1200, 'y') + " )"}, 1, "longer than 1000"},
    {"macro parameter not given", {"Macro( /api/one.api " + P + " )"}, 1, "parameter %3"},
};

class MisfitTest : public ::testing::TestWithParam<Misfit> {};

TEST_P(MisfitTest, IsAnErrorWithItsLine) {
    const Misfit& m = GetParam();
    morvatest::MapFiles files;
    // One macro file serves every row; only the last row calls it.
    files.files["/api/one.api"] = "Area( 5 %1 %2 %3 )\r\nEndA\r\n";
    morva::Options opts;
    opts.sourceName = "demo.mrv";
    morva::Result r = morva::assemble(withFrame(m.body), files, opts);
    EXPECT_FALSE(r.ok());
    const int line = m.line + static_cast<int>(morvatest::frame().size());
    bool found = false;
    // Other diagnostics, warnings included, are ignored; one matching error is enough.
    for (const morva::Diagnostic& d : r.diagnostics)
        found = found || (d.severity == morva::Severity::Error && d.line == line && d.text.find(m.message) != std::string::npos);
    EXPECT_TRUE(found) << m.what << ": expected line " << line << " with \"" << m.message << "\", got:\n" << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Morva, MisfitTest, ::testing::ValuesIn(kMisfits),
                         [](const ::testing::TestParamInfo<Misfit>& i) { return std::to_string(i.index); });

TEST(MorvaMacros, ParametersAreFilledInAndAnInnerAreaBecomesItsOwnRecord) {
    morvatest::MapFiles files;
    files.files["/api/lamp.api"] =
        "; %1 %2 position, %3 colour (a comment keeps its %9)\r\nArea( 5 %1 %2 4 )\r\n    SurfaceColor( %3 F0 )\r\nEndA\r\n";
    morva::Result r = morva::assemble(withFrame({"Area(  5  " + P + "  6  )", "    Perspective", "    Macro( /api/lamp.api " + P + " 0E )",
                                                 "    ConcavePoly", "EndA"}),
                                      files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    // The macro's area is closed first, then the outer one.
    EXPECT_EQ(areaCode(r, 0), (Bytes{0x52, 0, 0x0E, 0xF0}));
    // The outer area holds only Perspective and ConcavePoly, because the Macro line leaves no
    // bytes in it.
    EXPECT_EQ(areaCode(r, 1), (Bytes{0x7D, 0, 0x38, 0}));
}

// ---- round trip and inspector ----

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixtures name the program folder and the project folder of the
// machine that wrote them: both are found in this source tree.
class TreeFiles : public morvatest::MapFiles {
public:
    // A name starting with one of the three prefixes is looked up in the matching source-tree
    // folder, its rest matched case-insensitively against each entry. So both the upper-case API
    // prefix and files with other casing resolve. A matched prefix with no matching file gives
    // nullopt instead of falling through; other names go to MapFiles.
    std::optional<std::string> resolve(const std::string& name, const std::string& baseDir) override {
        namespace fs = std::filesystem;
        const fs::path root(BRENVIK_SOURCE_DIR);
        std::string n = name;
        for (const auto& [from, to] : {std::pair<std::string, fs::path>{"/opt/brenvik/api/", root / "resources" / "api"},
                                       {"/opt/brenvik/API/", root / "resources" / "api"},
                                       {"/home/pilot/scenery/", root / "samples"}}) {
            // rfind at position 0 only tests whether n starts with from.
            if (n.rfind(from, 0) == 0) {
                const std::string file = n.substr(from.size());
                for (const auto& e : fs::directory_iterator(to))
                    if (morva::iequals(e.path().filename().string(), file)) return e.path().string();
                return std::nullopt;
            }
        }
        return MapFiles::resolve(name, baseDir);
    }
    // Files held in memory take precedence; anything else is read from disk and refused when it is
    // larger than maxBytes.
    std::optional<std::string> read(const std::string& path, std::size_t maxBytes) override {
        if (files.count(path)) return MapFiles::read(path, maxBytes);
        std::string s = readFile(path);
        if (s.size() > maxBytes) return std::nullopt;
        return s;
    }
};

// Assembles, dumps as source, assembles that again: the same bytes, and an
// inspector that met nothing it does not know.
void roundTrip(const std::string& source, const std::string& name) {
    // Only the first assembly sees the source tree. The second uses an empty MapFiles, so the
    // dumped source must hold everything inline, the bodies of macros included.
    TreeFiles files;
    morva::Result first = morva::assemble(source, files, {});
    ASSERT_TRUE(first.ok()) << name << "\n" << describe(first);
    const morva::DumpResult text = morva::dumpBgl(first.bgl, morva::DumpFormat::Text);
    // The text dump must report no unknown record and no problem.
    EXPECT_EQ(text.unknown, 0) << name;
    EXPECT_TRUE(text.problems.empty()) << name << ": " << (text.problems.empty() ? "" : text.problems[0]);
    const morva::DumpResult src = morva::dumpBgl(first.bgl, morva::DumpFormat::Source);
    morvatest::MapFiles none;
    morva::Result second = morva::assemble(src.text, none, {});
    ASSERT_TRUE(second.ok()) << name << "\n" << describe(second);
    EXPECT_TRUE(second.bgl == first.bgl) << name << ": the source of the dump assembles to other bytes";
    // Each extra file is dumped alone and must reassemble to exactly one extra file with the same
    // bytes.
    for (const morva::ExtraFile& x : first.extraFiles) {
        const morva::DumpResult xs = morva::dumpBgl(x.bytes, morva::DumpFormat::Source);
        EXPECT_TRUE(xs.problems.empty()) << name << " exclusion";
        morva::Result again = morva::assemble(xs.text, none, {});
        ASSERT_TRUE(again.ok()) << describe(again);
        ASSERT_EQ(again.extraFiles.size(), 1u);
        EXPECT_TRUE(again.extraFiles[0].bytes == x.bytes) << name << ": the exclusion file reads back to other bytes";
    }
}

TEST(MorvaRoundTrip, GeneratedSourcesReadBackToTheSameBytes) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& e : fs::directory_iterator(fs::path(BRENVIK_SOURCE_DIR) / "tests" / "fixtures" / "gen")) {
        if (e.path().extension() != ".mrv") continue;
        roundTrip(readFile(e.path()), e.path().filename().string());
        ++count;
    }
    // A count above zero keeps a folder without .mrv files from passing unnoticed.
    EXPECT_GT(count, 0);
}

TEST(MorvaRoundTrip, SampleSourceReadsBackToTheSameBytes) {
    namespace fs = std::filesystem;
    const std::string extra = readFile(fs::path(BRENVIK_SOURCE_DIR) / "samples" / "extra.mrv");
    // The sample has no frame of its own, so the frame lines are joined with CRLF and put in front
    // of it.
    roundTrip(morvatest::joinCrLf(morvatest::frame()) + extra, "samples/extra.mrv");
}

// Every macro file we ship, placed as the designer places it.
TEST(MorvaRoundTrip, EveryShippedMacroFileReadsBackToTheSameBytes) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& e : fs::directory_iterator(fs::path(BRENVIK_SOURCE_DIR) / "resources" / "api")) {
        if (e.path().extension() != ".api") continue;
        const std::string name = e.path().filename().string();
        std::string params;
        // Two pairs of macro files get their own parameter lists; every other file gets the one
        // default list.
        if (morva::iequals(name, "papi02.api") || morva::iequals(name, "tvasi.api"))
            params = P + " null null 91.5 600 -22 1 3 null 420";
        else if (morva::iequals(name, "brnvkati.api") || morva::iequals(name, "brnvkvor.api"))
            params = P;
        else
            params = P + " 30 0.1 180 05 2C 11 1 20000 0 0 V2= 250";
        roundTrip(withFrame({"Macro( " + e.path().string() + " " + params + " )"}), name);
        ++count;
    }
    // More than 100 macro files must be found and round-tripped.
    EXPECT_GT(count, 100);
}

TEST(MorvaRoundTrip, EveryCommandFamilyReadsBackToTheSameBytes) {
    std::string body;
    for (const OpcodeCase& c : kOpcodeCases) {
        std::vector<std::string> lines = {"Area(  5  " + P + "  6  )"};
        lines.insert(lines.end(), c.body.begin(), c.body.end());
        lines.push_back("EndA");
        // Each row round-trips on its own, so a failure names its family.
        roundTrip(withFrame(lines), c.family);
    }
}

TEST(MorvaInspector, SaysWhatEachOpcodeMeansAndFindsNoUnknownInOurFiles) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(withFrame({"Vor( 110.60 55 1 0 ORD OHARE 41:59:03.0000 -087:54:17.0000 200 0 )",
                                                 "Ndb( 385 10 BV Locator " + P + " 420 )", "Area(  5  " + P + "  6  )",
                                                 "    SurfaceColor( 2C F0 )", "EndA"}),
                                      files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    const morva::DumpResult t = morva::dumpBgl(r.bgl, morva::DumpFormat::Text);
    EXPECT_NE(t.text.find("MHz 110.60"), std::string::npos) << t.text;
    EXPECT_NE(t.text.find("kHz 385"), std::string::npos) << t.text;
    EXPECT_NE(t.text.find("SCOLOR"), std::string::npos);
    EXPECT_NE(t.text.find("surface colour"), std::string::npos);
    // 41:59:03 is 41.984 degrees, shown as latitude 41.98.
    EXPECT_NE(t.text.find("latitude 41.98"), std::string::npos);
    const morva::DumpResult j = morva::dumpBgl(r.bgl, morva::DumpFormat::Json);
    EXPECT_EQ(j.text.front(), '{');
    EXPECT_NE(j.text.find("\"kind\": \"NDB\""), std::string::npos);
}

TEST(MorvaInspector, DamagedFilesGiveProblemsNotCrashes) {
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(withFrame({"Vor( 110.60 55 1 0 ORD OHARE " + P + " 200 0 )", "Area(  5  " + P + "  6  )",
                                                 "    SurfaceColor( 2C F0 )", "EndA"}),
                                      files, {});
    ASSERT_TRUE(r.ok());
    // Every cut of the file, and every byte changed in turn, reads without
    // a crash; a cut file always reports a problem.
    for (std::size_t n = 0; n < r.bgl.size(); ++n) {
        Bytes cut(r.bgl.begin(), r.bgl.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(morva::dumpBgl(cut, morva::DumpFormat::Text).problems.empty()) << n;
    }
    for (std::size_t i = 0; i < r.bgl.size(); ++i) {
        Bytes bad = r.bgl;
        // XOR with 0xA5 flips four bits of each byte in turn. The results are dropped, so only the
        // absence of a crash is tested.
        bad[i] ^= 0xA5;
        for (morva::DumpFormat f : {morva::DumpFormat::Text, morva::DumpFormat::Json, morva::DumpFormat::Source}) morva::dumpBgl(bad, f);
    }
    // An index whose entries all lead to one long list: reading stays
    // within a few times the file's size.
    Bytes loop(128, 0);
    // The u32 at header offset 78, section 14 in bgl_walk's table, becomes 128, so the section
    // starts right after the header.
    loop[78] = 128;  // NDB section at 128
    // 2000 entries of 9 bytes and the 0 after them put the shared list at 128 + 18000 + 1 = 18129.
    const std::size_t entries = 2000, records = 1000, list = 128 + 9 * entries + 1;
    for (std::size_t i = 0; i < entries; ++i) {
        loop.push_back(21);
        for (int k = 0; k < 4; ++k) loop.push_back(0);
        const std::size_t rel = list - 128;
        // Each type 21 entry has keys 0 and 0 and the list's offset from the section start, 18001.
        for (int k = 0; k < 4; ++k) loop.push_back(static_cast<std::uint8_t>((rel >> (8 * k)) & 0xFF));
    }
    loop.push_back(0);
    for (std::size_t i = 0; i < records; ++i) {
        // These are 42-byte type 4 records, the section 14 length; bytes 13 and 18 are where the
        // identifier and the name begin in the NDB layout checked above.
        Bytes rec(42, 0);
        rec[0] = 4;
        rec[13] = 'X';
        rec[18] = 'Y';
        loop.insert(loop.end(), rec.begin(), rec.end());
    }
    // The file is 60130 bytes, and following each entry in full would read 2000 lists of 1000
    // records.
    loop.push_back(0);
    const morva::DumpResult looped = morva::dumpBgl(loop, morva::DumpFormat::Text);
    bool again = false;
    for (const std::string& p : looped.problems) again = again || p.find("again and again") != std::string::npos;
    EXPECT_TRUE(again);
    EXPECT_LT(looped.text.size(), 40 * loop.size());

    Bytes wild(128, 0xFF);
    EXPECT_FALSE(morva::dumpBgl(wild, morva::DumpFormat::Text).problems.empty());
}

}  // namespace

namespace {

TEST(MorvaDumpCommand, PrintsTheFileInEachFormAndSaysWhichRecordsAreOurs) {
    namespace fs = std::filesystem;
    morvatest::MapFiles files;
    morva::Result r = morva::assemble(withFrame({"Ndb( 385 10 BV Locator " + P + " 420 )", "Atis( 20 " + P + " 121.5 9 27 Information Alpha )"}),
                                      files, {});
    ASSERT_TRUE(r.ok()) << describe(r);
    // The process id in the name keeps parallel runs from sharing one file.
    const fs::path file = fs::temp_directory_path() / ("morva_dump_" + std::to_string(::getpid()) + ".bgl");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(r.bgl.data()), static_cast<std::streamsize>(r.bgl.size()));
    }
    std::string printed;
    // Collects everything runMorva prints into printed.
    auto out = [&](const std::string& s) { printed += s; };
    EXPECT_EQ(morva::runMorva({"--dump", file.string()}, ".", out), 0);
    EXPECT_NE(printed.find("NDB: kHz 385"), std::string::npos) << printed;
    EXPECT_NE(printed.find("ATIS (our layout)"), std::string::npos) << printed;
    printed.clear();
    EXPECT_EQ(morva::runMorva({"--dump", file.string(), "--json"}, ".", out), 0);
    EXPECT_EQ(printed.front(), '{');
    printed.clear();
    EXPECT_EQ(morva::runMorva({"--dump", file.string(), "--source"}, ".", out), 0);
    // The --source output must reassemble to the original bytes.
    morva::Result again = morva::assemble(printed, files, {});
    ASSERT_TRUE(again.ok()) << describe(again);
    EXPECT_TRUE(again.bgl == r.bgl);
    // A damaged file: the problems are printed and the exit code says so.
    {
        std::ofstream cut(file, std::ios::binary | std::ios::trunc);
        // The file is rewritten three bytes short.
        cut.write(reinterpret_cast<const char*>(r.bgl.data()), static_cast<std::streamsize>(r.bgl.size() - 3));
    }
    printed.clear();
    // A file with problems exits with 1 and prints each problem.
    EXPECT_EQ(morva::runMorva({"--dump", file.string()}, ".", out), 1);
    EXPECT_NE(printed.find("problem:"), std::string::npos);
    fs::remove(file);
    printed.clear();
    // Once the file is removed, reading it gives exit code 2.
    EXPECT_EQ(morva::runMorva({"--dump", file.string()}, ".", out), 2);
    printed.clear();
    EXPECT_EQ(morva::runMorva({"--help"}, ".", out), 0);
    EXPECT_NE(printed.find("documented"), std::string::npos);
    EXPECT_NE(printed.find("ATIS, dynamic scenery"), std::string::npos);
}

}  // namespace
