#pragma once
// Macro files (".api"): the outline scan of a user macro, and the outline
// slots in which the map finds what to draw for it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/scenery.h"
#include "text/language.h"

namespace brv {

// One outline slot: the macro's points in map units (at object size 1), its
// polygons and the edges to draw.
struct MacroOutline {
    static constexpr int kMaxPoint = 400;
    // Points 0..400; a point the file does not define stays at (0, 0).
    std::array<std::int16_t, kMaxPoint + 1> x{};
    std::array<std::int16_t, kMaxPoint + 1> z{};
    // One text per polygon: one character per vertex, its code the vertex's
    // point number (1 for numbers of 256 or more).
    std::vector<std::string> polygons;
    // Two characters per edge (the two point numbers); "ZZ" marks an edge
    // removed because an earlier polygon already draws it.
    std::string outline;
};

// The outline slots of the open project, numbered from 1. Every parse takes a
// new slot; the table is emptied when the scenery model is cleared.
class MacroOutlines {
public:
    void reset() { slots_.clear(); }
    int newSlot() { slots_.emplace_back(); return static_cast<int>(slots_.size()); }
    int count() const { return static_cast<int>(slots_.size()); }
    // nullptr when s is not a slot number.
    const MacroOutline* slot(int s) const {
        return s >= 1 && s <= count() ? &slots_[s - 1] : nullptr;
    }
    MacroOutline* slot(int s) {
        return s >= 1 && s <= count() ? &slots_[s - 1] : nullptr;
    }

private:
    std::vector<MacroOutline> slots_;
};

// What a scan of a macro file's text found.
struct MacroScan {
    bool sizeHeader = false;  // the ";API_SIZE" rectangle was used
    int pointsRead = 0;       // points filed under a number 0..400
    int polygons = 0;
};

// Scans the bytes of a macro file into outline (which should be fresh).
// scale is the map units per metre. Point numbers outside 0..400, points
// whose map-unit coordinates leave the 16-bit range and tokens beyond the
// 200th of a line are left out; the scan never fails.
MacroScan ScanMacroText(const std::string& bytes, float scale, MacroOutline& outline);

struct MacroParseResult {
    bool opened = false;
    std::string error;  // the message to show when the file cannot be opened
    int slot = 0;
};

// The largest macro file read: a user macro is read while a project loads.
constexpr std::size_t kMaxMacroFileBytes = 1u << 20;

// ParseMacroFile for 3D object p (1-based) whose -TYPE c1 is "@" + path: takes
// a new slot (-TYPE c2), reads the file and sets -TYPE c3 (points read) and
// c4 (polygons). When the file cannot be opened, only c2 changes and the
// error text of the language (0 English, 1 French) is returned. Only a
// regular file of at most kMaxMacroFileBytes is read, and opening it never
// waits (a pipe or a device is refused).
MacroParseResult ParseMacroFile(Scenery& s, int p, MacroOutlines& outlines, Language language);

}  // namespace brv
