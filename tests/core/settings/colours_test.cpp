/*
 * Checks the colour-code table. ScreenColour maps a code, given as a number or as text, to an Rgb.
 * colourCodeText formats a code, and colourTextIsBlack says which colours need black text.
 */
#include "model/colours.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using brv::Rgb;

TEST(Colours, CodeTexts) {
    // Text codes parse as hexadecimal in either case, with surrounding spaces and leading zeros
    // allowed. Anything unparsable, negative, overlong or 0x80 and above gives black.
    const std::pair<const char*, Rgb> cases[] = {
        {"00", {24, 24, 24}},     {"04", {255, 255, 255}}, {"0F", {255, 0, 0}},
        {"0f", {255, 0, 0}},      {"10", {64, 255, 64}},   {"16", {227, 227, 227}},
        {"17", {63, 15, 15}},     {"35", {0, 0, 0}},       {"4E", {17, 22, 9}},
        {"7E", {255, 255, 0}},    {"7f", {0, 0, 0}},       {" 7E ", {255, 255, 0}},
        {"F", {255, 0, 0}},       {"007D", {252, 99, 63}},
        // Not a code: black.
        {"80", {0, 0, 0}},        {"FF", {0, 0, 0}},       {"ZZ", {0, 0, 0}},
        {"", {0, 0, 0}},          {"1G", {0, 0, 0}},       {"-1", {0, 0, 0}},
        {"FFFFFFFFFFFFFFFFFFFF", {0, 0, 0}}};
    for (const auto& [code, rgb] : cases) EXPECT_EQ(brv::ScreenColour(code), rgb) << '"' << code << '"';
}

TEST(Colours, CodeNumbers) {
    EXPECT_EQ(brv::ScreenColour(0x07), (Rgb{0, 153, 230}));
    EXPECT_EQ(brv::ScreenColour(0x5B), (Rgb{206, 123, 33}));
    EXPECT_EQ(brv::ScreenColour(0x79), (Rgb{178, 178, 178}));
    EXPECT_EQ(brv::ScreenColour(-1), (Rgb{0, 0, 0}));
    EXPECT_EQ(brv::ScreenColour(128), (Rgb{0, 0, 0}));
    // Formatting each code and parsing the text back must give the same colour as the numeric
    // lookup.
    for (int code = 0; code < brv::kColourCodeCount; ++code)
        EXPECT_EQ(brv::ScreenColour(brv::colourCodeText(code)), brv::ScreenColour(code)) << code;
}

TEST(Colours, CodeTextIsTwoUpperCaseDigits) {
    EXPECT_EQ(brv::colourCodeText(0), "00");
    EXPECT_EQ(brv::colourCodeText(0x0F), "0F");
    EXPECT_EQ(brv::colourCodeText(0x6B), "6B");
}

TEST(Colours, LightColoursCarryBlackText) {
    // Exactly these codes, and no others below kColourCodeCount, take black text.
    const std::set<int> black = {0x03, 0x04, 0x06, 0x09, 0x10, 0x14, 0x15, 0x16,
                                 0x45, 0x48, 0x55, 0x56, 0x66, 0x6B, 0x72, 0x7E};
    for (int code = 0; code < brv::kColourCodeCount; ++code)
        EXPECT_EQ(brv::colourTextIsBlack(code), black.count(code) == 1) << code;
}

}  // namespace
