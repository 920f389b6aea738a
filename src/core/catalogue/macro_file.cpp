/*
 * Turns a macro file into an outline slot that the map draws. ParseMacroFile takes a slot, reads
 * the file (retrying with '/' separators) and hands the bytes to ScanMacroText. The scan either
 * builds a rectangle from a size header on the first line, or runs three passes over the same
 * token lines: points, plain polygons, then textured polygons. All passes fill one MacroOutline,
 * and the edge list is derived last from its polygons. A file that cannot be read yields a message
 * in the object's language instead of a scan.
 */
#include "catalogue/macro_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "catalogue/object_rows.h"
#include "project/paths.h"
#include "text/numbers.h"

namespace brv {

namespace {

constexpr std::size_t kMaxTokensPerLine = 200;
using Tokens = std::vector<std::string>;

// Splits a line into upper-case tokens at blanks and tabs; tokens past the
// 200th are dropped.
Tokens tokenize(std::string_view line) {
    Tokens out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Tokens beyond the limit are still stepped over, so the scan reaches the end of the line
        // but keeps only the first 200.
        if (out.size() < kMaxTokensPerLine) out.push_back(upperAscii(line.substr(start, i - start)));
    }
    return out;
}

// The lines of the file; a line ends at CR, CR LF or LF.
std::vector<std::string_view> splitLines(const std::string& bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    const std::size_t n = bytes.size();
    while (start < n) {
        std::size_t i = start;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n') ++i;
        lines.emplace_back(bytes.data() + start, i - start);
        // A CR LF pair counts as one break, and a final break adds no empty line: "A\r\nB\n" gives
        // "A" and "B", while "A\n\nB" gives "A", "" and "B".
        if (i < n && bytes[i] == '\r') {
            ++i;
            if (i < n && bytes[i] == '\n') ++i;
        } else if (i < n) {
            ++i;
        }
        start = i;
    }
    return lines;
}

// The token lines as the line reader hands them to the passes: lines without
// tokens are skipped, a ";" ends a line, and the file's last line is never
// used because the reader reports the end of the file together with it.
std::vector<Tokens> tokenLines(const std::vector<std::string_view>& lines) {
    std::vector<Tokens> out;
    // Stopping one short of the end drops the last line even when it holds tokens: "A\nB\n" yields
    // only the tokens of A.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        std::string_view line = lines[k];
        auto semi = line.find(';');
        // Text after ';' is a comment. The size header is read from the raw first line before this
        // cut, so the cut does not remove it.
        if (semi != std::string_view::npos) line = line.substr(0, semi);
        Tokens t = tokenize(line);
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

// The mode words that may follow a polygon command; when one is present, it is the only token
// skipped after the command.
bool isPolygonMode(const std::string& t) {
    static const char* const kModes[] = {"A", "Z", "XY", "XZ", "YZ", "AU", "AD", "AI", "P", "T", "B", "R"};
    for (const char* m : kModes) {
        if (t == m) return true;
    }
    return false;
}

// A map-unit coordinate that fits the 16-bit tables.
bool toMapUnits(double metres, float scale, std::int16_t& out) {
    const double v = num::wholePart(metres * scale);
    // Written as a negated test, this also refuses a NaN product.
    if (!(v >= -32768.0 && v <= 32767.0)) return false;
    out = static_cast<std::int16_t>(v);
    return true;
}

// A point number read from a token. A number far outside the tables becomes
// one that counting up never brings back into them.
std::int64_t pointNumber(const std::string& token) {
    double v = num::val(token);
    // -2^40 plus any count of points a file can hold stays negative, so no later point of that
    // list is filed.
    if (!(v > -1e9 && v < 1e9)) return -(std::int64_t(1) << 40);
    return num::nearestEven(v);
}

char vertexChar(const std::string& token) {
    double v = num::val(token);
    if (!(v > -1e9 && v < 1e9)) return 1;
    std::int64_t n = num::nearestEven(v);
    // A token that is not a usable number, or a number outside 0..255, becomes vertex 1.
    if (n < 0 || n >= 256) return 1;
    return static_cast<char>(static_cast<unsigned char>(n));
}

// Pass one: the point lists, up to a token "ENDA".
int scanPoints(const std::vector<Tokens>& lines, float scale, MacroOutline& out) {
    int filed = 0;
    bool inPoints = false;
    std::int64_t number = 0;
    double coords[3] = {0, 0, 0};
    int have = 0;
    for (const Tokens& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::string& t = line[i];
            // Only an exact "ENDA" ends this pass; points after it are not read.
            if (t == "ENDA") return filed;
            if (!inPoints) {
                if (t == "POINTS(" || t == "VECPOINTS(") {
                    // POINTS( has its starting number right after it, and VECPOINTS( one token
                    // later. i moves onto that number, and the loop's ++i then steps past it.
                    const std::size_t at = i + (t == "POINTS(" ? 1 : 2);
                    number = pointNumber(at < line.size() ? line[at] : std::string());
                    i = std::min(at, line.size());
                    inPoints = true;
                    have = 0;
                }
                continue;
            }
            if (t == ")") {
                inPoints = false;
                continue;
            }
            // Each triple is x, y, z; the y value is read but only x and z are kept.
            coords[have++] = num::val(t);
            if (have < 3) continue;
            have = 0;
            std::int16_t x = 0, z = 0;
            if (number >= 0 && number <= MacroOutline::kMaxPoint && toMapUnits(coords[0], scale, x) &&
                toMapUnits(coords[2], scale, z)) {
                out.x[number] = x;
                out.z[number] = z;
                ++filed;
            }
            // The number advances even when the point is not filed, so POINTS( 399 followed by
            // three triples files 399 and 400 and drops the third.
            ++number;
        }
    }
    return filed;
}

// Passes two and three: polygons, or textured polygons whose counted tokens
// come in triples (vertex, u, v). Ends at a token beginning with "ENDA".
void scanPolygons(const std::vector<Tokens>& lines, bool textured, MacroOutline& out) {
    bool inPolygon = false;
    long long counted = 0;  // runs on from one textured polygon to the next
    auto isCommand = [textured](const std::string& t) {
        if (textured) return t == "TEXPOLY(" || t == "SHADEDTEXPOLY(" || t == "TEXVECPOLY(";
        return t == "POLY(" || t == "VECPOLY(" || t == "SHADEDPOLY(";
    };
    auto take = [&](const std::string& t) {
        if (textured) {
            // Every token of a textured polygon is counted, but only the first of each triple is a
            // vertex: "1 0 0 2 0 1 3 1 1" gives vertices 1, 2 and 3.
            const bool vertex = counted % 3 == 0;
            ++counted;
            if (!vertex) return;
        }
        out.polygons.back().push_back(vertexChar(t));
    };
    for (const Tokens& line : lines) {
        std::size_t i = 0;
        bool commandLine = false;
        for (; i < line.size(); ++i) {
            const std::string& t = line[i];
            // Unlike the points pass, any token that begins with "ENDA" ends this pass.
            if (startsWith(t, "ENDA")) return;
            if (!inPolygon) {
                if (!isCommand(t)) continue;
                out.polygons.emplace_back();
                inPolygon = true;
                commandLine = true;
                // After a mode word only that word is skipped; otherwise the five tokens after the
                // command are skipped. In both cases the loop's ++i then steps to the first
                // vertex.
                if (i + 1 < line.size() && isPolygonMode(line[i + 1])) {
                    i += 1;
                } else {
                    i += 5;  // the plane of a vector polygon
                }
                continue;
            }
            // Any token beginning with ')' closes the polygon, so both ")" and ")X" end it.
            if (!t.empty() && t[0] == ')') {
                inPolygon = false;
                commandLine = false;
                continue;
            }
            // On the command's own line, tokens of four or more characters are passed over and not
            // counted; on later lines every token is taken.
            if (commandLine && t.size() >= 4) continue;
            take(t);
        }
    }
}

std::string outlineOf(const std::vector<std::string>& polygons) {
    std::string edges;
    for (const std::string& p : polygons) {
        if (p.empty()) continue;
        // Each polygon gives a closed ring: vertices 1, 2, 3 give edges 1-2, 2-3 and 3-1. A single
        // vertex gives an edge from itself to itself.
        for (std::size_t k = 0; k + 1 < p.size(); ++k) {
            edges.push_back(p[k]);
            edges.push_back(p[k + 1]);
        }
        edges.push_back(p.back());
        edges.push_back(p.front());
    }
    // An edge already drawn, in either direction, is replaced by "ZZ".
    std::unordered_set<unsigned> seen;
    for (std::size_t k = 0; k + 1 < edges.size(); k += 2) {
        const unsigned a = static_cast<unsigned char>(edges[k]);
        const unsigned b = static_cast<unsigned char>(edges[k + 1]);
        // The key ignores direction, so 2-3 and 3-2 match. With polygons 1,2,3 and 3,2,4 the edges
        // are 12 23 31 32 24 43, and 32 becomes ZZ.
        const unsigned key = std::min(a, b) << 8 | std::max(a, b);
        if (!seen.insert(key).second) {
            edges[k] = 'Z';
            edges[k + 1] = 'Z';
        }
    }
    return edges;
}

// The message of a macro file that was not read, by how reading ended.
std::string unreadMessage(ReadStatus status, int p, const std::string& path, Language language) {
    const std::string number = num::plainWhole(p);
    const bool fr = language == Language::French;
    const std::string head = fr ? "Objet 3D n\xC2\xB0 " + number + " : " : "3D object # " + number + " : ";
    switch (status) {
        case ReadStatus::TooLarge:
            return head + (fr ? "le fichier " + path + " d\xC3\xA9passe 1 Mo et n'a pas \xC3\xA9t\xC3\xA9 lu."
                              : "the file " + path + " is larger than 1 MB and was not read.");
        case ReadStatus::Folder:
        case ReadStatus::NotAFile:
            return head + (fr ? path + " n'est pas un fichier de macro et n'a pas \xC3\xA9t\xC3\xA9 lu."
                              : path + " is not a macro file and was not read.");
        case ReadStatus::Unreadable:
            return head + (fr ? "le fichier " + path + " ne peut pas \xC3\xAAtre lu."
                              : "the file " + path + " cannot be read.");
        // Ok never arrives here, because the only caller returns before calling. Missing falls
        // through to the message below the switch.
        case ReadStatus::Ok:
        case ReadStatus::Missing: break;
    }
    return head + (fr ? "le fichier " + path + " est inexistant." : "the file " + path + " does not exist.");
}

}  // namespace

MacroScan ScanMacroText(const std::string& bytes, float scale, MacroOutline& outline) {
    MacroScan scan;
    const auto lines = splitLines(bytes);
    // The header test reads the first line raw, so a leading ';' stays part of the first token,
    // and upper-casing makes case irrelevant. ";API_SIZE" is accepted at any sizes, ";APISIZE"
    // only when both sizes are non-zero.
    const Tokens first = lines.empty() ? Tokens{} : tokenize(lines.front());
    auto token = [&first](std::size_t k) { return k < first.size() ? first[k] : std::string(); };
    const bool header = token(0) == ";API_SIZE" ||
                        (token(0) == ";APISIZE" && num::val(token(1)) != 0 && num::val(token(2)) != 0);
    if (header) {
        scan.sizeHeader = true;
        // Half the length and half the width in map units, truncated: ";API_SIZE 20 10" at scale 2
        // gives l = 20 and w = 10. Points 1 to 4 are then (-20,-10), (-20,10), (20,10) and
        // (20,-10).
        const double l = num::wholePart(num::val(token(1)) / 2 * scale);
        const double w = num::wholePart(num::val(token(2)) / 2 * scale);
        const double corners[4][2] = {{-l, -w}, {-l, w}, {l, w}, {l, -w}};
        for (int k = 0; k < 4; ++k) {
            const double x = corners[k][0], z = corners[k][1];
            // A corner outside the 16-bit range keeps the point's earlier value, which is (0, 0)
            // in a fresh outline.
            if (x >= -32768 && x <= 32767 && z >= -32768 && z <= 32767) {
                outline.x[k + 1] = static_cast<std::int16_t>(x);
                outline.z[k + 1] = static_cast<std::int16_t>(z);
            }
        }
        // One polygon through points 1 to 4 plus its four edges; pointsRead stays 0.
        outline.polygons.assign(1, std::string("\x01\x02\x03\x04", 4));
        outline.outline = std::string("\x01\x02\x02\x03\x03\x04\x04\x01", 8);
        scan.polygons = 1;
        return scan;
    }
    const auto tokens = tokenLines(lines);
    scan.pointsRead = scanPoints(tokens, scale, outline);
    // Plain polygons are appended before textured ones, whatever their order in the file.
    scanPolygons(tokens, false, outline);
    scanPolygons(tokens, true, outline);
    scan.polygons = static_cast<int>(outline.polygons.size());
    outline.outline = outlineOf(outline.polygons);
    return scan;
}

MacroParseResult ParseMacroFile(Scenery& s, int p, MacroOutlines& outlines, Language language) {
    MacroParseResult result;
    Object& o = s.object(Kind::Poly3d, p);
    // The slot is taken and stored in c2 before any read, so a file that cannot be read still
    // leaves an empty slot behind.
    result.slot = outlines.newSlot();
    o.cell(p3drow::Type, cols::objectType::Slot) = Cell(static_cast<std::int64_t>(result.slot));
    const std::string name = o.cell(p3drow::Type, cols::objectType::Name).toText();
    // The first character, the '@', is dropped; an empty name counts as a missing file.
    const std::string path = name.empty() ? std::string() : name.substr(1);

    std::string bytes;
    ReadStatus status = path.empty() ? ReadStatus::Missing : ReadRegularFile(path, bytes, kMaxMacroFileBytes);
    // Only a missing file whose name contains a backslash is retried.
    if (status == ReadStatus::Missing && path.find('\\') != std::string::npos) {
        // Names written on Windows keep "\\" as separator.
        std::string host = path;
        std::replace(host.begin(), host.end(), '\\', '/');
        status = ReadRegularFile(host, bytes, kMaxMacroFileBytes);
    }
    if (status != ReadStatus::Ok) {
        result.error = unreadMessage(status, p, path, language);
        return result;
    }
    result.opened = true;
    // The scan fills the new slot, using the scenery's scale in map units per metre.
    MacroScan scan = ScanMacroText(bytes, s.scale, *outlines.slot(result.slot));
    // With a size header, c3 keeps its earlier value, since no points are counted then.
    if (!scan.sizeHeader) o.cell(p3drow::Type, cols::objectType::Points) = Cell(static_cast<std::int64_t>(scan.pointsRead));
    o.cell(p3drow::Type, cols::objectType::Polygons) = Cell(static_cast<std::int64_t>(scan.polygons));
    return result;
}

}  // namespace brv
