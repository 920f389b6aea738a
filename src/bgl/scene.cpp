/*
 * Turns the bytes of a BGL file into a Scene of triangles, lines, lights, runways, start positions
 * and navaid symbols, all in metres east, north and up around one origin. readScene builds a
 * Machine, whose run reads the header's offsets in a fixed order: the static scenery areas through
 * their keyed index, the VOR/ILS frequency table, the airport menu, then the NDB index. Each
 * area's code is interpreted opcode by opcode with a call stack, a variable table, a point table
 * and current colours. Unless the options give an origin, the first area, start or navaid placed
 * sets it, and the first altitude read sets the ground. Step, primitive, call-depth and byte
 * budgets stop the reading, and every irregularity becomes a line in the scene's problems.
 */
#include "bgl/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "bgl/layout.h"
#include "bgl/opcodes.h"

namespace bgl {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Metres per foot, for the runway's length and width and the VASI distances, which the file gives
// in feet.
constexpr double kFeet = 0.3048;
constexpr double kFloorMetres = 4.0;  // height of one building floor

// Colours of what the file does not colour itself.
constexpr Argb kRunwaySurface[4] = {0xFF8A7A5C, 0xFFB0B0A8, 0xFF4A4A4A, 0xFF4E7D3A};  // other, concrete, asphalt, grass
constexpr Argb kMarking = 0xFFF4F4F4;
constexpr Argb kEdgeLight = 0xFFFFF2C0;
constexpr Argb kCentreLight = 0xFFFFFFFF;
// Threshold lights are drawn green just beyond each end and end lights red just inside it.
constexpr Argb kThresholdLight = 0xFF30FF30;
constexpr Argb kEndLight = 0xFFFF3030;
constexpr Argb kApproachLight = 0xFFFFF8E0;
constexpr Argb kStrobe = 0xFFE0F0FF;
constexpr Argb kVasiRed = 0xFFFF2020;
constexpr Argb kVasiWhite = 0xFFFFFFFF;
constexpr Argb kWall = 0xFFC8C0B0;
constexpr Argb kRoof = 0xFF8C5A46;

// Eight upper-case hex digits, the prefix of each problem message; for example 300 gives
// "0000012C".
std::string hex8(std::size_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08zX", v);
    return buf;
}

// The mask keeps an opcode word to four digits; for example 0x1D gives "001D".
std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFFu);
    return buf;
}

// The palette used when the options give none: the code is clamped to 0..127 and doubled into an
// opaque grey, so 64 gives 0xFF808080 and 200 is clamped to 127, giving grey 254.
Argb greyRamp(int code) {
    const auto v = static_cast<Argb>(std::clamp(code, 0, 127) * 2);
    return 0xFF000000u | (v << 16) | (v << 8) | v;
}

// A 3 x 3 rotation, rows applied to (east, north, up).
struct Mat3 {
    // A default Mat3 is the identity, so an area with no INSTANCE_CALL places points unrotated.
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 apply(double x, double y, double z) const {
        return {static_cast<float>(m[0][0] * x + m[0][1] * y + m[0][2] * z),
                static_cast<float>(m[1][0] * x + m[1][1] * y + m[1][2] * z),
                static_cast<float>(m[2][0] * x + m[2][1] * y + m[2][2] * z)};
    }
    // Ordinary matrix product, so (A * B).apply(v) applies B first and then A.
    Mat3 operator*(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                r.m[i][j] = 0;
                for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
            }
        return r;
    }
};

// The rotation of INSTANCE_CALL: bank about the forward (north) axis, then
// pitch about the east axis, then the heading clockwise seen from above.
Mat3 rotation(double pitchDeg, double bankDeg, double headingDeg) {
    // Degrees to radians for std::cos and std::sin.
    const double p = pitchDeg * kPi / 180, b = bankDeg * kPi / 180, h = headingDeg * kPi / 180;
    Mat3 bank, pitch, head;
    // Bank turns the east/up plane and leaves north fixed.
    bank.m[0][0] = std::cos(b), bank.m[0][2] = std::sin(b), bank.m[2][0] = -std::sin(b), bank.m[2][2] = std::cos(b);
    // Pitch turns the north/up plane and leaves east fixed.
    pitch.m[1][1] = std::cos(p), pitch.m[1][2] = std::sin(p), pitch.m[2][1] = -std::sin(p), pitch.m[2][2] = std::cos(p);
    // With a heading of 90 degrees, north (0, 1, 0) becomes east (1, 0, 0): clockwise seen from
    // above.
    head.m[0][0] = std::cos(h), head.m[0][1] = std::sin(h), head.m[1][0] = -std::sin(h), head.m[1][1] = std::cos(h);
    // The rightmost factor acts first: bank, then pitch, then heading.
    return head * pitch * bank;
}

// Triangles of a polygon. Convex ones are fanned; concave ones are cut ear
// by ear in the plane they mostly face, and fanned when that fails (a
// polygon that crosses itself).
void triangulate(const std::vector<Vec3>& p, bool concave, Argb colour, std::vector<Triangle>& out) {
    const std::size_t n = p.size();
    // Fewer than three points make no triangle.
    if (n < 3) return;
    // Cutting ears costs n^3 at worst: long outlines are fanned.
    if (!concave || n == 3 || n > 256) {
        // A fan from point 0 gives n - 2 triangles; five points give (0,1,2), (0,2,3) and (0,3,4).
        for (std::size_t i = 1; i + 1 < n; ++i) out.push_back({{p[0], p[i], p[i + 1]}, colour});
        return;
    }
    // Newell's normal picks the plane of projection.
    double nx = 0, ny = 0, nz = 0;
    // Newell's sums give the polygon's normal scaled by twice its area; its largest component
    // names the axis the polygon mostly faces.
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& a = p[i];
        const Vec3& b = p[(i + 1) % n];
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
    const double ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
    // u and w are the two coordinates kept by the projection: (y, z) when x dominates, (x, y) when
    // z dominates, otherwise (x, z).
    auto u = [&](const Vec3& v) { return ax >= ay && ax >= az ? v.y : v.x; };
    auto w = [&](const Vec3& v) { return az >= ax && az >= ay ? v.y : v.z; };
    double area = 0;
    // The shoelace sum gives twice the signed area in the projection; its sign tells the winding.
    for (std::size_t i = 0; i < n; ++i) area += u(p[i]) * w(p[(i + 1) % n]) - u(p[(i + 1) % n]) * w(p[i]);
    const double sign = area >= 0 ? 1 : -1;
    std::vector<std::size_t> idx(n);
    for (std::size_t i = 0; i < n; ++i) idx[i] = i;
    // Twice the signed area of a, b, c, multiplied by the outline's winding, so a convex corner is
    // positive whichever way the points run.
    auto cross = [&](std::size_t a, std::size_t b, std::size_t c) {
        return ((u(p[b]) - u(p[a])) * (w(p[c]) - w(p[a])) - (w(p[b]) - w(p[a])) * (u(p[c]) - u(p[a]))) * sign;
    };
    std::vector<Triangle> tris;
    std::size_t guard = 0;
    // Each successful pass removes one point, so n - 3 passes are enough; the n * n guard only
    // bounds the loop.
    while (idx.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            // The corner at b with its neighbours a and c in the ring of points still left.
            const std::size_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // A reflex or straight corner cannot be an ear.
            if (cross(a, b, c) <= 0) continue;
            bool inside = false;
            for (std::size_t k : idx) {
                if (k == a || k == b || k == c) continue;
                // Any other point inside or on the edges of a, b, c blocks the ear, so a repeated
                // vertex also blocks it.
                if (cross(a, b, k) >= 0 && cross(b, c, k) >= 0 && cross(c, a, k) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            tris.push_back({{p[a], p[b], p[c]}, colour});
            // Removing b closes the ring over the new edge a-c; the scan then restarts from the
            // first point.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        // A whole pass without an ear means the outline crosses itself or is degenerate.
        if (!cut) break;
    }
    // On failure the half-cut triangles are dropped and the original outline is fanned, so out
    // never holds a partial cut.
    if (idx.size() != 3) {
        for (std::size_t i = 1; i + 1 < n; ++i) out.push_back({{p[0], p[i], p[i + 1]}, colour});
        return;
    }
    // The three points left form the last ear.
    tris.push_back({{p[idx[0]], p[idx[1]], p[idx[2]]}, colour});
    out.insert(out.end(), tris.begin(), tris.end());
}

// Interpreter of one file: the per-file state (variables, areas seen, budgets) lives for the whole
// run, and the per-area state is reset by runArea.
class Machine {
public:
    // Variables 0x028C and 0x0346 start with the options' time and density, so the area code's IF
    // tests can read them; every other variable reads 0.
    Machine(const std::vector<std::uint8_t>& b, const SceneOptions& o, Scene& s) : b_(b), o_(o), s_(s) {
        vars_[0x028C] = static_cast<int>(o.time);
        vars_[0x0346] = o.density;
        palette_ = o.palette ? o.palette : std::function<Argb(int)>(greyRamp);
    }

    void run() {
        // Every section offset is read from the header, so a file shorter than it yields only this
        // problem.
        if (!in(0, kHeaderSize)) {
            problem(0, "shorter than the 128-byte header");
            return;
        }
        // Without both origin options, the first thing placed sets the origin, so the order of the
        // sections below decides it.
        if (o_.originLat && o_.originLon) setOrigin(*o_.originLat, *o_.originLon);
        // The areas of the static scenery, in the order of the index.
        const std::uint32_t visual = u32(kOffVisual);
        // A zero offset means the file has no such section.
        if (visual) {
            if (visual < kHeaderSize || visual >= b_.size()) problem(kOffVisual, "offset of the static scenery outside the file");
            else keyedIndex(visual, visual, [&](std::size_t at) { return areaRecord(at); });
        }
        navSection();
        menuSection();
        const std::uint32_t ndb = u32(kOffNdb);
        if (ndb) {
            if (ndb < kHeaderSize || ndb >= b_.size()) problem(kOffNdb, "offset of the NDB section outside the file");
            else keyedIndex(ndb, ndb, [&](std::size_t at) { return ndbRecord(at); });
        }
    }

private:
    // What Return restores: the address after the call and the rotation in force before it.
    struct Frame {
        std::size_t ret = 0;
        Mat3 rot;
    };

    const std::vector<std::uint8_t>& b_;
    const SceneOptions& o_;
    Scene& s_;
    std::function<Argb(int)> palette_;
    // Variables written by SETWRD; var reads an unset one as 0.
    std::unordered_map<unsigned, int> vars_;
    // Offsets of area records already drawn; index entries that lead to the same area again do not
    // draw it twice.
    std::unordered_set<std::size_t> areasSeen_;
    // Opcodes run so far, counted over all areas against maxSteps.
    std::size_t steps_ = 0;
    // Bytes charged by spend across all indexes and record lists.
    std::size_t listBytes_ = 0;
    bool stopped_ = false;  // a bound was reached: nothing more is read

    // State of the area being run.
    std::size_t begin_ = 0, end_ = 0;
    // Reference point in scene metres and metres per unit of the area's code; runArea resets them
    // and SCALE sets them.
    double refE_ = 0, refN_ = 0, refU_ = 0, unit_ = 1;
    Mat3 rot_;
    // Points by index, filled by RESLIST, GRESLIST and DEFRES and read by facets and
    // STRRES/CNTRES; cleared for each area.
    std::unordered_map<unsigned, Vec3> points_;
    // Unlike the fields around them, the colours are not reset by runArea, so an area starts with
    // the last colours of the one before.
    Argb surfaceColour_ = 0xFF808080, lineColour_ = 0xFFFFFFFF;
    bool inSurface_ = false, concave_ = false;
    std::vector<Vec3> surface_;
    Vec3 pen_;
    bool penDown_ = false;
    Vec3 roadAt_;
    double roadWidth_ = 0;
    bool roadOn_ = false;

    // ---- bytes ----
    bool in(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    // The readers below do not check bounds: callers first check with in, or rely on opcodeSize
    // having bounded the opcode.
    unsigned u8(std::size_t at) const { return b_[at]; }
    unsigned u16(std::size_t at) const { return static_cast<unsigned>(b_[at] | (b_[at + 1] << 8)); }
    int s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(b_[at]) | static_cast<std::uint32_t>(b_[at + 1]) << 8 |
               static_cast<std::uint32_t>(b_[at + 2]) << 16 | static_cast<std::uint32_t>(b_[at + 3]) << 24;
    }
    std::int32_t s32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    // Sign-extends bit 23, so bytes FF FF FF give -1.
    std::int32_t s24(std::size_t at) const {
        std::uint32_t v = static_cast<std::uint32_t>(b_[at]) | static_cast<std::uint32_t>(b_[at + 1]) << 8 |
                          static_cast<std::uint32_t>(b_[at + 2]) << 16;
        if (v & 0x800000u) v |= 0xFF000000u;
        return static_cast<std::int32_t>(v);
    }
    // A 48-bit field: the 16-bit fraction and the signed 32-bit whole part after it are handed to
    // fixed48.
    double f48(std::size_t at) const { return fixed48(static_cast<std::uint16_t>(u16(at)), s32(at + 2)); }
    // Stops at the first 0 byte or after n bytes; callers must have checked the n bytes with in.
    std::string text(std::size_t at, std::size_t n) const {
        std::string t;
        for (std::size_t i = 0; i < n && b_[at + i]; ++i) t.push_back(static_cast<char>(b_[at + i]));
        return t;
    }

    // Only the first 200 problems are kept; later ones are dropped.
    void problem(std::size_t at, const std::string& what) {
        if (s_.problems.size() < 200) s_.problems.push_back("at " + hex8(at) + ": " + what);
    }

    // ---- placement ----
    void setOrigin(double lat, double lon) {
        s_.originLat = lat;
        s_.originLon = lon;
        s_.hasOrigin = true;
    }
    void local(double lat, double lon, double& e, double& n) const { toLocal(s_, lat, lon, e, n); }
    // Height above the scene's ground of an altitude above sea level; the
    // first one given sets the ground.
    double height(double altitude) {
        if (!s_.hasGround) {
            s_.groundAltitude = altitude;
            s_.hasGround = true;
        }
        return altitude - s_.groundAltitude;
    }

    // A point of the area's code in scene metres.
    Vec3 place(int x, int y, int z) const {
        // The area's code counts x east, y up and z north, so z goes in as north and y as up; with
        // unit_ 0.5 and no rotation, (10, 4, 20) lands 5 m east, 10 m north and 2 m up of the
        // reference.
        const Vec3 r = rot_.apply(x * unit_, z * unit_, y * unit_);
        return {static_cast<float>(refE_ + r.x), static_cast<float>(refN_ + r.y), static_cast<float>(refU_ + r.z)};
    }

    // Once the three primitive counts together pass maxPrimitives, stopped_ halts every loop of
    // the run and the problem is reported once.
    bool full() {
        if (s_.triangles.size() + s_.lines.size() + s_.lights.size() <= o_.maxPrimitives) return false;
        if (!stopped_) problem(begin_, "the scene is too large to show whole: drawing stopped");
        stopped_ = true;
        return true;
    }
    void tri(Vec3 a, Vec3 b, Vec3 c, Argb col) {
        if (!full()) s_.triangles.push_back({{a, b, c}, col});
    }
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Argb col) {
        tri(a, b, c, col);
        tri(a, c, d, col);
    }
    void line(Vec3 a, Vec3 b, Argb col) {
        if (!full()) s_.lines.push_back({a, b, col});
    }
    void light(Vec3 p, Argb col) {
        if (!full()) s_.lights.push_back({p, col});
    }
    // Only the first byte of the colour word is read, masked to 0..127 before the palette.
    Argb colour(std::size_t at) const {
        // The colour word: code, then palette byte.
        return palette_(static_cast<int>(u8(at)) & 0x7F);
    }

    // ---- index and records ----
    template <typename F>
    void keyedIndex(std::size_t base, std::size_t at, F record) {
        // Each index entry is 9 bytes starting with byte 21, with a 32-bit offset at +5 counted
        // from base; for example base 0x400 and offset 0x20 lead to the records at 0x420.
        while (!stopped_ && in(at, 1) && b_[at] == 21) {
            if (!in(at, 9)) {
                problem(at, "index entry runs past the end of the file");
                return;
            }
            if (!spend(9, at)) return;
            const std::size_t data = base + u32(at + 5);
            // A bad entry is reported and skipped; the following entries are still read.
            if (data < base || data >= b_.size()) problem(at, "index entry points outside the file");
            else list(data, record);
            at += 9;
        }
        if (!stopped_ && (!in(at, 1) || b_[at] != 0)) problem(at, "index list without its 0 byte");
    }

    template <typename F>
    void list(std::size_t at, F record) {
        // Reads records until a 0 byte; a record reader that returns 0 ends the list, having
        // reported why.
        while (!stopped_) {
            if (!in(at, 1)) {
                problem(at, "record list runs past the end of the file");
                return;
            }
            if (b_[at] == 0) return;
            const std::size_t len = record(at);
            if (len == 0 || !spend(len, at)) return;
            at += len;
        }
    }

    // Index entries may lead to the same records again; reading through
    // them is bounded by a few times the file's size.
    bool spend(std::size_t n, std::size_t at) {
        listBytes_ += n;
        if (listBytes_ <= 4 * b_.size() + 4096) return true;
        problem(at, "the index leads to the same records again and again");
        stopped_ = true;
        return false;
    }

    // An area record: type byte (5, 8 or 11), 32-bit latitude at +1, 32-bit longitude at +5,
    // 16-bit length at +10, and its code from +12.
    std::size_t areaRecord(std::size_t at) {
        const unsigned type = u8(at);
        if ((type != 5 && type != 8 && type != 11) || !in(at, 12)) {
            problem(at, "static scenery record of unknown type " + std::to_string(type) + " or cut short");
            return 0;
        }
        const std::size_t len = u16(at + 10);
        if (len < 12 || !in(at, len)) {
            problem(at, "area length outside the file");
            return 0;
        }
        // A repeated area is not drawn again, but its length is still returned so the list moves
        // on.
        if (!areasSeen_.insert(at).second) return len;  // already drawn
        ++s_.areas;
        const double lat = latUnitsDegrees(s32(at + 1)), lon = lonUnitsDegrees(s32(at + 5));
        if (!s_.hasOrigin) {
            // The area's own reference point when its code starts with one
            // (the header holds whole metres only), else the header's.
            const std::size_t c = at + 12;
            const unsigned first = in(c, 2) ? u16(c) : 0;
            // The first SCALE holds a finer reference point: its latitude is metres divided by
            // metres per degree, and its longitude counts 2^32 per turn, so an f48 value of 2^30
            // gives 90 degrees.
            if ((first == op::Scale || first == op::ScaleAgl) && opcodeSize(b_, c, at + len))
                setOrigin(f48(c + 14) / kMetresPerDegree, f48(c + 20) / 4294967296.0 * 360.0);
            else
                setOrigin(lat, lon);
        }
        runArea(at + 12, at + len, lat, lon);
        return len;
    }

    // Starts each area with no rotation, unit scale, reference at the record's latitude and
    // longitude at height 0, and an empty call stack, so RETURN with nothing pushed ends the area.
    void runArea(std::size_t begin, std::size_t end, double lat, double lon) {
        begin_ = begin;
        end_ = end;
        local(lat, lon, refE_, refN_);
        refU_ = 0;
        unit_ = 1;
        rot_ = Mat3{};
        points_.clear();
        inSurface_ = concave_ = penDown_ = roadOn_ = false;
        surface_.clear();
        std::vector<Frame> stack;
        std::size_t pc = begin;
        while (!stopped_) {
            if (++steps_ > o_.maxSteps) {
                problem(pc, "the code runs on without end: reading stopped");
                stopped_ = true;
                return;
            }
            // The program counter must stay inside its own area.
            if (pc >= end || !in(pc, 2)) {
                problem(pc, "area code runs past the end of its area");
                return;
            }
            const unsigned code = u16(pc);
            // opcodeSize is bounded by the area's end, so every field read below lies inside the
            // area; 0 means unknown or cut short.
            const std::size_t size = opcodeSize(b_, pc, end);
            if (size == 0) {
                if (!findOpcode(static_cast<std::uint16_t>(code))) problem(pc, "unknown opcode " + hex4(code));
                else problem(pc, "opcode " + hex4(code) + " cut short by the end of its area");
                return;
            }
            std::size_t next = pc + size;
            // Offsets count from the opcode's first byte and must land inside the area; a jump of
            // -16 from 0x1000 reaches 0xFF0 only if the area starts at or before it. Any failure
            // ends the area.
            auto target = [&](std::int64_t rel, std::size_t& to) {
                const std::int64_t t = static_cast<std::int64_t>(pc) + rel;
                if (t < static_cast<std::int64_t>(begin) || t >= static_cast<std::int64_t>(end)) {
                    problem(pc, "jump out of its area");
                    return false;
                }
                to = static_cast<std::size_t>(t);
                return true;
            };
            // Pushes the return address and the current rotation, installs the callee's rotation
            // and continues at the target; maxCallDepth bounds the stack.
            auto call = [&](std::int64_t rel, const Mat3& rot) {
                std::size_t to = 0;
                if (!target(rel, to)) return false;
                if (static_cast<int>(stack.size()) >= o_.maxCallDepth) {
                    problem(pc, "calls nested deeper than " + std::to_string(o_.maxCallDepth));
                    return false;
                }
                stack.push_back({next, rot_});
                rot_ = rot;
                next = to;
                return true;
            };
            switch (code) {
                case op::Eof: return;
                case op::Return:
                    // RETURN with nothing pushed ends the area like EOF.
                    if (stack.empty()) return;
                    next = stack.back().ret;
                    rot_ = stack.back().rot;
                    stack.pop_back();
                    break;
                case op::Jump:
                    if (!target(s16(pc + 2), next)) return;
                    break;
                case 0x88:  // JUMP_32
                    if (!target(s32(pc + 2), next)) return;
                    break;
                case op::Call: case op::AddObj: case op::AddCat:
                    if (!call(s16(pc + 2), rot_)) return;
                    break;
                case 0x8A:  // CALL_32
                    if (!call(s32(pc + 2), rot_)) return;
                    break;
                case op::ShadowCall:
                    break;  // the shadow of what is drawn anyway
                case op::InstanceCall: {
                    // Pitch, bank and heading at +4, +6 and +8 count 65536 per turn, so 16384 is
                    // 90 degrees; the new rotation is composed with the current one and undone by
                    // RETURN.
                    const Mat3 r = rot_ * rotation(u16(pc + 4) * 360.0 / 65536, u16(pc + 6) * 360.0 / 65536, u16(pc + 8) * 360.0 / 65536);
                    if (!call(s16(pc + 2), r)) return;
                    break;
                }
                case op::IfIn1: {
                    const int v = var(u16(pc + 4));
                    // Jumps when the variable lies outside the inclusive range, so a value of 2
                    // with range 1..3 falls through.
                    if (v < s16(pc + 6) || v > s16(pc + 8))
                        if (!target(s16(pc + 2), next)) return;
                    break;
                }
                case op::IfMsk:
                    // Jumps when the variable has none of the mask's bits.
                    if ((static_cast<unsigned>(var(u16(pc + 4))) & u16(pc + 6)) == 0)
                        if (!target(s16(pc + 2), next)) return;
                    break;
                case 0x03: {  // CASE: count, variable, fall-through, one offset per value
                    const int v = var(u16(pc + 4));
                    const unsigned n = u16(pc + 2);
                    // A value in 0..count-1 picks its offset at pc + 8 + 2 * value, anything else
                    // the fall-through offset at pc + 6; with a count of 3, value 1 uses pc + 10
                    // and value 5 uses pc + 6.
                    const std::size_t field = v >= 0 && static_cast<unsigned>(v) < n ? pc + 8 + 2 * static_cast<std::size_t>(v) : pc + 6;
                    if (!target(s16(field), next)) return;
                    break;
                }
                case op::SetWrd:
                    vars_[u16(pc + 2)] = s16(pc + 4);
                    break;
                // Latitude, longitude and altitude at +14, +20 and +26; SCALE_AGL keeps the
                // reference on the ground.
                case op::Scale: case op::ScaleAgl: {
                    // The view-distance label is not taken: the eye is near.
                    const double lat = f48(pc + 14) / kMetresPerDegree;
                    const double lon = f48(pc + 20) / 4294967296.0 * 360.0;
                    local(lat, lon, refE_, refN_);
                    refU_ = code == op::Scale ? height(f48(pc + 26)) : 0;
                    const std::uint32_t scale = u32(pc + 10);
                    // The scale at +10 counts 65536 per metre, so 32768 makes a unit 0.5 m; 0 is
                    // taken as 1.
                    unit_ = scale ? scale / 65536.0 : 1;
                    break;
                }
                case op::ResList: case op::GResList: {
                    const unsigned first = u16(pc + 2), count = u16(pc + 4);
                    // RESLIST points are 6 bytes (x, y, z); GRESLIST points are 12 bytes, of which
                    // only the first 6 are read.
                    const std::size_t each = code == op::ResList ? 6 : 12;
                    for (unsigned i = 0; i < count; ++i) {
                        const std::size_t p = pc + 6 + each * i;
                        // Indices wrap at 16 bits; first 10 and count 3 define points 10, 11 and
                        // 12.
                        points_[(first + i) & 0xFFFF] = place(s16(p), s16(p + 2), s16(p + 4));
                    }
                    break;
                }
                case 0x0E:  // DEFRES
                    points_[u16(pc + 2)] = place(s16(pc + 4), s16(pc + 6), s16(pc + 8));
                    break;
                // n point indices start at +14, or at +16 for 0x1D; one undefined index drops the
                // whole polygon, and CONCAVE applies to this one polygon only.
                case op::Facet: case op::GFacetN: case 0x1D: {
                    const unsigned n = u16(pc + 2);
                    const std::size_t first = pc + (code == 0x1D ? 16 : 14);
                    std::vector<Vec3> poly;
                    bool ok = true;
                    for (unsigned i = 0; i < n; ++i) {
                        auto it = points_.find(u16(first + 2 * i));
                        if (it == points_.end()) ok = false;
                        else poly.push_back(it->second);
                    }
                    if (!ok) problem(pc, "polygon with a point that was never defined");
                    else if (!full()) triangulate(poly, concave_, surfaceColour_, s_.triangles);
                    concave_ = false;
                    break;
                }
                case op::Concave: concave_ = true; break;
                case op::SColor: case op::GColor: surfaceColour_ = colour(pc + 2); break;
                case op::LColor: lineColour_ = colour(pc + 2); break;
                // Sets both colours from the low 7 bits of the word.
                case 0x14: surfaceColour_ = lineColour_ = palette_(static_cast<int>(u16(pc + 2) & 0x7F)); break;  // SETCOLOR
                // From here Spnt, Cpnt, STRRES and CNTRES collect the outline until CLOSURE fills
                // it.
                case op::Surface:
                    inSurface_ = true;
                    surface_.clear();
                    break;
                case op::Closure:
                    // CLOSURE without SURFACE only clears the state.
                    if (inSurface_ && !full()) triangulate(surface_, concave_, surfaceColour_, s_.triangles);
                    inSurface_ = concave_ = false;
                    surface_.clear();
                    break;
                case op::Spnt: moveTo(place(s16(pc + 2), s16(pc + 4), s16(pc + 6))); break;
                case op::Cpnt: drawTo(place(s16(pc + 2), s16(pc + 4), s16(pc + 6))); break;
                case op::StrRes: case op::CntRes: {
                    auto it = points_.find(u16(pc + 2));
                    if (it == points_.end()) {
                        problem(pc, "line to a point that was never defined");
                        break;
                    }
                    if (code == op::StrRes) moveTo(it->second);
                    else drawTo(it->second);
                    break;
                }
                case op::RoadStart: case op::TaxiwayStart:
                    // The width is scaled like the points; each ROAD/TAXIWAY continuation then
                    // draws a band from the last point and becomes the new start.
                    roadWidth_ = std::abs(s16(pc + 2)) * unit_;
                    roadAt_ = place(s16(pc + 4), s16(pc + 6), s16(pc + 8));
                    roadOn_ = true;
                    break;
                case op::RoadCont: case op::TaxiwayCont: {
                    const Vec3 to = place(s16(pc + 2), s16(pc + 4), s16(pc + 6));
                    if (roadOn_) band(roadAt_, to, roadWidth_, lineColour_);
                    roadAt_ = to;
                    break;
                }
                case op::PntRow: {
                    const Vec3 a = place(s16(pc + 2), s16(pc + 4), s16(pc + 6));
                    const Vec3 c = place(s16(pc + 8), s16(pc + 10), s16(pc + 12));
                    // n lights spread from a to c inclusive, at most 4096: 3 lights sit at t = 0,
                    // 0.5 and 1, one light sits at a, and none when n is 0 or less.
                    const int n = std::min(s16(pc + 14), 4096);
                    for (int i = 0; i < n; ++i) {
                        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
                        light({a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t, a.z + (c.z - a.z) * t}, lineColour_);
                    }
                    break;
                }
                case 0x37: light(place(s16(pc + 2), s16(pc + 4), s16(pc + 6)), lineColour_); break;  // PNT
                case op::Building: building(pc); break;
                case op::Runway: runway(pc); break;
                default: break;  // tests of the eye, textures, shading: nothing to draw
            }
            pc = next;
        }
    }

    // An unset variable reads 0.
    int var(unsigned v) const {
        auto it = vars_.find(v);
        return it == vars_.end() ? 0 : it->second;
    }

    // Inside a surface a move starts the outline again, discarding the points collected so far.
    void moveTo(Vec3 p) {
        if (inSurface_) {
            surface_.clear();
            surface_.push_back(p);
        }
        pen_ = p;
        penDown_ = true;
    }
    // Inside a surface points are collected, up to 65536; outside, a line is drawn only once a pen
    // position exists, so a first Cpnt in an area draws nothing.
    void drawTo(Vec3 p) {
        if (inSurface_) {
            if (surface_.size() < 65536) surface_.push_back(p);
        } else if (penDown_) {
            line(pen_, p, lineColour_);
        }
        pen_ = p;
        penDown_ = true;
    }

    // A band of the given width along a segment, on its level.
    void band(Vec3 a, Vec3 c, double width, Argb col) {
        const double dx = c.x - a.x, dy = c.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0) return;
        const auto ox = static_cast<float>(-dy / len * width / 2), oy = static_cast<float>(dx / len * width / 2);
        quad({a.x + ox, a.y + oy, a.z}, {a.x - ox, a.y - oy, a.z}, {c.x - ox, c.y - oy, c.z}, {c.x + ox, c.y + oy, c.z}, col);
    }

    // A box centred on (dx, dz), l east and w north each way, from dy up to dy + h; the floors' 4
    // m are divided by unit_ so the height stays 4 m per floor at any scale. Corner bit 1 is east,
    // bit 2 north and bit 4 the top.
    void building(std::size_t pc) {
        // type, flags, dx, dy, dz, floors, length (east), width (north)
        const int dx = s16(pc + 6), dy = s16(pc + 8), dz = s16(pc + 10);
        const int floors = std::max(0, s16(pc + 12));
        const double l = s16(pc + 14) / 2.0, w = s16(pc + 16) / 2.0;
        const double h = floors * kFloorMetres / unit_;
        Vec3 c[8];
        for (int i = 0; i < 8; ++i) {
            const double x = dx + ((i & 1) ? l : -l), z = dz + ((i & 2) ? w : -w), y = dy + ((i & 4) ? h : 0);
            const Vec3 r = rot_.apply(x * unit_, z * unit_, y * unit_);
            c[i] = {static_cast<float>(refE_ + r.x), static_cast<float>(refN_ + r.y), static_cast<float>(refU_ + r.z)};
        }
        quad(c[0], c[1], c[5], c[4], kWall);
        quad(c[1], c[3], c[7], c[5], kWall);
        quad(c[3], c[2], c[6], c[7], kWall);
        quad(c[2], c[0], c[4], c[6], kWall);
        quad(c[4], c[5], c[7], c[6], kRoof);
        quad(c[0], c[2], c[3], c[1], kWall);  // the floor
    }

    // Position at +2, +8 and +14; heading at +20 in 65536ths of a turn; length and width at +22
    // and +24 in feet, so 6000 ft gives 1828.8 m; markers at +26, number +27, lights +28, surface
    // +30, threshold lights +31.
    void runway(std::size_t pc) {
        const double lat = f48(pc + 2) / kMetresPerDegree, lon = f48(pc + 8) / 4294967296.0 * 360.0, alt = height(f48(pc + 14));
        const double heading = u16(pc + 20) * 360.0 / 65536;
        const double length = u16(pc + 22) * kFeet, width = u16(pc + 24) * kFeet;
        const unsigned markers = u8(pc + 26), lights = u8(pc + 28), surface = u8(pc + 30), thr = u8(pc + 31);
        double e = 0, n = 0;
        local(lat, lon, e, n);
        const double a = heading * kPi / 180;
        // With a heading of 90 degrees, forward is east (1, 0) and right is south (0, -1).
        const double fx = std::sin(a), fy = std::cos(a);  // forward, towards the far end
        const double sx = fy, sy = -fx;                    // to the right
        // along is measured towards the far end, side to the right, up above the runway's height.
        auto at = [&](double along, double side, double up = 0) {
            return Vec3{static_cast<float>(e + fx * along + sx * side), static_cast<float>(n + fy * along + sy * side), static_cast<float>(alt + up)};
        };
        Runway r;
        r.centre = at(0, 0);
        r.nearEnd = at(-length / 2, 0);
        r.farEnd = at(length / 2, 0);
        r.headingDeg = heading;
        r.lengthM = length;
        r.widthM = width;
        r.number = static_cast<int>(u8(pc + 27));
        s_.runways.push_back(r);
        const double hl = length / 2, hw = width / 2;
        // Surface codes above 3 use the first colour.
        quad(at(-hl, -hw), at(hl, -hw), at(hl, hw), at(-hl, hw), kRunwaySurface[surface < 4 ? surface : 0]);
        if (markers) {
            // Centre-line dashes and threshold bars, a little above the surface.
            const double lift = 0.05;
            // Dashes 30 m long every 60 m and 0.9 m wide, from 60 m inside the near end; a 300 m
            // runway gets three, starting at -90, -30 and 30 m.
            for (double d = -hl + 60; d + 30 < hl - 60; d += 60)
                quad(at(d, -0.45, lift), at(d + 30, -0.45, lift), at(d + 30, 0.45, lift), at(d, 0.45, lift), kMarking);
            for (int end = -1; end <= 1; end += 2)
                for (double s = -hw + 3; s + 1.8 < hw - 3 + 1e-9; s += 3.6) {
                    const double d0 = end < 0 ? -hl + 6 : hl - 36, d1 = d0 + 30;
                    // Bars whose middle lies within 3 m of the centre line are left out.
                    if (std::fabs(s + 0.9) < 3) continue;  // gap at the centre line
                    quad(at(d0, s, lift), at(d1, s, lift), at(d1, s + 1.8, lift), at(d0, s + 1.8, lift), kMarking);
                }
        }
        if (o_.time == TimeOfDay::Day) return;  // the lights of a runway are lit from dusk
        if (lights) {
            // Edge lights every 60 m, 1 m outside each edge and 0.3 m up; bit 2 of the lights byte
            // adds a centre-line row.
            for (double d = -hl; d <= hl + 1e-6; d += 60) {
                light(at(d, -hw - 1, 0.3), kEdgeLight);
                light(at(d, hw + 1, 0.3), kEdgeLight);
                if (lights & 2) light(at(d, 0, 0.3), kCentreLight);
            }
        }
        for (int end = 0; end < 2; ++end) {
            const double sign = end == 0 ? -1 : 1;  // near end behind the centre
            // The low nibble holds the near end's threshold lights, the high nibble the far end's;
            // a row every 3 m across is drawn when it or the edge lights are set.
            const unsigned thrLights = end == 0 ? (thr & 0x0F) : (thr >> 4);
            if (thrLights || lights)
                for (double s = -hw; s <= hw + 1e-6; s += 3) {
                    light(at(sign * (hl + 1), s, 0.3), kThresholdLight);
                    light(at(sign * (hl - 1), s, 0.3), kEndLight);
                }
            // Each end has its block, at +40 for the near end and +52 for the far one: system at
            // +1, strobes +2, VASI +3, then VASI side, distance and spacing in feet at +6, +8 and
            // +10.
            const std::size_t endAt = pc + (end == 0 ? 40 : 52);
            const unsigned system = u8(endAt + 1), strobes = u8(endAt + 2), vasi = u8(endAt + 3);
            if (system) {
                // Approach rows every 30 m beyond the end out to 420 m, or 900 m when the system
                // is 3 or more; each row is five lights 3 m apart, and systems from 6 add an
                // 11-light bar at 300 m.
                const double reach = system >= 3 ? 900 : 420;
                for (double d = 30; d <= reach + 1e-6; d += 30) {
                    for (double s = -6; s <= 6; s += 3) light(at(sign * (hl + d), s, 0.5), kApproachLight);
                    if (system >= 6 && d == 300)
                        for (double s = -15; s <= 15; s += 3) light(at(sign * (hl + d), s, 0.5), kApproachLight);
                }
            }
            // Strobes every 60 m, from 60 to 900 m beyond the end.
            if (strobes || system == 8)
                for (double d = 60; d <= 900; d += 60) light(at(sign * (hl + d), 0, 1.0), kStrobe);
            // Bars (1 to 3) on the left side, side metres or half-width plus 15 m out, three
            // lights each going outward; the first bar lies dist metres (default 150) inside the
            // end and is white, and the others step the spacing (default 150 m) towards the middle
            // and are red. At a near end with hl 900, the first bar sits at -750 and the second at
            // -600.
            if (vasi) {
                const double side = s16(endAt + 6) * kFeet, dist = s16(endAt + 8) * kFeet, space = u16(endAt + 10) * kFeet;
                const double off = side ? side : hw + 15;
                const double from = sign * (hl - (dist ? dist : 150));
                for (int bar = 0; bar < std::clamp(static_cast<int>(vasi), 1, 3); ++bar)
                    for (double s = 0; s < 9; s += 3)
                        light(at(from - sign * bar * (space ? space : 150), -(off + s), 0.5), bar == 0 ? kVasiWhite : kVasiRed);
            }
        }
    }

    // ---- start positions: the airport menu's STATE records ----
    void menuSection() {
        // Menu entries begin with byte 1, a 16-bit length at +1 and a 32-bit offset at +3 counted
        // from the section's start, leading to a list of STATE records; the first other byte ends
        // the loop without a problem.
        const std::uint32_t off = u32(kOffMenu);
        if (!off) return;
        if (off < kHeaderSize || off >= b_.size()) {
            problem(kOffMenu, "offset of the airport menu outside the file");
            return;
        }
        std::size_t at = off;
        while (!stopped_ && in(at, 7) && u8(at) == 1) {
            const std::size_t len = u16(at + 1);
            if (len < 7 || !in(at, len) || !spend(len, at)) {
                problem(at, "menu entry length outside the file");
                return;
            }
            const std::size_t data = off + u32(at + 3);
            if (data < off || data >= b_.size()) problem(at, "menu entry points outside the file");
            else list(data, [&](std::size_t p) { return stateRecord(p); });
            at += len;
        }
    }

    // Type 3 with a signed 16-bit length of at least 28; latitude at +3 in 128ths of a metre,
    // longitude at +7, altitude at +11 in 256ths of a metre, heading at +15 in 65536ths of a turn,
    // and the name from +27 to the record's end.
    std::size_t stateRecord(std::size_t at) {
        if (u8(at) != 3 || !in(at, 3)) {
            problem(at, "menu record of unknown type " + std::to_string(u8(at)));
            return 0;
        }
        const int len = s16(at + 1);
        if (len < 28 || !in(at, static_cast<std::size_t>(len))) {
            problem(at, "menu record length outside the file");
            return 0;
        }
        const double lat = s32(at + 3) / 128.0 / kMetresPerDegree, lon = lonUnitsDegrees(s32(at + 7));
        if (!s_.hasOrigin) setOrigin(lat, lon);
        double e = 0, n = 0;
        local(lat, lon, e, n);
        s_.starts.push_back({{static_cast<float>(e), static_cast<float>(n), static_cast<float>(height(s32(at + 11) / 256.0))}, u16(at + 15) * 360.0 / 65536,
                             text(at + 27, static_cast<std::size_t>(len) - 27)});
        return static_cast<std::size_t>(len);
    }

    // ---- navaids ----
    void navSection() {
        // Header words 22 and 24 give the lowest and highest frequency index; the table holds one
        // 5-byte entry per index from the section's start, so 100..102 gives entries at off, off +
        // 5 and off + 10. Each entry's 32-bit value at +1, counted from the section, leads to a
        // keyed index; 0 means none.
        const std::uint32_t off = u32(kOffVor);
        if (!off) return;
        if (off < kHeaderSize || off >= b_.size()) {
            problem(kOffVor, "offset of the VOR/ILS section outside the file");
            return;
        }
        const int lo = s16(22), hi = s16(24);
        if (hi < lo || hi - lo > 10000) {
            problem(22, "frequency range of the VOR/ILS section reversed or too large");
            return;
        }
        for (int f = lo; f <= hi && !stopped_; ++f) {
            const std::size_t e = off + 5 * static_cast<std::size_t>(f - lo);
            if (!in(e, 5)) {
                problem(e, "frequency table runs past the end of the file");
                return;
            }
            const std::uint32_t rel = u32(e + 1);
            if (rel == 0) continue;
            if (rel >= b_.size() - off) {
                problem(e, "frequency entry points outside the file");
                continue;
            }
            keyedIndex(off, off + rel, [&](std::size_t at) { return navRecord(at); });
        }
    }

    // Type 4 is a 44-byte VOR, 5 a 54-byte ILS and 20 a 17-byte record skipped without a symbol;
    // 24-bit latitude and longitude at +5 and +8, altitude at +11, a 5-byte ident at +15.
    std::size_t navRecord(std::size_t at) {
        const unsigned type = u8(at);
        const std::size_t len = type == 4 ? 44 : type == 5 ? 54 : type == 20 ? 17 : 0;
        if (!len || !in(at, len)) {
            problem(at, "VOR/ILS record of unknown type " + std::to_string(type) + " or cut short");
            return 0;
        }
        if (type != 20) symbol(type == 5 ? Symbol::Kind::Ils : Symbol::Kind::Vor, lat24Degrees(s24(at + 5)), lon24Degrees(s24(at + 8)),
                               s16(at + 11), text(at + 15, 5));
        return len;
    }

    // Type 4, 42 bytes: 24-bit latitude and longitude at +4 and +7, altitude at +10, a 5-byte
    // ident at +13.
    std::size_t ndbRecord(std::size_t at) {
        if (u8(at) != 4 || !in(at, 42)) {
            problem(at, "NDB record of unknown type " + std::to_string(u8(at)) + " or cut short");
            return 0;
        }
        symbol(Symbol::Kind::Ndb, lat24Degrees(s24(at + 4)), lon24Degrees(s24(at + 7)), s16(at + 10), text(at + 13, 5));
        return 42;
    }

    // A navaid can set both the origin and, through height, the ground when nothing has yet.
    void symbol(Symbol::Kind kind, double lat, double lon, int alt, std::string ident) {
        if (!s_.hasOrigin) setOrigin(lat, lon);
        double e = 0, n = 0;
        local(lat, lon, e, n);
        s_.symbols.push_back({kind, {static_cast<float>(e), static_cast<float>(n), static_cast<float>(height(alt))}, std::move(ident)});
    }
};

}  // namespace

// Each call builds a fresh Scene; problems are reported in it, not thrown.
Scene readScene(const std::vector<std::uint8_t>& bytes, const SceneOptions& options) {
    Scene s;
    Machine(bytes, options, s).run();
    return s;
}

// Degrees are flattened around the origin; the longitude difference is wrapped into -180..180, so
// origin 179 and longitude -179 give +2 degrees, and east shrinks with the cosine of the origin's
// latitude.
void toLocal(const Scene& s, double lat, double lon, double& east, double& north) {
    double dLon = std::fmod(lon - s.originLon, 360.0);
    if (dLon > 180) dLon -= 360;
    if (dLon < -180) dLon += 360;
    north = (lat - s.originLat) * kMetresPerDegree;
    east = dLon * kMetresPerDegree * std::cos(s.originLat * kPi / 180);
}

// Inverse of toLocal; where that cosine is about 0, at a pole, east is ignored.
void toLatLon(const Scene& s, double east, double north, double& lat, double& lon) {
    lat = s.originLat + north / kMetresPerDegree;
    const double c = std::cos(s.originLat * kPi / 180);
    lon = s.originLon + (c > 1e-9 ? east / (kMetresPerDegree * c) : 0);
}

}  // namespace bgl
