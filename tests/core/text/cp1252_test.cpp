#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace brv::cp1252;

TEST(Cp1252, CharactersBothWays) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    const Case cases[] = {
        {"paysage synth\xC3\xA9tique", "paysage synth\xE9tique"},
        {"\xE2\x82\xAC", "\x80"},          // euro sign
        {"\xE2\x80\x9C" "a" "\xE2\x80\x9D", "\x93" "a" "\x94"},  // curly double quotes
        {"\xE2\x80\x9A", "\x82"},          // low single quote
        {"\xC5\xB8", "\x9F"},              // Y with diaeresis
        {"\xC3\xBF", "\xFF"},
        {"\xC2\xA0", "\xA0"},
        {"plain ASCII ~_", "plain ASCII ~_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromUtf8(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(toUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(fromUtf8(toUtf8(all)), all);
}

TEST(Cp1252, CharactersWithoutACodeAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(fromUtf8("\xE4\xB8\xAD"), "?");          // a CJK character
    EXPECT_EQ(fromUtf8("\xF0\x9F\x98\x80x"), "?x");    // outside the BMP
    EXPECT_EQ(fromUtf8("a\xC3"), "a?");                // cut short
    EXPECT_EQ(fromUtf8("\xC0\xAF"), "??");             // overlong form
    EXPECT_EQ(fromUtf8("\xED\xA0\x80"), "???");        // surrogate
    EXPECT_EQ(fromUtf8("\xC2\x85"), "?");              // C1 code without a byte
}

}  // namespace
