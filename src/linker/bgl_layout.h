#pragma once
// The FS5 BGL layout as the linker sees it: the 128-byte header, the
// section table with its index kinds, and the record lengths of each
// section's data lists.

#include <cstddef>
#include <cstdint>

namespace zelkor {

inline constexpr std::size_t kHeaderSize = 128;
inline constexpr int kMaxFiles = 200;           // output included
inline constexpr std::size_t kMaxEntries = 6000;
inline constexpr std::size_t kWorkBufferSize = 80000;
inline constexpr std::size_t kFlushThreshold = 10000;
inline constexpr int kSectionCount = 22;        // 0 is the VOR/ILS section

// Header fields.
inline constexpr std::size_t kHdrFormat = 0;
inline constexpr std::size_t kHdrNorth = 2;
inline constexpr std::size_t kHdrSouth = 6;
inline constexpr std::size_t kHdrEast = 10;
inline constexpr std::size_t kHdrWest = 14;
inline constexpr std::size_t kHdrVor = 18;
inline constexpr std::size_t kHdrFreqLow = 22;
inline constexpr std::size_t kHdrFreqHigh = 24;

enum class IndexKind {
    FreqTable,    // the VOR/ILS frequency table
    Tiles,        // 7-byte entries, code 22
    Keyed,        // 9-byte entries, code 21
    Menu,         // entries of code 1 with their own length
    Plain,        // no index: 19-byte records of type 3
    Unsupported,
};

struct SectionInfo {
    const char* name;        // printed in the messages
    std::size_t headerOffset;
    IndexKind kind;
    const char* tag;         // tag of the record-copy messages
};

const SectionInfo& section(int number);

// The length of the record that starts at `rec` in a data list of the given
// section, with `avail` bytes readable from there.
enum class RecordCheck { Ok, UnknownType, Truncated, BadLength };
struct RecordLength {
    RecordCheck check;
    std::size_t length;
};
RecordLength dataRecordLength(int sectionNumber, const std::uint8_t* rec, std::size_t avail);

// Lengths in a VOR/ILS station list.
inline constexpr std::size_t kVorRecord4 = 44;
inline constexpr std::size_t kVorRecord5 = 54;
inline constexpr std::size_t kVorRecord20 = 17;

// Little-endian field access.
inline std::uint16_t getU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::int16_t getS16(const std::uint8_t* p) { return static_cast<std::int16_t>(getU16(p)); }
inline std::uint32_t getU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t getS32(const std::uint8_t* p) { return static_cast<std::int32_t>(getU32(p)); }
inline void putU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace zelkor
