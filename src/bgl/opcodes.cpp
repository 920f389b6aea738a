/*
 * Holds the table of scenery opcodes, sorted by number, and finds a record's length in a byte
 * buffer. Each entry gives a name, a description, a layout string of field letters and a flag for
 * a variable-length part. findOpcode looks an entry up by number with a binary search, or by name
 * with a case-insensitive linear scan. opcodeSize adds the opcode word, the fixed fields sized by
 * fieldSize and any variable part read from the record itself. It returns 0 for any record it
 * cannot size inside the given bounds, so a caller walking records can stop there.
 */
#include "bgl/opcodes.h"

#include <cctype>

namespace bgl {

namespace {

// Numbers, names and layouts: the SDK's macro file (bglc.asm). The sizes
// agree with plib's MDL reader (ssgLoadMDL) and assimp's BGL.h except where
// docs/bgl-format.md says otherwise.
// clang-format off
const OpcodeInfo kOpcodes[] = {
    {0x00, "EOF",              "end of the area",                       "",        false},
    {0x01, "LOGOL",            "no operation (logo light)",             "",        false},
    {0x02, "NOOP",             "no operation",                          "",        false},
    {0x03, "CASE",             "jump by the value of a variable",       "wuo",     true},
    {0x05, "SURFACE",          "start of a filled surface",             "",        false},
    {0x06, "SPNT",             "move to a point",                       "www",     false},
    {0x07, "CPNT",             "line to a point",                       "www",     false},
    {0x08, "CLOSURE",          "end of a filled surface",               "",        false},
    {0x0D, "JUMP",             "jump",                                  "o",       false},
    {0x0E, "DEFRES",           "define a point",                        "wwww",    false},
    {0x0F, "STRRES",           "move to a defined point",               "w",       false},
    {0x10, "CNTRES",           "line to a defined point",               "w",       false},
    {0x14, "SETCOLOR",         "set the colour",                        "u",       false},
    {0x17, "TEXTURE_ENABLE",   "texturing on or off",                   "w",       false},
    {0x18, "TEXTURE",          "select a texture file",                 "uwwwN",   false},
    {0x1A, "RESLIST",          "define points",                         "ww",      true},
    {0x1D, "FACE",             "polygon with its own normal",           "wwwwwww", true},
    {0x1E, "HAZE",             "haze",                                  "w",       false},
    {0x22, "RETURN",           "return from a call",                    "",        false},
    {0x23, "CALL",             "call",                                  "o",       false},
    {0x24, "IFIN1",            "jump unless a variable is in a range",  "ouww",    false},
    {0x25, "SEPARATION_PLANE", "jump when the eye is behind a plane",   "owwwd",   false},
    {0x26, "SETWRD",           "set a variable",                        "uw",      false},
    {0x29, "GRESLIST",         "define points with normals",            "ww",      true},
    {0x2A, "GFACETN",          "shaded polygon",                        "wwwwd",   true},
    {0x2F, "SCALE",            "reference point (absolute altitude)",   "owwwDLGH", false},
    {0x30, "BRIGHTNESS",       "brightness",                            "w",       false},
    {0x32, "ADDOBJ",           "call with perspective (add object)",    "o",       false},
    {0x33, "INSTANCE_CALL",    "rotated call",                          "oaaa",    false},
    {0x35, "PNTROW",           "row of dots",                           "wwwwwww", false},
    {0x37, "PNT",              "one dot",                               "www",     false},
    {0x38, "CONCAVE",          "the next polygon is concave",           "",        false},
    {0x39, "IFMSK",            "jump unless a variable has mask bits",  "ouu",     false},
    {0x3E, "FACET",            "polygon",                               "wwwwd",   true},
    {0x3F, "SHADOW_CALL",      "call that draws the shadow",            "o",       false},
    {0x44, "RUNWAY",           "runway",                                "",        true},
    {0x47, "MAP_SCALE",        "map scale",                             "w",       false},
    {0x49, "BUILDING",         "building",                              "wwwwwwww", false},
    {0x50, "GCOLOR",           "shaded colour",                         "c",       false},
    {0x51, "LCOLOR",           "line colour",                           "c",       false},
    {0x52, "SCOLOR",           "surface colour",                        "c",       false},
    {0x55, "SURFACE_TYPE",     "ground surface type",                   "wwww",    false},
    {0x5F, "IFSIZEV",          "jump when seen smaller than",           "oww",     false},
    {0x62, "IFVIS",            "jump unless points are visible",        "ow",      true},
    {0x69, "ROAD_START",       "road start",                            "wwww",    false},
    {0x6A, "ROAD_CONT",        "road continuation",                     "www",     false},
    {0x6E, "TAXIWAY_START",    "taxiway start",                         "wwww",    false},
    {0x6F, "TAXIWAY_CONT",     "taxiway continuation",                  "www",     false},
    {0x71, "ALTITUDE_SET",     "set the altitude",                      "w",       false},
    {0x73, "IFINBOXP",         "jump unless the plane is in a box",     "owwwwww", false},
    {0x74, "ADDCAT",           "call in a layer (add category)",        "ow",      false},
    {0x75, "ADDMTN",           "call as a mountain",                    "o",       false},
    {0x77, "SCALE_AGL",        "reference point (on the ground)",       "owwwDLGH", false},
    {0x7D, "PERSPECTIVE",      "perspective",                           "",        false},
    {0x81, "ANTI_ALIAS",       "smoothing",                             "w",       false},
    {0x88, "JUMP_32",          "jump (32-bit offset)",                  "O",       false},
    {0x8A, "CALL_32",          "call (32-bit offset)",                  "O",       false},
};
// clang-format on

bool sameName(std::string_view a, std::string_view b) {
    // Compares byte by byte with ASCII case folding. The cast to unsigned char keeps bytes above
    // 127 valid arguments for tolower.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Reads a little-endian 16-bit value, so bytes 34h 12h give 1234h. There is no bounds check:
// callers must ensure that at + 1 is inside the buffer.
std::size_t u16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::size_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

// This is a lower-bound search, which depends on kOpcodes staying in ascending code order. Code
// 04h lands on the 05h entry, the codes differ, and the result is null.
const OpcodeInfo* findOpcode(std::uint16_t code) {
    // The table is short and in order of numbers.
    std::size_t lo = 0, hi = std::size(kOpcodes);
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (kOpcodes[mid].code < code) lo = mid + 1;
        else hi = mid;
    }
    return lo < std::size(kOpcodes) && kOpcodes[lo].code == code ? &kOpcodes[lo] : nullptr;
}

// The first entry whose name matches is returned, so "spnt" finds SPNT.
const OpcodeInfo* findOpcode(std::string_view name) {
    for (const OpcodeInfo& o : kOpcodes)
        if (sameName(o.name, name)) return &o;
    return nullptr;
}

// A letter not listed here adds no bytes to a layout. As an example, SCALE's "owwwDLGH" gives
// 2+2+2+2+4+6+6+6 = 30 bytes, so with the opcode word its fixed size is 32.
std::size_t fieldSize(char letter) {
    switch (letter) {
        case 'b': return 1;
        case 'w': case 'u': case 'o': case 'c': case 'a': return 2;
        case 'd': case 'D': case 'O': return 4;
        case 'L': case 'G': case 'H': return 6;
        case 'N': return 14;
        default: return 0;
    }
}

// The guards reject an end past the buffer, a start at or after the end, and fewer than 2 bytes
// for the opcode word, before any byte is read.
std::size_t opcodeSize(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t end) {
    if (end > b.size() || at >= end || end - at < 2) return 0;
    const std::size_t room = end - at;
    const OpcodeInfo* info = findOpcode(static_cast<std::uint16_t>(u16At(b, at)));
    if (!info) return 0;
    std::size_t fixed = 2;
    for (char c : info->layout) fixed += fieldSize(c);
    // Once this check passes, every count read below lies inside the fixed part. RESLIST and IFVIS
    // read at + 4 with fixed sizes of 6, and FACET reads at + 2 with a fixed size of 14.
    if (fixed > room) return 0;
    if (!info->variable) return fixed;
    std::size_t extra = 0;
    switch (info->code) {
        // With a count of 3 at at + 4, RESLIST gets 18 extra bytes on its fixed 6, so the record
        // is 24 bytes long. A FACET with a count of 4 is 14 + 8 = 22 bytes.
        case 0x1A: extra = 6 * u16At(b, at + 4); break;               // RESLIST: start, count, x y z
        case 0x29: extra = 12 * u16At(b, at + 4); break;              // GRESLIST: x y z and a normal
        case 0x3E: case 0x2A: extra = 2 * u16At(b, at + 2); break;    // FACET, GFACETN: count, plane, points
        case 0x1D: extra = 2 * u16At(b, at + 2); break;               // FACE
        case 0x62: extra = 2 * u16At(b, at + 4); break;               // IFVIS: dest, count, points
        case 0x03: extra = 2 * u16At(b, at + 2); break;               // CASE: count, var, fall, offsets
        case 0x44: extra = kRunwaySize - 2; break;                    // RUNWAY
        default: return 0;
    }
    // The extra part is compared with the room left after the fixed part. That difference cannot
    // wrap, because fixed is at most room at this point.
    if (extra > room - fixed) return 0;
    return fixed + extra;
}

}  // namespace bgl
