#pragma once
// The opcodes of a static scenery area (section 9 of an FS5 BGL), one table
// shared by the assembler's encoders, its inspector and the scene reader.
//
// Every opcode is a 16-bit little-endian word followed by its fields. The
// numbers, names and byte layouts are those of the SDK's macro file
// (bglc.asm, "BGLOP_*" and the macro of each opcode); docs/bgl-format.md
// lists the sources and the places where they disagree.
//
// Field letters of a layout (all little-endian):
//   w  signed 16-bit value          u  unsigned 16-bit value (hexadecimal)
//   o  signed 16-bit offset of a label, counted from the first byte of the
//      opcode (the macro file's "(offset dest)-(offset start)")
//   O  the same on 32 bits
//   d  signed 32-bit value          D  unsigned 32-bit value (hexadecimal)
//   b  byte                         c  colour word: code, then palette byte
//   a  16-bit angle, 65536 per turn (ANGL16)
//   N  texture name: 14 bytes, 0-filled
//   L  latitude, 48 bits: 16-bit fraction, then 32-bit whole metres
//   G  longitude, 48 bits: 16-bit fraction, then 32-bit pseudo-degrees
//   H  altitude, 48 bits: 16-bit fraction, then 32-bit whole metres

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bgl {

struct OpcodeInfo {
    std::uint16_t code;
    std::string_view name;     // the macro file's name, without "BGLOP_"
    std::string_view meaning;  // a few words for the inspector
    std::string_view layout;   // fixed fields after the opcode word
    bool variable;             // more bytes follow, counted by opcodeSize
};

// The table entry of an opcode, or null when the table does not know it.
const OpcodeInfo* findOpcode(std::uint16_t code);
const OpcodeInfo* findOpcode(std::string_view name);

// Bytes that one field letter takes.
std::size_t fieldSize(char letter);

// The whole size of the opcode that starts at `at` in `b` (its word and all
// its fields), or 0 when the opcode is unknown or runs past `end`.
std::size_t opcodeSize(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t end);

// Opcode numbers the encoders write.
namespace op {
inline constexpr std::uint16_t Eof = 0x00, Surface = 0x05, Spnt = 0x06, Cpnt = 0x07, Closure = 0x08, Jump = 0x0D,
                               StrRes = 0x0F, CntRes = 0x10, Texture = 0x18, ResList = 0x1A, Return = 0x22, Call = 0x23,
                               IfIn1 = 0x24, SeparationPlane = 0x25, SetWrd = 0x26, GResList = 0x29, GFacetN = 0x2A,
                               Scale = 0x2F, AddObj = 0x32, InstanceCall = 0x33, PntRow = 0x35, Concave = 0x38,
                               IfMsk = 0x39, Facet = 0x3E, ShadowCall = 0x3F, Runway = 0x44, Building = 0x49,
                               GColor = 0x50, LColor = 0x51, SColor = 0x52, SurfaceType = 0x55, RoadStart = 0x69,
                               RoadCont = 0x6A, TaxiwayStart = 0x6E, TaxiwayCont = 0x6F, IfInBoxP = 0x73, AddCat = 0x74,
                               ScaleAgl = 0x77, Perspective = 0x7D, AntiAlias = 0x81;
}  // namespace op

// The size of the RUNWAY opcode (0x44): the macro file's TEXTURE_RUNWAY.
inline constexpr std::size_t kRunwaySize = 64;

}  // namespace bgl
