#pragma once
// One value cell of the scenery model: empty, a text, a whole number or a
// real number. An empty cell compares equal both to "" and to 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace brv {

class Cell {
public:
    Cell() = default;
    Cell(const char* text) : value_(std::string(text)) {}
    Cell(std::string text) : value_(std::move(text)) {}
    Cell(std::string_view text) : value_(std::string(text)) {}
    Cell(int whole) : value_(static_cast<std::int64_t>(whole)) {}
    Cell(std::int64_t whole) : value_(whole) {}
    Cell(double real) : value_(real) {}

    static Cell text(std::string s) { return Cell(std::move(s)); }
    static Cell whole(std::int64_t n) { return Cell(n); }
    static Cell real(double d) { return Cell(d); }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }
    bool isWhole() const { return std::holds_alternative<std::int64_t>(value_); }
    bool isReal() const { return std::holds_alternative<double>(value_); }
    bool isNumber() const { return isWhole() || isReal(); }

    void clear() { value_ = std::monostate{}; }

    // The text of the cell as the project file writes it: a text as stored,
    // a number in its plain decimal form (up to 15 significant digits),
    // "" when empty.
    std::string toText() const;
    // Appends toText() to `out` without a string of its own.
    void appendText(std::string& out) const;

    // The numeric value: a number as stored, a text read with the
    // locale-independent rule (sign, digits, ".", digits; 0 when none),
    // 0 when empty.
    double toNumber() const;

    // Equality with a text: empty equals ""; a number is compared by its text.
    bool equals(std::string_view s) const;
    // Equality with a number: empty equals 0; a text is compared by its value
    // only when the whole text is a number.
    bool equalsNumber(double d) const;

    bool operator==(const Cell& other) const = default;

private:
    std::variant<std::monostate, std::string, std::int64_t, double> value_;
};

}  // namespace brv
