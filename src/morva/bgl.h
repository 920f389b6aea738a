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

// Record layouts: docs/bgl-format.md lists every field with its source.
// The frame (section table, index entries, record types and the places of
// their length fields) is the FS5 layout that the linker reads. Inside it:
//
//  VOR/ILS   documented (FS98 SDK, VOR Placement Example; KLN90B nav_db.h):
//            type 4 (44 bytes) / 5 (54 bytes), range in 2048 m units,
//            24-bit positions, 5-byte identifier, 24-byte name, the ILS
//            glide slope after them.
//  tiles     documented frame; a tile is two codes, a flags word, the
//            altitude as a 1/256 m fraction byte and 16-bit whole metres.
//  visual    documented object headers (types 5, 8, 11) and the opcodes of
//            the SDK's macro file (opcodes.h, encoders.h).
//  menu      documented COUNTRY entries and STATE records (FS98 SDK,
//            Facilities Entities): BCD COM/NAV frequencies.
//  NDB       documented (FS98 SDK, ADF Radio Entities): 42 bytes, BCD
//            frequency.
//  exclusion documented order: type 3, flags word, north, south, east, west.
//  ATIS, dynamic scenery, markers and LandMe: our own layouts (no public
//            layout is known to us), see docs/bgl-format.md.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bgl/layout.h"

namespace morva {

using Bytes = std::vector<std::uint8_t>;

using bgl::latUnits;
using bgl::lonUnits;
std::int16_t latKey(double degrees);
// Key 1 and key 2 of a record at `lat` seen within `rangeKm`.
std::pair<std::int16_t, std::int16_t> latBand(double lat, double rangeKm);

// The 24-bit positions of the navaid records and binary-coded decimals:
// the shared BGL layout (bgl/layout.h).
using bgl::bcd;
using bgl::fromBcd;
using bgl::lat24;
using bgl::lat24Degrees;
using bgl::lon24;
using bgl::lon24Degrees;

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

// Header field offsets of the sections: the shared BGL layout.
using bgl::kHeaderSize;
using bgl::kOffAtis;
using bgl::kOffDyn;
using bgl::kOffExclusion;
using bgl::kOffMenu;
using bgl::kOffMisc;
using bgl::kOffNdb;
using bgl::kOffSynth1;
using bgl::kOffVisual;
using bgl::kOffVor;

Bytes writeBgl(const BglData& d);

// The exclusion file: a header with the bounds of the rectangles and the
// section of 19-byte exclusion records (type 3: north, south, east, west,
// 16-bit flags) ended by a 0 byte.
struct ExclusionRect {
    double north = 0, south = 0, east = 0, west = 0;
};
Bytes writeExclusionBgl(const std::vector<ExclusionRect>& rects, std::uint16_t flags);

}  // namespace morva
