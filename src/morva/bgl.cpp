/*
 * Serialises scenery data into the FS5 BGL byte layout. Little-endian put helpers append values
 * and set helpers patch bytes already written. writeBgl zero-fills the header, then appends each
 * non-empty section in a fixed order and stores its absolute start in the header. Inside a
 * section, index entries are written with a zero offset first and patched once their record list's
 * position is known; those offsets count from the section's start. writeExclusionBgl builds a
 * separate file holding the union bounds and one record per rectangle. latKey and latBand turn
 * latitudes into the 512 m index keys.
 */
#include "bgl.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace morva {

namespace {
// About 111130.56 m per degree.
constexpr double kMetresPerDegree = 40007000.0 / 360.0;
constexpr double kLatKeyMetres = 512.0;
}  // namespace

// Example: 42° gives 42 × 111130.56 / 512 ≈ 9116.18, which rounds to 9116. Even 90° only reaches
// 19534, so just out-of-range input saturates at the clamp.
std::int16_t latKey(double degrees) {
    double k = std::round(degrees * kMetresPerDegree / kLatKeyMetres);
    return static_cast<std::int16_t>(std::clamp(k, -32768.0, 32767.0));
}

std::pair<std::int16_t, std::int16_t> latBand(double lat, double rangeKm) {
    // The band is centred on the latitude's own key, as in the SDK's VOR
    // Placement Example (a station at key 9113 seen 200 keys either way).
    double c = std::round(lat * kMetresPerDegree / kLatKeyMetres);
    // Half-width in keys, rounded up and at least 1; a negative range counts as 0. For 100 km:
    // 100000/512 = 195.3 → 196, so 42° gives keys 8920 to 9312. The −1e-6 keeps exact multiples
    // such as 1.024 km at 2 keys instead of 3.
    double band = std::max(1.0, std::ceil(std::max(0.0, rangeKm) * 1000.0 / kLatKeyMetres - 1e-6));
    double lo = std::clamp(c - band, -32768.0, 32767.0);
    double hi = std::clamp(c + band, -32768.0, 32767.0);
    return {static_cast<std::int16_t>(lo), static_cast<std::int16_t>(hi)};
}

// Keeps the low 3 bytes of the two's-complement value, so −1 becomes FF FF FF.
void put24(Bytes& b, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 3; ++i) b.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
}

void put8(Bytes& b, unsigned v) { b.push_back(static_cast<std::uint8_t>(v & 0xFF)); }

// Low byte first: 0x1234 is written as 34 12.
void put16(Bytes& b, int v) {
    auto u = static_cast<std::uint16_t>(v);
    b.push_back(static_cast<std::uint8_t>(u & 0xFF));
    b.push_back(static_cast<std::uint8_t>(u >> 8));
}

// Only the low 32 bits of the 64-bit value are written.
void put32(Bytes& b, std::int64_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
}

// The set helpers overwrite existing bytes; at() throws std::out_of_range if the field lies past
// the end.
void set16(Bytes& b, std::size_t at, int v) {
    auto u = static_cast<std::uint16_t>(v);
    b.at(at) = static_cast<std::uint8_t>(u & 0xFF);
    b.at(at + 1) = static_cast<std::uint8_t>(u >> 8);
}

void set32(Bytes& b, std::size_t at, std::int64_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}

void putFixedText(Bytes& b, const std::string& text, std::size_t width) {
    // Since i + 1 < width, the last byte is always 0: "ABC" at width 3 becomes 'A' 'B' 0. Width 0
    // writes nothing.
    for (std::size_t i = 0; i < width; ++i) b.push_back(i + 1 < width && i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

namespace {

// A section of latitude-banded entries (index entry code 21): the index,
// its 0 byte, then each record list ended by its own 0 byte.
void writeKeyedSection(Bytes& out, const std::vector<KeyedRecord>& recs) {
    const std::size_t start = out.size();
    const std::size_t indexAt = out.size();
    // Each index entry is 9 bytes: code, key 1, key 2 and a 4-byte offset at +5.
    for (std::size_t i = 0; i < recs.size(); ++i) {
        put8(out, 21);
        put16(out, recs[i].key1);
        put16(out, recs[i].key2);
        put32(out, 0);
    }
    put8(out, 0);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        // With two records the index is 18 bytes plus its 0, so the first list starts at offset
        // 19.
        set32(out, indexAt + 9 * i + 5, static_cast<std::int64_t>(out.size() - start));
        out.insert(out.end(), recs[i].record.begin(), recs[i].record.end());
        put8(out, 0);
    }
}

}  // namespace

Bytes writeBgl(const BglData& d) {
    // Room for every record at once: the file is built without moving it.
    std::size_t total = kHeaderSize + d.headerText.size() + 2 + 1024;
    for (const auto* list : {&d.visual, &d.atis, &d.ndb, &d.dyn, &d.misc})
        for (const KeyedRecord& r : *list) total += r.record.size() + 10;
    for (const NavStation& n : d.nav) total += n.rec.record.size() + 15;
    for (const auto& rows : d.synth)
        for (const SynthRow& r : rows) total += r.records.size() + 8;
    for (const Bytes& e : d.menuEntries) total += e.size();
    Bytes out;
    out.reserve(total);
    // The header is zero-filled, so every section left out keeps offset 0.
    out.resize(kHeaderSize, 0);
    set16(out, 0, 1);
    set32(out, 2, latUnits(d.north));
    set32(out, 6, latUnits(d.south));
    set32(out, 10, lonUnits(d.east));
    set32(out, 14, lonUnits(d.west));

    if (!d.headerText.empty()) {
        // The text is cut to 508 chars, so with CR LF it takes at most 510 bytes.
        std::string t = d.headerText.substr(0, 508) + "\r\n";
        out.insert(out.end(), t.begin(), t.end());
    }

    // VOR and ILS: one 5-byte table entry per frequency index from the
    // lowest to the highest; each used frequency leads to its index list,
    // whose entries lead to the station lists.
    if (!d.nav.empty()) {
        std::map<int, std::vector<const NavStation*>> byFreq;
        // The map sorts frequency indexes ascending, so lo and hi are its first and last keys.
        // Stations keep their input order within each frequency.
        for (const NavStation& s : d.nav) byFreq[s.freqIndex].push_back(&s);
        const int lo = byFreq.begin()->first;
        const int hi = byFreq.rbegin()->first;
        const std::size_t start = out.size();
        set32(out, kOffVor, static_cast<std::int64_t>(start));
        set16(out, 22, lo);
        set16(out, 24, hi);
        // The table has hi − lo + 1 entries, including unused indexes, which keep offset 0. For
        // indexes 2 and 5 that is 4 entries, 20 bytes.
        for (int i = lo; i <= hi; ++i) {
            put8(out, 1);
            put32(out, 0);
        }
        for (const auto& [freq, stations] : byFreq) {
            // Index freq's table entry sits at 5 × (freq − lo), with its offset at +1. All offsets
            // in this section count from its start.
            set32(out, start + 5 * static_cast<std::size_t>(freq - lo) + 1, static_cast<std::int64_t>(out.size() - start));
            const std::size_t indexAt = out.size();
            for (const NavStation* s : stations) {
                put8(out, 21);
                put16(out, s->rec.key1);
                put16(out, s->rec.key2);
                put32(out, 0);
            }
            put8(out, 0);
            for (std::size_t k = 0; k < stations.size(); ++k) {
                set32(out, indexAt + 9 * k + 5, static_cast<std::int64_t>(out.size() - start));
                out.insert(out.end(), stations[k]->rec.record.begin(), stations[k]->rec.record.end());
                put8(out, 0);
            }
        }
    }

    // Synthetic tiles: one 7-byte entry (code 22, row, offset) per row.
    for (int level = 1; level <= 6; ++level) {
        // Index 0 of synth is never read.
        const auto& rows = d.synth[static_cast<std::size_t>(level)];
        if (rows.empty()) continue;
        const std::size_t start = out.size();
        // The header slots of levels 1 to 6 lie 4 bytes apart.
        set32(out, kOffSynth1 + 4 * static_cast<std::size_t>(level - 1), static_cast<std::int64_t>(start));
        for (const SynthRow& r : rows) {
            put8(out, 22);
            put16(out, r.row);
            put32(out, 0);
        }
        put8(out, 0);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // Row entries are 7 bytes, with the offset at +3.
            set32(out, start + 7 * k + 3, static_cast<std::int64_t>(out.size() - start));
            out.insert(out.end(), rows[k].records.begin(), rows[k].records.end());
            put8(out, 0);
        }
    }

    if (!d.visual.empty()) {
        set32(out, kOffVisual, static_cast<std::int64_t>(out.size()));
        writeKeyedSection(out, d.visual);
    }

    // Airport menu: one entry of code 1 whose own length covers the menu
    // title (0-terminated), then the list of menu entry records.
    if (d.hasMenu) {
        const std::size_t start = out.size();
        set32(out, kOffMenu, static_cast<std::int64_t>(start));
        // Cut to 200 chars so the 16-bit length stays small.
        std::string title = d.menuName.substr(0, 200);
        put8(out, 1);
        put16(out, static_cast<int>(7 + title.size() + 1));
        put32(out, 0);
        out.insert(out.end(), title.begin(), title.end());
        put8(out, 0);
        put8(out, 0);  // end of the index
        // The offset points past the index's ending 0. For the title "Alps": 7 + 4 + 1 + 1 = 13.
        set32(out, start + 3, static_cast<std::int64_t>(out.size() - start));
        for (const Bytes& e : d.menuEntries) out.insert(out.end(), e.begin(), e.end());
        // Ends the list of menu entries.
        put8(out, 0);
    }

    if (!d.atis.empty()) {
        set32(out, kOffAtis, static_cast<std::int64_t>(out.size()));
        writeKeyedSection(out, d.atis);
    }
    if (!d.ndb.empty()) {
        set32(out, kOffNdb, static_cast<std::int64_t>(out.size()));
        writeKeyedSection(out, d.ndb);
    }
    if (!d.dyn.empty()) {
        set32(out, kOffDyn, static_cast<std::int64_t>(out.size()));
        writeKeyedSection(out, d.dyn);
    }
    if (!d.misc.empty()) {
        set32(out, kOffMisc, static_cast<std::int64_t>(out.size()));
        writeKeyedSection(out, d.misc);
    }
    return out;
}

Bytes writeExclusionBgl(const std::vector<ExclusionRect>& rects, std::uint16_t flags) {
    Bytes out(kHeaderSize, 0);
    set16(out, 0, 1);
    // With no rectangles, the file is a header with zero bounds and no section offset.
    if (rects.empty()) return out;
    ExclusionRect all = rects.front();
    // The union bounds compare degrees as plain numbers: the largest north and east, the smallest
    // south and west.
    for (const ExclusionRect& r : rects) {
        all.north = std::max(all.north, r.north);
        all.south = std::min(all.south, r.south);
        all.east = std::max(all.east, r.east);
        all.west = std::min(all.west, r.west);
    }
    set32(out, 2, latUnits(all.north));
    set32(out, 6, latUnits(all.south));
    set32(out, 10, lonUnits(all.east));
    set32(out, 14, lonUnits(all.west));
    // The section starts right after the header, at kHeaderSize.
    set32(out, kOffExclusion, static_cast<std::int64_t>(out.size()));
    // Each record is 19 bytes: code 3, the shared flags and four 32-bit edges.
    for (const ExclusionRect& r : rects) {
        put8(out, 3);
        put16(out, flags);
        put32(out, latUnits(r.north));
        put32(out, latUnits(r.south));
        put32(out, lonUnits(r.east));
        put32(out, lonUnits(r.west));
    }
    put8(out, 0);
    return out;
}

}  // namespace morva
