#pragma once
// One encoder per command of a static scenery area: each turns one checked
// statement into the opcode bytes of the SDK's macro file (see opcodes.h).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands.h"
#include "source.h"

namespace morva {

// The points of one area by their numbers: the numbers that its Points and
// VecPoints commands name (for the check of the commands that use them) and
// the coordinates that the encoders wrote (for the planes of polygons).
// Numbers 0 to 65535 sit in a table indexed by number, which is cleared
// slot by slot: a table serves one area after another without being
// allocated or filled again.
class PointTable {
public:
    void name(long n) {
        if (n < 0) negative_.insert(n);
        else if (n <= 65535) slot(n).named = true;
    }
    bool named(long n) const {
        if (n < 0) return negative_.count(n) != 0;
        const auto at = static_cast<std::size_t>(n);
        return at < slots_.size() && slots_[at].named;
    }
    void place(long n, const std::array<int, 3>& xyz) {  // n in 0..65535
        if (n < 0 || n > 65535) return;
        Slot& s = slot(n);
        s.xyz = xyz;
        s.placed = true;
    }
    const std::array<int, 3>* placed(long n) const {  // null when not placed
        const auto at = static_cast<std::size_t>(n);
        if (n < 0 || at >= slots_.size() || !slots_[at].placed) return nullptr;
        return &slots_[at].xyz;
    }
    void clear();
    // Room for the corners of one polygon at a time, kept for the next.
    std::vector<std::array<int, 3>> corners;

private:
    struct Slot {
        std::array<int, 3> xyz{};
        bool named = false;
        bool placed = false;
    };
    Slot& slot(long n) {
        const auto at = static_cast<std::size_t>(n);
        if (at >= slots_.size()) slots_.resize(at + 1);
        Slot& s = slots_[at];
        if (!s.named && !s.placed) used_.push_back(static_cast<std::uint16_t>(at));
        return s;
    }
    std::vector<Slot> slots_;
    std::vector<std::uint16_t> used_;  // slots touched since the last clear
    std::set<long> negative_;          // named numbers below 0 (the check reports them)
};

// Point tables handed to areas and taken back, cleared, when an area ends.
class PointPool {
public:
    struct Return {
        PointPool* pool = nullptr;
        void operator()(PointTable* t) const;
    };
    using Handle = std::unique_ptr<PointTable, Return>;
    Handle take();

private:
    std::vector<std::unique_ptr<PointTable>> spare_;
};

// The code of one area being assembled.
struct AreaCode {
    std::vector<std::uint8_t> bytes;
    std::map<std::string, std::size_t> labels;  // upper-case name -> offset of the opcode that follows it
    struct Fixup {
        std::size_t opStart;  // first byte of the opcode holding the offset
        std::size_t field;    // the 16-bit offset field
        std::string name;     // upper case; ":" is the end of the area
        int line;
        std::string file;
    };
    std::vector<Fixup> fixups;
    // The defined points, from the pool when there is one.
    PointPool* pool = nullptr;
    PointPool::Handle table{nullptr, PointPool::Return{}};
    PointTable& points() {
        if (!table) table = pool ? pool->take() : PointPool::Handle(new PointTable, PointPool::Return{});
        return *table;
    }
};

struct EncodeContext {
    AreaCode& area;
    const Statement& st;
    const std::string& file;
    std::function<void(int line, const std::string& text)> error;
};

using Encoder = void (*)(EncodeContext&);

// The encoder of a command that stands inside an Area block, or null.
Encoder findEncoder(Cmd id);

// Appends the end of the area (the EOF opcode) and resolves every label
// offset, reporting the ones that are undefined or do not fit 16 bits.
void finishArea(AreaCode& area, const std::function<void(const std::string& file, int line, const std::string& text)>& error);

// Numbers shared with the inspector.
std::int64_t latitude48(double degrees);   // metres x 65536
std::int64_t longitude48(double degrees);  // 2^48 per turn
double latitude48Degrees(std::int64_t v);
double longitude48Degrees(std::int64_t v);
int angle16(double degrees);  // 65536 per turn, 0 to 65535
// The plane (a, b, c, d) of a polygon of points by its mode: a, b, c the
// unit normal x 32767, d the normal times the first point.
bool polygonPlane(const std::string& mode, const std::vector<std::array<int, 3>>& pts, std::array<std::int64_t, 4>& plane);
// The normal of a point with normals (a radial unit vector x 32767).
std::array<int, 3> pointNormal(int x, int y, int z);

}  // namespace morva
