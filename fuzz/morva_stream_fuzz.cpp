// The assembler's lexer reading a source through its buffer, piece by
// piece: whatever the bytes and wherever the pieces end, it must read the
// same statements, tokens, lines and errors as from the text given whole.
// The first byte chooses the buffer size and the piece sizes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "source.h"

namespace {

class Pieces : public morva::SourceStream {
public:
    Pieces(std::string_view text, std::size_t longest) : text_(text), longest_(longest) {}
    std::size_t read(char* to, std::size_t room) override {
        const std::size_t n = std::min({room, text_.size() - at_, next_});
        std::copy(text_.data() + at_, text_.data() + at_ + n, to);
        at_ += n;
        next_ = next_ % longest_ + 1;
        return n;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t longest_;
    std::size_t next_ = 1;
};

std::string lexAll(morva::Lexer& lexer) {
    std::string out;
    morva::Statement st;
    std::vector<morva::LexError> errors;
    while (lexer.next(st, errors)) {
        for (const morva::LexError& e : errors) out += "E" + std::to_string(e.line) + e.text + "\n";
        errors.clear();
        out += (st.kind == morva::Statement::Label ? "L" : "C") + st.name + " " + std::to_string(st.line) + (st.parens ? "(" : "") + "\n";
        for (const morva::Token& t : st.args)
            out += " [" + std::string(t.text) + "]" + std::to_string(t.line) + (t.gap ? "g" : "") + (t.lineStart ? "s" : "") + "\n";
    }
    for (const morva::LexError& e : errors) out += "E" + std::to_string(e.line) + e.text + "\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = 16 + (data[0] & 0x3F);
    const std::size_t longest = 1 + (data[0] >> 6) * 5;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    morva::Lexer whole(text);
    Pieces pieces(text, longest);
    morva::Lexer streamed(pieces, chunk);
    if (lexAll(whole) != lexAll(streamed)) std::abort();
    return 0;
}
