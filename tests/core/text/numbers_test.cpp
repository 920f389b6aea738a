/*
 * Tests the text forms of numbers in brv::num. The str forms give a sign slot and no zero before
 * the point, the plain forms give ordinary text, and the print forms add a trailing space. format
 * applies a digit pattern, and val, isNumeric and pointDecimal read text back. Parameterized
 * suites hold the value tables; the plain tests cover hex, the three rounding helpers and the edge
 * cases of the reader.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace brv::num;

// One row per value: the expected str form, with a space or minus in front and no zero before the
// point, and the expected plain form.
struct DoubleForms {
    double v;
    const char* str;
    const char* plain;
};

class DoubleFormTest : public ::testing::TestWithParam<DoubleForms> {};

// The print form must be exactly the str form plus one trailing space.
TEST_P(DoubleFormTest, StrPlainAndPrint) {
    const auto& c = GetParam();
    EXPECT_EQ(strDouble(c.v), c.str);
    EXPECT_EQ(plainDouble(c.v), c.plain);
    EXPECT_EQ(printDouble(c.v), std::string(c.str) + " ");
}

// Doubles show up to 15 significant digits with trailing zeros dropped. For example, 1/3 shows
// fifteen threes, 999999999999999.9 rounds up to 1000000000000000, and negative zero prints like
// zero.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DoubleFormTest,
    ::testing::Values(
        DoubleForms{45.0 + 13.0 / 60.0, " 45.2166666666667", "45.2166666666667"},
        DoubleForms{0.1, " .1", "0.1"},
        DoubleForms{-0.25, "-.25", "-0.25"},
        DoubleForms{118, " 118", "118"},
        DoubleForms{-350, "-350", "-350"},
        DoubleForms{0.0, " 0", "0"},
        DoubleForms{-0.0, " 0", "0"},
        DoubleForms{3.048, " 3.048", "3.048"},
        // A float widened to double shows its binary value at 15 digits.
        DoubleForms{static_cast<double>(30.87f), " 30.8700008392334", "30.8700008392334"},
        // Large and tiny magnitudes never use an exponent, so the
        // locale-independent reader gets the same value back.
        DoubleForms{1e20, " 100000000000000000000", "100000000000000000000"},
        DoubleForms{-0.00001, "-.00001", "-0.00001"},
        DoubleForms{1.0 / 3.0, " .333333333333333", "0.333333333333333"},
        DoubleForms{999999999999999.9, " 1000000000000000", "1000000000000000"}));

struct SingleForms {
    float v;
    const char* str;
    const char* plain;
};

class SingleFormTest : public ::testing::TestWithParam<SingleForms> {};

TEST_P(SingleFormTest, StrPlainAndPrint) {
    const auto& c = GetParam();
    EXPECT_EQ(strSingle(c.v), c.str);
    EXPECT_EQ(plainSingle(c.v), c.plain);
    EXPECT_EQ(printSingle(c.v), std::string(c.str) + " ");
}

// Singles show up to 7 significant digits, so 16777216 prints as 16777220 and 30.87f prints as
// typed rather than as its binary value.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SingleFormTest,
    ::testing::Values(SingleForms{0.1f, " .1", "0.1"},
                      SingleForms{-0.25f, "-.25", "-0.25"},
                      SingleForms{30.87f, " 30.87", "30.87"},
                      SingleForms{1.0f / 3.0f, " .3333333", "0.3333333"},
                      SingleForms{45.0f + 13.0f / 60.0f, " 45.21667", "45.21667"},
                      SingleForms{2.5f, " 2.5", "2.5"},
                      SingleForms{-1574.37f, "-1574.37", "-1574.37"},
                      SingleForms{16777216.0f, " 16777220", "16777220"},
                      SingleForms{0.0f, " 0", "0"}));

// NaN and infinity both come out as zero, in the plain and in the str form.
TEST(Numbers, NonFiniteValuesGiveZeroInsteadOfGarbage) {
    EXPECT_EQ(plainDouble(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(strSingle(std::numeric_limits<float>::infinity()), " 0");
}

TEST(Numbers, PlainWhole) {
    EXPECT_EQ(plainWhole(0), "0");
    EXPECT_EQ(plainWhole(-350), "-350");
    // The most negative 64-bit value has no positive counterpart in int64_t, so it needs a case of
    // its own.
    EXPECT_EQ(plainWhole(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct FormatCase {
    double v;
    const char* pattern;
    const char* expected;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, Pattern) {
    const auto& c = GetParam();
    EXPECT_EQ(format(c.v, c.pattern), c.expected) << c.v << " " << c.pattern;
}

// In these patterns '0' forces a digit, '#' shows one only when needed, ',' groups thousands and
// text after the digits is copied. The count of places after the point fixes the decimals, and the
// value is padded or rounded to fit.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatTest,
    ::testing::Values(
        FormatCase{0.25, "##0.00", "0.25"}, FormatCase{-12.5, "##0.00", "-12.50"},
        FormatCase{1234, "##0.00", "1234.00"}, FormatCase{0.25, "###0.00", "0.25"},
        FormatCase{-12.5, "###0.00", "-12.50"}, FormatCase{1234, "###0.00", "1234.00"},
        FormatCase{118, "000.00", "118.00"}, FormatCase{8.1, "000.00", "008.10"},
        FormatCase{9, "00", "09"}, FormatCase{-3, "00000", "-00003"},
        FormatCase{12, "00000", "00012"}, FormatCase{123456, "00000", "123456"},
        FormatCase{7, "000", "007"}, FormatCase{50.1234, "00.0000", "50.1234"},
        FormatCase{5.5, "00.0000", "05.5000"},
        // Halves go away from zero, on the decimal value as typed.
        FormatCase{2.5, "00", "03"}, FormatCase{-2.5, "00", "-03"},
        FormatCase{0.125, "##0.00", "0.13"}, FormatCase{-0.125, "##0.00", "-0.13"},
        FormatCase{1.005, "##0.00", "1.01"}, FormatCase{50.12345, "00.0000", "50.1235"},
        // Rounding carries into the whole part.
        FormatCase{99.995, "##0.00", "100.00"}, FormatCase{59.99996, "00.0000", "60.0000"},
        // A value that rounds to zero shows no minus sign.
        FormatCase{-0.001, "##0.00", "0.00"}, FormatCase{-0.4, "00", "00"},
        // "###.###": no leading zero, at most three decimals, no trailing point.
        FormatCase{78.1315, "###.###", "78.132"}, FormatCase{156.263, "###.###", "156.263"},
        FormatCase{0.5, "###.###", ".5"}, FormatCase{5, "###.###", "5"},
        FormatCase{0, "###.###", "0"},
        // Grouping and a literal suffix.
        FormatCase{1234567, "##,##0", "1,234,567"}, FormatCase{-950, "##,##0 m", "-950 m"}));

TEST(Numbers, FormatSingleRoundsTheSevenDigitValue) {
    // 10.00005f is 10.0000495... in binary: read as a single it is the
    // decimal 10.00005 and rounds up, read as a double it rounds down.
    EXPECT_EQ(formatSingle(10.00005f, "00.0000"), "10.0001");
    EXPECT_EQ(format(static_cast<double>(10.00005f), "00.0000"), "10.0000");
    EXPECT_EQ(formatSingle(50.1234f, "00.0000"), "50.1234");
    EXPECT_EQ(formatSingle(-3.0f, "00"), "-03");
}

// Negative values come out as two's complement: eight digits when they fit in 32 bits, sixteen
// otherwise, as -4294967296 shows.
TEST(Numbers, Hex) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {211, "D3"}, {15, "F"}, {0, "0"}, {255, "FF"}, {4096, "1000"},
        {-1, "FFFFFFFF"}, {-2147483648LL, "80000000"}, {-4294967296LL, "FFFFFFFF00000000"}};
    for (const auto& [v, expected] : cases) EXPECT_EQ(hex(v), expected) << v;
}

// wholePart takes the floor, nearestEven rounds halves to the even neighbour, and roundHalfAway
// rounds halves away from zero. The last row must give 0 from roundHalfAway, which taking the
// floor of x + 0.5 would not, since that sum rounds to 1.0.
TEST(Numbers, WholePartAndRounding) {
    struct Case {
        double v;
        double whole;
        std::int64_t even;
        double away;
    };
    const Case cases[] = {
        {2.5, 2, 2, 3},       {3.5, 3, 4, 4},        {-2.5, -3, -2, -3}, {-3.5, -4, -4, -4},
        {2.4, 2, 2, 2},       {2.6, 2, 3, 3},        {-0.5, -1, 0, -1},  {-3, -3, -3, -3},
        {0.49999999999999994, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(wholePart(c.v), c.whole) << c.v;
        EXPECT_EQ(nearestEven(c.v), c.even) << c.v;
        EXPECT_EQ(roundHalfAway(c.v), c.away) << c.v;
    }
}

// Values beyond the int64_t range clamp to its limits, and NaN gives 0.
TEST(Numbers, NearestEvenSaturatesOutsideTheWholeRange) {
    EXPECT_EQ(nearestEven(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(nearestEven(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(nearestEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

// val reads the longest leading number after spaces and tabs. It takes no exponent ("1e5" is 1),
// no comma as a point ("1,5" is 1) and no sign apart from its digits ("- 5" is 0). Text without
// digits is 0.
TEST(Numbers, ValReadsTheLeadingNumberOnly) {
    const std::pair<const char*, double> cases[] = {
        {"118", 118},      {"  -12.5abc", -12.5}, {"1a", 1},     {"abc", 0},   {"", 0},
        {".5", 0.5},       {"-.25", -0.25},       {"1,5", 1},    {"+3", 3},    {"1e5", 1},
        {"- 5", 0},        {"12.", 12},           {".", 0},      {"0.1", 0.1}, {"\t7", 7},
        {"45.2166666666667", 45.2166666666667}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(val(text), expected) << text;
}

// The 401-digit text must read as a finite value beyond 1e300 either way round, and a 1 after four
// hundred zero decimals reads as 0.
TEST(Numbers, ValOfAnEnormousTextStaysFinite) {
    const std::string big = "9" + std::string(400, '0');
    EXPECT_TRUE(std::isfinite(val(big)));
    EXPECT_GT(val(big), 1e300);
    EXPECT_LT(val("-" + big), -1e300);
    EXPECT_EQ(val("0." + std::string(400, '0') + "1"), 0.0);
}

// The plain form must read back through val to the same double within the few units in the last
// place that EXPECT_DOUBLE_EQ allows, even for 1e20 and 1e-7.
TEST(Numbers, PlainFormReadsBackThroughVal) {
    const double values[] = {45.0 + 13.0 / 60.0, -0.25, 1e20, 1e-7, 123456.789, -350};
    for (double v : values) EXPECT_DOUBLE_EQ(val(plainDouble(v)), v) << v;
}

// isNumeric wants the whole text, with spaces allowed around it, to be one optionally signed
// decimal with at least one digit. Exponents, commas and inner spaces fail.
TEST(Numbers, IsNumeric) {
    const std::pair<const char*, bool> cases[] = {
        {"12", true},  {" -1.5 ", true}, {"1.", true},   {".5", true},  {"+7", true},
        {"", false},   {".", false},     {"1a", false},  {"1 2", false}, {"+", false},
        {"1,5", false}, {"abc", false},  {"  ", false},  {"1e5", false}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(isNumeric(text), expected) << '"' << text << '"';
}

// pointDecimal turns each comma into a point and leaves text without commas as it was.
TEST(Numbers, PointDecimal) {
    EXPECT_EQ(pointDecimal("1,5;2,25"), "1.5;2.25");
    EXPECT_EQ(pointDecimal("43:39:50.1234"), "43:39:50.1234");
}

}  // namespace
