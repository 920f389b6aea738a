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
// first tokens of `out` (whose strings keep their room); `count` is set to
// the number of tokens.
void tokenizeLine(std::string_view line, int lineNo, std::vector<Token>& out, std::size_t& count) {
    count = 0;
    auto add = [&](std::size_t start, std::size_t len, bool gap) {
        if (count == out.size()) out.emplace_back();
        Token& t = out[count];
        t.text.assign(line.data() + start, len);
        t.line = lineNo;
        t.gap = gap;
        t.lineStart = count == 0;
        ++count;
    };
    std::size_t i = 0;
    const std::size_t n = line.size();
    bool gap = true;
    while (i < n) {
        const unsigned char k = classOf(line[i]);
        if (k == kComment) return;
        if (k == kBlank) {
            ++i;
            gap = true;
            continue;
        }
        if (k == kParen) {
            add(i, 1, gap);
            ++i;
            gap = false;
            continue;
        }
        const std::size_t start = i;
        while (i < n && classOf(line[i]) == kWord) ++i;
        add(start, i - start, gap);
        gap = false;
    }
}

}  // namespace

bool Lexer::atEnd() {
    if (!back_.empty()) return false;
    while (next_ >= lineCount_) {
        if (pos_ >= source_.size()) return true;
        // The line ends at the first CR or LF: found with memchr, which
        // looks at many bytes at a time.
        const char* base = source_.data() + pos_;
        const std::size_t rest = source_.size() - pos_;
        const void* lf = std::memchr(base, '\n', rest);
        const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : rest;
        const void* cr = std::memchr(base, '\r', lfAt);
        std::size_t end = pos_ + (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - base) : lfAt);
        ++lineNo_;
        next_ = 0;
        tokenizeLine(source_.substr(pos_, end - pos_), lineNo_, line_, lineCount_);
        // "\r\n" is one line end; a lone "\r" or "\n" is one too.
        if (end < source_.size() && source_[end] == '\r') {
            ++end;
            if (end < source_.size() && source_[end] == '\n') ++end;
        } else if (end < source_.size()) {
            ++end;
        }
        pos_ = end;
    }
    return false;
}

Token Lexer::take() {
    if (!back_.empty()) {
        Token t = std::move(back_.back());
        back_.pop_back();
        return t;
    }
    return std::move(line_[next_++]);
}

const Token* Lexer::peek() {
    if (atEnd()) return nullptr;
    return back_.empty() ? &line_[next_] : &back_.back();
}

void Lexer::putBack(Token t) { back_.push_back(std::move(t)); }

bool Lexer::next(Statement& st, std::vector<LexError>& errors) {
    while (!atEnd()) {
        Token first = take();
        if (first.text == "(" || first.text == ")") {
            errors.push_back({first.line, "unexpected \"" + first.text + "\""});
            continue;
        }
        // The statement is reused: its argument list keeps its room.
        st.kind = Statement::Command;
        st.parens = false;
        st.args.clear();
        st.line = first.line;
        st.name = std::move(first.text);
        if (st.name[0] == ':') {
            st.kind = Statement::Label;
            return true;
        }
        st.kind = Statement::Command;
        const Token* open = peek();
        if (open && open->line == st.line && open->text == "(") {
            take();
            st.parens = true;
            bool closed = false, broken = false;
            int depth = 0;
            while (!atEnd()) {
                Token t = take();
                if (t.text == ")" && depth > 0) {
                    --depth;
                    st.args.push_back(std::move(t));
                    continue;
                }
                if (t.text == ")") {
                    closed = true;
                    break;
                }
                const bool nextCommand = !st.args.empty() && st.args.back().lineStart && st.args.back().line > st.line &&
                                         findCommand(st.args.back().text) != nullptr;
                if (t.text == "(" && !nextCommand) {
                    ++depth;
                    st.args.push_back(std::move(t));
                    continue;
                }
                if (t.text == "(") {
                    // The word before "(" starts the next command: this one
                    // lacks its ")". Read on from that word.
                    errors.push_back({st.line, st.name + ": missing \")\""});
                    putBack(std::move(t));
                    putBack(std::move(st.args.back()));
                    broken = true;
                    break;
                }
                st.args.push_back(std::move(t));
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
                if (word.text == "(" || word.text == ")") {
                    errors.push_back({word.line, st.name + ": unexpected \"" + word.text + "\""});
                    continue;
                }
                st.args.push_back(std::move(word));
            }
        }
        return true;
    }
    return false;
}

std::optional<std::int64_t> parseInt(std::string_view t) {
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
    if (i >= t.size() || t.size() - i > 12) return std::nullopt;
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i])) return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    return neg ? -v : v;
}

std::optional<double> parseNumber(std::string_view t) {
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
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
    if (digits == 0 || i != t.size() || digits > 30) return std::nullopt;
    return neg ? -v : v;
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

}  // namespace morva
