// The BGL inspector. It walks a file the way the linker does (header,
// section offsets, index entries, record lists) and decodes every record
// and every opcode of the static scenery. Nothing read from the file is
// trusted: every length and offset is checked against the file before use,
// and a fault ends the part of the file it concerns with a problem line.
//
// Three forms of output: text for people, JSON for scripts, and morva
// source that assembles back to the same bytes (for the files that morva
// writes; what the language cannot say is written as Raw words or noted).

#include "dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstring>
#include <set>

#include "bgl.h"
#include "commands.h"
#include "encoders.h"
#include "opcodes.h"
#include "source.h"

namespace morva {

namespace {

using Bytes = std::vector<std::uint8_t>;
// Equals 40007000 / 360, about 111130.56; latDeg divides stored values by it, so a stored 111131
// reads as about 1.000004 degrees.
constexpr double kMetresPerDegree = 40007000.0 / 360.0;

// A field's value is already formatted as text. JSON writes a non-text value bare only when it
// looks like a number (see json).
struct Field {
    std::string name;
    std::string value;
    bool text = false;  // a string in JSON, a number otherwise
};

// A tree of decoded items: kind, file offset, fields in the order they were added, and child
// nodes. text and json print it depth first.
struct Node {
    std::string kind;
    std::size_t at = 0;
    std::vector<Field> fields;
    std::vector<Node> items;
    // Returns the node itself so that calls chain, as the header and record decoders do.
    Node& field(std::string name, std::string value, bool text = false) {
        fields.push_back({std::move(name), std::move(value), text});
        return *this;
    }
};

// The format must consume exactly one double; output longer than 63 characters is cut by snprintf.
std::string fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

std::string num(long long v) { return std::to_string(v); }

// Upper-case hex, zero padded to width but never cut: hex(0x1A3, 2) gives "1A3".
std::string hex(unsigned long v, int width = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lX", width, v);
    return buf;
}

// A decimal number without trailing zeros (the language has no exponent).
std::string plain(double v, int decimals) {
    // Builds a format such as "%.10f" from the decimals count.
    std::string s = fmt(("%." + std::to_string(decimals) + "f").c_str(), v);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        // A bare point is dropped as well: plain(3.0, 6) goes from "3.000000" through "3." to "3".
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // Small negatives that round to zero print as "-0.00", strip to "-0", and are then normalised
    // to "0".
    if (s == "-0") s = "0";
    return s;
}

// Degrees in the colon form D:M:S.s of the language, rounded once so that
// the seconds never read 60.
std::string dms(double degrees, int width, int decimals) {
    // The sign is kept apart and only the magnitude is split into fields, so -1.5 becomes
    // "-01:30:00.0000" with a single leading minus.
    const bool neg = degrees < 0;
    long double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Counts the angle in units of 1/scale seconds and rounds that count once. For dms(1.5, 2, 4)
    // this is 1.5 * 3600 * 10000 = 54000000 units.
    const long double total = std::round(std::fabs(static_cast<long double>(degrees)) * 3600.0L * scale);
    const long long units = static_cast<long long>(total);
    const long long perSecond = static_cast<long long>(scale);
    // Continuing the example, 54000000 % 600000 gives 0 second units, (54000000 / 600000) % 60
    // gives 30 minutes, and 54000000 / 36000000 gives 1 degree.
    const long long secUnits = units % (60 * perSecond);
    const long long minutes = (units / (60 * perSecond)) % 60;
    const long long deg = units / (3600 * perSecond);
    char buf[96];
    // Degrees are zero padded to width, and the fraction of a second is zero padded to decimals
    // digits.
    std::snprintf(buf, sizeof buf, "%s%0*lld:%02lld:%02lld.%0*lld", neg ? "-" : "", width, deg, minutes, secUnits / perSecond, decimals,
                  secUnits % perSecond);
    return buf;
}

// Latitudes use two degree digits and longitudes three, each with four decimals of seconds.
std::string latText(double d) { return dms(d, 2, 4); }
std::string lonText(double d) { return dms(d, 3, 4); }

std::string jsonEscape(const std::string& s) {
    std::string r;
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            r += buf;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

// A text with its control bytes shown as escapes, for the text form.
std::string printable(const std::string& s) {
    // CR and LF get their usual escapes, other control bytes and 0x7F become \xHH (0x01 gives
    // \x01), and bytes from 0x80 up pass through unchanged.
    std::string r;
    for (unsigned char c : s) {
        if (c == '\r') r += "\\r";
        else if (c == '\n') r += "\\n";
        else if (c < 0x20 || c == 0x7F) r += "\\x" + hex(c);
        else r += static_cast<char>(c);
    }
    return r;
}

// Bounds-checked reads.
struct Reader {
    // Holds a reference, so the bytes must outlive the Reader. Only in checks bounds; every other
    // read assumes the caller has already called in for the range.
    const Bytes& b;
    // Tests at <= size first and then compares n with size - at, so a huge at or n cannot wrap
    // around and pass.
    bool in(std::size_t at, std::size_t n) const { return at <= b.size() && n <= b.size() - at; }
    unsigned u8(std::size_t at) const { return b[at]; }
    // All multi-byte values are little-endian.
    unsigned u16(std::size_t at) const { return b[at] | (b[at + 1] << 8); }
    int s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) | (static_cast<std::uint32_t>(b[at + 2]) << 16) |
               (static_cast<std::uint32_t>(b[at + 3]) << 24);
    }
    std::int32_t s32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    // Sign-extends 24 bits by hand: bytes FF FF FF give 0xFFFFFF, which is at least 0x800000, so
    // the result is -1.
    std::int32_t s24(std::size_t at) const {
        std::int32_t v = static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16));
        return v >= 0x800000 ? v - 0x1000000 : v;
    }
    // Reads 48 bits as a signed 32-bit high part at at+2 and an unsigned 16-bit low part at at.
    // Bytes 00 80 01 00 00 00 give 65536 + 32768 = 98304, and dividing by 65536 (as altitudes are)
    // reads 1.5.
    std::int64_t s48(std::size_t at) const { return static_cast<std::int64_t>(s32(at + 2)) * 65536 + u16(at); }
    // A text of at most n bytes ended by a 0 byte or by the field's end.
    std::string text(std::size_t at, std::size_t n) const {
        std::string s;
        // Stops at n bytes, at the buffer's end, or at the first 0 byte, whichever comes first.
        for (std::size_t i = 0; i < n && at + i < b.size() && b[at + i]; ++i) s += static_cast<char>(b[at + i]);
        return s;
    }
};

double latDeg(std::int32_t metres) { return metres / kMetresPerDegree; }
// The whole 32-bit range spans 360 degrees, so 0x40000000 gives 90.
double lonDeg(std::int32_t pseudo) { return pseudo / 4294967296.0 * 360.0; }
// 65536 units make one turn, so 0x4000 gives 90.
double angleDeg(unsigned a) { return a * 360.0 / 65536.0; }

// A word the language can carry: no blank, no parenthesis, no comment.
bool isWord(const std::string& s) {
    // The empty string is not a word, because it could not be written as an argument at all.
    if (s.empty()) return false;
    for (char c : s)
        if (c == ' ' || c == '\t' || c == '(' || c == ')' || c == ';' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Words joined by single blanks, as the assembler joins them.
bool isWords(const std::string& s) {
    // Leading, trailing and doubled blanks are refused because the assembler joins words with
    // single blanks; such text would not come back as the same bytes.
    if (s.empty() || s.front() == ' ' || s.back() == ' ' || s.find("  ") != std::string::npos) return false;
    for (char c : s)
        if (c == '\t' || c == '(' || c == ')' || c == ';' || static_cast<unsigned char>(c) < 0x20) return false;
    // A first character of ':' is refused because ':' opens a label reference in the language.
    return s[0] != ':';
}

// Makes one pass over the file. walk builds the Node tree and the source lines in src_ together,
// and records faults in problems_ as it goes. run then renders the chosen form. dumpBgl builds a
// fresh Dumper for each call.
class Dumper {
public:
    // r_ and b_ refer to the same bytes. r_ is declared first, matching the initialiser order.
    explicit Dumper(const Bytes& b) : r_{b}, b_(b) {}

    // Walks once before any formatting. The JSON and text forms come from the Node tree, while the
    // source form comes from src_.
    DumpResult run(DumpFormat format) {
        Node file{"bgl", 0, {}, {}};
        file.field("size", num(static_cast<long long>(b_.size())));
        walk(file);
        DumpResult res;
        res.problems = problems_;
        res.unknown = unknown_;
        if (format == DumpFormat::Json) {
            std::string out;
            json(file, out, 0);
            out += "\n";
            res.text = out;
        } else if (format == DumpFormat::Source) {
            // Source output uses CRLF line ends and puts problems first as ';' comment lines, so
            // the text still assembles.
            std::string out = "; morva source written by morva --dump --source\r\n";
            for (const std::string& p : problems_) out += "; problem: " + p + "\r\n";
            for (const std::string& l : src_) out += l + "\r\n";
            res.text = out;
        } else {
            std::string out;
            text(file, out, 0);
            for (const std::string& p : problems_) out += "problem: " + p + "\n";
            res.text = out;
        }
        return res;
    }

private:
    Reader r_;
    const Bytes& b_;
    std::vector<std::string> problems_;
    std::vector<std::string> src_;
    int unknown_ = 0;
    std::size_t read_ = 0;      // bytes of records read through lists
    // Set once the read budget is exceeded. From then on list, keyedIndex and synthSection stop at
    // their next check.
    bool budgetSpent_ = false;

    // Each problem is prefixed with its file offset as 8 hex digits.
    void problem(std::size_t at, const std::string& what) { problems_.push_back("at " + hex(at, 8) + ": " + what); }

    // Counts bytes read through the index; false (with one problem) once
    // they pass a few times the file's size.
    bool spend(std::size_t n, std::size_t at) {
        // After the budget is spent, every call returns false without adding a second problem.
        if (budgetSpent_) return false;
        read_ += n;
        // The limit is four times the file size plus 4096. A 10000-byte file allows 44096 bytes of
        // record and index reads.
        if (read_ <= 4 * b_.size() + 4096) return true;
        budgetSpent_ = true;
        problem(at, "the index leads to the same records again and again");
        return false;
    }

    // The header positions of the 22 section offset words; index s here matches section number s
    // in sectionName and walk.
    static constexpr std::size_t kHeaderOffsets[22] = {18, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66, 70, 74, 78, 82, 102, 106, 110, 114, 118, 122};

    // Callers pass only 0 to 21, the range of the names table.
    static std::string sectionName(int s) {
        static const char* names[22] = {"VOR and ILS", "synthetic tiles 1", "synthetic tiles 2", "synthetic tiles 3", "synthetic tiles 4",
                                        "synthetic tiles 5", "synthetic tiles 6", "section 7", "section 8", "static scenery",
                                        "section 10", "airport menu", "section 12", "ATIS", "NDB", "dynamic scenery",
                                        "markers and landing aid", "section 17", "section 18", "exclusion", "section 20", "section 21"};
        return names[s];
    }

    void walk(Node& file) {
        // Every header field read below lies within the first 126 bytes, so this one check covers
        // them all.
        if (!r_.in(0, 128)) {
            problem(0, "shorter than the 128-byte header");
            return;
        }
        Node h{"header", 0, {}, {}};
        // Format word at 0, north and south at 2 and 6, east and west at 10 and 14.
        h.field("format", num(r_.u16(0)))
            .field("north", fmt("%.6f", latDeg(r_.s32(2))))
            .field("south", fmt("%.6f", latDeg(r_.s32(6))))
            .field("east", fmt("%.6f", lonDeg(r_.s32(10))))
            .field("west", fmt("%.6f", lonDeg(r_.s32(14))));
        // The lowest nonzero section offset, or the file size when there is none. Bytes from 128
        // up to it are header text.
        std::size_t first = b_.size();
        for (int s = 0; s < 22; ++s) {
            const std::uint32_t off = r_.u32(kHeaderOffsets[s]);
            if (off) first = std::min<std::size_t>(first, off);
        }
        // Offset 114 is kHeaderOffsets[19], the exclusion section's own offset word. This flag
        // only says whether that section exists.
        const bool exclusionOnly = r_.u32(114) != 0;
        // The bounds are written again in decimal degrees with up to 10 decimals.
        src_.push_back("Header( " + num(r_.u16(0)) + " " + plain(latDeg(r_.s32(2)), 10) + " " + plain(latDeg(r_.s32(6)), 10) + " " +
                       plain(lonDeg(r_.s32(10)), 10) + " " + plain(lonDeg(r_.s32(14)), 10) + " )");
        // LatRange takes the south bound first, then the north.
        src_.push_back("LatRange( " + plain(latDeg(r_.s32(6)), 10) + " " + plain(latDeg(r_.s32(2)), 10) + " )");
        // Text exists only when the first section starts after the header. At most 512 bytes of it
        // are taken.
        if (first > 128 && first <= b_.size()) {
            std::string t(b_.begin() + 128, b_.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(first, 128 + 512)));
            h.field("text", t, true);
            if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0 && isWords(t.substr(0, t.size() - 2)))
                src_.push_back("Copyright( " + t.substr(0, t.size() - 2) + " )");
            else
                problem(128, "header text that the Copyright command cannot write");
        }
        file.items.push_back(h);
        // Sections are visited in number order. A zero offset means the section is absent.
        for (int s = 0; s < 22; ++s) {
            const std::uint32_t off = r_.u32(kHeaderOffsets[s]);
            if (!off) continue;
            Node sec{"section", off, {}, {}};
            sec.field("number", num(s)).field("name", sectionName(s), true);
            // An offset below 128 would point into the header itself, so it is treated like one
            // past the end.
            if (off < 128 || off >= b_.size()) {
                problem(kHeaderOffsets[s], "offset of section " + num(s) + " outside the file");
                file.items.push_back(sec);
                continue;
            }
            // Dispatches on the section number. Any section without a decoder is counted in
            // unknown_ and gets a node with no items.
            if (s == 0) navSection(sec, off);
            else if (s >= 1 && s <= 6) synthSection(sec, off, s);
            else if (s == 9 || s == 13 || s == 14 || s == 15 || s == 16) keyedSection(sec, off, s);
            else if (s == 11) menuSection(sec, off);
            else if (s == 19) exclusionSection(sec, off, exclusionOnly);
            else {
                ++unknown_;
                problem(off, "section " + num(s) + " has no layout that the inspector knows");
            }
            file.items.push_back(sec);
        }
    }

    // A record list ended by a 0 byte; `record` reads one record and
    // returns its length (0: stop).
    //
    // Index entries may lead to the same records again (the linker lets a
    // list continue the one before it); the bytes read through lists are
    // counted, and a file whose index would make the reading grow beyond a
    // few times its size is a fault, not a reason to run out of memory.
    template <typename F>
    void list(Node& into, std::size_t at, F record) {
        while (true) {
            // Bounds are checked before reading the byte that would end the list.
            if (!r_.in(at, 1)) {
                problem(at, "record list runs past the end of the file");
                return;
            }
            // A 0 byte where a record would start ends the list normally.
            if (b_[at] == 0) return;
            if (budgetSpent_) return;
            const std::size_t len = record(into, at);
            // A record returning 0 has already reported its own problem. Otherwise its length is
            // charged to the budget before moving on.
            if (len == 0 || !spend(len, at)) return;
            at += len;
        }
    }

    void navSection(Node& sec, std::size_t off) {
        // The channel range comes from the header words at 22 and 24, read as signed values.
        const int lo = r_.s16(22), hi = r_.s16(24);
        sec.field("lowest channel", num(lo)).field("highest channel", num(hi));
        // Capping the span at 10000 channels keeps the loop bounded whatever the file says.
        if (hi < lo || hi - lo > 10000) {
            problem(22, "frequency range of the VOR/ILS section reversed or too large");
            return;
        }
        for (int f = lo; f <= hi; ++f) {
            // The table holds one 5-byte entry per channel starting at off. With lo 0 and channel
            // 3, the entry is at off + 15.
            const std::size_t e = off + 5 * static_cast<std::size_t>(f - lo);
            if (!r_.in(e, 5)) {
                problem(e, "frequency table runs past the end of the file");
                return;
            }
            // Bytes 1 to 4 of the entry give the index offset relative to the section start; zero
            // means the channel has no stations. Byte 0 is not read.
            const std::uint32_t rel = r_.u32(e + 1);
            if (rel == 0) continue;
            Node fr{"frequency", e, {}, {}};
            // Channel 20 gives 108 + 1.00 = 109.00 MHz.
            fr.field("MHz", fmt("%.2f", 108.0 + 0.05 * f));
            // Both the index and its record offsets are taken from the section start off.
            keyedIndex(fr, off, off + rel, [&](Node& into, std::size_t at) { return navRecord(into, at, f); });
            sec.items.push_back(fr);
        }
    }

    // Index entries of code 21 (keys and a data offset from `base`), each
    // leading to a record list.
    template <typename F>
    void keyedIndex(Node& into, std::size_t base, std::size_t at, F record) {
        // Each entry is 9 bytes: the code byte 21, a signed south key, a signed north key, and a
        // 32-bit data offset from base.
        while (r_.in(at, 1) && b_[at] == 21) {
            if (!r_.in(at, 9)) {
                problem(at, "index entry runs past the end of the file");
                return;
            }
            // Every entry charges 9 bytes against the budget, so index loops also end.
            if (!spend(9, at)) return;
            Node entry{"index entry", at, {}, {}};
            entry.field("south key", num(r_.s16(at + 1))).field("north key", num(r_.s16(at + 3)));
            const std::size_t data = base + r_.u32(at + 5);
            // data < base catches a sum that wrapped around the size_t range.
            if (data < base || data >= b_.size()) problem(at, "index entry points outside the file");
            else list(entry, data, record);
            into.items.push_back(entry);
            at += 9;
        }
        // A well-formed index ends in a 0 byte right after its last entry.
        if (!r_.in(at, 1) || b_[at] != 0) problem(at, "index list without its 0 byte");
    }

    std::size_t navRecord(Node& into, std::size_t at, int channel) {
        const unsigned type = b_[at];
        // Record length depends on type: 4 gives 44 bytes (VOR), 5 gives 54 (ILS), 20 gives 17
        // (DME). Any other type stops the list.
        const std::size_t len = type == 4 ? 44 : type == 5 ? 54 : type == 20 ? 17 : 0;
        if (!len || !r_.in(at, len)) {
            ++unknown_;
            problem(at, "VOR/ILS record of unknown type " + num(type) + " or cut short");
            return 0;
        }
        if (type == 20) {
            into.items.push_back(Node{"DME", at, {}, {}});
            problem(at, "DME record: the language has no command for it");
            // A DME record is shown and skipped by its length, so the list goes on.
            return len;
        }
        const bool ils = type == 5;
        Node n{ils ? "ILS" : "VOR", at, {}, {}};
        const double freq = 108.0 + 0.05 * channel;
        // The range byte counts units of 2048 m.
        const double rangeM = r_.u8(at + 1) * 2048.0;
        // The identifier is at most 5 bytes at +15, and the name at most 24 bytes at +20.
        const std::string ident = r_.text(at + 15, 5), name = r_.text(at + 20, 24);
        n.field("MHz", fmt("%.2f", freq))
            .field("range (m)", plain(rangeM, 0))
            .field("magnetic variation", plain(angleDeg(r_.u16(at + 2)), 6))
            .field("flags", hex(r_.u8(at + 4)), true)
            .field("latitude", fmt("%.6f", lat24Degrees(r_.s24(at + 5))))
            .field("longitude", fmt("%.6f", lon24Degrees(r_.s24(at + 8))))
            .field("altitude (m)", num(r_.s16(at + 11)))
            .field("heading", plain(angleDeg(r_.u16(at + 13)), 6))
            .field("identifier", ident, true)
            .field("name", name, true);
        double angle = 0;
        if (ils) {
            // The glide angle is stored as its sine times 131072, so a stored 6860 gives about 3.0
            // degrees. min keeps asin's argument at or below 1.
            angle = std::asin(std::min(1.0, r_.u16(at + 52) / 131072.0)) * 180.0 / 3.14159265358979323846;
            n.field("glide slope latitude", fmt("%.6f", lat24Degrees(r_.s24(at + 44))))
                .field("glide slope longitude", fmt("%.6f", lon24Degrees(r_.s24(at + 47))))
                .field("glide slope altitude (m)", num(r_.s16(at + 50)))
                .field("glide angle", fmt("%.6f", angle));
        }
        into.items.push_back(n);
        // The node is kept, but no source line is written for names the language cannot carry.
        if (!isWord(ident) || !isWords(name)) {
            problem(at, "navaid name or identifier that the language cannot write");
            return len;
        }
        // Field order follows the Ils and Vor heads: frequency, range in whole miles, flags (hex
        // for ILS, decimal for VOR), variation, identifier, name words, position and altitude,
        // then the ILS tail or a 0 for VOR.
        std::string line = std::string(ils ? "Ils( " : "Vor( ") + fmt("%.2f", freq) + " " + rangeNm(r_.u8(at + 1)) + " " +
                           (ils ? hex(r_.u8(at + 4)) : num(r_.u8(at + 4))) + " " + plain(angleDeg(r_.u16(at + 2)), 6) + " " + ident +
                           " " + name + " " + latText(lat24Degrees(r_.s24(at + 5))) + " " + lonText(lon24Degrees(r_.s24(at + 8))) + " " +
                           num(r_.s16(at + 11)) + " ";
        if (ils) {
            line += plain(angleDeg(r_.u16(at + 13)), 6) + " " + latText(lat24Degrees(r_.s24(at + 44))) + " " +
                    lonText(lon24Degrees(r_.s24(at + 47))) + " " + num(r_.s16(at + 50)) + " " + plain(angle, 9) + " )";
        } else {
            line += "0 )";
            if (r_.u16(at + 13)) problem(at, "VOR record with a heading, which the Vor command does not write");
        }
        // The line is still written, and the problem notes what it drops.
        if (!ils && r_.u8(at + 4) > 3) problem(at, "VOR flags above 3, which the Vor command does not write");
        src_.push_back(line);
        return len;
    }

    // The whole nautical miles that the assembler turns into `units`.
    static std::string rangeNm(unsigned units) {
        // Tries nm, then nm-1, then nm+1, and picks the first whose lround(c * 1852 / 2048) gives
        // back units. For units 10: 10 * 2048 / 1852 is about 11.06, which rounds to 11, and 11 *
        // 1852 / 2048 is about 9.95, which rounds back to 10, so "11" is returned.
        long nm = std::lround(units * 2048.0 / 1852.0);
        for (long c : {nm, nm - 1, nm + 1})
            if (c >= 0 && std::lround(c * 1852.0 / 2048.0) == static_cast<long>(units)) return num(c);
        // If no neighbour maps back, the nearest value is returned anyway.
        return num(nm);
    }

    void synthSection(Node& sec, std::size_t off, int level) {
        std::size_t at = off;
        // Each row entry is 7 bytes: the code byte 22, a signed row number, and a 32-bit data
        // offset from the section start.
        while (r_.in(at, 1) && b_[at] == 22) {
            if (!r_.in(at, 7)) {
                problem(at, "index entry runs past the end of the file");
                return;
            }
            if (!spend(7, at)) return;
            Node row{"tile row", at, {}, {}};
            const int rowNo = r_.s16(at + 1);
            row.field("row", num(rowNo));
            // A Synth line for the level (the section number 1 to 6) and row comes before that
            // row's Block lines.
            src_.push_back("Synth " + num(level) + " " + num(rowNo));
            const std::size_t data = off + r_.u32(at + 3);
            if (data < off || data >= b_.size()) problem(at, "index entry points outside the file");
            else list(row, data, [&](Node& into, std::size_t p) { return tileRecord(into, p); });
            sec.items.push_back(row);
            at += 7;
        }
    }

    std::size_t tileRecord(Node& into, std::size_t at) {
        const unsigned type = b_[at];
        // Type 4 holds one column and type 5 a range of columns. The first five bytes must exist
        // before the column words are read.
        if ((type != 4 && type != 5) || !r_.in(at, 5)) {
            ++unknown_;
            problem(at, "tile record of unknown type " + num(type));
            return 0;
        }
        const unsigned first = r_.u16(at + 1);
        // Type 4 has its one column at +1 and its tiles from +3. Type 5 has first and last at +1
        // and +3, with tiles from +5.
        const unsigned last = type == 4 ? first : r_.u16(at + 3);
        const std::size_t tiles0 = at + (type == 4 ? 3 : 5);
        // last < first is tested before the subtraction, so the unsigned count cannot wrap.
        if (last < first || !r_.in(tiles0, 7 * static_cast<std::size_t>(last - first + 1))) {
            problem(at, "tile record cut short");
            return 0;
        }
        for (unsigned c = first; c <= last; ++c) {
            const std::size_t t = tiles0 + 7 * (c - first);
            // The signed word at +5 holds whole metres and the byte at +4 holds 1/256 parts. Whole
            // 10 with fraction 128 gives (2560 + 128) / 256 = 10.5.
            const double alt = (r_.s16(t + 5) * 256 + static_cast<int>(r_.u8(t + 4))) / 256.0;
            Node n{"tile", t, {}, {}};
            n.field("column", num(c)).field("texture", hex(r_.u8(t)), true).field("second texture", hex(r_.u8(t + 1)), true)
                .field("flags", hex(r_.u16(t + 2), 4), true).field("altitude (m)", plain(alt, 8));
            into.items.push_back(n);
            src_.push_back("Block " + num(c) + " " + hex(r_.u8(t)) + " " + hex(r_.u8(t + 1)) + " " + hex(r_.u16(t + 2), 4) + " " + plain(alt, 8));
        }
        // For type 5 with columns 3 to 4, the length is 5 + 2 * 7 = 19 bytes.
        return tiles0 - at + 7 * (last - first + 1);
    }

    void keyedSection(Node& sec, std::size_t off, int s) {
        // Sections 9, 13, 14, 15 and 16 share the keyed index. Their index and record offsets both
        // count from the section start, and section 16 goes to miscRecord.
        keyedIndex(sec, off, off, [&](Node& into, std::size_t at) -> std::size_t {
            switch (s) {
                case 9: return areaRecord(into, at);
                case 13: return atisRecord(into, at);
                case 14: return ndbRecord(into, at);
                case 15: return dynRecord(into, at);
                default: return miscRecord(into, at);
            }
        });
    }

    std::size_t ndbRecord(Node& into, std::size_t at) {
        if (b_[at] != 4 || !r_.in(at, 42)) {
            ++unknown_;
            problem(at, "NDB record of unknown type " + num(b_[at]) + " or cut short");
            return 0;
        }
        // A negative result is treated as a frequency that is not BCD, like a value above 999 or a
        // tenths digit above 9.
        const long low = fromBcd(r_.u16(at + 1));
        const unsigned ext = r_.u8(at + 3);
        const std::string ident = r_.text(at + 13, 5), name = r_.text(at + 18, 24);
        Node n{"NDB", at, {}, {}};
        if (low < 0 || low > 999 || (ext & 0xF) > 9) {
            problem(at, "NDB frequency that is not BCD");
            into.items.push_back(n);
            // A record with a bad frequency still takes its 42 bytes, so the list continues past
            // it.
            return 42;
        }
        // The high nibble of ext gives the thousands, the BCD word the units, and the low nibble
        // the tenths. ext 0x15 with low 350 gives 1350.5 kHz.
        const double khz = static_cast<double>((ext >> 4) * 1000 + low) + (ext & 0xF) / 10.0;
        n.field("kHz", plain(khz, 1)).field("latitude", fmt("%.6f", lat24Degrees(r_.s24(at + 4))))
            .field("longitude", fmt("%.6f", lon24Degrees(r_.s24(at + 7)))).field("altitude (m)", num(r_.s16(at + 10)))
            .field("range (m)", plain(r_.u8(at + 12) * 2048.0, 0)).field("identifier", ident, true).field("name", name, true);
        into.items.push_back(n);
        if (!isWord(ident) || !isWords(name)) problem(at, "NDB name or identifier that the language cannot write");
        else
            src_.push_back("Ndb( " + plain(khz, 1) + " " + rangeNm(r_.u8(at + 12)) + " " + ident + " " + name + " " +
                           latText(lat24Degrees(r_.s24(at + 4))) + " " + lonText(lon24Degrees(r_.s24(at + 7))) + " " + num(r_.s16(at + 10)) + " )");
        return 42;
    }

    // Our own ATIS layout (no public record layout is known).
    std::size_t atisRecord(Node& into, std::size_t at) {
        if (b_[at] != 4 || !r_.in(at, 20)) {
            ++unknown_;
            problem(at, "ATIS record of unknown type " + num(b_[at]) + " or cut short");
            return 0;
        }
        // The signed length at +10 covers the whole record, including its 20-byte fixed part.
        const std::size_t len = static_cast<std::size_t>(r_.s16(at + 10));
        if (len < 20 || !r_.in(at, len)) {
            problem(at, "ATIS record length outside the file");
            return 0;
        }
        // The count byte at +14 is capped at 4, the bytes +16 to +19 reserved for the list.
        const unsigned count = std::min(4u, r_.u8(at + 14));
        // The message runs from +20 to the record's end, or to an earlier 0 byte.
        const std::string message = r_.text(at + 20, len - 20);
        Node n{"ATIS (our layout)", at, {}, {}};
        n.field("latitude", fmt("%.6f", latDeg(r_.s32(at + 1)))).field("longitude", fmt("%.6f", lonDeg(r_.s32(at + 5))))
            .field("range (km)", num(r_.u8(at + 9))).field("MHz", fmt("%.2f", r_.u16(at + 12) / 100.0)).field("message", message, true);
        into.items.push_back(n);
        std::string line = "Atis( " + num(r_.u8(at + 9)) + " " + latText(latDeg(r_.s32(at + 1))) + " " + lonText(lonDeg(r_.s32(at + 5))) + " " +
                           fmt("%.2f", r_.u16(at + 12) / 100.0);
        for (unsigned k = 0; k < count; ++k) line += " " + num(r_.u8(at + 16 + k));
        // The line is written even when the message fails the check; the problem flags it.
        if (!message.empty() && !isWords(message)) problem(at, "ATIS message that the language cannot write");
        src_.push_back(line + (message.empty() ? "" : " " + message) + " )");
        return len;
    }

    std::size_t miscRecord(Node& into, std::size_t at) {
        const unsigned type = b_[at];
        // The length byte at +1 must be readable, and only these types are accepted.
        if (!r_.in(at, 2) || !(type == 4 || type == 5 || type == 6 || type == 7 || type == 62 || type == 100 || type == 101)) {
            ++unknown_;
            problem(at, "record of unknown type " + num(type));
            return 0;
        }
        const std::size_t len = r_.u8(at + 1);
        if (len < 2 || !r_.in(at, len)) {
            problem(at, "record length outside the file");
            return 0;
        }
        // Types 4, 5 and 6 of exactly 12 bytes become Om, Mm and Im, with position at +2 and +6
        // and altitude at +10.
        if ((type == 4 || type == 5 || type == 6) && len == 12) {
            const char* cmd = type == 4 ? "Om" : type == 5 ? "Mm" : "Im";
            Node n{type == 4 ? "outer marker (our layout)" : type == 5 ? "middle marker (our layout)" : "inner marker (our layout)", at, {}, {}};
            n.field("latitude", fmt("%.6f", latDeg(r_.s32(at + 2)))).field("longitude", fmt("%.6f", lonDeg(r_.s32(at + 6))))
                .field("altitude (m)", num(r_.s16(at + 10)));
            into.items.push_back(n);
            src_.push_back(std::string(cmd) + "( " + latText(latDeg(r_.s32(at + 2))) + " " + lonText(lonDeg(r_.s32(at + 6))) + " " +
                           num(r_.s16(at + 10)) + " )");
            return len;
        }
        // Type 7 needs at least 22 bytes. Its name fills the rest of the record.
        if (type == 7 && len >= 22) {
            const std::string name = r_.text(at + 22, len - 22);
            Node n{"landing aid (our layout)", at, {}, {}};
            n.field("runway", num(r_.u8(at + 20))).field("opposite runway", num(r_.u8(at + 21))).field("name", name, true);
            into.items.push_back(n);
            char id[8];
            // The runway number is written with two digits, so 9 becomes "09".
            std::snprintf(id, sizeof id, "%02u", r_.u8(at + 20));
            if (!name.empty() && !isWords(name)) problem(at, "landing aid name that the language cannot write");
            src_.push_back("LandMe( " + latText(latDeg(r_.s32(at + 2))) + " " + lonText(lonDeg(r_.s32(at + 6))) + " " + num(r_.s16(at + 18)) +
                           " " + id + " " + latText(latDeg(r_.s32(at + 10))) + " " + lonText(lonDeg(r_.s32(at + 14))) + " " +
                           num(r_.s16(at + 18)) + " " + num(r_.u8(at + 21)) + (name.empty() ? "" : " " + name) + " )");
            return len;
        }
        // Any other accepted type is noted and skipped by its length byte, with no source line.
        into.items.push_back(Node{"record " + num(type), at, {}, {}});
        problem(at, "record of type " + num(type) + ": the language has no command for it");
        return len;
    }

    void menuSection(Node& sec, std::size_t off) {
        std::size_t at = off;
        // Each entry has a code byte of 1, a 16-bit length, a 32-bit offset from the section start
        // and a title from +7. The loop ends at any other byte or when fewer than 7 bytes remain.
        while (r_.in(at, 7) && b_[at] == 1) {
            const std::size_t len = r_.u16(at + 1);
            if (len < 7 || !r_.in(at, len)) {
                problem(at, "menu entry length outside the file");
                return;
            }
            const std::string title = r_.text(at + 7, len - 7);
            Node country{"COUNTRY", at, {}, {}};
            country.field("name", title, true);
            // The Menu line is still written; the problem records that the title may not read back
            // the same.
            if (!isWords(title)) problem(at, "menu name that the Menu command cannot write");
            src_.push_back("Menu( " + title + " )");
            const std::size_t data = off + r_.u32(at + 3);
            if (data < off || data >= b_.size()) problem(at, "menu entry points outside the file");
            else list(country, data, [&](Node& into, std::size_t p) { return stateRecord(into, p); });
            sec.items.push_back(country);
            // The next entry follows this one by its own length.
            at += len;
        }
    }

    static std::string bcdMHz(unsigned v) {
        const long d = fromBcd(v);
        // The BCD word holds four digits after a leading 1: if fromBcd gives 2345, the result is
        // (10000 + 2345) / 100 = 123.45. A negative result shows as "?".
        return d < 0 ? "?" : fmt("%.2f", (10000 + d) / 100.0);
    }

    std::size_t stateRecord(Node& into, std::size_t at) {
        if (b_[at] != 3 || !r_.in(at, 3)) {
            ++unknown_;
            problem(at, "menu record of unknown type " + num(b_[at]));
            return 0;
        }
        // A signed length, at least 28 bytes, covering the fixed fields and the name at +27.
        const int len = r_.s16(at + 1);
        if (len < 28 || !r_.in(at, static_cast<std::size_t>(len))) {
            problem(at, "menu record length outside the file");
            return 0;
        }
        // Latitude is stored as metres times 128, so it is divided by 128 before converting to
        // degrees.
        const double lat = r_.s32(at + 3) / 128.0 / kMetresPerDegree;
        // Altitude is stored in 1/256 metre.
        const double alt = r_.s32(at + 11) / 256.0;
        const std::string name = r_.text(at + 27, static_cast<std::size_t>(len) - 27);
        Node n{"STATE", at, {}, {}};
        n.field("latitude", fmt("%.6f", lat)).field("longitude", fmt("%.6f", lonDeg(r_.s32(at + 7)))).field("altitude (m)", plain(alt, 8))
            .field("heading", plain(angleDeg(r_.u16(at + 15)), 6)).field("COM MHz", bcdMHz(r_.u16(at + 17)))
            .field("NAV1 MHz", bcdMHz(r_.u16(at + 19))).field("OBS1", num(r_.u16(at + 21))).field("NAV2 MHz", bcdMHz(r_.u16(at + 23)))
            .field("OBS2", num(r_.u16(at + 25))).field("name", name, true);
        into.items.push_back(n);
        if (!isWords(name)) problem(at, "menu entry name that the language cannot write");
        // Latitude here keeps six decimals of seconds, not the four of latText.
        src_.push_back("MenuEntry( " + dms(lat, 2, 6) + " " + lonText(lonDeg(r_.s32(at + 7))) + " " + plain(alt, 8) + " " +
                       plain(angleDeg(r_.u16(at + 15)), 6) + " " + bcdMHz(r_.u16(at + 17)) + " " + bcdMHz(r_.u16(at + 19)) + " " +
                       num(r_.u16(at + 21)) + " " + bcdMHz(r_.u16(at + 23)) + " " + num(r_.u16(at + 25)) + " " + name + " )");
        return static_cast<std::size_t>(len);
    }

    void exclusionSection(Node& sec, std::size_t off, bool) {
        std::string rects;
        unsigned flags = 0;
        list(sec, off, [&](Node& into, std::size_t at) -> std::size_t {
            // Each record is 19 bytes: type 3, 16-bit flags, then north, south, east and west as
            // 32-bit values.
            if (b_[at] != 3 || !r_.in(at, 19)) {
                ++unknown_;
                problem(at, "exclusion record of unknown type " + num(b_[at]) + " or cut short");
                return 0;
            }
            // Overwritten by each record, so the GenExcl line carries the last record's flags.
            flags = r_.u16(at + 1);
            Node n{"exclusion", at, {}, {}};
            n.field("flags", hex(flags, 4), true).field("north", fmt("%.6f", latDeg(r_.s32(at + 3))))
                .field("south", fmt("%.6f", latDeg(r_.s32(at + 7)))).field("east", fmt("%.6f", lonDeg(r_.s32(at + 11))))
                .field("west", fmt("%.6f", lonDeg(r_.s32(at + 15))));
            into.items.push_back(n);
            // The rectangles are appended as two latitudes then two longitudes, matching GenExcl's
            // rep "AAOO".
            rects += " " + latText(latDeg(r_.s32(at + 3))) + " " + latText(latDeg(r_.s32(at + 7))) + " " + lonText(lonDeg(r_.s32(at + 11))) +
                     " " + lonText(lonDeg(r_.s32(at + 15)));
            return 19;
        });
        // All records become one GenExcl line with a fixed file name, and nothing is written for
        // an empty list.
        if (!rects.empty()) src_.push_back("GenExcl( exclude.bgl " + hex(flags, 4) + rects + " )");
    }

    // ---- static scenery ----

    // The view range of an object header: 1 km steps to 100, then 10 km.
    static long rangeKm(unsigned units) { return units <= 100 ? units : 100 + (static_cast<long>(units) - 100) * 10; }

    std::size_t areaRecord(Node& into, std::size_t at) {
        const unsigned type = b_[at];
        // Types 5, 8 and 11 have a 12-byte head: latitude at +1, longitude at +5, range byte at
        // +9, and a 16-bit total length at +10.
        if ((type != 5 && type != 8 && type != 11) || !r_.in(at, 12)) {
            ++unknown_;
            problem(at, "static scenery record of unknown type " + num(type) + " or cut short");
            return 0;
        }
        const std::size_t len = r_.u16(at + 10);
        if (len < 12 || !r_.in(at, len)) {
            problem(at, "area length outside the file");
            return 0;
        }
        Node area{"area", at, {}, {}};
        area.field("type", num(type)).field("latitude", fmt("%.6f", latDeg(r_.s32(at + 1))))
            .field("longitude", fmt("%.6f", lonDeg(r_.s32(at + 5)))).field("range (km)", num(rangeKm(r_.u8(at + 9))));
        // The range byte reads 1 km per unit up to 100 and 10 km beyond, so 150 means 600 km and
        // the limit 200 means 1100 km.
        if (r_.u8(at + 9) > 200) problem(at, "area range byte above 200, which no radius gives");
        // Type 11 is written as "b" and the other types as their number.
        src_.push_back("Area( " + std::string(type == 11 ? "b" : num(type)) + " " + latText(latDeg(r_.s32(at + 1))) + " " +
                       lonText(lonDeg(r_.s32(at + 5))) + " " + num(rangeKm(r_.u8(at + 9))) + " )");
        // The opcodes run from just after the 12-byte head to the record's end.
        areaCode(area, at + 12, at + len);
        // EndA stands for the area's final EOF opcode, which areaCode does not write.
        src_.push_back("EndA");
        into.items.push_back(area);
        return len;
    }

    void areaCode(Node& area, std::size_t begin, std::size_t end) {
        // First pass: where the opcodes start and where their labels lead.
        std::vector<std::size_t> starts;
        std::set<std::size_t> targets;
        std::size_t p = begin;
        bool whole = true;
        // The first pass only sizes opcodes and gathers jump targets. Nothing is written until
        // every label is known.
        while (p < end) {
            // opcodeSize gives 0 for an unknown or cut-short opcode, which stops the pass.
            const std::size_t n = opcodeSize(b_, p, end);
            if (n == 0) {
                ++unknown_;
                problem(p, "unknown opcode " + hex(r_.in(p, 2) ? r_.u16(p) : b_[p], 4) + " or opcode cut short");
                whole = false;
                break;
            }
            starts.push_back(p);
            const OpcodeInfo* info = findOpcode(static_cast<std::uint16_t>(r_.u16(p)));
            std::size_t f = p + 2;
            // Walks the layout letters, with 'o' a 16-bit and 'O' a 32-bit offset from the
            // opcode's start; fieldSize moves to the next field.
            for (char c : info->layout) {
                if (c == 'o') targets.insert(static_cast<std::size_t>(static_cast<std::int64_t>(p) + r_.s16(f)));
                if (c == 'O') targets.insert(static_cast<std::size_t>(static_cast<std::int64_t>(p) + r_.s32(f)));
                f += fieldSize(c);
            }
            p += n;
        }
        // The final EOF is what the assembler writes at EndA.
        std::size_t last = end;
        // The last opcode counts as the final EOF only when every opcode was read and it is the
        // 2-byte EOF ending exactly at end. Otherwise last stays at end.
        if (whole && !starts.empty() && starts.back() + 2 == end && r_.u16(starts.back()) == op::Eof) last = starts.back();
        else problem(begin, "area that does not end with its EOF opcode");
        // A target at the final EOF becomes ":" (end of block). Any other target becomes ":L" plus
        // its offset from the area body, so 0x40 bytes in gives ":L0040".
        auto labelName = [&](std::size_t target) -> std::string {
            if (target == last) return ":";
            return ":L" + hex(target - begin, 4);
        };
        std::set<std::size_t> startSet(starts.begin(), starts.end());
        // A target in the middle of an opcode gets no label line, so it is reported instead.
        for (std::size_t t : targets)
            if (t != last && !startSet.count(t)) problem(t, "label that does not fall on an opcode");
        // Filled from point numbers to coordinates by Points and VecPoints in opcode order. Poly
        // and ShadedPoly read it, so points must come before the facets that use them.
        std::map<long, std::array<int, 3>> points;
        for (std::size_t s : starts) {
            // The final EOF and anything after it are left to EndA.
            if (s == last) break;
            // The label line comes just before the opcode it names.
            if (targets.count(s)) src_.push_back(labelName(s));
            Node n = opcodeNode(s, begin);
            area.items.push_back(n);
            src_.push_back("    " + opcodeSource(s, labelName, points));
        }
        if (!whole) src_.push_back("; the rest of this area could not be read");
    }

    Node opcodeNode(std::size_t p, std::size_t begin) {
        const std::uint16_t code = static_cast<std::uint16_t>(r_.u16(p));
        const OpcodeInfo* info = findOpcode(code);
        // An opcode with no name shows as "?".
        Node n{info->name.data() ? std::string(info->name) : "?", p, {}, {}};
        n.field("offset", num(static_cast<long long>(p - begin))).field("opcode", hex(code, 2), true).field("meaning", std::string(info->meaning), true);
        std::size_t f = p + 2;
        int k = 0;
        for (char c : info->layout) {
            const std::string name = "arg" + num(++k);
            switch (c) {
                case 'w': n.field(name, num(r_.s16(f))); break;
                case 'u': n.field(name, hex(r_.u16(f), 4), true); break;
                case 'o': n.field(name + " (to offset)", num(static_cast<long long>(p - begin) + r_.s16(f))); break;
                case 'O': n.field(name + " (to offset)", num(static_cast<long long>(p - begin) + r_.s32(f))); break;
                case 'd': n.field(name, num(r_.s32(f))); break;
                case 'D': n.field(name, hex(r_.u32(f), 8), true); break;
                case 'b': n.field(name, num(r_.u8(f))); break;
                case 'c': n.field(name + " (colour)", hex(r_.u8(f)) + " " + hex(r_.u8(f + 1)), true); break;
                case 'a': n.field(name + " (degrees)", plain(angleDeg(r_.u16(f)), 6)); break;
                case 'N': n.field(name + " (texture)", r_.text(f, 14), true); break;
                case 'L': n.field(name + " (latitude)", fmt("%.8f", latitude48Degrees(r_.s48(f)))); break;
                case 'G': n.field(name + " (longitude)", fmt("%.8f", longitude48Degrees(r_.s48(f)))); break;
                case 'H': n.field(name + " (altitude m)", plain(r_.s48(f) / 65536.0, 6)); break;
                default: break;
            }
            f += fieldSize(c);
        }
        // Point lists carry their start number at +2 and their count at +4, then 6-byte xyz
        // entries or, for GResList, 12-byte entries. Start 10 with count 2 gives fields "point 10"
        // and "point 11".
        if (code == op::ResList || code == op::GResList) {
            const std::size_t each = code == op::ResList ? 6 : 12;
            for (unsigned i = 0; i < r_.u16(p + 4); ++i) {
                const std::size_t q = p + 6 + each * i;
                n.field("point " + num(r_.u16(p + 2) + i), num(r_.s16(q)) + " " + num(r_.s16(q + 2)) + " " + num(r_.s16(q + 4)), true);
            }
        } else if (code == op::Facet || code == op::GFacetN) {
            std::string pts;
            for (unsigned i = 0; i < r_.u16(p + 2); ++i) pts += (i ? " " : "") + num(r_.u16(p + 14 + 2 * i));
            n.field("points", pts, true);
        } else if (code == op::Runway) {
            n.field("latitude", fmt("%.8f", latitude48Degrees(r_.s48(p + 2)))).field("longitude", fmt("%.8f", longitude48Degrees(r_.s48(p + 8))))
                .field("altitude (m)", plain(r_.s48(p + 14) / 65536.0, 6)).field("heading", plain(angleDeg(r_.u16(p + 20)), 6))
                .field("length (ft)", num(r_.u16(p + 22))).field("width (ft)", num(r_.u16(p + 24))).field("runway", num(r_.u8(p + 27)));
        }
        return n;
    }

    std::string rawWords(std::size_t p) {
        const std::size_t n = opcodeSize(b_, p, b_.size());
        // Raw takes only 16-bit words, so an odd length becomes a source comment instead.
        if (n % 2) {
            problem(p, "opcode of an odd length that Raw cannot write");
            return "; opcode " + hex(r_.u16(p), 4) + " of odd length";
        }
        std::string s = "Raw(";
        for (std::size_t i = 0; i < n; i += 2) s += " " + hex(r_.u16(p + i), 4);
        return s + " )";
    }

    // Each case writes the command that the assembler turns back into the same opcode. A break,
    // when a value lies outside what that command can write, falls through to Raw words.
    template <typename L>
    std::string opcodeSource(std::size_t p, const L& labelName, std::map<long, std::array<int, 3>>& points) {
        const std::uint16_t code = static_cast<std::uint16_t>(r_.u16(p));
        auto w = [&](std::size_t off) { return num(r_.s16(p + off)); };
        // The label offset is relative to the opcode's own start.
        auto lbl = [&](std::size_t off) { return labelName(static_cast<std::size_t>(static_cast<std::int64_t>(p) + r_.s16(p + off))); };
        auto xyz = [&](std::size_t off) { return w(off) + " " + w(off + 2) + " " + w(off + 4); };
        switch (code) {
            case op::Surface: return "StartSurface";
            case op::Closure: return "EndSurface";
            case op::Return: return "Return";
            case op::Perspective: return "Perspective";
            case op::Concave: return "ConcavePoly";
            case op::Spnt: return "MoveTo( " + xyz(2) + " )";
            case op::Cpnt: return "DrawTo( " + xyz(2) + " )";
            case op::Jump: return "Jump( " + lbl(2) + " )";
            case op::Call: return "Call( " + lbl(2) + " )";
            case op::AddObj: return "PerspectiveCall( " + lbl(2) + " )";
            case op::ShadowCall: return "ShadowCall( " + lbl(2) + " )";
            case op::StrRes: return "MoveToPt( " + num(r_.u16(p + 2)) + " )";
            case op::CntRes: return "DrawToPt( " + num(r_.u16(p + 2)) + " )";
            case op::SColor: return "SurfaceColor( " + hex(r_.u8(p + 2)) + " " + hex(r_.u8(p + 3)) + " )";
            case op::LColor: return "LineColor( " + hex(r_.u8(p + 2)) + " " + hex(r_.u8(p + 3)) + " )";
            case op::GColor: return "ShadedColor( " + hex(r_.u8(p + 2)) + " " + hex(r_.u8(p + 3)) + " )";
            case op::SetWrd: return "SetVar( " + hex(r_.u16(p + 2), 4) + " " + w(4) + " )";
            case op::IfIn1: return "IfVarRange( " + lbl(2) + " " + hex(r_.u16(p + 4), 4) + " " + w(6) + " " + w(8) + " )";
            case op::IfMsk: return "IfVarAnd( " + lbl(2) + " " + hex(r_.u16(p + 4), 4) + " " + hex(r_.u16(p + 6), 4) + " )";
            case op::AddCat: return "LayerCall( " + lbl(2) + " " + num(r_.u16(p + 4)) + " )";
            case op::InstanceCall:
                return "RotatedCall( " + lbl(2) + " " + plain(angleDeg(r_.u16(p + 4)), 6) + " " + plain(angleDeg(r_.u16(p + 6)), 6) + " " +
                       plain(angleDeg(r_.u16(p + 8)), 6) + " )";
            case op::SurfaceType: return "SurfaceType( " + w(2) + " " + w(4) + " " + w(6) + " " + w(8) + " )";
            case op::RoadStart: return "RoadMoveTo( " + w(2) + " " + xyz(4) + " )";
            case op::RoadCont: return "RoadLineTo( " + xyz(2) + " )";
            case op::TaxiwayStart: return "TaxiMoveTo( " + w(2) + " " + xyz(4) + " )";
            case op::TaxiwayCont: return "TaxiLineTo( " + xyz(2) + " )";
            case op::IfInBoxP: return "Monitor3d( " + lbl(2) + " " + xyz(4) + " " + xyz(10) + " )";
            case op::PntRow:
                // DotLine needs a count of at least 1.
                if (r_.s16(p + 14) < 1) break;
                return "DotLine( " + xyz(2) + " " + xyz(8) + " " + w(14) + " )";
            case op::AntiAlias:
                // Smoothing takes only 0 or 1.
                if (r_.u16(p + 2) > 1) break;
                return "Smoothing( " + num(r_.u16(p + 2)) + " )";
            case op::Building: {
                const int floors = r_.s16(p + 12), length = r_.s16(p + 14), width = r_.s16(p + 16);
                // Building takes floors 1 to 255, non-negative sizes and a first word that fits a
                // byte.
                if (floors < 1 || floors > 255 || length < 0 || width < 0 || r_.u16(p + 2) > 0xFF) break;
                return "Building( " + w(6) + " " + w(8) + " " + w(10) + " " + num(floors) + " " + num(length) + " " + num(width) + " " +
                       hex(r_.u16(p + 2)) + " " + hex(r_.u16(p + 4), 4) + " )";
            }
            case op::Texture: {
                const unsigned flag = r_.u16(p + 2);
                // Maps the flag word to a Bitmap mode: 0 gives 0, 0xC000 gives 1, 0x8000 gives 2,
                // 0x4000 gives 3, and any other value goes to Raw.
                const int mode = flag == 0 ? 0 : flag == 0xC000 ? 1 : flag == 0x8000 ? 2 : flag == 0x4000 ? 3 : -1;
                const std::string name = r_.text(p + 10, 14);
                // Bitmap writes only the name, so the name must be at most 12 characters with
                // zeros in the rest of the 14-byte field, or those bytes would be lost.
                bool zeros = name.size() <= 12;
                for (std::size_t i = name.size(); i < 14 && zeros; ++i) zeros = b_[p + 10 + i] == 0;
                if (mode < 0 || !zeros || !isWord(name)) break;
                return "Bitmap( " + name + " " + num(mode) + " " + xyz(4) + " )";
            }
            case op::ResList:
            case op::GResList: {
                const bool normals = code == op::GResList;
                const std::size_t each = normals ? 12 : 6;
                const unsigned start = r_.u16(p + 2), count = r_.u16(p + 4);
                // VecPoints is written with mode "a".
                std::string s = normals ? "VecPoints( a " + num(start) : "Points( " + num(start);
                bool good = count > 0;
                for (unsigned i = 0; i < count; ++i) {
                    const std::size_t q = p + 6 + each * i;
                    const std::array<int, 3> pt{r_.s16(q), r_.s16(q + 2), r_.s16(q + 4)};
                    // VecPoints gives only coordinates, so each stored normal must equal
                    // pointNormal of its point or the list goes to Raw.
                    if (normals && pointNormal(pt[0], pt[1], pt[2]) != std::array<int, 3>{r_.s16(q + 6), r_.s16(q + 8), r_.s16(q + 10)}) good = false;
                    // Points are recorded even when the list falls back to Raw, so later facets
                    // can still match.
                    points[static_cast<long>(start + i)] = pt;
                    s += "  " + num(pt[0]) + " " + num(pt[1]) + " " + num(pt[2]);
                }
                // Point numbers past 65535 do not fit a 16-bit number.
                if (!good || start + count - 1 > 65535) break;
                return s + " )";
            }
            case op::Facet:
            case op::GFacetN: {
                const unsigned count = r_.u16(p + 2);
                std::vector<std::array<int, 3>> pts;
                std::string numbers;
                // A facet needs at least three points, each already known from an earlier list in
                // this area.
                bool known = count >= 3;
                for (unsigned i = 0; i < count && known; ++i) {
                    const unsigned n = r_.u16(p + 14 + 2 * i);
                    auto it = points.find(static_cast<long>(n));
                    if (it == points.end()) known = false;
                    else pts.push_back(it->second);
                    numbers += " " + num(n);
                }
                if (!known) break;
                // The stored plane is three signed words at +4, +6 and +8 and a 32-bit value at
                // +10.
                const std::array<std::int64_t, 4> stored{r_.s16(p + 4), r_.s16(p + 6), r_.s16(p + 8), r_.s32(p + 10)};
                // Modes are tried in this order and the first whose computed plane equals the
                // stored one is written. If none matches, the facet goes to Raw.
                for (const char* mode : {"A", "AI", "XY", "XZ", "YZ", "Z"}) {
                    std::array<std::int64_t, 4> plane{};
                    polygonPlane(mode, pts, plane);
                    if (plane == stored) return std::string(code == op::Facet ? "Poly( " : "ShadedPoly( ") + mode + numbers + " )";
                }
                break;
            }
            case op::Scale:
            case op::ScaleAgl: {
                // A nonzero word at +8 has no RefPoint argument, so it goes to Raw.
                if (r_.u16(p + 8) != 0) break;
                const std::int64_t alt = r_.s48(p + 26);
                // "2" for Scale and "7" for ScaleAgl, then the label, the scale as 16.16, and the
                // position with 10 decimals of seconds.
                std::string s = std::string("RefPoint( ") + (code == op::Scale ? "2 " : "7 ") + lbl(2) + " " +
                                plain(r_.u32(p + 10) / 65536.0, 12) + " " + dms(latitude48Degrees(r_.s48(p + 14)), 2, 10) + " " +
                                dms(longitude48Degrees(r_.s48(p + 20)), 3, 10);
                // ScaleAgl with zero altitude leaves E= out.
                if (code == op::Scale || alt != 0) s += " E= " + plain(alt / 65536.0, 10);
                return s + " V1= " + num(r_.u16(p + 4)) + " V2= " + num(r_.u16(p + 6)) + " )";
            }
            case op::Runway: {
                // Zero bytes at +40 and +52, a runway number up to 36 and a designator index up to
                // 3 are needed; anything else goes to Raw.
                if (r_.u8(p + 40) != 0 || r_.u8(p + 52) != 0 || r_.u8(p + 27) > 36 || r_.u8(p + 29) > 3) break;
                char id[8];
                static const char* designators[] = {"", "L", "R", "C"};
                // Runway 9 with designator index 1 gives "09L".
                std::snprintf(id, sizeof id, "%02u%s", r_.u8(p + 27), designators[r_.u8(p + 29)]);
                std::string s = "RunwayData( " + dms(latitude48Degrees(r_.s48(p + 2)), 2, 10) + " " + dms(longitude48Degrees(r_.s48(p + 8)), 3, 10) +
                                " Alt " + plain(r_.s48(p + 14) / 65536.0, 10) + " Heading " + plain(angleDeg(r_.u16(p + 20)), 6) +
                                " Length " + num(r_.u16(p + 22)) + " Width " + num(r_.u16(p + 24)) + " Markers " + hex(r_.u8(p + 26)) +
                                " Id " + id + " Lights " + num(r_.u8(p + 28)) + " Surface " + num(r_.u8(p + 30)) + " ThrLightsN " +
                                num(r_.u8(p + 31) & 0xF) + " ThrLightsF " + num(r_.u8(p + 31) >> 4) + " ThrOffN " + num(r_.u16(p + 32)) +
                                " ExtN " + num(r_.u16(p + 34)) + " ThrOffF " + num(r_.u16(p + 36)) + " ExtF " + num(r_.u16(p + 38));
                // The near (N) and far (F) end blocks are 12 bytes each, at +40 and +52.
                for (int e = 0; e < 2; ++e) {
                    const std::size_t q = p + 40 + 12 * static_cast<std::size_t>(e);
                    const std::string x = e ? "F" : "N";
                    s += " AprL" + x + " " + num(r_.u8(q + 1)) + " Strobes" + x + " " + num(r_.u8(q + 2)) + " VasiBars" + x + " " +
                         num(r_.u8(q + 3)) + " VasiSlope" + x + " " + plain(angleDeg(r_.u16(q + 4)), 6) + " VasiSide" + x + " " +
                         num(r_.s16(q + 6)) + " VasiDist" + x + " " + num(r_.s16(q + 8)) + " VasiSpace" + x + " " + num(r_.u16(q + 10));
                }
                return s + " )";
            }
            default: break;
        }
        // Reached for opcodes without a case and for the cases that broke out.
        return rawWords(p);
    }

    // ---- dynamic scenery: our own layout ----

    std::size_t dynRecord(Node& into, std::size_t at) {
        if (b_[at] != 4 || !r_.in(at, 43)) {
            ++unknown_;
            problem(at, "dynamic scenery record of unknown type " + num(b_[at]) + " or cut short");
            return 0;
        }
        // A 16-bit total length at +9, with commands starting after the 43-byte head.
        const std::size_t len = r_.u16(at + 9);
        if (len < 43 || !r_.in(at, len)) {
            problem(at, "dynamic scenery length outside the file");
            return 0;
        }
        Node n{"dynamic scenery (our layout)", at, {}, {}};
        n.field("north", fmt("%.6f", latDeg(r_.s32(at + 1)))).field("south", fmt("%.6f", latDeg(r_.s32(at + 5))))
            .field("east", fmt("%.6f", lonDeg(r_.s32(at + 11)))).field("west", fmt("%.6f", lonDeg(r_.s32(at + 15))))
            .field("patterns", num(r_.u8(at + 23)));
        src_.push_back("Area15( " + plain(latDeg(r_.s32(at + 1)), 10) + " " + plain(latDeg(r_.s32(at + 5)), 10) + " " +
                       plain(lonDeg(r_.s32(at + 11)), 10) + " " + plain(lonDeg(r_.s32(at + 15)), 10) + " & )");
        // Commands: number (8 bits), argument count (16), tagged arguments.
        const std::size_t begin = at + 43, end = at + len;
        // Lines are kept with their offsets so that label lines can be placed once every target is
        // known.
        std::vector<std::pair<std::size_t, std::string>> lines;
        std::set<std::size_t> targets;
        std::size_t p = begin;
        while (p < end) {
            if (!r_.in(p, 3) || p + 3 > end) {
                problem(p, "dynamic command cut short");
                break;
            }
            // The command byte is cast to Cmd and looked up by id. A byte that no row carries
            // makes the command unreadable.
            const CommandShape* shape = findCommand(static_cast<Cmd>(r_.u8(p)));
            const unsigned count = r_.u16(p + 1);
            std::string line = shape ? std::string(shape->name) : "?";
            std::size_t q = p + 3;
            bool good = shape != nullptr;
            std::vector<std::string> args;
            for (unsigned i = 0; i < count && good; ++i) {
                if (q + 1 > end) {
                    good = false;
                    break;
                }
                // 'T' is followed by a length byte and text. Every other tag is followed by a
                // 4-byte value.
                const char tag = static_cast<char>(b_[q]);
                if (tag == 'T') {
                    if (q + 2 > end || q + 2 + b_[q + 1] > end) {
                        good = false;
                        break;
                    }
                    args.push_back(std::string(b_.begin() + static_cast<std::ptrdiff_t>(q + 2), b_.begin() + static_cast<std::ptrdiff_t>(q + 2 + b_[q + 1])));
                    q += 2 + b_[q + 1];
                    continue;
                }
                if (q + 5 > end) {
                    good = false;
                    break;
                }
                const std::int32_t v = r_.s32(q + 1);
                switch (tag) {
                    case 'I': args.push_back(num(v)); break;
                    case 'F': {
                        float f;
                        const std::uint32_t u = r_.u32(q + 1);
                        std::memcpy(&f, &u, 4);
                        args.push_back(plain(f, 9));
                        break;
                    }
                    // Hex with no padding.
                    case 'H': args.push_back(hex(static_cast<std::uint32_t>(v), 1)); break;
                    case 'Y': args.push_back(latText(latDeg(v))); break;
                    case 'X': args.push_back(lonText(lonDeg(v))); break;
                    case 'L':
                        // A non-negative value is an offset from the body start and gives a ":D"
                        // label. A negative one means ":", the end of the block.
                        if (v >= 0) targets.insert(static_cast<std::size_t>(v));
                        args.push_back(v < 0 ? ":" : ":D" + hex(static_cast<std::uint32_t>(v), 4));
                        break;
                    default: good = false;
                }
                q += 5;
            }
            // One bad command ends the record's commands. The lines read so far and End15 are
            // still written.
            if (!good) {
                ++unknown_;
                problem(p, "dynamic command that cannot be read");
                break;
            }
            // Commands without parentheses, such as Exit, are written as a bare name.
            if (shape->parens) {
                line += "(";
                for (const std::string& a : args) line += " " + a;
                line += " )";
            }
            lines.push_back({p - begin, line});
            p = q;
        }
        for (const auto& [off, line] : lines) {
            // A target that no command starts at gets no label line.
            if (targets.count(off)) src_.push_back(":D" + hex(off, 4));
            src_.push_back("    " + line);
        }
        src_.push_back("End15");
        into.items.push_back(n);
        return len;
    }

    // ---- output ----

    static void text(const Node& n, std::string& out, int depth) {
        // Each node is one line: two blanks per depth, an 8-digit offset and the kind, then
        // comma-separated "name value" fields with text quoted.
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + hex(n.at, 8) + " " + n.kind;
        bool first = true;
        for (const Field& f : n.fields) {
            out += (first ? ": " : ", ") + f.name + " " + (f.text ? "\"" + printable(f.value) + "\"" : f.value);
            first = false;
        }
        out += "\n";
        for (const Node& k : n.items) text(k, out, depth + 1);
    }

    static void json(const Node& n, std::string& out, int depth) {
        const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
        out += pad + "{\"kind\": \"" + jsonEscape(n.kind) + "\", \"offset\": " + num(static_cast<long long>(n.at));
        for (const Field& f : n.fields) {
            out += ", \"" + jsonEscape(f.name) + "\": ";
            // A non-text value is written bare only when it has only digits, '-' and '.'. So "?"
            // from bcdMHz is still quoted.
            const bool number = !f.text && !f.value.empty() && f.value.find_first_not_of("-0123456789.") == std::string::npos;
            out += number ? f.value : "\"" + jsonEscape(f.value) + "\"";
        }
        if (!n.items.empty()) {
            out += ", \"items\": [\n";
            for (std::size_t i = 0; i < n.items.size(); ++i) {
                json(n.items[i], out, depth + 1);
                // Items are separated by commas, with none after the last.
                out += i + 1 < n.items.size() ? ",\n" : "\n";
            }
            out += pad + "]";
        }
        out += "}";
    }
};

}  // namespace

// Builds a fresh Dumper for each call, so no problems or source lines carry over between files.
DumpResult dumpBgl(const std::vector<std::uint8_t>& bytes, DumpFormat format) { return Dumper(bytes).run(format); }

}  // namespace morva
