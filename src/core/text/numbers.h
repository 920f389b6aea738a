#pragma once
// Number forms used in every file the designer writes. Single-precision
// values go through the float overloads (7 significant digits), double
// precision values through the double ones (15 significant digits).

#include <cstdint>
#include <string>
#include <string_view>

namespace brv::num {

// Locale-independent reading: leading spaces skipped, optional sign, digits,
// optional "." and digits; stops at the first other character; no digits
// gives 0. No exponent is read ("1e5" is 1). A number too large for a double
// gives the largest double of its sign.
double val(std::string_view text);

// True when the whole text (spaces around allowed) is such a number.
bool isNumeric(std::string_view text);

// Every form is written without exponent, so that val reads it back; a value
// that is not a number (or infinite) is written as 0.
// Str form: one leading blank when not negative, no 0 before the point of a
// magnitude below 1 (" .1", "-.25", " 45.2166666666667").
std::string strSingle(float v);
std::string strDouble(double v);
// Plain form: Str form without the leading blank, with the 0 before the point
// ("0.1", "-0.25", "118").
std::string plainSingle(float v);
std::string plainDouble(double v);
// Print form: Str form followed by one blank.
std::string printSingle(float v);
std::string printDouble(double v);
// Plain form of a whole number.
std::string plainWhole(std::int64_t v);
// The same forms appended to a text (no text of their own).
void appendPlainWhole(std::string& out, std::int64_t v);
void appendPlainDouble(std::string& out, double v);

// Format patterns "##0.00", "###0.00", "000.00", "00", "000", "00000",
// "00.0000", "###.###" (halves away from zero, "." as decimal point).
// Other patterns of the same kind work too: "0" and "#" digits before an
// optional ".", "0" and "#" digits after it, "," in the whole part for
// thousands grouping, and any other text before or after the digits copied
// as is. Optional "#" decimals drop trailing zeros and the point with them
// ("###.###" gives "5" for 5, ".5" for 0.5, "0" for 0). A result that rounds
// to zero has no minus sign. The value is first taken to 15 significant
// digits, so a double that was typed as 1.005 rounds to "1.01".
std::string format(double v, std::string_view pattern);
// The same appended to a text.
void appendFormat(std::string& out, double v, std::string_view pattern);
// The same for a single-precision value, first taken to 7 significant digits.
std::string formatSingle(float v, std::string_view pattern);

// Upper-case hexadecimal digits, no prefix, no leading zeros ("D3", "F").
// A negative value is written as its 32-bit two's complement ("FFFFFFFF"
// for -1), or 64-bit when it does not fit in 32 bits.
std::string hex(std::int64_t v);

// Whole part: truncation toward minus infinity (wholePart(-2.5) == -3).
double wholePart(double v);
// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4); held within the
// 64-bit range, 0 for a value that is not a number.
std::int64_t nearestEven(double v);
// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3).
double roundHalfAway(double v);

// Every "," becomes ".".
std::string pointDecimal(std::string text);

}  // namespace brv::num
