#pragma once
// The BGL file in the FS5 layout: a 128-byte header (little-endian) with the
// area bounds and one offset per section, then the sections.
//
// Units, as in the FS5 database header:
//   latitude   signed 32-bit metres north of the equator (40007000 m per
//              360 degrees);
//   longitude  signed 32-bit pseudo-degrees (2^32 per 360 degrees).
// Index keys of the latitude-banded sections (VOR/ILS lists, static visual,
// ATIS, NDB, dynamic scenery, markers) are signed 16-bit latitudes in units
// of 512 m: key 1 is the south edge and key 2 the north edge of the band in
// which the record is seen (its position plus and minus its range).

// Record layouts. The section table, index entries, record types and the
// places of their length fields follow the FS5 layout that the linker reads;
// the other fields are our own choice, listed here (offset: field; s32/u16
// little-endian, lat/lon in the units above):
//
//  header    0 u16 format word 1; 2 north, 6 south (lat); 10 east, 14 west
//            (lon); 18 VOR/ILS section; 22/24 lowest/highest frequency
//            index; 26.. section offsets. The Copyright text and CR LF follow
//            the header (the linker shows and carries it as header text).
//  VOR       type 4, 44 bytes: 1 lat, 5 lon, 9 s16 altitude (m), 11 range
//            (NM), 12 flags (1 DME, 2 TACAN), 13 s16 magnetic variation
//            (65536 per turn), 15 ident (6, 0-filled), 21 name (23).
//  ILS       type 5, 54 bytes: 1 localizer lat, 5 lon, 9 s16 altitude,
//            11 range (NM), 12 flags, 13 u16 heading (65536 per turn),
//            15 glide slope lat, 19 lon, 23 s16 altitude, 25 u16 glide angle
//            x 100, 27 ident (6), 33 name (21).
//  tiles     type 4: 1 u16 column, then one tile; type 5: 1 u16 first and
//            3 u16 last column, then one tile per column. A tile is 7 bytes:
//            texture code, second code, u16 flags, s16 altitude (m), 0.
//  visual    types 5, 8, 11 (Area types 5 and B; 8 is a placed macro):
//            1 lat, 5 lon, 9 range (km), 10 u16 length, then the block's
//            commands: each its number (8 bits), its argument count (16) and
//            its arguments, each a tag and a value: 'I' s32, 'F' 32-bit
//            float, 'H' u32, 'Y' lat, 'X' lon, 'L' s32 offset of a label in
//            the commands (-1: end of block), 'T' length byte and text.
//  menu      index entry code 1: 1 u16 length, 3 offset, 7 title (0-ended);
//            entries type 3: 1 s16 length, 3 u16 heading, 5 s16 altitude,
//            7 lat, 11 lon, 15 COM, 17 NAV1 (u16 MHz x 100), 19 OBI1,
//            21 NAV2, 23 OBI2, 25 name (0-ended).
//  ATIS      type 4: 1 lat, 5 lon, 9 range (km), 10 s16 length, 12 u16 MHz
//            x 100, 14 runway count, 15 0, 16 four runway numbers, 20 text
//            (0-ended).
//  NDB       type 4, 42 bytes: 1 lat, 5 lon, 9 s16 altitude, 11 u16 kHz x 10,
//            13 range (NM), 14 ident (6), 20 name (22).
//  dynamic   type 4: 1 north, 5 south (lat), 9 u16 length, 11 east, 15 west
//            (lon), 19 LatRef lat, 23 pattern count, 24..42 0; then the
//            block's commands as for the static visual records.
//  markers   length byte at 1: outer 4, middle 5, inner 6 (12 bytes: 2 lat,
//            6 lon, 10 s16 altitude); LandMe 7: 2 lat, 6 lon of the first
//            end, 10 lat, 14 lon of the second, 18 s16 altitude, 20 and 21
//            runway numbers, 22 name (0-ended).
//  exclusion type 3, 19 bytes (section 19 of a file of its own): 1 north,
//            5 south, 9 east, 13 west, 17 u16 flags.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace morva {

using Bytes = std::vector<std::uint8_t>;

std::int32_t latUnits(double degrees);
std::int32_t lonUnits(double degrees);
std::int16_t latKey(double degrees);
// Key 1 and key 2 of a record at `lat` seen within `rangeKm`.
std::pair<std::int16_t, std::int16_t> latBand(double lat, double rangeKm);

// The 24-bit positions of the navaid records: latitude in 2 m units,
// longitude in 2^24 pseudo-degrees per turn.
std::int32_t lat24(double degrees);
std::int32_t lon24(double degrees);
double lat24Degrees(std::int32_t v);
double lon24Degrees(std::int32_t v);
// Binary-coded decimal of 0 to 9999: 385 is 0385h.
std::uint32_t bcd(long v);
long fromBcd(std::uint32_t v);  // -1 when a digit is above 9

void put8(Bytes& b, unsigned v);
void put24(Bytes& b, std::int32_t v);
void put16(Bytes& b, int v);
void put32(Bytes& b, std::int64_t v);
void set16(Bytes& b, std::size_t at, int v);
void set32(Bytes& b, std::size_t at, std::int64_t v);
// A text of exactly `width` bytes: cut, or filled with 0 bytes; the last
// byte is always 0.
void putFixedText(Bytes& b, const std::string& text, std::size_t width);

// One record list under a latitude-band index entry (code 21).
struct KeyedRecord {
    std::int16_t key1 = 0, key2 = 0;
    Bytes record;  // one record; the list's final 0 byte is added on writing
};

// A station of the VOR/ILS section under its frequency index.
struct NavStation {
    int freqIndex = 0;  // frequency = 108.00 + 0.05 x index MHz
    KeyedRecord rec;
};

// One row of synthetic tiles: its tile records (types 4 and 5).
struct SynthRow {
    std::int16_t row = 0;
    Bytes records;
};

struct BglData {
    double north = 0, south = 0, east = 0, west = 0;
    std::string headerText;  // written after the header (the copyright)
    std::vector<NavStation> nav;
    std::array<std::vector<SynthRow>, 7> synth;  // levels 1 to 6
    std::vector<KeyedRecord> visual;             // section 9
    bool hasMenu = false;
    std::string menuName;
    std::vector<Bytes> menuEntries;  // section 11, type 3 records
    std::vector<KeyedRecord> atis;   // section 13
    std::vector<KeyedRecord> ndb;    // section 14
    std::vector<KeyedRecord> dyn;    // section 15
    std::vector<KeyedRecord> misc;   // section 16: markers and LandMe
};

// Header field offsets of the sections.
inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::size_t kOffVor = 18;
inline constexpr std::size_t kOffSynth1 = 26;  // level L at 26 + 4 (L - 1)
inline constexpr std::size_t kOffVisual = 58;
inline constexpr std::size_t kOffMenu = 66;
inline constexpr std::size_t kOffAtis = 74;
inline constexpr std::size_t kOffNdb = 78;
inline constexpr std::size_t kOffDyn = 82;
inline constexpr std::size_t kOffMisc = 102;
inline constexpr std::size_t kOffExclusion = 114;

Bytes writeBgl(const BglData& d);

// The exclusion file: a header with the bounds of the rectangles and the
// section of 19-byte exclusion records (type 3: north, south, east, west,
// 16-bit flags) ended by a 0 byte.
struct ExclusionRect {
    double north = 0, south = 0, east = 0, west = 0;
};
Bytes writeExclusionBgl(const std::vector<ExclusionRect>& rects, std::uint16_t flags);

}  // namespace morva
