/*
 * Turns raw text into numbered items and reads the numbers of the options. Between feed calls,
 * ControlLines keeps the unfinished line, its number, and whether the last character was a CR.
 * feed can therefore take pieces one after another, and finish is called once at the end;
 * splitControlText does both over one whole text. parseHex and parseDecimal share parseNumber, and
 * both map an overflowing value to 0x7FFFFFFF.
 */
#include "items.h"

#include <cctype>

namespace zelkor {

bool ControlLines::feed(std::string_view piece, const Receiver& receive)
{
    for (char c : piece) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20) {
            // The LF of a CR LF pair is swallowed, so it neither ends another line nor raises the
            // line number.
            if (c == '\n' && afterCr_) {
                afterCr_ = false;
                continue;
            }
            // Every other control character ends the line even when it is empty, so two LFs in a
            // row hand on an empty line.
            afterCr_ = c == '\r';
            open_ = false;
            // The line is handed on before it is cleared and renumbered, so the receiver sees the
            // number of the line it is given.
            const bool go = receive(line_);
            line_.text.clear();
            ++line_.number;
            if (!go) return false;
            continue;
        }
        afterCr_ = false;
        line_.text += c;
        open_ = true;
        if (line_.text.size() == kMaxLineLength) {
            // The line end that may follow ends an empty line, as the rest of
            // an over-long line becomes the next line.
            const bool go = receive(line_);
            line_.text.clear();
            ++line_.number;
            if (!go) return false;
        }
    }
    return true;
}

bool ControlLines::finish(const Receiver& receive)
{
    // Nothing is handed on when a line end already closed the last line, or when the split at 127
    // characters left nothing behind it.
    if (!open_ || line_.text.empty()) return true;
    open_ = false;
    const bool go = receive(line_);
    line_.text.clear();
    return go;
}

std::vector<Item> splitControlText(std::string_view text)
{
    std::vector<Item> items;
    auto keep = [&items](const Item& item) {
        items.push_back(item);
        return true;
    };
    ControlLines lines;
    // The receiver always accepts, so feed runs to the end of the text.
    lines.feed(text, keep);
    lines.finish(keep);
    return items;
}

std::vector<Item> splitWords(std::string_view text)
{
    std::vector<Item> items;
    std::string word;
    int number = 1;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            // Runs of blanks and tabs yield no empty items, and only the words kept are counted in
            // number.
            if (!word.empty()) items.push_back({word, number++});
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) items.push_back({word, number});
    return items;
}

namespace {

// strtol-like reading: blanks, a sign, an optional 0x for hexadecimal, then
// digits up to the first one that does not belong.
bool parseNumber(std::string_view text, int base, std::int64_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The 0x prefix is skipped only when a hex digit follows it, so "0x" on its own reads as 0 and
    // stops at the x.
    if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        i += 2;
    std::int64_t v = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        int d;
        if (std::isdigit(c))
            d = c - '0';
        else if (base == 16 && std::isxdigit(c))
            d = std::tolower(c) - 'a' + 10;
        else
            break;
        if (!overflow) {
            v = v * base + d;
            // The bound allows -2147483648 but not +2147483648; after an overflow the remaining
            // digits are still consumed but no longer added.
            if (v > 0x7FFFFFFFLL + (negative ? 1 : 0)) overflow = true;
        }
    }
    // Text with no digits leaves v at 0 and returns true, so it reads as 0.
    value = negative ? -v : v;
    return !overflow;
}

}  // namespace

std::uint32_t parseHex(std::string_view text)
{
    std::int64_t v;
    if (!parseNumber(text, 16, v)) return 0x7FFFFFFF;
    // The value goes through int32 so that "-1" comes back as 0xFFFFFFFF.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
}

std::int32_t parseDecimal(std::string_view text)
{
    std::int64_t v;
    if (!parseNumber(text, 10, v)) return 0x7FFFFFFF;
    // parseNumber's bound keeps v within the int32 range, so this cast loses nothing.
    return static_cast<std::int32_t>(v);
}

}  // namespace zelkor
