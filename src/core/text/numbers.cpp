#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace brv::num {

namespace {

// A finite value as decimal digits: the value is 0.d1d2d3... x 10^exp10,
// with no trailing zeros in digits (empty digits means zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exp10 = 0;
};

// A whole value of at most `sig` digits: its digits without sign; false
// when v is not such a value. Exact, so the same as rounding to sig digits.
bool wholeDigits(double v, int sig, char* buf, std::size_t& len) {
    static constexpr double kLimits[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double a = std::fabs(v);
    if (!(a < kLimits[sig]) || a != std::floor(a)) return false;
    const auto [end, ec] = std::to_chars(buf, buf + 24, static_cast<std::int64_t>(a));
    if (ec != std::errc()) return false;
    len = static_cast<std::size_t>(end - buf);
    return true;
}

// Correctly rounded to `sig` significant digits.
Decimal toDecimal(double v, int sig) {
    Decimal d;
    if (!std::isfinite(v) || v == 0.0) return d;
    d.negative = v < 0;
    char buf[64];
    std::size_t len = 0;
    if (wholeDigits(v, sig, buf, len)) {
        d.exp10 = static_cast<int>(len);
        while (len > 0 && buf[len - 1] == '0') --len;
        d.digits.assign(buf, len);
        return d;
    }
    // Scientific form with sig digits: "d.ddd...e+XX", locale independent.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, sig - 1);
    if (ec != std::errc()) return Decimal{};
    const char* p = buf;
    std::string mant;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mant += *p;
    int e = 0;
    if (p < end) {
        ++p;
        bool neg = false;
        if (p < end && (*p == '+' || *p == '-')) neg = *p++ == '-';
        std::from_chars(p, end, e);
        if (neg) e = -e;
    }
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (mant.empty()) return Decimal{};
    d.digits = std::move(mant);
    d.exp10 = e + 1;
    return d;
}

// Whole and fraction digit texts of a decimal ("" when none).
void splitDecimal(const Decimal& d, std::string& whole, std::string& frac) {
    whole.clear();
    frac.clear();
    if (d.digits.empty()) return;
    const int len = static_cast<int>(d.digits.size());
    if (d.exp10 <= 0) {
        frac.assign(static_cast<std::size_t>(-d.exp10), '0');
        frac += d.digits;
    } else if (d.exp10 >= len) {
        whole = d.digits;
        whole.append(static_cast<std::size_t>(d.exp10 - len), '0');
    } else {
        whole = d.digits.substr(0, static_cast<std::size_t>(d.exp10));
        frac = d.digits.substr(static_cast<std::size_t>(d.exp10));
    }
}

// Plain decimal text without sign: "0.25", "118", "45.2166666666667".
std::string plainMagnitude(const Decimal& d) {
    std::string whole, frac;
    splitDecimal(d, whole, frac);
    if (whole.empty()) whole = "0";
    return frac.empty() ? whole : whole + "." + frac;
}

std::string plainForm(double v, int sig) {
    char buf[24];
    std::size_t len = 0;
    if (wholeDigits(v, sig, buf, len)) {
        if (len == 1 && buf[0] == '0') return "0";
        std::string out;
        out.reserve(len + 1);
        if (v < 0) out += '-';
        out.append(buf, len);
        return out;
    }
    Decimal d = toDecimal(v, sig);
    if (d.digits.empty()) return "0";
    return (d.negative ? "-" : "") + plainMagnitude(d);
}

std::string strForm(double v, int sig) {
    char buf[24];
    std::size_t len = 0;
    if (wholeDigits(v, sig, buf, len)) {
        std::string out;
        out.reserve(len + 1);
        out += (v < 0 && !(len == 1 && buf[0] == '0')) ? '-' : ' ';
        out.append(buf, len);
        return out;
    }
    Decimal d = toDecimal(v, sig);
    if (d.digits.empty()) return " 0";
    std::string m = plainMagnitude(d);
    if (m.size() > 1 && m[0] == '0' && m[1] == '.') m.erase(0, 1);
    return (d.negative ? "-" : " ") + m;
}

// Adds one unit in the last place of a digit text; returns true on carry out.
bool incrementDigits(std::string& s) {
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] == '9') {
            s[i] = '0';
        } else {
            ++s[i];
            return false;
        }
    }
    return true;
}

struct Pattern {
    int minWhole = 0;      // "0" before the point
    bool grouping = false; // "," among the whole digits
    int minFrac = 0;       // "0" after the point
    int maxFrac = 0;       // "0" and "#" after the point
    bool point = false;
    std::string prefix;    // literal text before the digits
    std::string suffix;    // literal text after the digits
};

Pattern parsePattern(std::string_view p) {
    Pattern r;
    std::size_t i = 0;
    while (i < p.size() && p[i] != '#' && p[i] != '0' && p[i] != '.' && p[i] != ',') r.prefix += p[i++];
    for (; i < p.size(); ++i) {
        if (p[i] == '0') ++r.minWhole;
        else if (p[i] == ',') r.grouping = true;
        else if (p[i] != '#') break;
    }
    if (i < p.size() && p[i] == '.') {
        r.point = true;
        for (++i; i < p.size(); ++i) {
            if (p[i] == '0') {
                ++r.minFrac;
                ++r.maxFrac;
            } else if (p[i] == '#') {
                ++r.maxFrac;
            } else {
                break;
            }
        }
    }
    r.suffix = std::string(p.substr(i));
    return r;
}

std::string formatDecimal(const Decimal& d, std::string_view pattern) {
    const Pattern p = parsePattern(pattern);
    std::string whole, frac;
    splitDecimal(d, whole, frac);

    // Halves away from zero: the sign is applied afterwards, so rounding the
    // magnitude up at a digit 5 or more is exactly that.
    const std::size_t keep = static_cast<std::size_t>(p.maxFrac);
    if (frac.size() > keep) {
        const bool up = frac[keep] >= '5';
        frac.resize(keep);
        if (up) {
            std::string all = whole + frac;
            if (incrementDigits(all)) all.insert(all.begin(), '1');
            whole = all.substr(0, all.size() - keep);
            frac = all.substr(all.size() - keep);
        }
    }
    while (static_cast<int>(frac.size()) > p.minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
    while (static_cast<int>(frac.size()) < p.minFrac) frac += '0';

    std::size_t lead = whole.find_first_not_of('0');
    whole = lead == std::string::npos ? std::string() : whole.substr(lead);
    const bool zero = whole.empty() && frac.find_first_not_of('0') == std::string::npos;
    while (static_cast<int>(whole.size()) < p.minWhole) whole.insert(whole.begin(), '0');

    if (p.grouping && whole.size() > 3) {
        std::string g;
        const std::size_t n = whole.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) g += ',';
            g += whole[i];
        }
        whole = g;
    }

    std::string body = whole;
    if (!frac.empty()) body += "." + frac;
    // A pattern of "#" only would show nothing at all for zero.
    if (body.empty()) body = "0";
    return p.prefix + ((d.negative && !zero) ? "-" : "") + body + p.suffix;
}

// A whole value of at most `sig` digits under a pattern made only of "0"
// and "#" digits and at most one ".": the form of every coordinate, count
// and label number of the source lines. Appends what formatDecimal gives
// for it, without the decimal expansion; false (nothing appended) for any
// other value or pattern.
bool appendWholeFormat(std::string& out, double v, int sig, std::string_view pattern) {
    int minWhole = 0, minFrac = 0;
    bool point = false;
    for (const char c : pattern) {
        if (c == '0') {
            ++(point ? minFrac : minWhole);
        } else if (c == '.' && !point) {
            point = true;
        } else if (c != '#') {
            return false;
        }
    }
    char buf[24];
    std::size_t len = 0;
    if (!wholeDigits(v, sig, buf, len)) return false;
    if (len == 1 && buf[0] == '0') len = 0;  // zero has no digit of its own, and no sign
    const std::size_t start = out.size();
    if (v < 0 && len > 0) out += '-';
    if (static_cast<std::size_t>(minWhole) > len) out.append(static_cast<std::size_t>(minWhole) - len, '0');
    out.append(buf, len);
    if (minFrac > 0) {
        out += '.';
        out.append(static_cast<std::size_t>(minFrac), '0');
    }
    if (out.size() == start) out += '0';
    return true;
}

}  // namespace

double val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    std::string_view number = text.substr(start, i - start);
    // Up to 15 digits and no point (every coordinate and count of a
    // project): exactly that whole number, without the general parser.
    if (number.size() <= 15 && number.find('.') == std::string_view::npos) {
        std::int64_t whole = 0;
        for (const char c : number) whole = whole * 10 + (c - '0');
        const double w = static_cast<double>(whole);
        return negative ? -w : w;
    }
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v,
                                     std::chars_format::fixed);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too many digits before the point for a double, or so many zeros
        // after it that nothing is left.
        const std::size_t point = number.find('.');
        const std::size_t wholeLen = point == std::string_view::npos ? number.size() : point;
        const bool hasWholeDigit = number.substr(0, wholeLen).find_first_not_of('0') != std::string_view::npos;
        v = hasWholeDigit ? std::numeric_limits<double>::max() : 0.0;
    } else if (ec != std::errc()) {
        v = 0.0;
    }
    return negative ? -v : v;
}

bool isNumeric(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return digits > 0 && i == text.size();
}

std::string strSingle(float v) { return strForm(static_cast<double>(v), 7); }
std::string strDouble(double v) { return strForm(v, 15); }
std::string plainSingle(float v) { return plainForm(static_cast<double>(v), 7); }
std::string plainDouble(double v) { return plainForm(v, 15); }
std::string printSingle(float v) { return strSingle(v) + " "; }
std::string printDouble(double v) { return strDouble(v) + " "; }
std::string plainWhole(std::int64_t v) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, end);
}

void appendPlainWhole(std::string& out, std::int64_t v) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    out.append(buf, end);
}

void appendPlainDouble(std::string& out, double v) {
    char buf[24];
    std::size_t len = 0;
    if (wholeDigits(v, 15, buf, len)) {
        if (v < 0 && !(len == 1 && buf[0] == '0')) out += '-';
        out.append(buf, len);
        return;
    }
    out += plainDouble(v);
}

std::string format(double v, std::string_view pattern) {
    std::string out;
    if (appendWholeFormat(out, v, 15, pattern)) return out;
    return formatDecimal(toDecimal(v, 15), pattern);
}

void appendFormat(std::string& out, double v, std::string_view pattern) {
    if (!appendWholeFormat(out, v, 15, pattern)) out += formatDecimal(toDecimal(v, 15), pattern);
}

std::string formatSingle(float v, std::string_view pattern) {
    std::string out;
    if (appendWholeFormat(out, static_cast<double>(v), 7, pattern)) return out;
    return formatDecimal(toDecimal(static_cast<double>(v), 7), pattern);
}

std::string hex(std::int64_t v) {
    std::uint64_t u;
    if (v < 0 && v >= std::numeric_limits<std::int32_t>::min()) {
        u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    } else {
        u = static_cast<std::uint64_t>(v);
    }
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), kDigits[u & 0xF]);
        u >>= 4;
    } while (u != 0);
    return s;
}

double wholePart(double v) { return std::floor(v); }

std::int64_t nearestEven(double v) {
    if (std::isnan(v)) return 0;
    // Outside the range of a 64-bit whole number the nearest one is the limit.
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    // A whole value (every coordinate read from a project) is its own nearest.
    const auto truncated = static_cast<std::int64_t>(v);
    if (static_cast<double>(truncated) == v) return truncated;
    double r = std::floor(v);
    const double diff = v - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return static_cast<std::int64_t>(r);
}

double roundHalfAway(double v) { return std::round(v); }

std::string pointDecimal(std::string text) {
    for (char& c : text) {
        if (c == ',') c = '.';
    }
    return text;
}

}  // namespace brv::num
