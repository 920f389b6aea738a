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
    std::string text;
    int line = 0;
    bool gap = true;         // blanks stood before it on its line
    bool lineStart = false;  // the first token of its line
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
// being read and of the statement being built, nothing more.
class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}

    // The next statement, with the errors met on the way to it appended to
    // `errors`; false at the end of the source.
    bool next(Statement& st, std::vector<LexError>& errors);

private:
    bool atEnd();           // no token left (reads on over empty lines)
    Token take();           // the next token; only after !atEnd()
    const Token* peek();    // the next token, left in place; null at the end
    void putBack(Token t);  // read again before anything else

    std::string_view source_;
    std::size_t pos_ = 0;
    int lineNo_ = 0;
    std::vector<Token> line_;  // tokens of the current line (the first lineCount_), kept for their room
    std::size_t lineCount_ = 0;
    std::size_t next_ = 0;     // first token of line_ not yet taken
    std::vector<Token> back_;  // put back, the next to read last
};

// Value forms.
std::optional<std::int64_t> parseInt(std::string_view t);      // [-+]digits
std::optional<double> parseNumber(std::string_view t);         // [-+]digits[.digits] or .digits
std::optional<std::uint32_t> parseHex(std::string_view t);     // 1 to 8 hexadecimal digits
// Colon form "[-]D:M:S[.s]" of a latitude (|deg| <= 90) or longitude
// (|deg| <= 180); decimal degrees.
std::optional<double> parseAngle(std::string_view t, double limit);

std::string upper(std::string_view s);
bool iequals(std::string_view a, std::string_view b);

}  // namespace morva
