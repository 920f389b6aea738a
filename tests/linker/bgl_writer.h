/*
 * Builds little-endian BGL byte images from plain structs and parses them back, so one set of
 * layout rules serves both directions. Bgl::build writes a 128-byte header and the text area, then
 * sections 0 to 21 in number order. Each section's absolute start goes into the header slot that
 * headerOffset gives, and a section absent from every map keeps a zero slot. walk reads those
 * slots back and decodes each section's index entries. It follows their section-relative offsets
 * into record lists, which readList cuts up using recordLength. The put and add helpers overwrite
 * or append; the get helpers read through at(), so reading past the end throws std::out_of_range.
 */
#pragma once
// A small BGL writer and reader for tests: builds FS5-layout files with a
// header, a text area, the VOR/ILS section and indexed sections of every
// kind, and walks a file back into sections, index entries and records.
// Header-only, so test programs, the input generator and fuzz targets can
// all use it.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bgltest {

using Bytes = std::vector<std::uint8_t>;

// Overwrites two bytes, low byte first; b must already reach at + 1, since operator[] checks no
// bounds.
inline void put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Four-byte form of put16, least significant byte first; the four bytes must already exist.
inline void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Appends instead of overwriting, used while an index entry is first laid down and its offset is
// not yet known.
inline void add16(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void add32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Reads through at(), so an offset past the end throws std::out_of_range rather than reading
// outside the vector; readList and walk rely on this to stop on damaged files.
inline std::uint16_t get16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8)); }
inline std::uint32_t get32(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at)) | (static_cast<std::uint32_t>(b.at(at + 1)) << 8) |
           (static_cast<std::uint32_t>(b.at(at + 2)) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

// Header offset of each section number; 0 is the VOR/ILS section.
inline std::size_t headerOffset(int s)
{
    // s must be 0..21. Slot 0 is followed by the two 16-bit frequency bounds at 22 and 24, which
    // is why slot 1 starts at 26.
    static const std::size_t table[22] = {18, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62,
                                          66, 70, 74, 78, 82, 102, 106, 110, 114, 118, 122};
    return table[s];
}

// ------------------------------------------------------------------ records
// Every record is filled with `fill` after its fixed fields, so that tests
// can tell records apart by one byte.

// A record shorter than the fields it must hold (a damaged one, for tests
// of bad lengths) still gets room for them.
inline Bytes filled(std::size_t length, std::uint8_t type, std::uint8_t fill, std::size_t fields = 1)
{
    // Every byte starts as fill and byte 0 becomes the type; callers write the length fields
    // afterwards. Example: staticRec with length 3 gets 12 bytes but still stores 3 as its length.
    Bytes r(std::max(length, fields), fill);
    r[0] = type;
    return r;
}
inline Bytes tileRec4(std::uint8_t fill) { return filled(10, 4, fill); }
inline Bytes tileRec5(std::uint16_t first, std::uint16_t last, std::uint8_t fill)
{
    // Computed as long so an inverted range stays negative; then only the 5-byte head is allocated
    // and the range fields no longer match the size. Example: first 3, last 5 gives n = 3 and 5 +
    // 21 = 26 bytes.
    const long n = static_cast<long>(last) - first + 1;
    Bytes r = filled(n > 0 ? static_cast<std::size_t>(5 + 7 * n) : 5, 5, fill);
    put16(r, 1, first);
    put16(r, 3, last);
    return r;
}
inline Bytes staticRec(std::uint8_t type, std::uint8_t range, std::uint16_t length, std::uint8_t fill)
{
    Bytes r = filled(length, type, fill, 12);
    // Byte 9 is the range byte that the linker's range limits change; bytes 10 and 11 hold the
    // record length that section 9 reads back.
    r[9] = range;
    put16(r, 10, length);
    return r;
}
inline Bytes menuRec(std::uint16_t length, std::uint8_t fill)
{
    // The length sits at bytes 1 and 2, where recordLength looks for it in section 11.
    Bytes r = filled(length, 3, fill, 3);
    put16(r, 1, length);
    return r;
}
inline Bytes atisRec(std::uint16_t length, std::uint8_t fill)
{
    Bytes r = filled(length, 4, fill, 12);
    put16(r, 10, length);
    return r;
}
// Fixed 42 bytes, the only length recordLength accepts in section 14.
inline Bytes ndbRec(std::uint8_t fill) { return filled(42, 4, fill); }
inline Bytes dynRec(std::uint16_t length, std::uint8_t fill)
{
    // Section 15 keeps its length at bytes 9 and 10, one byte earlier than sections 9 and 13.
    Bytes r = filled(length, 4, fill, 11);
    put16(r, 9, length);
    return r;
}
inline Bytes miscRec(std::uint8_t type, std::uint8_t length, std::uint8_t fill)
{
    // The length is the single byte at 1, so these records are at most 255 bytes; length 0 still
    // gets two bytes but reads back as a zero length.
    Bytes r = filled(length, type, fill, 2);
    r[1] = length;
    return r;
}
inline Bytes s19Rec(std::uint8_t fill) { return filled(19, 3, fill); }
inline Bytes vorRec(std::uint8_t type, std::uint8_t fill)
{
    // Types 4 and 5 get 44 and 54 bytes and any other type 17, though in section 0 recordLength
    // accepts only 20 among those others.
    return filled(type == 4 ? 44 : type == 5 ? 54 : 17, type, fill);
}

// ------------------------------------------------------------------ files

struct Entry {
    // key1 goes into every index entry except section 11's; key2 only into 9-byte entries; section
    // 19 drops both.
    std::int16_t key1 = 0;
    std::int16_t key2 = 0;
    std::vector<Bytes> records;
    Bytes extra;        // airport menu: bytes after the 7-byte head
};

// One input file described as data; build() turns it into bytes, and nothing is kept between
// calls.
struct Bgl {
    std::uint16_t format = 4;
    // Written as 32-bit two's complement at header bytes 2, 6, 10 and 14.
    std::int32_t north = 0, south = 0, east = 0, west = 0;
    std::string text;   // bytes between the header and the first section
    // When set, section 0 is written with a frequency table covering freqLow through freqHigh;
    // every key of freqs must lie in that range.
    bool vor = false;
    std::int16_t freqLow = 0, freqHigh = 0;
    std::map<int, std::vector<Entry>> freqs;       // frequency index -> its index list
    std::map<int, std::vector<Entry>> sections;    // 1..6, 9, 11, 13..16, 19
    // A raw entry wins over vor and sections for the same number and is copied with no index or
    // terminator added, so damaged or unsupported sections can be written as they are.
    std::map<int, Bytes> raw;                      // sections given as plain bytes

    Bytes build() const
    {
        // Zero-filled, so every slot not written stays 0, which walk reads as an absent section.
        Bytes b(128, 0);
        put16(b, 0, format);
        put32(b, 2, static_cast<std::uint32_t>(north));
        put32(b, 6, static_cast<std::uint32_t>(south));
        put32(b, 10, static_cast<std::uint32_t>(east));
        put32(b, 14, static_cast<std::uint32_t>(west));
        // The text follows the header directly, so the first section starts at 128 + text.size().
        for (char c : text) b.push_back(static_cast<std::uint8_t>(c));
        for (int s = 0; s < 22; ++s) {
            if (raw.count(s)) {
                // Header slots hold absolute file offsets, unlike the section-relative offsets
                // inside a section.
                put32(b, headerOffset(s), static_cast<std::uint32_t>(b.size()));
                b.insert(b.end(), raw.at(s).begin(), raw.at(s).end());
            } else if (s == 0 && vor) {
                put32(b, 18, static_cast<std::uint32_t>(b.size()));
                put16(b, 22, static_cast<std::uint16_t>(freqLow));
                put16(b, 24, static_cast<std::uint16_t>(freqHigh));
                { const Bytes body = buildVor(); b.insert(b.end(), body.begin(), body.end()); }
            } else if (s != 0 && sections.count(s)) {
                put32(b, headerOffset(s), static_cast<std::uint32_t>(b.size()));
                const Bytes body = buildSection(s, sections.at(s));
                b.insert(b.end(), body.begin(), body.end());
            }
        }
        return b;
    }

private:
    // Appends each entry's records and one 0 terminator, noting where each list begins relative to
    // body's start, which is the section start; an entry with no records gets a list that is just
    // the 0.
    static void lists(Bytes& body, const std::vector<Entry>& entries, std::vector<std::uint32_t>& offsets)
    {
        for (const Entry& e : entries) {
            offsets.push_back(static_cast<std::uint32_t>(body.size()));
            for (const Bytes& r : e.records) body.insert(body.end(), r.begin(), r.end());
            body.push_back(0);
        }
    }

    Bytes buildVor() const
    {
        // One 5-byte slot per frequency from freqLow through freqHigh inclusive, each set to code
        // 1 with offset 0, meaning no index. Example: 10..30 gives 21 slots and 105 bytes.
        const std::size_t count = static_cast<std::size_t>(freqHigh - freqLow + 1);
        Bytes body(count * 5, 0);
        for (std::size_t j = 0; j < count; ++j) body[j * 5] = 1;
        for (const auto& [freq, entries] : freqs) {
            // The slot receives the offset where this frequency's index is about to begin; freq -
            // freqLow must fall inside the table or put32 writes past it.
            put32(body, static_cast<std::size_t>(freq - freqLow) * 5 + 1, static_cast<std::uint32_t>(body.size()));
            const std::size_t index = body.size();
            // Reserves 9 bytes per index entry plus the 0 that ends the index before the lists go
            // in, because list offsets are known only after lists() has run.
            body.resize(body.size() + entries.size() * 9 + 1, 0);
            std::vector<std::uint32_t> offsets;
            lists(body, entries, offsets);
            for (std::size_t j = 0; j < entries.size(); ++j) {
                // Each VOR/ILS index entry: code 21, key1, key2, then the section-relative list
                // offset.
                body[index + j * 9] = 21;
                put16(body, index + j * 9 + 1, static_cast<std::uint16_t>(entries[j].key1));
                put16(body, index + j * 9 + 3, static_cast<std::uint16_t>(entries[j].key2));
                put32(body, index + j * 9 + 5, offsets[j]);
            }
        }
        return body;
    }

    static Bytes buildSection(int s, const std::vector<Entry>& entries)
    {
        Bytes body;
        // Section 19 has no index: every entry's records are joined into one list with one
        // terminator, so entry boundaries and keys are lost.
        if (s == 19) {
            for (const Entry& e : entries)
                for (const Bytes& r : e.records) body.insert(body.end(), r.begin(), r.end());
            body.push_back(0);
            return body;
        }
        std::vector<std::size_t> at;
        for (const Entry& e : entries) {
            // Remembers where each index entry starts so its offset field can be patched once the
            // lists are placed.
            at.push_back(body.size());
            if (s == 11) {
                // A menu entry: code 1, a 16-bit length counting the 7-byte head plus extra, a
                // zero offset for now, then the extra bytes.
                body.push_back(1);
                add16(body, static_cast<std::uint16_t>(7 + e.extra.size()));
                add32(body, 0);
                body.insert(body.end(), e.extra.begin(), e.extra.end());
            } else if (s <= 6) {
                body.push_back(22);
                add16(body, static_cast<std::uint16_t>(e.key1));
                add32(body, 0);
            } else {
                body.push_back(21);
                add16(body, static_cast<std::uint16_t>(e.key1));
                add16(body, static_cast<std::uint16_t>(e.key2));
                add32(body, 0);
            }
        }
        // Ends the index; readIndex stops at the first byte that is not the entry code.
        body.push_back(0);
        std::vector<std::uint32_t> offsets;
        lists(body, entries, offsets);
        for (std::size_t j = 0; j < entries.size(); ++j) {
            // The offset field sits at byte 3 in menu and 7-byte tile entries and at byte 5 in
            // 9-byte entries.
            const std::size_t field = s == 11 ? 3 : s <= 6 ? 3 : 5;
            put32(body, at[j] + field, offsets[j]);
        }
        return body;
    }
};

// ------------------------------------------------------------------ reading

// Length of a data record in section s, as the layout defines it; 0 for a
// type the section does not know.
inline std::size_t recordLength(int s, const Bytes& b, std::size_t at)
{
    const std::uint8_t t = b.at(at);
    if (s == 0) return t == 4 ? 44 : t == 5 ? 54 : t == 20 ? 17 : 0;
    if (s >= 1 && s <= 6) {
        if (t == 4) return 10;
        // The length follows from the tile range, 5 bytes plus 7 per tile; computed in size_t, so
        // an inverted range does not yield a short length.
        if (t == 5) return 5 + 7 * (static_cast<std::size_t>(get16(b, at + 3)) - get16(b, at + 1) + 1);
        return 0;
    }
    // Sections 9, 13 and 15 take the length from the record's own 16-bit field, section 16 from
    // its byte at 1; 14 and 19 have fixed lengths.
    switch (s) {
    case 9: return (t == 5 || t == 8 || t == 11) ? get16(b, at + 10) : 0;
    case 11: return t == 3 ? get16(b, at + 1) : 0;
    case 13: return t == 4 ? get16(b, at + 10) : 0;
    case 14: return t == 4 ? 42 : 0;
    case 15: return t == 4 ? get16(b, at + 9) : 0;
    case 16: return (t == 4 || t == 5 || t == 6 || t == 7 || t == 62 || t == 100 || t == 101) ? b.at(at + 1) : 0;
    case 19: return t == 3 ? 19 : 0;
    default: return 0;
    }
}

struct WalkedEntry {
    std::uint8_t code = 0;
    std::int16_t key1 = 0, key2 = 0;
    std::uint32_t offset = 0;
    Bytes raw;                     // the whole index entry
    std::vector<Bytes> records;    // the list at its offset, up to its 0 byte
};

struct Walked {
    Bytes header;
    std::map<int, std::uint32_t> starts;               // section number -> absolute offset
    std::map<int, std::vector<WalkedEntry>> freqs;     // VOR/ILS: frequency index -> entries
    std::map<int, std::vector<WalkedEntry>> sections;  // other sections
    std::vector<std::uint32_t> freqOffsets;            // the frequency table's offsets
};

// Reads a record list; throws std::out_of_range on a damaged file.
inline std::vector<Bytes> readList(int s, const Bytes& b, std::size_t at)
{
    std::vector<Bytes> records;
    // A list ends at its first 0 byte; b.at throws if the file ends before one.
    while (b.at(at) != 0) {
        const std::size_t n = recordLength(s, b, at);
        // Zero means a type the section does not know; the second test rejects a record crossing
        // the file's end. A stored length shorter than the record's fields still passes here.
        if (n == 0 || at + n > b.size()) throw std::out_of_range("bad record");
        records.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return records;
}

inline std::vector<WalkedEntry> readIndex(int s, const Bytes& b, std::size_t start, std::size_t at)
{
    std::vector<WalkedEntry> entries;
    // Section 11 entries start with 1, tile sections 1..6 with 22, and all others, section 0
    // included, with 21.
    const std::uint8_t code = s == 11 ? 1 : (s >= 1 && s <= 6) ? 22 : 21;
    // Reads entries until a byte other than the code, normally the 0 that ends the index.
    while (b.at(at) == code) {
        WalkedEntry e;
        e.code = code;
        // Menu entries carry their own size; tile entries are 7 bytes and the rest 9.
        std::size_t size = s == 11 ? get16(b, at + 1) : code == 22 ? 7 : 9;
        // For section 11 this is the entry's length field, since menu entries have no keys.
        e.key1 = static_cast<std::int16_t>(get16(b, at + 1));
        if (size == 9) e.key2 = static_cast<std::int16_t>(get16(b, at + 3));
        e.offset = get32(b, at + (size == 9 ? 5 : 3));
        e.raw.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + size));
        // Offsets are relative to start, the section's beginning, not to the index; for section 0
        // the index itself lies deeper in the section.
        e.records = readList(s, b, start + e.offset);
        entries.push_back(std::move(e));
        at += size;
    }
    return entries;
}

inline Walked walk(const Bytes& b)
{
    Walked w;
    w.header.assign(b.begin(), b.begin() + 128);
    for (int s = 0; s < 22; ++s) {
        const std::uint32_t start = get32(b, headerOffset(s));
        // A zero slot means the section is absent and gets no key in starts.
        if (start == 0) continue;
        w.starts[s] = start;
        if (s == 0) {
            // Read as signed; if low exceeds high no slot is read and freqOffsets stays empty.
            const auto low = static_cast<std::int16_t>(get16(b, 22));
            const auto high = static_cast<std::int16_t>(get16(b, 24));
            for (int i = low; i <= high; ++i) {
                const std::size_t te = start + static_cast<std::size_t>(i - low) * 5;
                // Every slot must start with 1, as buildVor writes it.
                if (b.at(te) != 1) throw std::out_of_range("bad frequency entry");
                const std::uint32_t off = get32(b, te + 1);
                w.freqOffsets.push_back(off);
                // Offset 0 means the frequency has no index, so freqs gets no key for it.
                if (off != 0) w.freqs[i] = readIndex(0, b, start, start + off);
            }
        } else if (s == 19) {
            // Section 19 becomes one WalkedEntry with zero keys that holds the whole list.
            WalkedEntry e;
            e.records = readList(19, b, start);
            w.sections[s].push_back(std::move(e));
        } else {
            w.sections[s] = readIndex(s, b, start, start);
        }
    }
    return w;
}

}  // namespace bgltest
