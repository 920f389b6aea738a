#include "source.h"

#include "commands.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace morva {

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Character classes of the tokenizer, one table lookup per character.
enum : unsigned char { kWord = 0, kBlank = 1, kParen = 2, kComment = 3 };

constexpr std::array<unsigned char, 256> makeClasses() {
    std::array<unsigned char, 256> t{};
    for (unsigned char c : {' ', '\t', '\f', '\v', '\0'}) t[c] = kBlank;
    t[static_cast<unsigned char>('(')] = kParen;
    t[static_cast<unsigned char>(')')] = kParen;
    t[static_cast<unsigned char>(';')] = kComment;
    return t;
}

constexpr std::array<unsigned char, 256> kClass = makeClasses();

unsigned char classOf(char c) { return kClass[static_cast<unsigned char>(c)]; }

// The tokens of one physical line, comment removed, written over the
// first tokens of `out` (kept for their room); `count` is set to the
// number of tokens.
void tokenizeLine(const char* line, std::size_t n, int lineNo, std::vector<Token>& out, std::size_t& count) {
    count = 0;
    auto add = [&](std::size_t start, std::size_t len, bool gap) {
        if (count == out.size()) out.emplace_back();
        Token& t = out[count];
        t.text = std::string_view(line + start, len);
        t.line = lineNo;
        t.gap = gap;
        t.lineStart = count == 0;
        t.kind = 0;
        ++count;
    };
    std::size_t i = 0;
    bool gap = true;
    while (i < n) {
        const unsigned char k = classOf(line[i]);
        if (k == kBlank) {
            // Sources align their columns with runs of blanks: eight
            // spaces are passed over at a time.
            ++i;
            while (i + 8 <= n) {
                std::uint64_t eight;
                std::memcpy(&eight, line + i, 8);
                if (eight != 0x2020202020202020ULL) break;
                i += 8;
            }
            while (i < n && classOf(line[i]) == kBlank) ++i;
            gap = true;
            continue;
        }
        if (k == kComment) return;
        if (k == kParen) {
            add(i, 1, gap);
            ++i;
            gap = false;
            continue;
        }
        const std::size_t start = i;
        ++i;
        while (i < n && classOf(line[i]) == kWord) ++i;
        add(start, i - start, gap);
        gap = false;
    }
}

bool isParen(const Token& t, char p) { return t.text.size() == 1 && t.text[0] == p; }

}  // namespace

bool Lexer::refill() {
    if (ended_) return false;
    // Bytes before the line being read and before the first token of the
    // statement being built are no longer needed: the rest moves to the
    // front of the buffer, which grows only when that rest fills it.
    std::size_t keep = pos_;
    if (building_)
        for (const Token& t : building_->args) keep = std::min(keep, static_cast<std::size_t>(t.text.data() - data_));
    const std::size_t live = size_ - keep;
    std::size_t capacity = buffer_.size();
    if (capacity < chunk_) capacity = chunk_;
    while (capacity - live < chunk_ / 2) capacity *= 2;
    const char* oldBase = data_;
    if (capacity != buffer_.size()) {
        std::vector<char> bigger(capacity);
        if (live) std::memcpy(bigger.data(), data_ + keep, live);
        buffer_.swap(bigger);
    } else if (keep > 0 && live) {
        std::memmove(buffer_.data(), data_ + keep, live);
    }
    data_ = buffer_.data();
    size_ = live;
    pos_ -= keep;
    if (building_)
        for (Token& t : building_->args) {
            const std::size_t at = static_cast<std::size_t>(t.text.data() - oldBase) - keep;
            t.text = std::string_view(data_ + at, t.text.size());
        }
    const std::size_t got = stream_->read(buffer_.data() + size_, buffer_.size() - size_);
    if (got == 0) {
        ended_ = true;
        return false;
    }
    size_ += got;
    return true;
}

bool Lexer::readLine() {
    while (next_ >= lineCount_) {
        // The line ends at the first CR or LF: found with memchr, which
        // looks at many bytes at a time. A line not yet whole in the buffer
        // waits for more bytes; the part already seen is not searched again.
        std::size_t searched = 0;  // bytes from pos_ known to hold no line end
        std::size_t end;
        for (;;) {
            const char* base = data_ + pos_;
            const std::size_t rest = size_ - pos_;
            const void* lf = rest > searched ? std::memchr(base + searched, '\n', rest - searched) : nullptr;
            const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : rest;
            const void* cr = lfAt > searched ? std::memchr(base + searched, '\r', lfAt - searched) : nullptr;
            end = pos_ + (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - base) : lfAt);
            // The line is whole when its end is held (a CR together with
            // the byte after it, which may be its LF) or the source ends.
            const bool whole = end < size_ ? (data_[end] != '\r' || end + 1 < size_ || ended_) : ended_;
            if (whole) break;
            searched = end - pos_;
            refill();
        }
        if (pos_ >= size_) return true;
        ++lineNo_;
        next_ = 0;
        tokenizeLine(data_ + pos_, end - pos_, lineNo_, line_, lineCount_);
        // "\r\n" is one line end; a lone "\r" or "\n" is one too.
        if (end < size_ && data_[end] == '\r') {
            ++end;
            if (end < size_ && data_[end] == '\n') ++end;
        } else if (end < size_) {
            ++end;
        }
        pos_ = end;
    }
    return false;
}

const Token* Lexer::peek() {
    if (atEnd()) return nullptr;
    return back_.empty() ? &line_[next_] : &back_.back();
}

void Lexer::putBack(Token t) { back_.push_back(t); }

bool Lexer::next(Statement& st, std::vector<LexError>& errors) {
    // The tokens of the statement before are no longer needed.
    st.args.clear();
    building_ = &st;
    struct Done {
        Lexer& lexer;
        ~Done() { lexer.building_ = nullptr; }
    } done{*this};
    while (!atEnd()) {
        Token first = take();
        if (isParen(first, '(') || isParen(first, ')')) {
            errors.push_back({first.line, "unexpected \"" + std::string(first.text) + "\""});
            continue;
        }
        // The statement is reused: its argument list keeps its room.
        st.kind = Statement::Command;
        st.parens = false;
        st.args.clear();
        st.line = first.line;
        st.name.assign(first.text.data(), first.text.size());
        if (st.name[0] == ':') {
            st.kind = Statement::Label;
            return true;
        }
        st.kind = Statement::Command;
        const Token* open = peek();
        if (open && open->line == st.line && isParen(*open, '(')) {
            take();
            st.parens = true;
            bool closed = false, broken = false;
            int depth = 0;
            for (;;) {
                // The plain words of the line being read go straight to the
                // statement.
                while (back_.empty() && next_ < lineCount_ && !isParen(line_[next_], '(') && !isParen(line_[next_], ')'))
                    st.args.push_back(line_[next_++]);
                if (atEnd()) break;
                Token t = take();
                if (t.text.size() == 1 && (t.text[0] == '(' || t.text[0] == ')')) {
                    if (t.text[0] == ')' && depth > 0) {
                        --depth;
                        st.args.push_back(t);
                        continue;
                    }
                    if (t.text[0] == ')') {
                        closed = true;
                        break;
                    }
                    const bool nextCommand = !st.args.empty() && st.args.back().lineStart && st.args.back().line > st.line &&
                                             findCommand(st.args.back().text) != nullptr;
                    if (!nextCommand) {
                        ++depth;
                        st.args.push_back(t);
                        continue;
                    }
                    // The word before "(" starts the next command: this one
                    // lacks its ")". Read on from that word.
                    errors.push_back({st.line, st.name + ": missing \")\""});
                    putBack(t);
                    putBack(st.args.back());
                    broken = true;
                    break;
                }
                st.args.push_back(t);
            }
            if (broken) continue;
            if (!closed) {
                errors.push_back({st.line, st.name + ": missing \")\" before the end of the file"});
                continue;
            }
        } else {
            // Without parentheses the command takes the rest of its line.
            for (const Token* t = peek(); t && t->line == st.line; t = peek()) {
                Token word = take();
                if (isParen(word, '(') || isParen(word, ')')) {
                    errors.push_back({word.line, st.name + ": unexpected \"" + std::string(word.text) + "\""});
                    continue;
                }
                st.args.push_back(word);
            }
        }
        return true;
    }
    return false;
}

// The parsers write their value through a reference and say with a bool
// whether the text was one: an optional returned from these calls, made for
// every number of a source, costs a stall on its flag's byte.
bool readInt(std::string_view t, std::int64_t& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
    if (i >= t.size() || t.size() - i > 12) return false;
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i])) return false;
        v = v * 10 + (t[i] - '0');
    }
    out = neg ? -v : v;
    return true;
}

bool readNumber(std::string_view t, double& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
    {
        // A whole number of up to 15 digits, the usual case, read as an
        // integer: exact, and the same value as the digit by digit sum
        // below gives.
        std::uint64_t u = 0;
        std::size_t j = i;
        while (j < t.size() && j - i < 15 && isDigit(t[j])) u = u * 10 + static_cast<std::uint64_t>(t[j++] - '0');
        if (j == t.size() && j > i) {
            const double v = static_cast<double>(u);
            out = neg ? -v : v;
            return true;
        }
    }
    double v = 0;
    int digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        v = v * 10 + (t[i++] - '0');
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < t.size() && isDigit(t[i])) {
            v += (t[i++] - '0') * scale;
            scale /= 10;
            ++digits;
        }
    }
    if (digits == 0 || i != t.size() || digits > 30) return false;
    out = neg ? -v : v;
    return true;
}

std::optional<std::int64_t> parseInt(std::string_view t) {
    std::int64_t v = 0;
    if (!readInt(t, v)) return std::nullopt;
    return v;
}

std::optional<double> parseNumber(std::string_view t) {
    double v = 0;
    if (!readNumber(t, v)) return std::nullopt;
    return v;
}

std::optional<std::uint32_t> parseHex(std::string_view t) {
    if (t.empty() || t.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

std::optional<double> parseAngle(std::string_view t, double limit) {
    bool neg = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        neg = t[0] == '-';
        t.remove_prefix(1);
    }
    std::size_t c1 = t.find(':');
    if (c1 == std::string_view::npos) return std::nullopt;
    std::size_t c2 = t.find(':', c1 + 1);
    if (c2 == std::string_view::npos) return std::nullopt;
    auto d = parseInt(t.substr(0, c1));
    auto m = parseInt(t.substr(c1 + 1, c2 - c1 - 1));
    std::string_view secText = t.substr(c2 + 1);
    if (!secText.empty() && (secText[0] == '-' || secText[0] == '+')) return std::nullopt;
    auto s = parseNumber(secText);
    if (!d || !m || !s || *d < 0 || *m < 0 || *m >= 60 || *s < 0 || *s >= 60) return std::nullopt;
    if (t[0] == '-' || t[0] == '+' || t[c1 + 1] == '-' || t[c1 + 1] == '+') return std::nullopt;
    double v = static_cast<double>(*d) + static_cast<double>(*m) / 60.0 + *s / 3600.0;
    if (v > limit) return std::nullopt;
    return neg ? -v : v;
}

bool checkKind(char k, Token& t) {
    // A whole number reads as the same value through parseNumber (at most
    // 12 digits, exact in a double), so one value serves both readings.
    auto keep = [&](auto v) {
        if (!v) return false;
        t.kind = k;
        t.value = static_cast<double>(*v);
        return true;
    };
    switch (k) {
        case 'I': {
            std::int64_t v = 0;
            if (!readInt(t.text, v) || v < -2147483647LL || v > 2147483647LL) return false;
            t.kind = k;
            t.value = static_cast<double>(v);
            return true;
        }
        case 'N':
        case 'D': {
            double v = 0;
            if (!readNumber(t.text, v)) return false;
            t.kind = k;
            t.value = v;
            return true;
        }
        case 'H': return keep(parseHex(t.text));
        case 'A': return keep(parseAngle(t.text, 90.0));
        case 'O': return keep(parseAngle(t.text, 180.0));
        case ':': return !t.text.empty() && t.text[0] == ':';
        case 'M': {
            static constexpr std::string_view kModes[] = {"A", "AU", "AD", "AI", "Z", "XY", "XZ", "YZ", "P", "T", "B", "R"};
            for (std::string_view m : kModes)
                if (iequals(m, t.text)) return true;
            return false;
        }
        case '&': return t.text == "&";
        default: return true;
    }
}

}  // namespace morva
