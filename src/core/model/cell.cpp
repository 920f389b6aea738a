/*
 * Implements Cell's text and number conversions and its comparisons. Each one tests the held
 * alternative with std::get_if, and the empty alternative falls through to "" or 0. Also
 * upper-cases text, either directly or through toText of a Cell.
 */
#include "model/cell.h"
#include "model/upper.h"

#include "text/numbers.h"

namespace brv {

std::string Cell::toText() const {
    // An empty cell matches no alternative and gives "".
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* n = std::get_if<std::int64_t>(&value_)) return num::plainWhole(*n);
    if (const auto* d = std::get_if<double>(&value_)) return num::plainDouble(*d);
    return {};
}

void Cell::appendText(std::string& out) const {
    if (const auto* s = std::get_if<std::string>(&value_)) out += *s;
    else if (const auto* n = std::get_if<std::int64_t>(&value_)) num::appendPlainWhole(out, *n);
    else if (const auto* d = std::get_if<double>(&value_)) num::appendPlainDouble(out, *d);
}

double Cell::toNumber() const {
    if (const auto* s = std::get_if<std::string>(&value_)) return num::val(*s);
    if (const auto* n = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*n);
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    return 0.0;
}

bool Cell::equals(std::string_view s) const {
    if (isEmpty()) return s.empty();
    if (const auto* t = std::get_if<std::string>(&value_)) return *t == s;
    // A number is compared through its plain text, so the spelling must match exactly.
    return toText() == s;
}

bool Cell::equalsNumber(double d) const {
    if (isEmpty()) return d == 0.0;
    if (const auto* t = std::get_if<std::string>(&value_)) {
        // An empty text behaves like an empty cell.
        if (t->empty()) return d == 0.0;
        // A text is matched only when it is wholly numeric, so "12abc" equals no number even
        // though toNumber reads it as 12.
        return num::isNumeric(*t) && num::val(*t) == d;
    }
    return toNumber() == d;
}

// Only ASCII a..z change; every other byte, including those of multi-byte characters, is kept.
std::string upper(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

std::string upper(const Cell& c) { return upper(c.toText()); }

}  // namespace brv
