// Packed textures: the 9-bit codes, the dictionary, the run lengths, whole
// textures packed by the test packer and unpacked again, and the files.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sample_texture.h"
#include "texture/bmp.h"
#include "texture/texture.h"
#include "texture_encoder.h"

namespace brv {
namespace {

namespace fs = std::filesystem;
using test::packCodes;
using test::packTexture;

std::vector<std::uint16_t> asCodes(const std::vector<int>& v)
{
    return {v.begin(), v.end()};
}

TEST(TextureCodes, ReadBackWhatWasPackedAcrossEveryByteBoundary)
{
    // Up to three groups of eight codes (nine bytes each), so that every
    // start bit of the window and the group step are crossed.
    std::vector<int> codes;
    for (int i = 0; i < 25; ++i) {
        codes.push_back((i * 97 + 13) % 511);
        EXPECT_EQ(readTextureCodes(packCodes(codes)), asCodes(codes)) << codes.size() << " codes";
    }
}

TEST(TextureCodes, EndCodeStopsTheStreamAndBytesWithoutItEndItToo)
{
    std::string packed = packCodes({1, 2, 3});
    packed += "\xFF\xFF\xFF";  // bytes after the end code are never read
    EXPECT_EQ(readTextureCodes(packed), asCodes({1, 2, 3}));

    // Without the end code the bytes end the stream; the last byte's window
    // takes 0 as its second byte, so a code of high bits only is read.
    const std::string noEnd = packCodes({256}, false);
    ASSERT_EQ(noEnd.size(), 2U);
    EXPECT_EQ(readTextureCodes(std::string(1, noEnd[0])), asCodes({256}));
    EXPECT_TRUE(readTextureCodes("").empty());
}

TEST(TextureDictionary, PairsFillTheSlotsInOrder)
{
    // (A,B) -> slot 0 "AB"; (slot 0, C) -> slot 1 "ABC"; (slot 1, D).
    const DictionaryResult r = expandDictionaryCodes(asCodes({'A', 'B', 256, 'C', 257, 'D'}));
    EXPECT_EQ(r.status, UnpackStatus::Ok);
    EXPECT_EQ(r.bytes, "AB" "ABC" "ABCD");
}

TEST(TextureDictionary, ALoneLastCodeIsWrittenAndAnEmptySlotStandsForNothing)
{
    const DictionaryResult r = expandDictionaryCodes(asCodes({'A', 'B', 300, 'C', 256}));
    EXPECT_EQ(r.status, UnpackStatus::Ok);
    EXPECT_EQ(r.bytes, "AB" "C" "AB");
}

TEST(TextureDictionary, DictionaryCodeInSecondPlaceFailsAndStops)
{
    for (int second : {256, 300, 510}) {
        const DictionaryResult r = expandDictionaryCodes(asCodes({'A', 'B', 'C', second, 'D', 'E'}));
        EXPECT_EQ(r.status, UnpackStatus::DictionaryCodeSecond) << second;
        EXPECT_EQ(r.bytes, "ABC") << second;
        const UnpackResult u = unpackTextureBytes(packCodes({'A', 'B', 'C', second, 'D', 'E'}));
        EXPECT_FALSE(u.ok());
        EXPECT_TRUE(u.raw.empty());
    }
    // A dictionary code in first place is fine.
    EXPECT_EQ(expandDictionaryCodes(asCodes({'A', 'B', 256, 'C'})).status, UnpackStatus::Ok);
}

TEST(TextureDictionary, StringsOfSevenBytesAreNeverStoredAndTheirSlotStaysFree)
{
    // Slots 0..4 grow "AB" .. "ABCDEF" (six bytes, kept); the pair (slot 4, G)
    // makes seven bytes, which are not kept: (X,Y) then takes slot 5.
    const std::vector<int> codes = {'A', 'B', 256, 'C', 257, 'D', 258, 'E', 259, 'F',
                                    260, 'G', 'X', 'Y', 261, 'Z', 262, '!'};
    const DictionaryResult r = expandDictionaryCodes(asCodes(codes));
    ASSERT_EQ(r.status, UnpackStatus::Ok);
    const std::string expected = std::string("AB") + "ABC" + "ABCD" + "ABCDE" + "ABCDEF" + "ABCDEFG" + "XY" +
                                 "XYZ" + /* slot 6 is "XYZ" */ "XYZ!";
    EXPECT_EQ(r.bytes, expected);
}

TEST(TextureDictionary, SlotsWrapAfterTheLastOne)
{
    // 256 pairs fill every slot; the next pair replaces slot 0.
    std::vector<int> codes;
    for (int i = 0; i < 256; ++i) {
        codes.push_back('a');
        codes.push_back(i);
    }
    codes.insert(codes.end(), {'Q', 'R', 256, 'S'});
    const DictionaryResult r = expandDictionaryCodes(asCodes(codes));
    ASSERT_EQ(r.status, UnpackStatus::Ok);
    EXPECT_EQ(r.bytes.substr(r.bytes.size() - 5), "QR" "QRS");
}

TEST(TextureDictionary, ASevenByteStringAtTheLastSlotStillWrapsToTheFirst)
{
    // Slots 0..4 grow "AB" .. "ABCDEF", slots 5..254 get "b" and a byte;
    // the seven bytes made at slot 255 are not kept, and the next string
    // goes to slot 0 (code 256), not to slot 255.
    std::vector<int> codes = {'A', 'B', 256, 'C', 257, 'D', 258, 'E', 259, 'F'};
    for (int i = 5; i < 255; ++i) {
        codes.push_back('b');
        codes.push_back(i % 200);
    }
    codes.insert(codes.end(), {260, 'G', 'K', 'L', 256, '.', 256 + 254, '.'});
    const DictionaryResult r = expandDictionaryCodes(asCodes(codes));
    ASSERT_EQ(r.status, UnpackStatus::Ok);
    EXPECT_EQ(r.bytes.substr(r.bytes.size() - 15), std::string("ABCDEFG") + "KL" + "KL." + "b" +
                                                       std::string(1, static_cast<char>(254 % 200)) + ".");
}

struct RunCase {
    const char* name;
    std::string stream;
    std::size_t limit;
    std::string expected;
};

TEST(TextureRuns, RepeatsLiteralsAndTheirEnds)
{
    const RunCase cases[] = {
        {"repeat", std::string("\x03" "a", 2), kRawTextureSize, "aaa"},
        {"literal", std::string("\x82" "xy", 3), kRawTextureSize, "xy"},
        {"both", std::string("\x02" "a" "\x81" "b" "\x01" "c", 6), kRawTextureSize, "aabc"},
        {"zero count", std::string("\x00" "a" "\x80" "\x01" "z", 5), kRawTextureSize, "z"},
        {"literal cut by the end", std::string("\x85" "ab", 3), kRawTextureSize, "ab"},
        {"last byte is no control", std::string("\x02" "a" "\x05", 3), kRawTextureSize, "aa"},
        {"limit", std::string("\x7F" "a" "\x7F" "b", 4), 130, std::string(127, 'a') + "bbb"},
        {"empty", std::string(), kRawTextureSize, ""},
    };
    for (const RunCase& c : cases) {
        EXPECT_EQ(expandRuns(c.stream, c.limit), c.expected) << c.name;
    }
}

// Raw textures of every kind of content, packed by the test packer.
std::vector<std::pair<std::string, std::string>> rawTextures()
{
    std::vector<std::pair<std::string, std::string>> t;
    t.emplace_back("constant", std::string(kRawTextureSize, '\x2A'));
    std::string gradient(kRawTextureSize, '\0');
    std::string checker(kRawTextureSize, '\0');
    std::string stripes(kRawTextureSize, '\0');
    for (std::size_t i = 0; i < kRawTextureSize; ++i) {
        const std::size_t x = i % 256, y = i / 256;
        gradient[i] = static_cast<char>(x);
        checker[i] = static_cast<char>(((x / 16 + y / 16) % 2) != 0 ? 0xD7 : 0x12);
        stripes[i] = static_cast<char>((x * 7 + y) % 5 == 0 ? 0xFF : (y % 3) * 40);
    }
    t.emplace_back("gradient", gradient);
    t.emplace_back("checker", checker);
    t.emplace_back("stripes", stripes);
    t.emplace_back("lawn", test::lawnTexture());
    return t;
}

TEST(TextureUnpack, RawTexturesComeBackFromTheirPackedForm)
{
    for (const auto& [name, raw] : rawTextures()) {
        const std::string packed = packTexture(raw);
        EXPECT_EQ(textureFileKind(packed.size()), TextureFileKind::Packed) << name;
        const UnpackResult r = unpackTextureBytes(packed);
        EXPECT_TRUE(r.completeTexture()) << name;
        EXPECT_TRUE(r.raw == raw) << name;
    }
}

TEST(TextureUnpack, ProgressIsReportedForLongStreams)
{
    std::vector<double> seen;
    const std::string raw = test::lawnTexture();
    const UnpackResult r = unpackTextureBytes(packTexture(raw), [&seen](double f) { seen.push_back(f); });
    ASSERT_TRUE(r.completeTexture());
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LT(seen[i - 1], seen[i]);
    }
    EXPECT_LT(seen.back(), 1.0);
}

TEST(TextureUnpack, OutputStopsAtOneTexture)
{
    // 600 repeats of 127 bytes would be far longer than a texture.
    std::string runs;
    for (int i = 0; i < 600; ++i) {
        runs += '\x7F';
        runs += 'q';
    }
    const UnpackResult r = unpackTextureBytes(packCodes(test::encodeDictionary(runs)));
    EXPECT_TRUE(r.completeTexture());
    EXPECT_EQ(r.raw, std::string(kRawTextureSize, 'q'));
    // A stream that ends early is decoded but is no complete texture.
    const UnpackResult shortOne = unpackTextureBytes(packTexture(std::string(1000, 'w')));
    EXPECT_TRUE(shortOne.ok());
    EXPECT_FALSE(shortOne.completeTexture());
}

TEST(TextureFiles, LengthDecidesTheKind)
{
    EXPECT_EQ(textureFileKind(0), TextureFileKind::Packed);
    EXPECT_EQ(textureFileKind(65535), TextureFileKind::Packed);
    EXPECT_EQ(textureFileKind(65536), TextureFileKind::Raw);
    EXPECT_EQ(textureFileKind(65537), TextureFileKind::TooLong);
}

class TextureFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("brvtex" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                               std::to_string(reinterpret_cast<std::uintptr_t>(this) % 100000));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path folder_;
};

TEST_F(TextureFileTest, UnpackTextureWritesTheRawTexture)
{
    const std::string raw = test::lawnTexture();
    write("lawn.r8", packTexture(raw));
    write("tempbm2.$$$", "old");
    EXPECT_TRUE(UnpackTexture(path("lawn.r8"), path("tempbm2.$$$")));
    EXPECT_TRUE(read("tempbm2.$$$") == raw);
}

TEST_F(TextureFileTest, FailuresLeaveTheTargetAlone)
{
    write("tempbm2.$$$", "old");
    write("bad.r8", packCodes({'A', 'B', 'C', 300}));
    write("long.r8", std::string(kRawTextureSize, 'x'));
    EXPECT_EQ(unpackTextureFile(path("bad.r8"), path("tempbm2.$$$")), UnpackFileStatus::DecodeError);
    EXPECT_EQ(unpackTextureFile(path("none.r8"), path("tempbm2.$$$")), UnpackFileStatus::ReadError);
    EXPECT_EQ(unpackTextureFile(path("long.r8"), path("tempbm2.$$$")), UnpackFileStatus::DecodeError);
    EXPECT_EQ(read("tempbm2.$$$"), "old");
    EXPECT_FALSE(UnpackTexture(path("bad.r8"), path("tempbm2.$$$")));
}

TEST_F(TextureFileTest, StreamPaddedToOneByteBelowARawTextureIsStillPacked)
{
    const std::string raw = test::lawnTexture();
    std::string packed = packTexture(raw);
    ASSERT_LT(packed.size(), 65535U);
    packed.resize(65535, '\0');  // after the end code
    write("padded.r8", packed);
    EXPECT_EQ(unpackTextureFile(path("padded.r8"), path("out.raw")), UnpackFileStatus::Ok);
    EXPECT_TRUE(read("out.raw") == raw);
}

TEST(TextureSample, SampleFileHoldsTheLawnTexture)
{
    std::ifstream in(BRENVIK_SAMPLES_DIR "/gazon.r8", std::ios::binary);
    ASSERT_TRUE(in) << "samples/gazon.r8 is missing";
    const std::string packed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(textureFileKind(packed.size()), TextureFileKind::Packed);
    const UnpackResult r = unpackTextureBytes(packed);
    ASSERT_TRUE(r.completeTexture());
    EXPECT_TRUE(r.raw == test::lawnTexture());
}

// Not a test but the tool that writes samples/gazon.r8 again from the lawn
// texture; the test above checks the file. Run by hand with
// --gtest_also_run_disabled_tests --gtest_filter=*WriteSample*.
TEST(TextureSample, DISABLED_WriteSample)
{
    std::ofstream(BRENVIK_SAMPLES_DIR "/gazon.r8", std::ios::binary) << packTexture(test::lawnTexture());
}

}  // namespace
}  // namespace brv
