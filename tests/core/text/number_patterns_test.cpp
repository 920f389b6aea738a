// Whole values under digit-only patterns take a short way through format;
// a literal text after the pattern sends the same value the long way, so
// the two must agree, sign, padding and decimals included.
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace brv::num;

const double kWholes[] = {0.0, -0.0, 1, -1, 7, -7, 42, 999, -999, 1000, 12345, -12345, 99999, -99999, 100000,
                          123456, -654321, 9999999, 10000000, -10000000, 123456789012345.0, -999999999999999.0,
                          1e15, 1e16, 2.5, -0.5, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
const char* const kPatterns[] = {"0", "00", "000", "00000", "#", "###", "##0", "#0#", "##0.00", "###0.00", "000.00",
                                 "00.0000", "###.###", ".", "0.", "#.##", "0.0#"};

std::string longWay(std::string text) {
    EXPECT_EQ(text.back(), '|');
    text.pop_back();
    return text;
}

TEST(NumberPatterns, WholeValuesReadTheSameAsThroughTheGeneralForm) {
    for (const double v : kWholes)
        for (const char* p : kPatterns) {
            const std::string pattern = p;
            EXPECT_EQ(format(v, pattern), longWay(format(v, pattern + "|"))) << v << " " << pattern;
            const float f = static_cast<float>(v);
            EXPECT_EQ(formatSingle(f, pattern), longWay(formatSingle(f, pattern + "|"))) << f << " " << pattern;
        }
}

TEST(NumberPatterns, KnownForms) {
    struct Case {
        double v;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {-123, "00000", "-00123"}, {123456, "00000", "123456"}, {-0.0, "000", "000"}, {0, "#", "0"},
        {0, "###.###", "0"},       {5, "###.###", "5"},          {7, "##0.00", "7.00"}, {-7, "000.00", "-007.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(format(c.v, c.pattern), c.expected) << c.v << " " << c.pattern;
}

TEST(NumberPatterns, AppendFormatAddsToTheText) {
    std::string text = "x=";
    appendFormat(text, -42, "00000");
    appendFormat(text, 1.25, " 0.0");
    EXPECT_EQ(text, "x=-00042 1.3");
}

// Whole numbers of up to 15 digits are read without the general parser; a
// point after them sends the same digits the general way.
TEST(NumberPatterns, WholeNumbersReadTheSameAsWithAPoint) {
    const char* const texts[] = {"0", "-0", "7", "-7", "  42", "+42", "000123", "-2147483648", "4000000000",
                                 "999999999999999", "-999999999999999", "1000000000000000", "12abc", "-"};
    for (const char* t : texts) {
        const std::string text = t;
        const std::size_t end = text.find_first_not_of(" +-0123456789");
        const std::string withPoint = end == std::string::npos ? text + "." : text.substr(0, end) + "." + text.substr(end);
        const double a = val(text), b = val(withPoint);
        EXPECT_EQ(a, b) << text;
        EXPECT_EQ(std::signbit(a), std::signbit(b)) << text;
    }
}

}  // namespace
