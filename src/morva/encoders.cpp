// The encoders of the commands of a static scenery area. Every opcode and
// its byte layout follow the SDK's macro file (bglc.asm); the choices of
// our own (which command becomes which opcode where the language and the
// macro file name them differently) are listed in docs/bgl-format.md.

#include "encoders.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "bgl.h"
#include "opcodes.h"

namespace morva {

namespace {

// Metres in one degree of latitude, about 111130.6; latitude48 and latitude48Degrees both use it,
// so the two conversions stay inverse to each other.
constexpr double kMetresPerDegree = 40007000.0 / 360.0;

// Writes the low 16 bits, low byte first. Negative values wrap, so -1 gives FF FF and 0x1234 gives
// 34 12.
void w16(AreaCode& a, int v) {
    auto u = static_cast<std::uint16_t>(v);
    a.bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    a.bytes.push_back(static_cast<std::uint8_t>(u >> 8));
}

// Writes the low 32 bits, low byte first; higher bits are dropped, so callers range-check first,
// as planeOf does for the plane's d.
void w32(AreaCode& a, std::int64_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) a.bytes.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
}

// Room for `n` more bytes at the end of the code, written with store16.
std::uint8_t* grow(AreaCode& a, std::size_t n) {
    // The returned pointer lives only until bytes grows again, because resize may reallocate.
    // Callers fill the whole room with store16 before any other write.
    const std::size_t at = a.bytes.size();
    a.bytes.resize(at + n);
    return a.bytes.data() + at;
}

// Same byte order as w16, but it writes into room made by grow and moves p past the two bytes.
void store16(std::uint8_t*& p, int v) {
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u & 0xFF);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p += 2;
}

// A 48-bit value: its low 16 bits (the fraction), then its high 32 bits.
void w48(AreaCode& a, std::int64_t v) {
    // Six bytes: the low 16 bits, then the next 32. For example, 0x123456789A gives 9A 78, then 56
    // 34 12 00.
    w16(a, static_cast<int>(v & 0xFFFF));
    w32(a, v >> 16);
}

// No bounds check: i must be an existing argument of the statement.
double number(const EncodeContext& c, std::size_t i) { return numberOf(c.st.args[i]); }
std::string argText(const EncodeContext& c, std::size_t i) { return std::string(c.st.args[i].text); }

}  // namespace

// The error of a value beyond its field, apart from the checks that call it
// for every number: they stay small.
void reportMisfit(EncodeContext& c, std::size_t i, long lo, long hi, const char* what) {
    // Builds a message such as "Poly: coordinate 40000 does not fit its field (-32768 to 32767)"
    // at the argument's own line.
    c.error(c.st.args[i].line, c.st.name + ": " + what + " " + std::string(c.st.args[i].text) + " does not fit its field (" +
                                   std::to_string(lo) + " to " + std::to_string(hi) + ")");
}

namespace {

// A number that must fit a field: rounded to whole units, never wrapped.
// The value goes to `out`; false (the error reported) when it does not fit.
inline bool fitInto(EncodeContext& c, std::size_t i, long lo, long hi, const char* what, int& out, double scale = 1.0) {
    // The 1e15 guard keeps the cast to long long in range. Huge, infinite or NaN values go to
    // std::round instead.
    const double x = number(c, i) * scale;
    // Most values are whole already and need no rounding.
    const double v = std::fabs(x) < 1e15 && x == static_cast<double>(static_cast<long long>(x)) ? x : std::round(x);
    // The negated test also rejects NaN, since every comparison with NaN is false. std::round
    // rounds halves away from zero, so 32767.5 becomes 32768 and is rejected rather than wrapped.
    if (!(v >= static_cast<double>(lo) && v <= static_cast<double>(hi))) {
        reportMisfit(c, i, lo, hi, what);
        return false;
    }
    // out is written only on success; on failure the caller's variable keeps its value.
    out = static_cast<int>(v);
    return true;
}

// The same check as fitInto, with failure shown as nullopt after the error has been reported.
std::optional<int> fit(EncodeContext& c, std::size_t i, long lo, long hi, const char* what, double scale = 1.0) {
    int v = 0;
    if (!fitInto(c, i, lo, hi, what, v, scale)) return std::nullopt;
    return v;
}

// Only an upper bound is needed because hexOf is unsigned. The limit prints in hex, so 0xFF
// appears as "0 to FF".
std::optional<int> hexFit(EncodeContext& c, std::size_t i, std::uint32_t hi, const char* what) {
    const std::uint32_t v = hexOf(c.st.args[i]);
    if (v > hi) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", hi);
        c.error(c.st.args[i].line, c.st.name + ": " + what + " " + argText(c, i) + " does not fit its field (0 to " + buf + ")");
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<int> coord(EncodeContext& c, std::size_t i) { return fit(c, i, -32768, 32767, "coordinate"); }

// An opcode is a 16-bit word written like any field.
void opcode(EncodeContext& c, std::uint16_t code) { w16(c.area, code); }

// The label of argument i: a 16-bit offset from the opcode's first byte,
// filled in when the area ends.
void label(EncodeContext& c, std::size_t opStart, std::size_t i) {
    // The field offset is taken before the placeholder is written, so it points at the two zero
    // bytes that finishArea overwrites later.
    c.area.fixups.push_back({opStart, c.area.bytes.size(), upper(c.st.args[i].text), c.st.args[i].line, c.file});
    w16(c.area, 0);
}

// Opcodes without fields.
template <std::uint16_t Code>
void plain(EncodeContext& c) {
    opcode(c, Code);
}

// Opcodes whose only field is a label.
template <std::uint16_t Code>
void toLabel(EncodeContext& c) {
    // The offset is measured before the opcode, because label offsets count from the opcode's
    // first byte.
    const std::size_t at = c.area.bytes.size();
    opcode(c, Code);
    label(c, at, 0);
}

// Opcodes of fields that are all 16-bit coordinates or values.
template <std::uint16_t Code>
void coords(EncodeContext& c) {
    // Every argument is checked before any byte is written, so a bad coordinate leaves the area's
    // code untouched. Most encoders below use this check-then-write order.
    std::vector<int> v;
    for (std::size_t i = 0; i < c.st.args.size(); ++i) {
        auto x = coord(c, i);
        if (!x) return;
        v.push_back(*x);
    }
    opcode(c, Code);
    for (int x : v) w16(c.area, x);
}

template <std::uint16_t Code>
void colour(EncodeContext& c) {
    // Both checks run before the return, so a statement with two bad fields reports both. Code
    // 0x12 with palette 0xF0 makes the word 0xF012, written as 12 F0.
    auto code = hexFit(c, 0, 0xFF, "colour code");
    auto palette = hexFit(c, 1, 0xFF, "palette byte");
    if (!code || !palette) return;
    opcode(c, Code);
    w16(c.area, *code | (*palette << 8));
}

// RefPoint( type label scale lat lon [E= alt] [V1= range] [V2= size] ):
// type 2 is SCALE (0x2F) at the altitude E=, type 7 SCALE_AGL (0x77), whose
// altitude the simulator takes from the ground.
void refPoint(EncodeContext& c) {
    // Any type other than 2 gives SCALE_AGL.
    const long type = static_cast<long>(wholeOf(c.st.args[0]));
    double alt = 0;
    int signal = 0, size = 0;
    // Optional arguments come in keyword/value pairs from index 5. A trailing unpaired argument is
    // skipped, and any keyword other than E= and V1= sets the size.
    for (std::size_t i = 5; i + 1 < c.st.args.size(); i += 2) {
        const std::string k = upper(argText(c, i));
        if (k == "E=") {
            alt = number(c, i + 1);
            // Limiting the altitude to 1e6 keeps alt × 65536 (at most about 6.6e10) well inside
            // the 48-bit field.
            if (std::fabs(alt) > 1e6) {
                c.error(c.st.args[i + 1].line, "RefPoint: altitude " + argText(c, i + 1) + " does not fit its field");
                return;
            }
        } else {
            auto v = fit(c, i + 1, 0, 65535, k == "V1=" ? "range (V1=)" : "size (V2=)");
            if (!v) return;
            (k == "V1=" ? signal : size) = *v;
        }
    }
    // The scale is 16.16 fixed point: 1.0 gives 65536 and 0.5 gives 32768. It must round to at
    // least 1 and fit a signed 32-bit field; NaN also fails the test.
    const double scale = std::round(number(c, 2) * 65536.0);
    if (!(scale >= 1 && scale <= 2147483647.0)) {
        c.error(c.st.args[2].line, "RefPoint: scale " + argText(c, 2) + " does not fit its field");
        return;
    }
    // The layout is opcode, label, range, size, zero word, 32-bit scale, then 48-bit latitude,
    // longitude and altitude: 32 bytes in all.
    const std::size_t at = c.area.bytes.size();
    opcode(c, type == 2 ? op::Scale : op::ScaleAgl);
    label(c, at, 1);
    w16(c.area, signal);
    w16(c.area, size);
    w16(c.area, 0);  // the radius sort pointer of the macro file, always 0
    w32(c.area, static_cast<std::int64_t>(scale));
    w48(c.area, latitude48(latitudeOf(c.st.args[3])));
    w48(c.area, longitude48(longitudeOf(c.st.args[4])));
    w48(c.area, static_cast<std::int64_t>(std::llround(alt * 65536.0)));
}

void surfaceType(EncodeContext& c) { coords<op::SurfaceType>(c); }

void layerCall(EncodeContext& c) {
    // The layer (argument 1) is checked before anything is written; the label is argument 0.
    auto layer = fit(c, 1, 0, 65535, "layer");
    if (!layer) return;
    const std::size_t at = c.area.bytes.size();
    opcode(c, op::AddCat);
    label(c, at, 0);
    w16(c.area, *layer);
}

// No range errors are possible here: angle16 wraps each angle, so 450 degrees becomes 90, written
// as 16384.
void rotatedCall(EncodeContext& c) {
    const std::size_t at = c.area.bytes.size();
    opcode(c, op::InstanceCall);
    label(c, at, 0);
    for (std::size_t i = 1; i <= 3; ++i) w16(c.area, angle16(number(c, i)));
}

// The points of arguments from `first` on, with their coordinates, in the
// table's room for corners (kept from polygon to polygon); false when one
// is not defined.
bool pointsOf(EncodeContext& c, std::size_t first, std::vector<std::array<int, 3>>& pts) {
    // Numbers come from whole-number tokens, or from parsing the text. An unparsable text gives
    // -1, which placed() rejects like an undefined point.
    PointTable& table = c.area.points();
    // Clearing keeps the vector's capacity, so the corners buffer does not reallocate from one
    // polygon to the next.
    pts.clear();
    for (std::size_t i = first; i < c.st.args.size(); ++i) {
        const Token& t = c.st.args[i];
        const std::array<int, 3>* p = table.placed(static_cast<long>(t.kind == 'I' ? wholeOf(t) : parseInt(t.text).value_or(-1)));
        if (!p) return false;  // reported by the check
        pts.push_back(*p);
    }
    return true;
}

std::optional<std::array<std::int64_t, 4>> planeOf(EncodeContext& c, std::size_t modeArg, std::size_t first) {
    // Uses the table's corners vector as scratch; calling points() creates the table if the area
    // has none yet.
    std::vector<std::array<int, 3>>& pts = c.area.points().corners;
    if (!pointsOf(c, first, pts)) return std::nullopt;
    std::array<std::int64_t, 4> plane{};
    polygonPlane(upper(c.st.args[modeArg].text), pts, plane);
    // a, b and c are at most 32767 by construction. Only d can leave its field, because it is
    // written with w32.
    if (plane[3] < INT32_MIN || plane[3] > INT32_MAX) {
        c.error(c.st.line, c.st.name + ": the polygon's plane lies too far from the reference point for its field");
        return std::nullopt;
    }
    return plane;
}

// VectorJump( label mode points... ): jump when the eye is behind the plane
// of the points (SEPARATION_PLANE).
void vectorJump(EncodeContext& c) {
    // The plane is computed first, so an undefined point or an oversized d writes nothing and
    // records no fixup. The layout is opcode, label, a, b, c, then the 32-bit d.
    auto plane = planeOf(c, 1, 2);
    if (!plane) return;
    const std::size_t at = c.area.bytes.size();
    opcode(c, op::SeparationPlane);
    label(c, at, 0);
    for (int k = 0; k < 3; ++k) w16(c.area, static_cast<int>((*plane)[static_cast<std::size_t>(k)]));
    w32(c.area, (*plane)[3]);
}

void ifVarRange(EncodeContext& c) {
    // Variables and masks are hex and unsigned; the low and high values are decimal and signed
    // 16-bit.
    auto var = hexFit(c, 1, 0xFFFF, "variable");
    auto lo = fit(c, 2, -32768, 32767, "low value");
    auto hi = fit(c, 3, -32768, 32767, "high value");
    if (!var || !lo || !hi) return;
    const std::size_t at = c.area.bytes.size();
    opcode(c, op::IfIn1);
    label(c, at, 0);
    w16(c.area, *var);
    w16(c.area, *lo);
    w16(c.area, *hi);
}

void ifVarAnd(EncodeContext& c) {
    auto var = hexFit(c, 1, 0xFFFF, "variable");
    auto mask = hexFit(c, 2, 0xFFFF, "mask");
    if (!var || !mask) return;
    const std::size_t at = c.area.bytes.size();
    opcode(c, op::IfMsk);
    label(c, at, 0);
    w16(c.area, *var);
    w16(c.area, *mask);
}

void setVar(EncodeContext& c) {
    auto var = hexFit(c, 0, 0xFFFF, "variable");
    // Accepts both signed and unsigned 16-bit values; w16 makes -1 and 65535 the same bytes, FF
    // FF.
    auto value = fit(c, 1, -32768, 65535, "value");
    if (!var || !value) return;
    opcode(c, op::SetWrd);
    w16(c.area, *var);
    w16(c.area, *value);
}

// Bitmap( name mode x y z ): TEXTURE, the mode 1, 2 or 3 being the macro
// file's flag C000, 8000 or 4000 and the name 14 bytes, 0-filled.
void bitmap(EncodeContext& c) {
    const std::string& name = argText(c, 0);
    // The limit is 12 although the field holds 14 bytes, so every name ends with at least two zero
    // bytes.
    if (name.size() > 12) {
        c.error(c.st.args[0].line, "Bitmap: texture name \"" + name + "\" is longer than its field (12 characters)");
        return;
    }
    auto mode = fit(c, 1, 0, 3, "mode");
    auto x = coord(c, 2), y = coord(c, 3), z = coord(c, 4);
    if (!mode || !x || !y || !z) return;
    // Mode 0 writes no flag. Indexing is in range because mode has already been fitted to 0..3.
    static const int kFlags[] = {0, 0xC000, 0x8000, 0x4000};
    opcode(c, op::Texture);
    w16(c.area, kFlags[*mode]);
    w16(c.area, *x);
    w16(c.area, *y);
    w16(c.area, *z);
    // The opcode, flag and x, y, z take 10 bytes; with the 14 name bytes the command takes 24.
    for (std::size_t i = 0; i < 14; ++i) c.area.bytes.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

void smoothing(EncodeContext& c) {
    auto v = fit(c, 0, 0, 1, "value");
    if (!v) return;
    opcode(c, op::AntiAlias);
    w16(c.area, *v);
}

// Points( first x y z ... ): RESLIST; VecPoints( mode first ... ): GRESLIST
// with a normal per point.
void definePoints(EncodeContext& c, bool normals) {
    // For VecPoints, argument 0 is the mode, which this encoder does not read. Coordinates follow
    // the first point number in triples.
    const std::size_t first = normals ? 1 : 0;
    auto start = fit(c, first, 0, 65535, "first point number");
    if (!start) return;
    std::vector<std::array<int, 3>> pts;
    pts.reserve((c.st.args.size() - first - 1) / 3);
    // Only whole triples are read; one or two trailing arguments are skipped.
    for (std::size_t i = first + 1; i + 2 < c.st.args.size(); i += 3) {
        std::array<int, 3> p{};
        const bool x = fitInto(c, i, -32768, 32767, "coordinate", p[0]);
        const bool y = fitInto(c, i + 1, -32768, 32767, "coordinate", p[1]);
        const bool z = fitInto(c, i + 2, -32768, 32767, "coordinate", p[2]);
        if (!x || !y || !z) return;
        pts.push_back(p);
    }
    // The last number is start + count - 1: starting at 65530 with 7 points reaches 65536 and is
    // rejected.
    if (*start + static_cast<long>(pts.size()) - 1 > 65535) {
        c.error(c.st.line, c.st.name + ": point numbers beyond 65535");
        return;
    }
    // The room is 6 header bytes (opcode, first, count) plus 6 per point, or 12 with normals. Two
    // VecPoints take 6 + 24 = 30 bytes. Everything is validated before this, so the room is always
    // filled.
    std::uint8_t* p = grow(c.area, 6 + pts.size() * (normals ? 12 : 6));
    store16(p, normals ? op::GResList : op::ResList);
    store16(p, *start);
    store16(p, static_cast<int>(pts.size()));
    PointTable& table = c.area.points();
    for (std::size_t k = 0; k < pts.size(); ++k) {
        for (int v : pts[k]) store16(p, v);
        if (normals)
            for (int v : pointNormal(pts[k][0], pts[k][1], pts[k][2])) store16(p, v);
        // Recording the coordinates under start + k lets later Poly and VectorJump statements
        // compute their planes from these points.
        table.place(*start + static_cast<long>(k), pts[k]);
    }
}

void points(EncodeContext& c) { definePoints(c, false); }
void vecPoints(EncodeContext& c) { definePoints(c, true); }

// Poly( mode points... ): FACET; ShadedPoly: GFACETN. Both hold the count,
// the plane (a, b, c as 16-bit, d as 32-bit) and the point numbers.
template <std::uint16_t Code>
void polygon(EncodeContext& c) {
    // Argument 0 is the mode. planeOf also fails when a point number was never placed.
    auto plane = planeOf(c, 0, 1);
    if (!plane) return;
    std::vector<int> numbers(c.st.args.size() - 1);
    for (std::size_t i = 1; i < c.st.args.size(); ++i)
        if (!fitInto(c, i, 0, 65535, "point number", numbers[i - 1])) return;
    // A triangle takes 2 + 2 + 6 + 4 + 3 × 2 = 20 bytes. grow comes after the w16 and w32 calls,
    // so its pointer is not invalidated before the numbers are stored.
    opcode(c, Code);
    w16(c.area, static_cast<int>(numbers.size()));
    for (int k = 0; k < 3; ++k) w16(c.area, static_cast<int>((*plane)[static_cast<std::size_t>(k)]));
    w32(c.area, (*plane)[3]);
    std::uint8_t* p = grow(c.area, numbers.size() * 2);
    for (int n : numbers) store16(p, n);
}

void moveToPt(EncodeContext& c) {
    auto n = fit(c, 0, 0, 65535, "point number");
    if (!n) return;
    opcode(c, op::StrRes);
    w16(c.area, *n);
}

void drawToPt(EncodeContext& c) {
    // Each point gets its own CntRes opcode: DrawToPt(1 2 3) writes three opcodes, 12 bytes.
    std::vector<int> numbers;
    for (std::size_t i = 0; i < c.st.args.size(); ++i) {
        auto n = fit(c, i, 0, 65535, "point number");
        if (!n) return;
        numbers.push_back(*n);
    }
    for (int n : numbers) {
        opcode(c, op::CntRes);
        w16(c.area, n);
    }
}

void dotLine(EncodeContext& c) {
    std::vector<int> v;
    for (std::size_t i = 0; i < 6; ++i) {
        auto x = coord(c, i);
        if (!x) return;
        v.push_back(*x);
    }
    // The count's lower bound is 1, so zero dots is an error.
    auto n = fit(c, 6, 1, 32767, "dot count");
    if (!n) return;
    opcode(c, op::PntRow);
    for (int x : v) w16(c.area, x);
    w16(c.area, *n);
}

void monitor3d(EncodeContext& c) {
    std::vector<int> v;
    // Coordinates are arguments 1 to 6 and are checked before the label is recorded, so a failure
    // leaves no fixup pointing at bytes never written.
    for (std::size_t i = 1; i < 7; ++i) {
        auto x = coord(c, i);
        if (!x) return;
        v.push_back(*x);
    }
    const std::size_t at = c.area.bytes.size();
    opcode(c, op::IfInBoxP);
    label(c, at, 0);
    for (int x : v) w16(c.area, x);
}

// Building( dx dy dz floors length width type flags ): the macro file's
// BLDING n, c, dx, dy, dz, s, x, z.
void building(EncodeContext& c) {
    auto dx = coord(c, 0), dy = coord(c, 1), dz = coord(c, 2);
    auto floors = fit(c, 3, 1, 255, "floor count");
    auto length = fit(c, 4, 0, 32767, "length");
    auto width = fit(c, 5, 0, 32767, "width");
    auto type = hexFit(c, 6, 0xFF, "type");
    auto flags = hexFit(c, 7, 0xFFFF, "flags");
    // All eight checks run first so every bad field is reported. The write order then follows the
    // macro layout (type, flags, dx, dy, dz, floors, length, width), not the argument order.
    if (!dx || !dy || !dz || !floors || !length || !width || !type || !flags) return;
    opcode(c, op::Building);
    for (int v : {*type, *flags, *dx, *dy, *dz, *floors, *length, *width}) w16(c.area, v);
}

// RunwayData( lat lon keyword value ... ): the RUNWAY opcode in the layout
// of the macro file's TEXTURE_RUNWAY (64 bytes).
void runwayData(EncodeContext& c) {
    std::map<std::string, std::size_t> kw;
    // Maps each upper-case keyword to the index of its value; a repeated keyword keeps its last
    // value.
    for (std::size_t i = 2; i + 1 < c.st.args.size(); i += 2) kw[upper(argText(c, i))] = i + 1;
    auto get = [&](const char* k) -> std::optional<std::size_t> {
        auto it = kw.find(k);
        if (it == kw.end()) return std::nullopt;
        return it->second;
    };
    bool good = true;
    // An absent keyword gives 0 with no error. A bad value clears good but returns 0, so checking
    // continues and every fault is reported.
    auto word = [&](const char* k, long lo, long hi, const char* what) -> int {
        auto i = get(k);
        if (!i) return 0;
        auto v = fit(c, *i, lo, hi, what);
        good = good && v.has_value();
        return v.value_or(0);
    };
    auto byteHex = [&](const char* k, std::uint32_t hi, const char* what) -> int {
        auto i = get(k);
        if (!i) return 0;
        auto v = hexFit(c, *i, hi, what);
        good = good && v.has_value();
        return v.value_or(0);
    };
    auto angle = [&](const char* k) -> int {
        auto i = get(k);
        return i ? angle16(number(c, *i)) : 0;
    };
    const double altM = get("ALT") ? number(c, *get("ALT")) : 0;
    // The same 1e6 limit as RefPoint keeps altitude × 65536 inside 48 bits.
    if (std::fabs(altM) > 1e6) {
        c.error(c.st.line, "RunwayData: altitude does not fit its field");
        good = false;
    }
    const int length = word("LENGTH", 0, 65535, "length");
    const int width = word("WIDTH", 0, 65535, "width");
    const int markers = byteHex("MARKERS", 0xFF, "markers");
    const int lights = word("LIGHTS", 0, 255, "lights");
    const int surface = word("SURFACE", 0, 255, "surface");
    int ident = 0, designator = 0;
    if (auto i = get("ID")) {
        const std::string& id = argText(c, *i);
        std::size_t digits = 0;
        while (digits < id.size() && digits < 2 && id[digits] >= '0' && id[digits] <= '9') ++digits;
        const std::string rest = upper(id.substr(digits));
        const long n = digits ? parseInt(id.substr(0, digits)).value_or(-1) : -1;
        designator = rest.empty() ? 0 : rest == "L" ? 1 : rest == "R" ? 2 : rest == "C" ? 3 : -1;
        if (n < 0 || n > 36 || designator < 0) {
            c.error(c.st.args[*i].line, "RunwayData: runway number \"" + id + "\" is not 00 to 36 with L, R or C");
            good = false;
        }
        // A bad identifier gives 0 here, but good is already false, so nothing is written.
        ident = static_cast<int>(std::max(0L, n));
    }
    // Each count fits 4 bits so both share one byte, N in the low nibble: N=3 and F=5 give 0x53.
    const int thrN = word("THRLIGHTSN", 0, 15, "threshold lights");
    const int thrF = word("THRLIGHTSF", 0, 15, "threshold lights");
    struct End {
        int system, strobes, vasi, vasiAngle, vasiX, vasiZ, vasiSpace, thrOff, ext;
    };
    // Keywords take the end's letter as a suffix, for example APRLN or VASISLOPEF.
    auto end = [&](char e) {
        const std::string s(1, e);
        End r{};
        r.system = word(("APRL" + s).c_str(), 0, 255, "approach lights");
        r.strobes = word(("STROBES" + s).c_str(), 0, 255, "strobes");
        r.vasi = word(("VASIBARS" + s).c_str(), 0, 255, "VASI kind");
        r.vasiAngle = angle(("VASISLOPE" + s).c_str());
        r.vasiX = word(("VASISIDE" + s).c_str(), -32768, 32767, "VASI side offset");
        r.vasiZ = word(("VASIDIST" + s).c_str(), -32768, 32767, "VASI distance");
        r.vasiSpace = word(("VASISPACE" + s).c_str(), 0, 65535, "VASI spacing");
        r.thrOff = word(("THROFF" + s).c_str(), 0, 65535, "threshold offset");
        r.ext = word(("EXT" + s).c_str(), 0, 65535, "extension");
        return r;
    };
    const End n = end('N'), f = end('F');
    // Both ends have been read, so all errors are reported before this single return and no
    // partial runway is written.
    if (!good) return;
    AreaCode& a = c.area;
    // Opcode 2, three 48-bit positions 18, heading, length and width 6, six bytes 6, four words 8,
    // two ends of 12: the 64 bytes of the layout.
    opcode(c, op::Runway);
    w48(a, latitude48(latitudeOf(c.st.args[0])));
    w48(a, longitude48(longitudeOf(c.st.args[1])));
    w48(a, static_cast<std::int64_t>(std::llround(altM * 65536.0)));
    w16(a, angle("HEADING"));
    w16(a, length);
    w16(a, width);
    for (int b : {markers, ident, lights, designator, surface, thrN | (thrF << 4)}) a.bytes.push_back(static_cast<std::uint8_t>(b));
    for (int v : {n.thrOff, n.ext, f.thrOff, f.ext}) w16(a, v);
    for (const End& e : {n, f}) {
        // Each end starts with a zero byte, then approach system, strobes and VASI kind, followed
        // by four words.
        for (int b : {0, e.system, e.strobes, e.vasi}) a.bytes.push_back(static_cast<std::uint8_t>(b));
        for (int v : {e.vasiAngle, e.vasiX, e.vasiZ, e.vasiSpace}) w16(a, v);
    }
}

// Raw( words... ): opcode words written as they are, for what the language
// has no command for (the inspector writes it back this way).
void raw(EncodeContext& c) {
    // No opcode is added: the first word must be one. All words are checked before any is written.
    std::vector<int> v;
    for (std::size_t i = 0; i < c.st.args.size(); ++i) {
        auto x = hexFit(c, i, 0xFFFF, "word");
        if (!x) return;
        v.push_back(*x);
    }
    for (int x : v) w16(c.area, x);
}

struct Entry {
    Cmd id;
    Encoder encode;
};

const Entry kEncoders[] = {
    {Cmd::RefPoint, refPoint},
    {Cmd::SurfaceType, surfaceType},
    {Cmd::LayerCall, layerCall},
    {Cmd::PerspectiveCall, toLabel<op::AddObj>},
    {Cmd::ShadowCall, toLabel<op::ShadowCall>},
    {Cmd::RotatedCall, rotatedCall},
    {Cmd::Call, toLabel<op::Call>},
    {Cmd::VectorJump, vectorJump},
    {Cmd::Jump, toLabel<op::Jump>},
    {Cmd::Return, plain<op::Return>},
    {Cmd::Perspective, plain<op::Perspective>},
    {Cmd::RunwayData, runwayData},
    {Cmd::IfVarRange, ifVarRange},
    {Cmd::IfVarAnd, ifVarAnd},
    {Cmd::SetVar, setVar},
    {Cmd::Bitmap, bitmap},
    {Cmd::Smoothing, smoothing},
    {Cmd::SurfaceColor, colour<op::SColor>},
    {Cmd::LineColor, colour<op::LColor>},
    {Cmd::ShadedColor, colour<op::GColor>},
    {Cmd::Points, points},
    {Cmd::VecPoints, vecPoints},
    {Cmd::ConcavePoly, plain<op::Concave>},
    {Cmd::StartSurface, plain<op::Surface>},
    {Cmd::EndSurface, plain<op::Closure>},
    {Cmd::MoveToPt, moveToPt},
    {Cmd::DrawToPt, drawToPt},
    {Cmd::DotLine, dotLine},
    {Cmd::Poly, polygon<op::Facet>},
    {Cmd::ShadedPoly, polygon<op::GFacetN>},
    {Cmd::Monitor3d, monitor3d},
    {Cmd::MoveTo, coords<op::Spnt>},
    {Cmd::DrawTo, coords<op::Cpnt>},
    {Cmd::RoadMoveTo, coords<op::RoadStart>},
    {Cmd::RoadLineTo, coords<op::RoadCont>},
    {Cmd::TaxiMoveTo, coords<op::TaxiwayStart>},
    {Cmd::TaxiLineTo, coords<op::TaxiwayCont>},
    {Cmd::Building, building},
    {Cmd::Raw, raw},
};

}  // namespace

Encoder findEncoder(Cmd id) {
    // A linear scan of the table. A command with no entry gets null.
    for (const Entry& e : kEncoders)
        if (e.id == id) return e.encode;
    return nullptr;
}

void finishArea(AreaCode& area, const std::function<void(const std::string&, int, const std::string&)>& error) {
    // Taken before EOF is appended, so the ":" label resolves to the EOF opcode itself.
    const std::size_t end = area.bytes.size();
    w16(area, op::Eof);
    for (const AreaCode::Fixup& f : area.fixups) {
        std::size_t target = end;
        if (f.name != ":") {
            auto l = area.labels.find(f.name);
            // An undefined label keeps its zero placeholder.
            if (l == area.labels.end()) continue;  // reported by the check
            target = l->second;
        }
        // Counted from the opcode's first byte. An opcode at 100 and a label at 40 give -60,
        // stored as C4 FF.
        const std::int64_t rel = static_cast<std::int64_t>(target) - static_cast<std::int64_t>(f.opStart);
        if (rel < -32768 || rel > 32767) {
            error(f.file, f.line,
                  "label " + f.name + " lies " + std::to_string(rel) + " bytes away, beyond the 16-bit offset of the opcode (-32768 to 32767)");
            // An offset out of range is reported and its field stays zero; the remaining fixups
            // are still resolved.
            continue;
        }
        const auto u = static_cast<std::uint16_t>(rel);
        area.bytes[f.field] = static_cast<std::uint8_t>(u & 0xFF);
        area.bytes[f.field + 1] = static_cast<std::uint8_t>(u >> 8);
    }
}

void PointTable::clear() {
    // Only slots touched since the last clear are reset, so the cost follows the points used.
    // slots_ keeps its size for the next area.
    for (std::uint16_t at : used_) slots_[at] = Slot{};
    used_.clear();
    negative_.clear();
}

void PointPool::Return::operator()(PointTable* t) const {
    // With no pool the table is deleted, as for tables that AreaCode::points creates without one.
    if (!pool) {
        delete t;
        return;
    }
    t->clear();
    pool->spare_.emplace_back(t);
}

PointPool::Handle PointPool::take() {
    if (spare_.empty()) return Handle(new PointTable, Return{this});
    // The pointer is released before pop_back, so removing the vector's entry does not destroy the
    // table being handed out.
    Handle h(spare_.back().release(), Return{this});
    spare_.pop_back();
    return h;
}

// Degrees become metres × 65536, without wrapping: 1 degree is about 111130.6 m, or about 7.28e9.
std::int64_t latitude48(double degrees) { return static_cast<std::int64_t>(std::llround(degrees * kMetresPerDegree * 65536.0)); }

std::int64_t longitude48(double degrees) {
    // fmod keeps the sign, and the two steps bring the value into [-180, 180): 190 gives -170,
    // -190 gives 170, and 540 gives -180. Then 90 degrees becomes 2^46.
    double v = std::fmod(degrees, 360.0);
    if (v >= 180.0) v -= 360.0;
    if (v < -180.0) v += 360.0;
    return static_cast<std::int64_t>(std::llround(v / 360.0 * 281474976710656.0));
}

double latitude48Degrees(std::int64_t v) { return static_cast<double>(v) / 65536.0 / kMetresPerDegree; }
// The inverse of the normalised value, so 190 degrees comes back as -170.
double longitude48Degrees(std::int64_t v) { return static_cast<double>(v) / 281474976710656.0 * 360.0; }

int angle16(double degrees) {
    // Negative angles move into [0, 360): -90 gives 270, or 49152. The mask turns a value that
    // rounds up to a full turn, such as 359.999, into 0.
    double v = std::fmod(degrees, 360.0);
    if (v < 0) v += 360.0;
    return static_cast<int>(std::lround(v / 360.0 * 65536.0)) & 0xFFFF;
}

std::array<int, 3> pointNormal(int x, int y, int z) {
    const double len = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
    // A point at the origin has no direction and gets straight up.
    if (len == 0) return {0, 32767, 0};
    // (3, 0, 4) has length 5 and gives (19660, 0, 26214).
    return {static_cast<int>(std::lround(x / len * 32767)), static_cast<int>(std::lround(y / len * 32767)),
            static_cast<int>(std::lround(z / len * 32767))};
}

bool polygonPlane(const std::string& mode, const std::vector<std::array<int, 3>>& pts, std::array<std::int64_t, 4>& plane) {
    std::array<double, 3> n{};
    // The named modes have fixed normals; "Z" gives the zero normal, and every other mode uses
    // Newell's, with "AI" reversing it.
    if (mode == "XY") n = {0, 0, 1};
    else if (mode == "XZ") n = {0, 1, 0};
    else if (mode == "YZ") n = {1, 0, 0};
    else if (mode == "Z") n = {0, 0, 0};
    else {
        // Newell's normal of the polygon.
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const auto& p = pts[i];
            // The modulo pairs the last point with the first, closing the polygon.
            const auto& q = pts[(i + 1) % pts.size()];
            n[0] += static_cast<double>(p[1] - q[1]) * (p[2] + q[2]);
            n[1] += static_cast<double>(p[2] - q[2]) * (p[0] + q[0]);
            n[2] += static_cast<double>(p[0] - q[0]) * (p[1] + q[1]);
        }
        // Points whose whole-unit coordinates lie on one line (a small
        // object drawn in fractions of a unit) give no normal: the polygon
        // gets the zero plane, which the simulator draws from both sides.
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const double sign = mode == "AI" ? -1.0 : 1.0;
        for (double& v : n) v = len == 0 ? 0.0 : sign * v / len;
    }
    // The unit components are scaled to 32767 and rounded, so XY gives (0, 0, 32767).
    for (std::size_t k = 0; k < 3; ++k) plane[k] = std::lround(n[k] * 32767);
    // With no points d is 0. Otherwise the plane passes through the first point: in XY mode d =
    // 32767 × z of that point. The function returns true on every path.
    plane[3] = pts.empty() ? 0 : plane[0] * pts[0][0] + plane[1] * pts[0][1] + plane[2] * pts[0][2];
    return true;
}

}  // namespace morva
