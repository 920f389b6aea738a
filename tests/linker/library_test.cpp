// Checks of the linker's pieces that are easiest to see on their own: the
// check value, the control-file lines and the option numbers.
#include <gtest/gtest.h>

#include "checkvalue.h"
#include "items.h"

namespace {

TEST(CheckValue, KnownValueAndContinuation)
{
    // The standard check string of CRC-16 with polynomial 0x1021 from 0xFFFF.
    EXPECT_EQ(zelkor::checkValue(zelkor::kCheckInit, "123456789"), 0x29B1);
    // Continuing from a previous value equals one pass over the whole text.
    const std::uint16_t part = zelkor::checkValue(zelkor::kCheckInit, "1234");
    EXPECT_EQ(zelkor::checkValue(part, "56789"), 0x29B1);
    EXPECT_EQ(zelkor::checkValue(zelkor::kCheckInit, ""), zelkor::kCheckInit);
}

TEST(CheckValue, StoredFormHasNoZeroByte)
{
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {0x0000, 0xFFFF}, {0x1200, 0x12FF}, {0x0034, 0xFF34}, {0x1234, 0x1234}, {0xFFFF, 0xFFFF}};
    for (const auto& [value, stored] : cases) EXPECT_EQ(zelkor::storedCheck(value), stored) << value;
}

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, int>> lines;
};

class ControlLines : public testing::TestWithParam<LineCase> {};

TEST_P(ControlLines, Split)
{
    std::vector<std::pair<std::string, int>> got;
    for (const auto& item : zelkor::splitControlText(GetParam().text)) got.emplace_back(item.text, item.number);
    EXPECT_EQ(got, GetParam().lines);
}

// Read as a stream, the text may arrive cut anywhere (between CR and LF
// too): the lines are the same.
TEST_P(ControlLines, SplitInPieces)
{
    const std::string& text = GetParam().text;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        std::vector<std::pair<std::string, int>> got;
        const auto keep = [&got](const zelkor::Item& item) {
            got.emplace_back(item.text, item.number);
            return true;
        };
        zelkor::ControlLines lines;
        lines.feed(std::string_view(text).substr(0, cut), keep);
        for (std::size_t i = cut; i < text.size(); ++i) lines.feed(std::string_view(text).substr(i, 1), keep);
        lines.finish(keep);
        EXPECT_EQ(got, GetParam().lines) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, ControlLines,
    testing::Values(
        LineCase{"Lf", "a\nb\n", {{"a", 1}, {"b", 2}}},
        // CR LF ends one line; the number counts it once.
        LineCase{"CrLf", "a\r\nb\r\n", {{"a", 1}, {"b", 2}}},
        LineCase{"CrCr", "a\r\r\nb", {{"a", 1}, {"", 2}, {"b", 3}}},
        // Any character below the blank ends a line, a tab included.
        LineCase{"Tab", "a\tb\x01" "c", {{"a", 1}, {"b", 2}, {"c", 3}}},
        LineCase{"NoFinalEnd", "out.bgl", {{"out.bgl", 1}}},
        LineCase{"Empty", "", {}},
        // 127 characters make a line; the rest becomes the next one.
        LineCase{"Long", std::string(130, 'x') + "\n", {{std::string(127, 'x'), 1}, {"xxx", 2}}},
        LineCase{"ExactlyFull", std::string(127, 'y') + "\nz", {{std::string(127, 'y'), 1}, {"", 2}, {"z", 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlLinesStream, StopsAtTheFirstRefusedLine)
{
    std::vector<std::string> got;
    const auto refuseB = [&got](const zelkor::Item& item) {
        got.push_back(item.text);
        return item.text != "b";
    };
    zelkor::ControlLines lines;
    EXPECT_TRUE(lines.feed("a\r", refuseB));
    EXPECT_FALSE(lines.feed("\nb\nc\nd", refuseB));
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
}

TEST(OptionNumbers, Hexadecimal)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"1", 1},          {"ff", 0xFF},        {"0x4000", 0x4000}, {"0X1f", 0x1F},
        {"", 0},           {"zz", 0},           {"12g", 0x12},      {"7fffffff", 0x7FFFFFFF},
        {"80000000", 0x7FFFFFFF}, {"123456789", 0x7FFFFFFF}, {"-1", 0xFFFFFFFF}, {"0x", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(zelkor::parseHex(text), value) << text;
}

TEST(OptionNumbers, Decimal)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        {"10", 10}, {"", 0}, {"7x", 7}, {"-3", -3}, {"99999999999", 0x7FFFFFFF},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(zelkor::parseDecimal(text), value) << text;
}

TEST(EnvironmentWords, SplitAtBlanksAndTabs)
{
    std::vector<std::string> words;
    for (const auto& item : zelkor::splitWords("  -e \t-o  x.bgl ")) words.push_back(item.text);
    EXPECT_EQ(words, (std::vector<std::string>{"-e", "-o", "x.bgl"}));
}

}  // namespace
