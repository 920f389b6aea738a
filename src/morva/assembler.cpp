// Checking a source and turning it into the sections of a BGL file.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "bgl.h"
#include "commands.h"
#include "encoders.h"
#include "morva.h"
#include "source.h"

namespace morva {

// Counts the diagnostics whose severity is Error. run() may turn warnings into errors first, so
// the count is only final after that step.
int Result::errorCount() const {
    return static_cast<int>(std::count_if(diagnostics.begin(), diagnostics.end(),
                                          [](const Diagnostic& d) { return d.severity == Severity::Error; }));
}

// Every diagnostic that is not an error counts as a warning, so the two counts always add up to
// the size of the list.
int Result::warningCount() const {
    return static_cast<int>(diagnostics.size()) - errorCount();
}

namespace {

// How deeply Include and Macro files may nest. The main source runs at depth 0, and a call made at
// depth 8 or more is refused, so at most eight levels lie below the main source.
constexpr int kMaxIncludeDepth = 8;
// The most one Include read may return: 16 << 20 is 16777216 bytes.
constexpr std::size_t kMaxIncludeBytes = 16u << 20;
// The work that includes may cause in one run, whatever their nesting: a
// few files including each other several times each would otherwise be
// read again and again, a number of times that grows with every level.
constexpr int kMaxIncludedFiles = 4096;
// The text that all includes and macros may add over one run (256 MB). onInclude and expandMacro
// both charge their text against includedBytes_.
constexpr std::size_t kMaxIncludedBytes = 256u << 20;
// The most one macro file read may return: 4 << 20 bytes.
constexpr std::size_t kMaxMacroBytes = 4u << 20;
// The cap on the list of diagnostics. The last slot holds the stop message, so at most 999 real
// diagnostics are kept.
constexpr std::size_t kMaxDiagnostics = 1000;

// Returns the text after the last '/' or '\'. For example, "a/b\c.txt" gives "c.txt". A path with
// no separator comes back whole, and a path ending in a separator gives an empty name.
std::string baseName(const std::string& path) {
    std::size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Names a kind letter from argKinds for messages. Any letter not listed, such as 'T', reads as
// "word".
std::string kindName(char k) {
    switch (k) {
        case 'I': return "whole number";
        case 'N': return "number";
        case 'D': return "number of degrees";
        case 'H': return "hexadecimal number";
        case 'A': return "latitude (D:M:S)";
        case 'O': return "longitude (D:M:S)";
        case ':': return "label";
        case 'M': return "polygon mode";
        case '&': return "\"&\"";
        default: return "word";
    }
}

// The state of the open Area or Area15 block (dyn picks Area15). Assigning Block{} resets every
// field, which is how a block is closed or dropped.
struct Block {
    bool open = false;
    bool dyn = false;
    int line = 0;
    std::string file;
    // The default stays in place when the Area arguments were bad and openBlock read none of them.
    int areaType = 5;
    double lat = 0, lon = 0, radius = 0;
    double north = 0, south = 0, east = 0, west = 0;
    // Set by LatRef; closeBlock writes it into the Area15 record header.
    double latRef = 0;
    // The number of Pattern commands in the block; closeBlock stores at most 255 of them in one
    // byte.
    int patterns = 0;
    // The block's commands, encoded as they come (see encodeCommand): what
    // a block keeps is its record, not its source text.
    Bytes payload;  // the commands of an Area15 block in our own layout
    AreaCode code;  // the opcodes of an Area block
    std::map<std::string, std::size_t> labels;  // upper-case name -> offset in the payload or the code
    // Points at the 4-byte placeholder (-1) that encodeCommand wrote for a label argument;
    // finishPayload overwrites it with the label's offset.
    struct Fixup {
        std::size_t at;    // the label's value in the payload
        std::string name;  // upper case
    };
    std::vector<Fixup> fixups;
    // A label use recorded by labelRef. checkRefs tests it at close time, so a label may be
    // defined after its use; file and line say where to report it.
    struct Ref {
        std::string name;
        int line;
        std::string file;
    };
    std::vector<Ref> refs;
    // Set by any call command. EndA then requires Return as the last command, and Return without
    // it is an error.
    bool hasCall = false;
    // The id of the latest command in the block. It is also updated when the arguments were bad,
    // so the Return check of EndA sees the real last command.
    Cmd last = Cmd::Area;
};

// One tile from a Block command, kept until flushSynth writes the row.
struct PendingTile {
    int col;
    std::uint8_t a, b;
    std::uint16_t c;
    std::int32_t alt;  // 1/256 m
};

// One run of checking and assembling. Statements pass from runLexer to statement (placement and
// argument checks), then to command, which dispatches to a handler; handlers fill data_ and report
// into r_.
class Assembler {
public:
    // Only references are kept, so the resolver, the options and the result must outlive the
    // Assembler.
    Assembler(FileResolver& files, const Options& opts, Result& result) : files_(files), opts_(opts), r_(result) {}

    // The steps run in a fixed order: assemble the main source at depth 0, report a block left
    // open, write the last Synth row, fall back to the objects' bounds, raise warnings to errors,
    // and write output only when no error remains.
    void run(Lexer& source) {
        runLexer(source, opts_.sourceName, opts_.sourceDir, 0);
        if (block_.open)
            error(block_.file, block_.line,
                  block_.dyn ? "Area15 block is not closed (End15 missing)" : "Area block is not closed (EndA missing)");
        flushSynth();
        if (!sawHeader_) {
            // Sources written for another tool (OAVI mode) leave the frame
            // commands as comments: the bounds are those of the objects.
            warning(opts_.sourceName, 0, "no Header command: bounds taken from the objects");
            // extent_.seen needs both a latitude and a longitude argument; without them the bounds
            // stay as BglData starts them.
            if (extent_.seen) {
                data_.north = extent_.north;
                data_.south = extent_.south;
                data_.east = extent_.east;
                data_.west = extent_.west;
            }
        }
        // This runs before errorCount is read, so with the option set a single warning suppresses
        // all output.
        if (opts_.warningsAreErrors)
            for (Diagnostic& d : r_.diagnostics) d.severity = Severity::Error;
        // Both the BGL and the exclusion file are written only when no error was reported.
        if (r_.errorCount() == 0) {
            r_.bgl = writeBgl(data_);
            // The exclusion file is produced only if GenExcl appeared. Its line is kept so that
            // problems with the file can be placed.
            if (hasExclusion_) r_.extraFiles.push_back({exclusionPath_, writeExclusionBgl(exclusions_, exclusionFlags_), exclusionLine_});
        }
    }

private:
    FileResolver& files_;
    const Options& opts_;
    Result& r_;
    BglData data_;
    PointPool pool_;  // before the blocks, which give their tables back to it
    Block block_;
    // Set by the first Header. Together with sawCommand_ it detects a Header that comes after
    // another command.
    bool sawHeader_ = false;
    bool sawCommand_ = false;
    // Running bounds of every latitude and longitude argument that passed argKinds, in any command
    // and any included file. run() uses them when there is no Header.
    struct {
        bool seen = false, seenLat = false, seenLon = false;
        double north = 0, south = 0, east = 0, west = 0;
    } extent_;
    // Only one Menu is allowed, and MenuEntry requires it first.
    bool hasMenu_ = false;
    // The resolved paths of the Include and Macro files now being run, innermost last. A path
    // already on the stack is a cycle. The main source is never pushed.
    std::vector<std::string> includeStack_;
    // Counts Include files only; macros are bounded by depth and by includedBytes_.
    int includedFiles_ = 0;
    std::size_t includedBytes_ = 0;
    // Each name is looked up, and each macro file read, once per run.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> resolved_;
    std::map<std::string, std::optional<std::string>> macroText_;
    // Synthetic tiles of the current Synth row.
    bool synthOpen_ = false;
    // The index into data_.synth; onSynth accepts only 1 to 6.
    int synthLevel_ = 0;
    int synthRow_ = 0;
    // Tiles are kept in the order the Block commands gave them; flushSynth does not sort them.
    std::vector<PendingTile> tiles_;
    // The columns used in the open row, to reject a column given twice.
    std::set<int> tileColumns_;
    // Exclusion file.
    bool hasExclusion_ = false;
    // Set together by onGenExcl, which accepts only one GenExcl per run.
    std::string exclusionPath_;
    int exclusionLine_ = 0;
    std::uint16_t exclusionFlags_ = 0;
    std::vector<ExclusionRect> exclusions_;

    // Once the list holds 999 entries, the next diagnostic is replaced by the stop message, and
    // every later one is dropped. The stop message is an Error even when a warning triggered it,
    // so the run then produces no output.
    void diag(Severity s, const std::string& file, int line, std::string text) {
        if (r_.diagnostics.size() >= kMaxDiagnostics) return;
        if (r_.diagnostics.size() + 1 == kMaxDiagnostics) {
            r_.diagnostics.push_back({Severity::Error, file, line, "too many errors, checking stopped"});
            return;
        }
        r_.diagnostics.push_back({s, file, line, std::move(text)});
    }
    void error(const std::string& file, int line, std::string text) { diag(Severity::Error, file, line, std::move(text)); }
    void warning(const std::string& file, int line, std::string text) { diag(Severity::Warning, file, line, std::move(text)); }

    // Each statement is checked as soon as it is read, and forgotten after.
    void runText(std::string_view text, const std::string& file, const std::string& dir, int depth) {
        // The lexer reads the caller's text in place, so the text must stay alive until runLexer
        // returns.
        Lexer lexer(text);
        runLexer(lexer, file, dir, depth);
    }

    // Lexer errors found while reading a statement are reported before that statement is handled,
    // so messages keep source order. Errors left by the final failed next() are reported after the
    // loop.
    void runLexer(Lexer& lexer, const std::string& file, const std::string& dir, int depth) {
        Statement st;
        std::vector<LexError> errors;
        while (lexer.next(st, errors)) {
            for (const LexError& e : errors) error(file, e.line, e.text);
            errors.clear();
            statement(st, file, dir, depth);
        }
        for (const LexError& e : errors) error(file, e.line, e.text);
    }

    // The kind letter of every argument, or an empty optional with the
    // error reported when the count does not fit.
    std::optional<std::string> argKinds(const CommandShape& s, Statement& st, const std::string& file) {
        // The argument count, which the shape of the command must fit.
        const std::size_t n = st.args.size();
        std::size_t unit = 0;
        // A 'K' in the repeated part is a keyword followed by its value, so it counts as two
        // arguments. For example, rep "NK" has a unit of 3.
        for (char c : s.rep) unit += c == 'K' ? 2 : 1;
        const std::size_t fixed = s.head.size() + s.tail.size();
        const std::size_t minN = fixed + unit * static_cast<std::size_t>(s.repMin);
        bool ok = n >= minN;
        // A command with no repeated part needs exactly head plus tail arguments.
        if (ok && unit == 0) ok = n == fixed;
        // Beyond the fixed part, only whole repetitions fit, up to repMax; a negative repMax sets
        // no upper limit. Example: head "H", rep "AO", repMin 1, repMax 4 gives fixed 1, unit 2,
        // minN 3. Then n = 6 fails, since (6 - 1) % 2 = 1, and n = 5 passes.
        if (ok && unit > 0) ok = (n - fixed) % unit == 0 && (s.repMax < 0 || n <= fixed + unit * static_cast<std::size_t>(s.repMax));
        if (!ok) {
            std::string expected;
            if (unit == 0) expected = std::to_string(fixed);
            else if (s.repMax < 0) expected = "at least " + std::to_string(minN);
            else expected = std::to_string(minN) + " to " + std::to_string(fixed + unit * static_cast<std::size_t>(s.repMax));
            error(file, st.line, std::string(s.name) + ": wrong number of arguments (" + std::to_string(n) + " given, " + expected + " expected)");
            return std::nullopt;
        }
        std::string kinds;
        kinds.reserve(n);
        kinds.append(s.head);
        // The number of repetitions; the count check above guarantees that it divides evenly.
        const std::size_t repCount = unit ? (n - fixed) / unit : 0;
        for (std::size_t i = 0; i < repCount; ++i)
            for (char c : s.rep) {
                // 'k' marks the keyword, and the '?' after it is a placeholder that the loop below
                // replaces with the kind of that keyword.
                if (c == 'K') kinds.append("k?");
                else kinds.push_back(c);
            }
        kinds.append(s.tail);
        // Keyword values take the kind of their keyword.
        bool good = true;
        for (std::size_t i = 0; i < n; ++i) {
            Token& t = st.args[i];
            // A keyword slot is never checked by checkKind itself; it only sets the kind of the
            // next argument. Because 'k' is always followed by '?', kinds[i + 1] exists.
            if (kinds[i] == 'k') {
                char vk = keywordKind(s.id, t.text);
                if (!vk) {
                    error(file, t.line, std::string(s.name) + ": unknown keyword \"" + std::string(t.text) + "\"");
                    good = false;
                    // An unknown keyword makes its value a plain word, so that value gets no
                    // second error.
                    kinds[i + 1] = 'T';
                } else {
                    kinds[i + 1] = vk;
                }
                continue;
            }
            if (!checkKind(kinds[i], t)) {
                error(file, t.line,
                      std::string(s.name) + ": argument " + std::to_string(i + 1) + " (\"" + std::string(t.text) + "\") is not a " + kindName(kinds[i]));
                good = false;
            }
        }
        // Every bad argument has been reported by now, not only the first.
        if (!good) return std::nullopt;
        return kinds;
    }

    // The view range byte of an object header (FS98 SDK, Object Entities):
    // 0 to 100 km in 1 km steps, then 101 to 200 for 110 to 1100 km in
    // 10 km steps.
    static std::optional<int> rangeUnits(double km) {
        // Example: 250 km gives 100 + 150 / 10 = 115, 1100 km gives 200, and 105 km or 100.5 km
        // give nothing.
        const long k = std::lround(km);
        // Negative values and values that are not whole, within 1e-9, are refused.
        if (km < 0 || std::fabs(km - static_cast<double>(k)) > 1e-9) return std::nullopt;
        if (k <= 100) return static_cast<int>(k);
        if (k <= 1100 && k % 10 == 0) return static_cast<int>(100 + (k - 100) / 10);
        return std::nullopt;
    }

    // A latitude as the whole metres that the records hold: the bands of
    // the index are taken from what the file says, so that a file read back
    // gives the same bands.
    static double metres(double degrees) { return latUnits(degrees) / (40007000.0 / 360.0); }

    // These accessors convert the argument without checking it; they rely on argKinds having
    // checked the kind at index i.
    static double num(const Statement& st, std::size_t i) { return numberOf(st.args[i]); }
    static long long whole(const Statement& st, std::size_t i) { return wholeOf(st.args[i]); }
    static std::uint32_t hex(const Statement& st, std::size_t i) { return hexOf(st.args[i]); }
    static double lat(const Statement& st, std::size_t i) { return latitudeOf(st.args[i]); }
    static double lon(const Statement& st, std::size_t i) { return longitudeOf(st.args[i]); }
    static std::string text(const Statement& st, std::size_t i) { return std::string(st.args[i].text); }
    // Joins the arguments from `from` up to but not including `to`, clipped to the argument count.
    // A space goes in only before a token whose gap flag is set, so the spacing of the source is
    // kept.
    static std::string join(const Statement& st, std::size_t from, std::size_t to) {
        std::string s;
        for (std::size_t i = from; i < to && i < st.args.size(); ++i) {
            if (i > from && st.args[i].gap) s += ' ';
            s += st.args[i].text;
        }
        return s;
    }

    // A fraction or a value outside lo..hi is reported against the argument's own line. Only a
    // flag is returned, so callers read the value again with whole().
    bool wholeIn(const Statement& st, std::size_t i, long long lo, long long hi, const std::string& what, const std::string& file) {
        double v = num(st, i);
        if (v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi)) {
            error(file, st.args[i].line, st.name + ": " + what + " " + text(st, i) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
            return false;
        }
        return true;
    }

    // Both bounds are inclusive, with a tolerance of 1e-9 for values such as 117.95 that are
    // inexact in binary.
    bool freqIn(const Statement& st, std::size_t i, double lo, double hi, const std::string& file) {
        double f = num(st, i);
        if (f < lo - 1e-9 || f > hi + 1e-9) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "frequency %s is out of range (%.2f to %.2f)", text(st, i).c_str(), lo, hi);
            error(file, st.args[i].line, st.name + ": " + buf);
            return false;
        }
        return true;
    }

    // VOR and ILS frequencies are 50 kHz channels from 108.00 MHz.
    std::optional<int> channel(const Statement& st, std::size_t i, const std::string& file) {
        // The range 108.00 to 117.95 gives channels 0 to 199. For example, 110.30 MHz gives
        // (110.30 - 108) / 0.05 = 46.
        if (!freqIn(st, i, 108.0, 117.95, file)) return std::nullopt;
        double idx = (num(st, i) - 108.0) / 0.05;
        double r = std::round(idx);
        // The allowed error is 0.02 of a channel, that is 1 kHz.
        if (std::fabs(idx - r) > 0.02) {
            error(file, st.args[i].line, st.name + ": frequency " + text(st, i) + " is not a 50 kHz channel");
            return std::nullopt;
        }
        return static_cast<int>(r);
    }

    // The value is rounded first and then checked, so 2.4 gives 2. The negated test also refuses
    // NaN.
    std::optional<int> fitNumber(const Statement& st, std::size_t i, long lo, long hi, const std::string& what, const std::string& file) {
        const double v = std::round(num(st, i));
        if (!(v >= static_cast<double>(lo) && v <= static_cast<double>(hi))) {
            error(file, st.args[i].line, st.name + ": " + what + " " + text(st, i) + " does not fit its field (" + std::to_string(lo) + " to " +
                                             std::to_string(hi) + ")");
            return std::nullopt;
        }
        return static_cast<int>(v);
    }

    // The limit appears in the message in hexadecimal, as the source writes it.
    std::optional<int> hexIn(const Statement& st, std::size_t i, std::uint32_t hi, const std::string& what, const std::string& file) {
        if (hex(st, i) > hi) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%X", hi);
            error(file, st.args[i].line, st.name + ": " + what + " " + text(st, i) + " are out of range (0 to " + buf + ")");
            return std::nullopt;
        }
        return static_cast<int>(hex(st, i));
    }

    // A range in nautical miles as the 8-bit count of 2048 m of the records.
    std::optional<int> range2048(const Statement& st, std::size_t i, const std::string& file) {
        // Example: 10 NM gives 10 * 1852 / 2048 = 9.04, which rounds to 9. 282 NM gives 255.01,
        // which rounds to 255 and fits; 283 NM gives 256 and does not.
        const double units = std::round(num(st, i) * 1852.0 / 2048.0);
        if (!(units >= 0 && units <= 255)) {
            error(file, st.args[i].line, st.name + ": range " + text(st, i) + " NM does not fit its field (0 to 282 NM in 2048 m units)");
            return std::nullopt;
        }
        return static_cast<int>(units);
    }

    // The words from..to (joined) as a field of `width` bytes, 0-filled.
    std::optional<Bytes> fixedText(const Statement& st, std::size_t from, std::size_t to, std::size_t width, const std::string& what,
                                   const std::string& file) {
        // When `to` is not past `from`, as in the calls with (4, 4), the single word at `from` is
        // taken.
        const std::string t = join(st, from, std::max(to, from + 1));
        // A text of exactly `width` characters fits, since the field needs no terminating zero.
        if (t.size() > width) {
            error(file, st.args[from].line, st.name + ": " + what + " \"" + t + "\" is longer than its field (" + std::to_string(width) + " characters)");
            return std::nullopt;
        }
        Bytes b(width, 0);
        std::copy(t.begin(), t.end(), b.begin());
        return b;
    }

    // A COM or NAV frequency as four BCD digits of 10 kHz without the
    // leading 1 (121.30 MHz is 2130h).
    std::optional<int> bcdMHz(const Statement& st, std::size_t i, double lo, double hi, const std::string& file) {
        if (!freqIn(st, i, lo, hi, file)) return std::nullopt;
        // Example: 121.30 gives 12130; v % 10000 drops the leading 1 and leaves 2130, which
        // becomes the BCD word 2130h.
        const double f = num(st, i) * 100.0;
        const long v = std::lround(f);
        if (std::fabs(f - static_cast<double>(v)) > 1e-6) {
            error(file, st.args[i].line, st.name + ": frequency " + text(st, i) + " is not a 10 kHz step, beyond its field");
            return std::nullopt;
        }
        return static_cast<int>(bcd(v % 10000));
    }

    // Writes the open Synth row. It is called before any command other than Block, at each Synth,
    // and at the end of the run. Runs are found in the order the tiles were given: columns 3, 4,
    // 5, 9 make a type 5 record for 3 to 5, then a type 4 record for 9, while columns 5, 4 make
    // two type 4 records.
    void flushSynth() {
        if (!synthOpen_) return;
        synthOpen_ = false;
        SynthRow row;
        row.row = static_cast<std::int16_t>(synthRow_);
        // Runs of consecutive columns become one type 5 record; a single
        // tile is a type 4 record.
        std::size_t i = 0;
        while (i < tiles_.size()) {
            std::size_t j = i + 1;
            while (j < tiles_.size() && tiles_[j].col == tiles_[j - 1].col + 1) ++j;
            // A tile: two texture codes, the flags word and the altitude
            // as a 1/256 m fraction byte followed by 16-bit whole metres.
            auto putTile = [&](const PendingTile& t) {
                put8(row.records, t.a);
                put8(row.records, t.b);
                put16(row.records, t.c);
                // Example: 100.5 m is stored as 25728; the low byte is 0x80 and the 16-bit part is
                // 100.
                put8(row.records, static_cast<unsigned>(t.alt & 0xFF));
                put16(row.records, t.alt >> 8);
            };
            if (j - i == 1) {
                put8(row.records, 4);
                put16(row.records, tiles_[i].col);
                putTile(tiles_[i]);
            } else {
                put8(row.records, 5);
                put16(row.records, tiles_[i].col);
                put16(row.records, tiles_[j - 1].col);
                for (std::size_t k = i; k < j; ++k) putTile(tiles_[k]);
            }
            i = j;
        }
        tiles_.clear();
        tileColumns_.clear();
        // A Synth row with no Block commands adds no record.
        if (!row.records.empty()) data_.synth[static_cast<std::size_t>(synthLevel_)].push_back(std::move(row));
    }

    // A statement is handled in this order: labels, command lookup, the parenthesis check, the
    // Header order check, ending the Synth row, the placement check, the argument check, the
    // extent, and finally the command itself.
    void statement(Statement& st, const std::string& file, const std::string& dir, int depth) {
        if (st.kind == Statement::Label) {
            if (!block_.open) {
                error(file, st.line, "label " + st.name + " outside an area block");
                return;
            }
            std::string key = upper(st.name);
            // A lone ":" is a label statement without a name.
            if (key == ":") {
                error(file, st.line, "a label needs a name after \":\"");
                return;
            }
            if (block_.labels.count(key)) {
                error(file, st.line, "label " + st.name + " is defined twice in this block");
                return;
            }
            // The label takes the current end of the payload or code, which is the offset of the
            // next command in the block.
            block_.labels[key] = block_.dyn ? block_.payload.size() : block_.code.bytes.size();
            return;
        }

        const CommandShape* cmd = findCommand(st.name);
        if (!cmd) {
            error(file, st.line, "unknown command \"" + st.name + "\"");
            return;
        }
        if (cmd->parens && !st.parens) {
            error(file, st.line, std::string(cmd->name) + ": \"(\" expected after the command name");
            return;
        }
        if (!cmd->parens && st.parens) {
            error(file, st.line, std::string(cmd->name) + " takes no parentheses");
            return;
        }
        // The misplaced Header is reported but still handled, so its bounds are used.
        if (cmd->id == Cmd::Header && sawCommand_ && !sawHeader_)
            error(file, st.line, "Header: the Header command must come before every other command");
        sawCommand_ = true;
        // Every command other than Block ends the open Synth row. A second Synth therefore flushes
        // here, before onSynth flushes again to no effect.
        if (cmd->id != Cmd::Block) flushSynth();

        // Where the command may stand.
        switch (cmd->scope) {
            case Scope::Top:
                if (block_.open) {
                    error(file, st.line, std::string(cmd->name) + " inside the " + (block_.dyn ? "Area15" : "Area") + " block of line " +
                                             std::to_string(block_.line) + (block_.dyn ? " (End15 missing?)" : " (EndA missing?)"));
                    return;
                }
                break;
            case Scope::Area:
                if (!block_.open || block_.dyn) {
                    if (cmd->id == Cmd::EndA)
                        error(file, st.line, block_.open ? "EndA closes an Area15 block (End15 expected)" : "EndA without Area");
                    else
                        error(file, st.line, std::string(cmd->name) + (block_.open ? " is not allowed in an Area15 block" : " outside an area block"));
                    return;
                }
                break;
            case Scope::Dyn:
                if (!block_.open || !block_.dyn) {
                    if (cmd->id == Cmd::End15)
                        error(file, st.line, block_.open ? "End15 closes an Area block (EndA expected)" : "End15 without Area15");
                    else
                        error(file, st.line, std::string(cmd->name) + " outside an Area15 block");
                    return;
                }
                break;
            case Scope::Block:
                if (!block_.open) {
                    error(file, st.line, std::string(cmd->name) + " outside an area block");
                    return;
                }
                break;
            // Any means anywhere except inside an Area15 block.
            case Scope::Any:
                if (block_.open && block_.dyn) {
                    error(file, st.line, std::string(cmd->name) + " is not allowed in an Area15 block");
                    return;
                }
                break;
        }

        // When the arguments are bad, the command itself is skipped, but opening and closing still
        // happen so that the following statements are placed correctly.
        auto kinds = argKinds(*cmd, st, file);
        if (!kinds) {
            // Keep the block structure right even when the arguments are bad.
            if (cmd->id == Cmd::Area || cmd->id == Cmd::Area15) openBlock(st, file, cmd->id == Cmd::Area15, false);
            // Closing after bad arguments drops the block: no record is written and its labels are
            // not checked.
            if (cmd->id == Cmd::EndA || cmd->id == Cmd::End15) block_ = Block{};
            if (block_.open && cmd->id != Cmd::Area && cmd->id != Cmd::Area15) block_.last = cmd->id;
            return;
        }
        // Only arguments that passed argKinds widen the extent, so the kinds string matches the
        // arguments one for one.
        for (std::size_t i = 0; i < kinds->size(); ++i) {
            if ((*kinds)[i] == 'A') {
                double v = lat(st, i);
                extent_.north = extent_.seenLat ? std::max(extent_.north, v) : v;
                extent_.south = extent_.seenLat ? std::min(extent_.south, v) : v;
                extent_.seenLat = true;
            } else if ((*kinds)[i] == 'O') {
                double v = lon(st, i);
                extent_.east = extent_.seenLon ? std::max(extent_.east, v) : v;
                extent_.west = extent_.seenLon ? std::min(extent_.west, v) : v;
                extent_.seenLon = true;
            }
        }
        extent_.seen = extent_.seenLat && extent_.seenLon;
        command(*cmd, *kinds, st, file, dir, depth);
    }

    // Replaces block_ completely. With argsGood false, the bounds and type stay at their defaults,
    // but the block is still open.
    void openBlock(const Statement& st, const std::string& file, bool dyn, bool argsGood) {
        block_ = Block{};
        block_.code.pool = &pool_;
        // Only Area blocks write code bytes; Area15 commands go to the payload.
        if (!dyn) block_.code.bytes.reserve(1024);
        block_.open = true;
        block_.dyn = dyn;
        block_.line = st.line;
        block_.file = file;
        if (!argsGood) return;
        if (dyn) {
            block_.north = num(st, 0);
            block_.south = num(st, 1);
            block_.east = num(st, 2);
            block_.west = num(st, 3);
        } else {
            block_.areaType = static_cast<int>(hex(st, 0));
            block_.lat = lat(st, 1);
            block_.lon = lon(st, 2);
            block_.radius = num(st, 3);
        }
    }

    // Area15 commands are encoded into the payload. Area commands go to the encoder for their id,
    // with its errors reported against this file. An id without an encoder emits nothing, but
    // `last` is still updated.
    void addItem(const CommandShape& cmd, const std::string& kinds, const Statement& st, const std::string& file) {
        if (block_.dyn) {
            encodeCommand(block_, cmd, kinds, st);
        } else if (Encoder encode = findEncoder(cmd.id)) {
            EncodeContext ctx{block_.code, st, file, [&](int line, const std::string& text) { error(file, line, text); }};
            encode(ctx);
        }
        block_.last = cmd.id;
    }

    // The text of a macro file with its parameters %1, %2, ... replaced by
    // the arguments after the file name (comments are left as they are).
    std::optional<std::string> substitute(const std::string& text, const Statement& st, const std::string& file) {
        std::string out;
        out.reserve(text.size());
        bool comment = false, good = true;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char ch = text[i];
            // A ';' starts a comment that runs to the end of the line, and a '%' inside it is
            // copied as it stands.
            if (ch == '\r' || ch == '\n') comment = false;
            else if (ch == ';') comment = true;
            // A '%' not followed by a digit, or at the very end, is copied unchanged.
            if (comment || ch != '%' || i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9') {
                out += ch;
                continue;
            }
            std::size_t j = i + 1;
            std::size_t n = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && n < 100000) n = n * 10 + static_cast<std::size_t>(text[j++] - '0');
            // args[0] is the file name, so %1 is the first argument after it. %0 or a number past
            // the last argument is reported once for the whole file, and the text is then refused.
            if (n >= 1 && n < st.args.size()) {
                out += st.args[n].text;
            } else {
                if (good) error(file, st.line, "Macro: parameter %" + std::to_string(n) + " of \"" + std::string(st.args[0].text) + "\" is not given");
                good = false;
            }
            i = j - 1;
        }
        if (!good) return std::nullopt;
        return out;
    }

    // A macro is its file's text with the parameters filled in, assembled
    // where it stands; an area that the macro opens inside another area
    // becomes a record of its own.
    void expandMacro(const Statement& st, const std::string& file, const std::string& dir, int depth) {
        const std::string& want = text(st, 0);
        auto path = resolveFile(want, dir);
        // A macro file that cannot be found is only a warning, while Include treats it as an
        // error.
        if (!path) {
            warning(file, st.line, "Macro: file \"" + want + "\" not found");
            return;
        }
        // Unlike Include, the name is resolved before the depth is checked.
        if (depth >= kMaxIncludeDepth) {
            error(file, st.line, "Macro: files nested too deeply (" + std::to_string(kMaxIncludeDepth) + " levels)");
            return;
        }
        if (std::find(includeStack_.begin(), includeStack_.end(), *path) != includeStack_.end()) {
            error(file, st.line, "Macro: \"" + want + "\" calls itself");
            return;
        }
        // The text is cached by resolved path, including a failed read (nullopt), so each file is
        // read at most once per run.
        auto [cached, added] = macroText_.try_emplace(*path);
        if (added) cached->second = files_.read(*path, kMaxMacroBytes);
        if (!cached->second) {
            warning(file, st.line, "Macro: file \"" + want + "\" cannot be read");
            return;
        }
        auto text = substitute(*cached->second, st, file);
        // The error has already been reported by substitute.
        if (!text) return;
        // Written as a subtraction so that the sum cannot overflow; includedBytes_ never exceeds
        // the limit.
        if (text->size() > kMaxIncludedBytes - includedBytes_) {
            error(file, st.line, "Macro: included files too large in total (" + std::to_string(kMaxIncludedBytes >> 20) + " MB in one run)");
            return;
        }
        includedBytes_ += text->size();
        // The outer block is set aside, so the blocks of the macro close into records of their
        // own. The outer block is restored afterwards, and a block the macro left open is reported
        // and dropped.
        Block outer = std::move(block_);
        block_ = Block{};
        // The directory is split at '/' only, while baseName also splits at '\'.
        std::size_t slash = path->find_last_of('/');
        includeStack_.push_back(*path);
        runText(*text, baseName(*path), slash == std::string::npos ? std::string() : path->substr(0, slash), depth + 1);
        includeStack_.pop_back();
        if (block_.open)
            error(block_.file, block_.line, block_.dyn ? "Area15 block is not closed (End15 missing)" : "Area block is not closed (EndA missing)");
        block_ = std::move(outer);
    }

    void labelRef(const Statement& st, std::size_t i, const std::string& file) {
        // Label names are compared in upper case; the check waits until the block closes.
        block_.refs.push_back({upper(text(st, i)), st.args[i].line, file});
    }

    // Each argument from `from` on must be a point number that an earlier Points or VecPoints in
    // the block has named, so points must be defined before they are used.
    void pointRefs(const Statement& st, std::size_t from, const std::string& file) {
        for (std::size_t i = from; i < st.args.size(); ++i) {
            long long p = whole(st, i);
            if (!block_.code.points().named(static_cast<long>(p)))
                error(file, st.args[i].line, st.name + ": point " + text(st, i) + " is not defined in this block");
        }
    }

    std::optional<std::string> resolveFile(const std::string& name, const std::string& dir) {
        // Lookups are cached by name and directory, including failures, so the same name asked
        // from another directory is resolved again.
        auto [it, added] = resolved_.try_emplace({name, dir});
        if (added) it->second = files_.resolve(name, dir);
        return it->second;
    }

    // One handler per command (or family of commands), found in a table by
    // the command's id; the commands of an area go to their encoder.
    struct Call {
        // These fields refer to the caller's objects and are valid only during the handler call.
        const CommandShape& cmd;
        const std::string& kinds;
        const Statement& st;
        const std::string& file;
        const std::string& dir;
        int depth;
    };
    using Handler = void (Assembler::*)(const Call&);

    // A linear search of the table. Ids not listed fall back to onAreaItem, which only encodes the
    // command.
    static Handler handlerOf(Cmd id) {
        static const std::pair<Cmd, Handler> kHandlers[] = {
            {Cmd::Header, &Assembler::onHeader},
            {Cmd::LatRange, &Assembler::onLatRange},
            {Cmd::Set, &Assembler::onSet},
            {Cmd::Copyright, &Assembler::onCopyright},
            {Cmd::GenExcl, &Assembler::onGenExcl},
            {Cmd::Include, &Assembler::onInclude},
            {Cmd::Menu, &Assembler::onMenu},
            {Cmd::MenuEntry, &Assembler::onMenuEntry},
            {Cmd::LandMe, &Assembler::onLandMe},
            {Cmd::Ils, &Assembler::onVorOrIls},
            {Cmd::Vor, &Assembler::onVorOrIls},
            {Cmd::Ndb, &Assembler::onNdb},
            {Cmd::Atis, &Assembler::onAtis},
            {Cmd::Im, &Assembler::onMarker},
            {Cmd::Mm, &Assembler::onMarker},
            {Cmd::Om, &Assembler::onMarker},
            {Cmd::Synth, &Assembler::onSynth},
            {Cmd::Block, &Assembler::onBlock},
            {Cmd::Area, &Assembler::onArea},
            {Cmd::Area15, &Assembler::onArea15},
            {Cmd::Macro, &Assembler::onMacro},
            {Cmd::EndA, &Assembler::onEndA},
            {Cmd::End15, &Assembler::onEnd15},
            {Cmd::RefPoint, &Assembler::onRefPoint},
            {Cmd::RunwayData, &Assembler::onRunwayData},
            {Cmd::LayerCall, &Assembler::onCall},
            {Cmd::PerspectiveCall, &Assembler::onCall},
            {Cmd::ShadowCall, &Assembler::onCall},
            {Cmd::RotatedCall, &Assembler::onCall},
            {Cmd::Call, &Assembler::onCall},
            {Cmd::VectorJump, &Assembler::onVectorJump},
            {Cmd::Jump, &Assembler::onLabelTest},
            {Cmd::IfVarAnd, &Assembler::onLabelTest},
            {Cmd::Monitor3d, &Assembler::onLabelTest},
            {Cmd::IfVarRange, &Assembler::onIfVarRange},
            {Cmd::Return, &Assembler::onReturn},
            {Cmd::Points, &Assembler::onPointList},
            {Cmd::VecPoints, &Assembler::onPointList},
            {Cmd::MoveToPt, &Assembler::onPointLine},
            {Cmd::DrawToPt, &Assembler::onPointLine},
            {Cmd::Poly, &Assembler::onPolygon},
            {Cmd::ShadedPoly, &Assembler::onPolygon},
            {Cmd::LatRef, &Assembler::onLatRef},
            {Cmd::Pattern, &Assembler::onPattern},
            {Cmd::SetColor, &Assembler::onSetColor},
            {Cmd::Gear, &Assembler::onGear},
        };
        for (const auto& [cmd, handler] : kHandlers)
            if (cmd == id) return handler;
        return &Assembler::onAreaItem;
    }

    void command(const CommandShape& cmd, const std::string& kinds, const Statement& st, const std::string& file,
                 const std::string& dir, int depth) {
        (this->*handlerOf(cmd.id))(Call{cmd, kinds, st, file, dir, depth});
    }

    // A second Header is refused. Bounds out of range are reported but still stored, since the
    // error already blocks output.
    void onHeader(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        if (sawHeader_) {
            error(file, st.line, "second Header command");
            return;
        }
        sawHeader_ = true;
        // The bounds are read from arguments 1 to 4; argument 0 is not read here.
        double n = num(st, 1), s = num(st, 2), e = num(st, 3), w = num(st, 4);
        if (std::fabs(n) > 90 || std::fabs(s) > 90 || std::fabs(e) > 180 || std::fabs(w) > 180)
            error(file, st.line, "Header: bounds out of range (latitudes -90 to 90, longitudes -180 to 180)");
        else if (n < s)
            error(file, st.line, "Header: the north bound is south of the south bound");
        data_.north = n;
        data_.south = s;
        data_.east = e;
        data_.west = w;
        return;
    }

    // Only checks the latitudes; nothing is stored.
    void onLatRange(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        double s = num(st, 0), n = num(st, 1);
        if (std::fabs(n) > 90 || std::fabs(s) > 90) error(file, st.line, "LatRange: latitude out of range (-90 to 90)");
        else if (n < s) error(file, st.line, "LatRange: the first latitude (south) is north of the second (north)");
        return;
    }

    void onSet(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        // Only "areamx" is known, compared without regard to case. Its count is checked but not
        // stored.
        if (!iequals(text(st, 0), "areamx"))
            warning(file, st.line, "set: unknown setting \"" + text(st, 0) + "\" ignored");
        else
            wholeIn(st, 1, 1, 65535, "area count", file);
        return;
    }

    void onCopyright(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        // The text is stored even when it is too long; the error keeps the file from being
        // written.
        data_.headerText = join(st, 0, st.args.size());
        if (data_.headerText.size() > 508) error(file, st.line, "Copyright: the text is longer than its field (508 characters)");
        return;
    }

    void onGenExcl(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        if (hasExclusion_) {
            error(file, st.line, "second GenExcl command");
            return;
        }
        std::string path = text(st, 0);
        std::string lower = path;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // The name needs at least one character before ".bgl", in any case.
        if (lower.size() < 5 || lower.compare(lower.size() - 4, 4, ".bgl") != 0) {
            error(file, st.line, "GenExcl: the exclusion file \"" + path + "\" must be a .bgl file");
            return;
        }
        if (hex(st, 1) > 0xFFFF) {
            error(file, st.line, "GenExcl: exclusion flags " + text(st, 1) + " are out of range (0 to FFFF)");
            return;
        }
        // The rectangles come in groups of four arguments from index 2. Arguments left over after
        // the last complete group are ignored.
        for (std::size_t i = 2; i + 3 < st.args.size(); i += 4) {
            ExclusionRect r;
            double a = lat(st, i), b = lat(st, i + 1), c = lon(st, i + 2), d = lon(st, i + 3);
            // The corners may be given in either order; they are sorted into north, south, east
            // and west.
            r.north = std::max(a, b);
            r.south = std::min(a, b);
            r.east = std::max(c, d);
            r.west = std::min(c, d);
            bool same = false;
            for (const ExclusionRect& o : exclusions_)
                same = same || (o.north == r.north && o.south == r.south && o.east == r.east && o.west == r.west);
            // A rectangle equal in every bound to one already listed is dropped.
            if (!same) exclusions_.push_back(r);
        }
        hasExclusion_ = true;
        exclusionPath_ = path;
        exclusionLine_ = st.line;
        exclusionFlags_ = static_cast<std::uint16_t>(hex(st, 1));
        return;
    }

    // The checks run in a fixed order: depth, resolution, cycle, file count, read, total size. A
    // file may be included again in other places; only a cycle is refused, and the counters bound
    // the repeats.
    void onInclude(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        const std::string& dir = c.dir;
        const int depth = c.depth;
        const std::string& want = text(st, 0);
        if (depth >= kMaxIncludeDepth) {
            error(file, st.line, "Include: files nested too deeply (" + std::to_string(kMaxIncludeDepth) + " levels)");
            return;
        }
        auto path = resolveFile(want, dir);
        if (!path) {
            error(file, st.line, "Include: file \"" + want + "\" not found");
            return;
        }
        if (std::find(includeStack_.begin(), includeStack_.end(), *path) != includeStack_.end()) {
            error(file, st.line, "Include: \"" + want + "\" includes itself");
            return;
        }
        if (includedFiles_ >= kMaxIncludedFiles) {
            error(file, st.line, "Include: too many included files (" + std::to_string(kMaxIncludedFiles) + " in one run)");
            return;
        }
        // Unlike macros, each Include reads its file again.
        auto text = files_.read(*path, kMaxIncludeBytes);
        if (!text) {
            error(file, st.line, "Include: file \"" + want + "\" cannot be read");
            return;
        }
        if (text->size() > kMaxIncludedBytes - includedBytes_) {
            error(file, st.line, "Include: included files too large in total (" + std::to_string(kMaxIncludedBytes >> 20) +
                                     " MB in one run)");
            return;
        }
        ++includedFiles_;
        includedBytes_ += text->size();
        std::string sub = *path;
        std::size_t slash = sub.find_last_of('/');
        // The directory of the included file, so that names inside it resolve relative to it.
        std::string subDir = slash == std::string::npos ? std::string() : sub.substr(0, slash);
        includeStack_.push_back(*path);
        runText(*text, baseName(*path), subDir, depth + 1);
        includeStack_.pop_back();
        return;
    }

    void onMenu(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        if (hasMenu_) {
            error(file, st.line, "second Menu command");
            return;
        }
        hasMenu_ = true;
        // hasMenu_ guards the one-Menu rule, and data_.hasMenu makes writeBgl include the menu.
        data_.hasMenu = true;
        data_.menuName = join(st, 0, st.args.size());
        if (data_.menuName.size() > 200) error(file, st.line, "Menu: the name is longer than 200 characters");
        return;
    }

    void onMenuEntry(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        const std::string name(c.cmd.name);
        // The name variable copied on the line above is not used in this handler.
        if (!hasMenu_) {
            error(file, st.line, "MenuEntry before Menu");
            return;
        }
        // STATE, as in the SDK's Facilities Entities example: BCD
        // radio frequencies (121.30 MHz is 2130h), the latitude in
        // 1/128 m, the altitude in 1/256 m.
        auto com = bcdMHz(st, 4, 118.0, 136.99, file);
        auto nav1 = bcdMHz(st, 5, 108.0, 117.95, file);
        auto nav2 = bcdMHz(st, 7, 108.0, 117.95, file);
        auto obs1 = fitNumber(st, 6, 0, 360, "course", file);
        auto obs2 = fitNumber(st, 8, 0, 360, "course", file);
        const double alt = num(st, 2);
        // 8000000 * 256 = 2.048e9, which still fits in a signed 32-bit field.
        if (std::fabs(alt) > 8000000.0) {
            error(file, st.args[2].line, "MenuEntry: altitude " + text(st, 2) + " does not fit its field");
            return;
        }
        if (!com || !nav1 || !nav2 || !obs1 || !obs2) return;
        std::string title = join(st, 9, st.args.size());
        if (title.size() > 200) {
            error(file, st.line, "MenuEntry: the name is longer than 200 characters");
            return;
        }
        Bytes b;
        // Record byte 3, then a 16-bit length placeholder at offset 1 that set16 fills with the
        // full size, including the terminating zero.
        put8(b, 3);
        put16(b, 0);
        // Degrees times metres per degree times 128, giving the latitude in 1/128 m.
        put32(b, std::llround(lat(st, 0) * 40007000.0 / 360.0 * 128.0));
        put32(b, lonUnits(lon(st, 1)));
        put32(b, std::llround(alt * 256.0));
        put16(b, angle16(num(st, 3)));
        put16(b, *com);
        put16(b, *nav1);
        put16(b, *obs1);
        put16(b, *nav2);
        put16(b, *obs2);
        b.insert(b.end(), title.begin(), title.end());
        put8(b, 0);
        set16(b, 1, static_cast<int>(b.size()));
        data_.menuEntries.push_back(std::move(b));
        return;
    }

    void onLandMe(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        // Only the first two characters give the runway number, so "09L" gives 9.
        auto idA = parseInt(text(st, 3).substr(0, std::min<std::size_t>(2, text(st, 3).size())));
        if (!idA || *idA < 1 || *idA > 36) {
            error(file, st.args[3].line, "LandMe: runway number \"" + text(st, 3) + "\" is not 01 to 36");
            return;
        }
        if (!wholeIn(st, 7, 1, 36, "runway number", file)) return;
        auto landAlt = fitNumber(st, 2, -32768, 32767, "altitude", file);
        if (!landAlt) return;
        double la = lat(st, 0), lb = lat(st, 4);
        Bytes b;
        put8(b, 7);
        put8(b, 0);
        put32(b, latUnits(la));
        put32(b, lonUnits(lon(st, 1)));
        put32(b, latUnits(lb));
        put32(b, lonUnits(lon(st, 5)));
        put16(b, *landAlt);
        put8(b, static_cast<unsigned>(*idA));
        put8(b, static_cast<unsigned>(whole(st, 7)));
        std::string title = join(st, 8, st.args.size());
        if (title.size() > 200) {
            error(file, st.line, "LandMe: the name is longer than 200 characters");
            return;
        }
        b.insert(b.end(), title.begin(), title.end());
        put8(b, 0);
        // The whole length fits in a single byte: 22 fixed bytes plus at most 200 characters plus
        // the zero make at most 223.
        b[1] = static_cast<std::uint8_t>(b.size());
        // The band is centred on the midpoint latitude of the two runway ends.
        auto band = latBand((metres(la) + metres(lb)) / 2, 20);
        data_.misc.push_back({band.first, band.second, std::move(b)});
        return;
    }

    void onVorOrIls(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const Statement& st = c.st;
        const std::string& file = c.file;
        const std::string name(c.cmd.name);
        // The VOR and ILS records of the SDK's VOR Placement Example
        // (old layout, as KLN90B's nav_db.h reads it): 44 bytes, an
        // ILS with its 10-byte glide slope after them.
        const bool ils = cmd.id == Cmd::Ils;
        auto ch = channel(st, 0, file);
        if (!ch) return;
        // The name may span several words, so the tail is counted from the end: the last 4
        // arguments for a VOR and the last 8 for an ILS.
        const std::size_t t = st.args.size() - (ils ? 8 : 4);  // first of the fixed tail
        // An ILS takes a hexadecimal byte of flags, a VOR a value from 0 to 3.
        std::optional<int> flags = ils ? hexIn(st, 2, 0xFF, "flags", file) : fitNumber(st, 2, 0, 3, "flags", file);
        auto range = range2048(st, 1, file);
        auto ident = fixedText(st, 4, 4, 5, "identifier", file);
        auto title = fixedText(st, 5, t, 24, "name", file);
        auto alt = fitNumber(st, t + 2, -32768, 32767, "altitude", file);
        // Starts at 0 so that a VOR passes the check of all fields below.
        std::optional<int> gsAlt = 0;
        int slope = 0;
        bool slopeGood = true;
        if (ils) {
            gsAlt = fitNumber(st, t + 6, -32768, 32767, "altitude", file);
            const double angle = num(st, t + 7);
            if (angle <= 0 || angle >= 30) {
                error(file, st.args[t + 7].line, "Ils: glide angle " + text(st, t + 7) + " is out of range (above 0 to below 30)");
                slopeGood = false;
            } else {
                // The slope is 2 * 65536 * sin(angle). Example: 3 degrees gives 131072 * 0.052336
                // = 6859.8, which rounds to 6860.
                slope = static_cast<int>(std::lround(2.0 * 65536.0 * std::sin(angle * 3.14159265358979323846 / 180.0)));
            }
        }
        if (!flags || !range || !ident || !title || !alt || !gsAlt || !slopeGood) return;
        Bytes b;
        put8(b, ils ? 5 : 4);
        put8(b, static_cast<unsigned>(*range));
        put16(b, angle16(num(st, 3)));
        put8(b, static_cast<unsigned>(*flags));
        put24(b, lat24(lat(st, t)));
        put24(b, lon24(lon(st, t + 1)));
        put16(b, *alt);
        put16(b, ils ? angle16(num(st, t + 3)) : 0);
        b.insert(b.end(), ident->begin(), ident->end());
        b.insert(b.end(), title->begin(), title->end());
        if (ils) {
            put24(b, lat24(lat(st, t + 4)));
            put24(b, lon24(lon(st, t + 5)));
            put16(b, *gsAlt);
            put16(b, slope);
        }
        // The band is centred on the latitude as stored in 24 bits and read back. The range in
        // 2048 m units times 2.048 is the range in km.
        auto band = latBand(lat24Degrees(lat24(lat(st, t))), *range * 2.048);
        // Nav records are kept with their channel.
        data_.nav.push_back({*ch, {band.first, band.second, std::move(b)}});
        return;
    }

    void onNdb(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        const std::string name(c.cmd.name);
        // The ADF record of the SDK's ADF Radio Entities: 42 bytes,
        // the frequency in BCD (385 kHz is 0385h).
        if (!freqIn(st, 0, 190.0, 1750.0, file)) return;
        // The last three arguments are latitude, longitude and altitude; the name words lie
        // between argument 3 and t.
        const std::size_t t = st.args.size() - 3;
        const long tenths = std::lround(num(st, 0) * 10.0);
        if (std::fabs(num(st, 0) * 10.0 - static_cast<double>(tenths)) > 1e-6) {
            error(file, st.args[0].line, "Ndb: frequency " + text(st, 0) + " has digits below 100 Hz, beyond its field");
            return;
        }
        auto range = range2048(st, 1, file);
        auto ident = fixedText(st, 2, 2, 5, "identifier", file);
        auto title = fixedText(st, 3, t, 24, "name", file);
        auto alt = fitNumber(st, t + 2, -32768, 32767, "altitude", file);
        if (!range || !ident || !title || !alt) return;
        const long khz = tenths / 10;
        Bytes b;
        put8(b, 4);
        // Example: 385 kHz gives tenths 3850 and khz 385, so the word is bcd(385) and the byte is
        // 0. For 1750.5 kHz, bcd(750) is written, and the byte is (1 << 4) | 5 = 15h.
        put16(b, static_cast<int>(bcd(khz % 1000)));
        put8(b, static_cast<unsigned>(((khz / 1000) << 4) | (tenths % 10)));
        put24(b, lat24(lat(st, t)));
        put24(b, lon24(lon(st, t + 1)));
        put16(b, *alt);
        put8(b, static_cast<unsigned>(*range));
        b.insert(b.end(), ident->begin(), ident->end());
        b.insert(b.end(), title->begin(), title->end());
        auto band = latBand(lat24Degrees(lat24(lat(st, t))), *range * 2.048);
        data_.ndb.push_back({band.first, band.second, std::move(b)});
        return;
    }

    void onAtis(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        // The arguments are 0 range in km, 1 latitude, 2 longitude, 3 frequency, then up to four
        // runways and the message. The range is only checked here and is read again below.
        if (!freqIn(st, 3, 118.0, 136.975, file)) return;
        if (!fitNumber(st, 0, 0, 255, "range (km)", file)) return;
        // Up to four runway numbers (one or two digits), then the message.
        std::size_t i = 4;
        std::vector<int> runways;
        // Runway words are taken while they have at most two characters and are plain numbers from
        // 0 to 36 without a sign. The first word that fails begins the message.
        while (i < st.args.size() && runways.size() < 4 && text(st, i).size() <= 2) {
            auto v = parseInt(text(st, i));
            if (!v || *v < 0 || *v > 36 || text(st, i)[0] == '-' || text(st, i)[0] == '+') break;
            runways.push_back(static_cast<int>(*v));
            ++i;
        }
        std::string message = join(st, i, st.args.size());
        if (message.size() > 1000) {
            error(file, st.line, "Atis: the message is longer than 1000 characters");
            return;
        }
        if (message.empty()) warning(file, st.line, "Atis: the station has no message");
        const double range = std::round(num(st, 0));
        Bytes b;
        put8(b, 4);
        put32(b, latUnits(lat(st, 1)));
        put32(b, lonUnits(lon(st, 2)));
        // The check above limits the rounded range to 255, so min() keeps it in its byte.
        put8(b, static_cast<unsigned>(std::min(255.0, range)));
        put16(b, 0);
        // The frequency in units of 10 kHz, as a plain number: 121.25 gives 12125.
        put16(b, static_cast<int>(std::lround(num(st, 3) * 100)));
        put8(b, static_cast<unsigned>(runways.size()));
        put8(b, 0);
        for (std::size_t k = 0; k < 4; ++k) put8(b, k < runways.size() ? static_cast<unsigned>(runways[k]) : 0);
        b.insert(b.end(), message.begin(), message.end());
        put8(b, 0);
        // The 16-bit length at offset 10 covers the whole record, including the zero after the
        // message.
        set16(b, 10, static_cast<int>(b.size()));
        auto band = latBand(metres(lat(st, 1)), range);
        data_.atis.push_back({band.first, band.second, std::move(b)});
        return;
    }

    void onMarker(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const Statement& st = c.st;
        const std::string& file = c.file;
        auto markerAlt = fitNumber(st, 2, -32768, 32767, "altitude", file);
        if (!markerAlt) return;
        Bytes b;
        // Om, Mm and any other marker (Im) give the record types 4, 5 and 6.
        put8(b, cmd.id == Cmd::Om ? 4 : cmd.id == Cmd::Mm ? 5 : 6);
        // The fixed length: 1 + 1 + 4 + 4 + 2 = 12 bytes.
        put8(b, 12);
        put32(b, latUnits(lat(st, 0)));
        put32(b, lonUnits(lon(st, 1)));
        put16(b, *markerAlt);
        auto band = latBand(metres(lat(st, 0)), 5);
        data_.misc.push_back({band.first, band.second, std::move(b)});
        return;
    }

    void onSynth(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        // Level and row are checked before the previous row is written and the new one opened. A
        // bad Synth therefore leaves no row open, and the Block commands after it are refused.
        if (!wholeIn(st, 0, 1, 6, "level", file)) return;
        if (!wholeIn(st, 1, -32768, 32767, "row", file)) return;
        flushSynth();  // the row before ends here
        synthOpen_ = true;
        synthLevel_ = static_cast<int>(whole(st, 0));
        synthRow_ = static_cast<int>(whole(st, 1));
        return;
    }

    void onBlock(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        if (!synthOpen_) {
            error(file, st.line, "Block without Synth row");
            return;
        }
        // Level L has 256 << (L - 1) columns: 256 at level 1 (0 to 255) and 8192 at level 6.
        const long long columns = 256LL << (synthLevel_ - 1);
        if (!wholeIn(st, 0, 0, columns - 1, "column", file)) return;
        if (hex(st, 1) > 0xFF || hex(st, 2) > 0xFF || hex(st, 3) > 0xFFFF) {
            error(file, st.line, "Block: tile codes out of range (FF, FF, FFFF)");
            return;
        }
        double alt = num(st, 4);
        // The negated test also refuses NaN. The range keeps alt * 256 within 32 bits.
        if (!(alt >= -32768 && alt < 32768)) {
            error(file, st.line, "Block: altitude " + text(st, 4) + " is out of range");
            return;
        }
        int col = static_cast<int>(whole(st, 0));
        // The column is only claimed after all other checks pass, so a rejected tile leaves its
        // column free.
        if (!tileColumns_.insert(col).second) {
            error(file, st.line, "Block: column " + text(st, 0) + " appears twice in this row");
            return;
        }
        tiles_.push_back({col, static_cast<std::uint8_t>(hex(st, 1)), static_cast<std::uint8_t>(hex(st, 2)),
                          static_cast<std::uint16_t>(hex(st, 3)), static_cast<std::int32_t>(std::lround(alt * 256.0))});
        return;
    }

    void onArea(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        int type = static_cast<int>(hex(st, 0));
        bool good = true;
        // Only types 5, 8 and 11 (B) are accepted. A bad type or radius opens the block without
        // its arguments.
        if (type != 5 && type != 8 && type != 11) {
            error(file, st.line, "Area: unknown area type " + text(st, 0) + " (5, 8 or B expected)");
            good = false;
        }
        if (!rangeUnits(num(st, 3))) {
            error(file, st.line, "Area: radius " + text(st, 3) +
                                     " does not fit its field (0 to 100 km, or 110 to 1100 km in steps of 10 km)");
            good = false;
        }
        openBlock(st, file, false, good);
        return;
    }

    void onArea15(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        bool good = true;
        // Bounds that are the wrong way round open the block without its arguments.
        if (num(st, 0) < num(st, 1)) {
            error(file, st.line, "Area15: the north bound is south of the south bound");
            good = false;
        }
        openBlock(st, file, true, good);
        return;
    }

    void onMacro(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        const std::string& dir = c.dir;
        const int depth = c.depth;
        expandMacro(st, file, dir, depth);
        return;
    }

    void onEndA(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        // Only a block that used a call command needs Return as its last command.
        if (block_.hasCall && block_.last != Cmd::Return)
            error(file, st.line, "EndA: the block calls a subroutine but does not end with Return");
        closeBlock(file, st.line);
        return;
    }

    void onEnd15(const Call& c) {
        const Statement& st = c.st;
        const std::string& file = c.file;
        closeBlock(file, st.line);
        return;
    }

    void onRefPoint(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        // The arguments are 0 type, 1 label, 2 scale, and keyword pairs from 5. Every check
        // reports its error and the command is still encoded.
        long long type = whole(st, 0);
        if (type != 2 && type != 7) error(file, st.line, "RefPoint: type " + text(st, 0) + " is not 2 or 7");
        labelRef(st, 1, file);
        if (num(st, 2) <= 0) error(file, st.line, "RefPoint: scale " + text(st, 2) + " must be above 0");
        std::set<std::string> seen;
        bool hasE = false;
        // Keywords are compared in upper case, so "e=" and "E=" count as the same keyword.
        for (std::size_t i = 5; i + 1 < st.args.size(); i += 2) {
            std::string k = upper(text(st, i));
            if (!seen.insert(k).second) error(file, st.args[i].line, "RefPoint: keyword " + text(st, i) + " given twice");
            hasE = hasE || k == "E=";
        }
        if (type == 2 && !hasE) error(file, st.line, "RefPoint: type 2 needs its altitude (E=)");
        addItem(cmd, kinds, st, file);
        return;
    }

    void onRunwayData(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        std::set<std::string> seen;
        // The keyword pairs start at argument 2. The four required names are compared in upper
        // case, as the given ones are.
        for (std::size_t i = 2; i + 1 < st.args.size(); i += 2)
            if (!seen.insert(upper(text(st, i))).second)
                error(file, st.args[i].line, "RunwayData: " + text(st, i) + " given twice");
        for (const char* need : {"Alt", "Heading", "Length", "Width"})
            if (!seen.count(upper(need))) error(file, st.line, std::string("RunwayData: ") + need + " missing");
        addItem(cmd, kinds, st, file);
        return;
    }

    void onCall(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        // Marks the block so that EndA requires a closing Return, and so that Return is allowed.
        block_.hasCall = true;
        labelRef(st, 0, file);
        addItem(cmd, kinds, st, file);
        return;
    }

    void onVectorJump(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        labelRef(st, 0, file);
        // The label comes first, then point numbers from argument 2 on.
        pointRefs(st, 2, file);
        addItem(cmd, kinds, st, file);
        return;
    }

    void onLabelTest(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        labelRef(st, 0, file);
        addItem(cmd, kinds, st, file);
        return;
    }

    void onIfVarRange(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        labelRef(st, 0, file);
        // Equal low and high values are allowed.
        if (num(st, 2) > num(st, 3)) error(file, st.line, "IfVarRange: the low value is above the high value");
        addItem(cmd, kinds, st, file);
        return;
    }

    void onReturn(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        if (!block_.hasCall) error(file, st.line, "Return without a call in this block");
        addItem(cmd, kinds, st, file);
        return;
    }

    void onPointList(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        // Points list its points from argument 0 and VecPoints from argument 1; each point takes
        // three arguments after the start number.
        const std::size_t first = cmd.id == Cmd::Points ? 0 : 1;
        long start = static_cast<long>(whole(st, first));
        // Example: Points(10, x, y, z, x, y, z) has 7 arguments, so count (7 - 0 - 1) / 3 = 2 and
        // points 10 and 11 are named.
        std::size_t count = (st.args.size() - first - 1) / 3;
        PointTable& table = block_.code.points();
        // Point numbers above 65535 are not named, so any later use of them is reported.
        for (std::size_t k = 0; k < count && start + static_cast<long>(k) <= 65535; ++k) table.name(start + static_cast<long>(k));
        addItem(cmd, kinds, st, file);
        return;
    }

    void onPointLine(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        pointRefs(st, 0, file);
        addItem(cmd, kinds, st, file);
        return;
    }

    void onPolygon(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        pointRefs(st, 1, file);
        addItem(cmd, kinds, st, file);
        return;
    }

    void onLatRef(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        block_.latRef = lat(st, 0);
        addItem(cmd, kinds, st, file);
        return;
    }

    void onPattern(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        labelRef(st, 0, file);
        // The density is only checked; the command is encoded whatever its value.
        wholeIn(st, 3, 0, 4, "density", file);
        ++block_.patterns;
        addItem(cmd, kinds, st, file);
        return;
    }

    void onSetColor(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        wholeIn(st, 0, 0, 15, "colour index", file);
        if (hex(st, 1) > 0xFF) error(file, st.line, "SetColor: colour code out of range (00 to FF)");
        addItem(cmd, kinds, st, file);
        return;
    }

    void onGear(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        // "up" and "down" are compared without regard to case. Any other word is reported, and the
        // command is still encoded.
        if (!iequals(text(st, 0), "up") && !iequals(text(st, 0), "down"))
            error(file, st.line, "Gear: \"up\" or \"down\" expected, not \"" + text(st, 0) + "\"");
        addItem(cmd, kinds, st, file);
        return;
    }

    void onAreaItem(const Call& c) {
        const CommandShape& cmd = c.cmd;
        const std::string& kinds = c.kinds;
        const Statement& st = c.st;
        const std::string& file = c.file;
        addItem(cmd, kinds, st, file);
        return;
    }


    // The payload of a block: each command as its number (8 bits), its
    // argument count (16 bits) and its arguments, each a tag byte and a
    // value: 'I' whole number, 'F' number (32-bit float), 'H' hexadecimal,
    // 'Y' latitude and 'X' longitude (BGL units), 'L' label (offset of the
    // labelled command in the payload, -1 for the end of the block), 'T' a
    // word (length byte and bytes). Labels take no room.
    static void encodeCommand(Block& blk, const CommandShape& cmd, const std::string& kinds, const Statement& st) {
        Bytes& b = blk.payload;
        put8(b, static_cast<unsigned>(cmd.id));
        // The count field holds at most 65535, but every argument is still written.
        put16(b, static_cast<int>(std::min<std::size_t>(65535, st.args.size())));
        for (std::size_t a = 0; a < st.args.size(); ++a) {
            const std::string& t = text(st, a);
            switch (kinds[a]) {
                // An argument that does not parse is written as 0.
                case 'I': put8(b, 'I'); put32(b, parseInt(t).value_or(0)); break;
                case 'N':
                case 'D': {
                    // The number is narrowed to a 32-bit float, and its bits are stored as an
                    // unsigned word.
                    float f = static_cast<float>(parseNumber(t).value_or(0));
                    std::uint32_t u;
                    std::memcpy(&u, &f, 4);
                    put8(b, 'F');
                    put32(b, u);
                    break;
                }
                case 'H': put8(b, 'H'); put32(b, parseHex(t).value_or(0)); break;
                case 'A': put8(b, 'Y'); put32(b, latUnits(parseAngle(t, 90).value_or(0))); break;
                case 'O': put8(b, 'X'); put32(b, lonUnits(parseAngle(t, 180).value_or(0))); break;
                case ':':
                    // The label may come later in the block: its offset is
                    // filled in when the block closes.
                    put8(b, 'L');
                    // The fixup records where the 4-byte placeholder starts, just after the tag
                    // byte.
                    blk.fixups.push_back({b.size(), upper(t)});
                    put32(b, -1);
                    break;
                default: {
                    // A word longer than 255 bytes is cut to fit its length byte.
                    std::size_t n = std::min<std::size_t>(255, t.size());
                    put8(b, 'T');
                    put8(b, static_cast<unsigned>(n));
                    b.insert(b.end(), t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n));
                }
            }
        }
    }

    // The payload with every label reference pointing at its command.
    static Bytes finishPayload(Block& blk) {
        for (const Block::Fixup& f : blk.fixups) {
            auto label = blk.labels.find(f.name);
            if (label != blk.labels.end()) set32(blk.payload, f.at, static_cast<std::int64_t>(label->second));
        }
        return std::move(blk.payload);
    }

    // ":" stands for the end of the block and never needs a label.
    void checkRefs(const Block& blk) {
        for (const Block::Ref& ref : blk.refs)
            if (ref.name != ":" && !blk.labels.count(ref.name))
                error(ref.file, ref.line, "label " + ref.name + " is not defined in this block");
    }

    void closeStatic(Block& blk, const std::string& file, int line) {
        // The labels are handed to the code so that finishArea can resolve its jumps; its errors
        // come back through the callback.
        blk.code.labels = std::move(blk.labels);
        finishArea(blk.code, [&](const std::string& f, int l, const std::string& text) { error(f, l, text); });
        Bytes payload = std::move(blk.code.bytes);
        // The 12-byte header (1 + 4 + 4 + 1 + 2) counts in the 16-bit size. For example, 1000
        // bytes of code make a record of 1012 bytes.
        if (payload.size() + 12 > 65535) {
            error(file, line, "block too large for one record (" + std::to_string(payload.size() + 12) + " bytes, at most 65535)");
            return;
        }
        Bytes b;
        b.reserve(payload.size() + 12);
        put8(b, static_cast<unsigned>(blk.areaType));
        put32(b, latUnits(blk.lat));
        put32(b, lonUnits(blk.lon));
        // A radius that does not fit is written as 0; onArea has already reported it.
        put8(b, static_cast<unsigned>(rangeUnits(blk.radius).value_or(0)));
        put16(b, static_cast<int>(payload.size() + 12));
        b.insert(b.end(), payload.begin(), payload.end());
        // The band uses a radius of at least 1.
        auto band = latBand(metres(blk.lat), std::max(1.0, blk.radius));
        data_.visual.push_back({band.first, band.second, std::move(b)});
    }

    // block_ is reset before any work, so statements after an oversized block see no open block.
    // The labels are checked for both kinds of block.
    void closeBlock(const std::string& file, int line) {
        Block blk = std::move(block_);
        block_ = Block{};
        checkRefs(blk);
        if (!blk.dyn) {
            closeStatic(blk, file, line);
            return;
        }
        Bytes payload = finishPayload(blk);
        // The header takes 43 bytes: 24 bytes of fields, padded with zeros to 43.
        if (payload.size() + 43 > 65535) {
            error(file, line, "block too large for one record (" + std::to_string(payload.size() + 43) + " bytes, at most 65535)");
            return;
        }
        Bytes b;
        put8(b, 4);
        put32(b, latUnits(blk.north));
        put32(b, latUnits(blk.south));
        put16(b, static_cast<int>(payload.size() + 43));
        put32(b, lonUnits(blk.east));
        put32(b, lonUnits(blk.west));
        put32(b, latUnits(blk.latRef));
        put8(b, static_cast<unsigned>(std::min(255, blk.patterns)));
        b.resize(43, 0);
        b.insert(b.end(), payload.begin(), payload.end());
        // The keys are widened by one on each side and clamped to the 16-bit range.
        std::int16_t k1 = static_cast<std::int16_t>(std::max(-32768, latKey(blk.south) - 1));
        std::int16_t k2 = static_cast<std::int16_t>(std::min(32767, latKey(blk.north) + 1));
        data_.dyn.push_back({k1, k2, std::move(b)});
    }
};

}  // namespace

// Assembles source text held in memory; the text must stay alive during the call.
Result assemble(std::string_view source, FileResolver& files, const Options& options) {
    Lexer lexer(source);
    Result r;
    Assembler a(files, options, r);
    a.run(lexer);
    return r;
}

// The same path as above, reading the source from a stream.
Result assemble(SourceStream& source, FileResolver& files, const Options& options) {
    Lexer lexer(source);
    Result r;
    Assembler a(files, options, r);
    a.run(lexer);
    return r;
}

}  // namespace morva
