#pragma once
// Reading the command language: statements (a label, or a command with its
// arguments), and the value forms the arguments take.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morva {

struct Token {
    // The word as written: a view of the source text, valid until the lexer
    // reads the statement after the one that holds it.
    std::string_view text;
    int line = 0;
    bool gap = true;         // blanks stood before it on its line
    bool lineStart = false;  // the first token of its line
    // Set by the check of a command's arguments: the kind letter the
    // argument was read as (see commands.h) and, for a number, a
    // hexadecimal number or an angle, its value, so that it is parsed once.
    char kind = 0;
    double value = 0;
};

struct Statement {
    enum Kind { Label, Command } kind = Command;
    std::string name;  // label text with its ":" or the command name as written
    bool parens = false;
    std::vector<Token> args;
    int line = 0;
};

struct LexError {
    int line = 0;
    std::string text;
};

// Where the bytes of a source come from when it is not in memory as a
// whole: read piece by piece, so that a large source passes through a
// small buffer.
class SourceStream {
public:
    virtual ~SourceStream() = default;
    // Up to `room` next bytes of the source copied to `to`; their count, 0
    // at the end of the source.
    virtual std::size_t read(char* to, std::size_t room) = 0;
};

// Splits a source into statements. A ";" starts a comment to the end of the
// line; blanks and tabs separate tokens; "(" and ")" are tokens of their
// own. A command followed by "(" takes every token up to the matching ")",
// over as many lines as needed. Parentheses inside nest (a name may hold
// them), except that a known command name opening a later line with its "("
// starts the next command: the one before lacks its ")". A
// command without "(" takes the rest of its line. Lines end at CR LF, LF or
// a lone CR.
//
// The lexer reads the source as it goes: it holds the tokens of the line
// being read and of the statement being built, nothing more. A source read
// from a stream passes through a buffer that holds the line being read and
// the statement being built; tokens are views of that buffer (or of the
// text given whole).
class Lexer {
public:
    explicit Lexer(std::string_view source) : data_(source.data()), size_(source.size()), ended_(true) {}
    explicit Lexer(SourceStream& stream, std::size_t chunk = kChunk) : stream_(&stream), chunk_(chunk < 16 ? 16 : chunk) {}
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    // The next statement, with the errors met on the way to it appended to
    // `errors`; false at the end of the source. The tokens of the statement
    // stay valid until the next call.
    bool next(Statement& st, std::vector<LexError>& errors);

    static constexpr std::size_t kChunk = 256u << 10;

private:
    // No token left (reads on over empty lines).
    bool atEnd() { return back_.empty() && next_ >= lineCount_ && readLine(); }
    bool readLine();  // atEnd once the tokens held are taken
    // The next token; only after !atEnd().
    Token take() {
        if (back_.empty()) return line_[next_++];
        Token t = back_.back();
        back_.pop_back();
        return t;
    }
    const Token* peek();    // the next token, left in place; null at the end
    void putBack(Token t);  // read again before anything else
    // More bytes from the stream after the ones held; false at its end.
    bool refill();

    const char* data_ = nullptr;  // the text, or the stream's buffer
    std::size_t size_ = 0;        // bytes of it held
    std::size_t pos_ = 0;         // start of the next line
    bool ended_ = false;          // nothing more to read beyond size_
    SourceStream* stream_ = nullptr;
    std::size_t chunk_ = kChunk;
    std::vector<char> buffer_;          // the stream's bytes, from data_
    Statement* building_ = nullptr;     // the statement whose tokens the buffer must keep
    int lineNo_ = 0;
    std::vector<Token> line_;  // tokens of the current line (the first lineCount_), kept for their room
    std::size_t lineCount_ = 0;
    std::size_t next_ = 0;     // first token of line_ not yet taken
    std::vector<Token> back_;  // put back, the next to read last
};

// Value forms.
bool readInt(std::string_view t, std::int64_t& out);         // as parseInt; false when not one
bool readNumber(std::string_view t, double& out);            // as parseNumber; false when not one
std::optional<std::int64_t> parseInt(std::string_view t);      // [-+]digits
std::optional<double> parseNumber(std::string_view t);         // [-+]digits[.digits] or .digits
std::optional<std::uint32_t> parseHex(std::string_view t);     // 1 to 8 hexadecimal digits
// Colon form "[-]D:M:S[.s]" of a latitude (|deg| <= 90) or longitude
// (|deg| <= 180); decimal degrees.
std::optional<double> parseAngle(std::string_view t, double limit);

// The values of an argument by the kind it is read as: taken from the check
// when it was checked as that kind, parsed otherwise; 0 when it is not one.
inline double numberOf(const Token& t) {  // N, D or I
    if (t.kind == 'N' || t.kind == 'D' || t.kind == 'I') return t.value;
    return parseNumber(t.text).value_or(0);
}
inline long long wholeOf(const Token& t) {  // I
    if (t.kind == 'I') return static_cast<long long>(t.value);
    return parseInt(t.text).value_or(0);
}
inline std::uint32_t hexOf(const Token& t) {  // H
    if (t.kind == 'H') return static_cast<std::uint32_t>(t.value);
    return parseHex(t.text).value_or(0);
}
inline double latitudeOf(const Token& t) {  // A
    if (t.kind == 'A') return t.value;
    return parseAngle(t.text, 90).value_or(0);
}
inline double longitudeOf(const Token& t) {  // O
    if (t.kind == 'O') return t.value;
    return parseAngle(t.text, 180).value_or(0);
}
// Checks a token as an argument of kind `k` and, when it is one, keeps the
// kind and the value in it.
bool checkKind(char k, Token& t);

std::string upper(std::string_view s);
bool iequals(std::string_view a, std::string_view b);

}  // namespace morva
