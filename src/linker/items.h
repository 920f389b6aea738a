#pragma once
// Items: what the environment variable, the command line and the control
// file are reduced to, one by one, each with its number for the messages.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

struct Item {
    std::string text;
    int number;
};

inline constexpr std::size_t kMaxLineLength = 127;

// A control file's lines: any character below the blank ends a line, a line
// holds at most 127 characters (the rest becomes the next line). A CR LF
// pair ends one line and counts once.
//
// The text arrives in pieces of any size, so that a control file is read as
// a stream: each line is handed on as soon as it is complete, and the
// reading stops at the first line the receiver refuses. Only the line being
// read is held.
class ControlLines {
public:
    using Receiver = std::function<bool(const Item&)>;

    // Hands on every line that `piece` completes; false when the receiver
    // refused one (the rest of the piece is then left unread).
    bool feed(std::string_view piece, const Receiver& receive);
    // The end of the text: hands on its last line when no line end closed it.
    bool finish(const Receiver& receive);

private:
    Item line_{std::string(), 1};
    bool afterCr_ = false;
    bool open_ = false;  // characters since the last line end
};

// The lines of a whole text at once.
std::vector<Item> splitControlText(std::string_view text);

// The environment variable's words, split at blanks and tabs.
std::vector<Item> splitWords(std::string_view text);

// Numbers of the options: hexadecimal with an optional "0x" (a value beyond
// a signed 32-bit number counts as 0x7FFFFFFF), and decimal.
std::uint32_t parseHex(std::string_view text);
std::int32_t parseDecimal(std::string_view text);

}  // namespace zelkor
