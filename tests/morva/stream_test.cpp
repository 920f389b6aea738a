// A source read piece by piece through the lexer's buffer reads exactly as
// the same text given whole: the same statements, tokens, lines and
// errors, wherever the pieces end (in a word, between CR and LF, inside a
// statement that outgrows the buffer).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "helpers.h"
#include "morva.h"
#include "source.h"
#include "support/temp_folder.h"

namespace {

// Hands out a text in pieces of 1, 2, ... `longest` bytes in turn.
class Pieces : public morva::SourceStream {
public:
    // longest must be at least 1, because read takes next_ modulo longest_.
    Pieces(std::string text, std::size_t longest) : text_(std::move(text)), longest_(longest) {}
    std::size_t read(char* to, std::size_t room) override {
        // Each call gives at most room bytes, at most what is left, and at most next_ bytes. At
        // the end of the text n is 0, which tells the caller there is no more. at_ never passes
        // the text's size, so the subtraction cannot wrap.
        std::size_t n = std::min({room, text_.size() - at_, next_});
        std::copy(text_.data() + at_, text_.data() + at_ + n, to);
        at_ += n;
        // Cycles next_ through 1 to longest. With longest 3 the pieces are 1, 2, 3, 1, 2 and so
        // on, so piece ends fall at every offset. With longest 1 every piece is one byte.
        next_ = next_ % longest_ + 1;
        return n;
    }

private:
    std::string text_;
    std::size_t at_ = 0;
    std::size_t longest_;
    std::size_t next_ = 1;
};

// Every statement and error of a lexer, written out for comparison.
std::string lexAll(morva::Lexer& lexer) {
    std::string out;
    morva::Statement st;
    std::vector<morva::LexError> errors;
    // next returns false once the text is used up. Errors gathered while reading a statement are
    // written before that statement, so both lexers must report them in the same order.
    while (lexer.next(st, errors)) {
        for (const morva::LexError& e : errors) out += "error " + std::to_string(e.line) + " " + e.text + "\n";
        errors.clear();
        out += (st.kind == morva::Statement::Label ? "label " : "command ") + st.name + " line " + std::to_string(st.line) +
               (st.parens ? " (" : "") + "\n";
        for (const morva::Token& t : st.args)
            out += "  [" + std::string(t.text) + "] " + std::to_string(t.line) + (t.gap ? " gap" : "") + (t.lineStart ? " start" : "") + "\n";
    }
    // Errors raised after the last statement, such as a missing ) at the end, are still collected.
    for (const morva::LexError& e : errors) out += "error " + std::to_string(e.line) + " " + e.text + "\n";
    return out;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LexCase {
    const char* name;
    std::string text;
};

std::vector<LexCase> lexCases() {
    // 3000 bytes is longer than every buffer size tried, so this one word has to outgrow the
    // buffer.
    std::string longWord(3000, 'x');
    std::string longStatement = "Points( 1\r\n";
    // 400 lines with comments make one Points statement far longer than the largest buffer of 1000
    // bytes.
    for (int i = 0; i < 400; ++i) longStatement += "   " + std::to_string(i) + " 0 -" + std::to_string(i) + "   ; point\r\n";
    longStatement += ")\r\nEndA\r\n";
    return {
        {"empty", ""},
        {"blank lines only", "   \r\n\t\r\n\r\n"},
        {"CR LF lines", "Area( 5 45:30:00 -005:00:00 10 )\r\nSurfaceColor( 00 F0 )\r\nEndA\r\n"},
        {"LF lines", "Area( 5 45:30:00 -005:00:00 10 )\nEndA\n"},
        {"lone CR lines", "Area( 5 45:30:00 -005:00:00 10 )\rEndA\r"},
        {"LF CR is two line ends", "Synth 1 2\n\rBlock 3 00 00 0000 0\n\r\n"},
        {"CR at the very end", "EndA\r"},
        {"no line end at the end", "Menu( Some airport )"},
        {"comments and labels", "; a comment ( with ) parens\r\n:Label ; after\r\n  Jump( :Label ) ; x\r\n"},
        {"statement over many lines", longStatement},
        {"one long word", "Copyright( " + longWord + " )\r\n"},
        {"missing ) before the next command", "Poly( A 1 2 3\r\nEndA\r\nSurfaceColor( 00 F0 )\r\n"},
        {"missing ) at the end", "Menu( Airport\r\nwith more\r\n"},
        {"parens on their own", ") ( Area(\r\n( x ) )\r\nEndA ( )\r\n"},
        {"nested parens in a name", "Menu( Aero (club) de ( test ) )\r\n"},
        {"blanks of every kind", "Area(\t5\f45:30:00\v-005:00:00 10 )\r\n"},
    };
}

TEST(MorvaStream, PiecesReadAsTheWholeText) {
    for (const LexCase& c : lexCases()) {
        // The lexer given the whole text is the reference for every buffer and piece size.
        morva::Lexer whole(c.text);
        const std::string expected = lexAll(whole);
        // Buffer sizes of 16 and 17 move where the buffer ends by one byte, so some refills fall
        // between CR and LF.
        for (std::size_t chunk : {16u, 17u, 64u, 1000u}) {
            // 4096 is larger than the buffer, so each read is limited only by the room left.
            for (std::size_t longest : {1u, 3u, 7u, 4096u}) {
                Pieces pieces(c.text, longest);
                morva::Lexer streamed(pieces, chunk);
                EXPECT_EQ(lexAll(streamed), expected) << c.name << ", buffer " << chunk << ", pieces up to " << longest;
            }
        }
    }
}

TEST(MorvaStream, FixturesAssembleAsTheWholeText) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& e : fs::directory_iterator(fs::path(BRENVIK_SOURCE_DIR) / "tests" / "fixtures" / "gen")) {
        if (e.path().extension() != ".mrv") continue;
        const std::string text = readFile(e.path());
        morvatest::MapFiles none;
        const morva::Result whole = morva::assemble(text, none, {});
        // 5-byte pieces split words and statements often; 1 << 20 lets each read fill the room it
        // is given.
        for (std::size_t longest : {5u, 1u << 20}) {
            Pieces pieces(text, longest);
            const morva::Result streamed = morva::assemble(pieces, none, {});
            EXPECT_EQ(morvatest::describe(streamed), morvatest::describe(whole)) << e.path().filename();
            // The BGL must match byte for byte, not only in its description.
            EXPECT_TRUE(streamed.bgl == whole.bgl) << e.path().filename();
        }
        ++count;
    }
    // Fails if the fixture folder held no .mrv file, which would otherwise let the test pass
    // without checking anything.
    EXPECT_GT(count, 0);
}

// The program reads a source larger than its buffer as it assembles it:
// the BGL is the one of the text assembled whole.
TEST(MorvaStream, ProgramReadsALargeSourceInPieces) {
    namespace fs = std::filesystem;
    const brv::test::TempFolder temp("mst");
    const fs::path dir = temp.path();
    std::vector<std::string> body;
    for (int a = 0; a < 500; ++a) {
        body.push_back("Area( 5 45:30:00 -005:00:00 10 )");
        body.push_back("    RefPoint( 7 :End 1 45:30:00 -005:00:00 )");
        body.push_back("    SurfaceColor( 00 F0 )");
        body.push_back("    Points( 1");
        for (int p = 0; p < 60; ++p)
            body.push_back("        " + std::to_string((p * 37 + a) % 2000 - 1000) + " 0 " + std::to_string((p * 53 + a) % 2000 - 1000));
        body.push_back("    )");
        std::string poly = "    Poly( A";
        for (int p = 1; p <= 60; ++p) poly += " " + std::to_string(p);
        body.push_back(poly + " )");
        body.push_back(":End");
        body.push_back("EndA");
    }
    const std::string text = morvatest::withFrame(body);
    // Being more than twice the lexer's buffer size, the source forces at least two refills during
    // the run.
    ASSERT_GT(text.size(), 2 * morva::Lexer::kChunk);
    {
        std::ofstream out(dir / "big.mrv", std::ios::binary);
        out << text;
    }
    std::string printed;
    // The in-process run with -q, with dir as the program folder. printed collects the output for
    // the failure message.
    const int code = morva::runMorva({(dir / "big.mrv").string(), (dir / "big.bgl").string(), "-q"}, dir.string(),
                                     [&](const std::string& s) { printed += s; });
    morvatest::MapFiles none;
    const morva::Result whole = morva::assemble(text, none, {});
    // The in-memory build must succeed; otherwise comparing it with the file would prove nothing.
    ASSERT_TRUE(whole.ok()) << morvatest::describe(whole);
    EXPECT_EQ(code, 0) << printed;
    const std::string written = readFile(dir / "big.bgl");
    EXPECT_TRUE(written == std::string(whole.bgl.begin(), whole.bgl.end()));
}

}  // namespace
