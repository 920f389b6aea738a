/*
 * Turns a BGL byte image into a Walk: walk() takes the section offsets from the 128-byte header,
 * follows each supported section's index entries (and, for section 0, its frequency table) to
 * record lists, and walkList() steps through each list, sizing every record with recordLength().
 * Each read is preceded by an in() check. The first fault stops the walk and its text goes to
 * Walk::fault, while the sections read so far stay in Walk::sections.
 */
#pragma once
// Reads a BGL file back the way the linker does: header offsets, each
// section's index entries, and every record list with the record lengths of
// the FS5 layout. Every read is bounds-checked; a fault is reported as text.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bglwalk {

using Bytes = std::vector<std::uint8_t>;

// at and length span the record's bytes [at, at + length) in the whole file; type is its first
// byte.
struct Record {
    int type = 0;
    std::size_t at = 0;  // absolute position
    std::size_t length = 0;
};

// key1 and key2 grow by one per index entry met. The 7-byte entries of sections 1 to 6 fill only
// key1, and sections 11 and 19 fill neither. records gathers every list of the section in file
// order.
struct Section {
    std::size_t offset = 0;
    std::vector<std::int16_t> key1, key2;  // per index entry (kinds 1 and 2)
    std::vector<Record> records;
};

struct Walk {
    std::string fault;  // empty when the file reads cleanly
    int lowFreq = 0, highFreq = 0;
    std::map<int, Section> sections;      // by section number
    std::map<int, int> stationsPerFreq;   // VOR/ILS: frequency index -> records
};

// Tested as n <= size - at after at <= size, so that at + n cannot overflow.
inline bool in(const Bytes& b, std::size_t at, std::size_t n) { return at <= b.size() && n <= b.size() - at; }
inline int u8(const Bytes& b, std::size_t at) { return b.at(at); }
inline int u16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
inline int s16(const Bytes& b, std::size_t at) { return static_cast<std::int16_t>(u16(b, at)); }
inline std::int64_t u32(const Bytes& b, std::size_t at) {
    // Byte 3 is widened before its shift by 24, which on a plain int would overflow for values of
    // 128 or more; the int64 result keeps FFFFFFFFh positive.
    return static_cast<std::uint32_t>(b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16)) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}
inline std::int32_t s32(const Bytes& b, std::size_t at) { return static_cast<std::int32_t>(u32(b, at)); }

// Length of a record of `section` at `at`, or 0 for an unknown type.
inline std::size_t recordLength(const Bytes& b, int section, std::size_t at) {
    if (!in(b, at, 1)) return 0;
    const int t = b[at];
    auto need = [&](std::size_t n) { return in(b, at, n); };
    switch (section) {
        case 0:
            return t == 4 ? 44 : t == 5 ? 54 : t == 20 ? 17 : 0;
        case 1: case 2: case 3: case 4: case 5: case 6:
            if (t == 4) return 10;
            // Each entry takes 7 bytes, from first (u16 at +1) to last (u16 at +3): first 10 and
            // last 12 give 5 + 7 * 3 = 26.
            if (t == 5 && need(5)) return 5 + 7 * static_cast<std::size_t>(u16(b, at + 3) - u16(b, at + 1) + 1);
            return 0;
        case 9:
            return (t == 5 || t == 8 || t == 11) && need(12) ? static_cast<std::size_t>(u16(b, at + 10)) : 0;
        case 11:
            return t == 3 && need(3) ? static_cast<std::size_t>(s16(b, at + 1)) : 0;
        case 13:
            return t == 4 && need(12) ? static_cast<std::size_t>(s16(b, at + 10)) : 0;
        case 14:
            return t == 4 ? 42 : 0;
        case 15:
            return t == 4 && need(11) ? static_cast<std::size_t>(u16(b, at + 9)) : 0;
        case 16:
            return (t == 4 || t == 5 || t == 6 || t == 7 || t == 62 || t == 100 || t == 101) && need(2) ? static_cast<std::size_t>(b[at + 1]) : 0;
        case 19:
            return t == 3 ? 19 : 0;
        default:
            return 0;
    }
}

// Walks a record list ended by a 0 byte.
inline bool walkList(const Bytes& b, int section, std::size_t at, Section& into, std::string& fault) {
    // A 0 byte ends the list; any other byte must start a known record lying wholly inside b. len
    // is never 0 here, so at always moves, and the guard caps a list at 100000 records.
    for (int guard = 0; guard < 100000; ++guard) {
        if (!in(b, at, 1)) {
            fault = "record list of section " + std::to_string(section) + " runs past the end";
            return false;
        }
        if (b[at] == 0) return true;
        std::size_t len = recordLength(b, section, at);
        if (len == 0 || !in(b, at, len)) {
            fault = "bad record type " + std::to_string(b[at]) + " or length in section " + std::to_string(section);
            return false;
        }
        into.records.push_back({b[at], at, len});
        at += len;
    }
    fault = "endless record list";
    return false;
}

inline Walk walk(const Bytes& b) {
    Walk w;
    if (b.size() < 128) {
        w.fault = "shorter than the header";
        return w;
    }
    // The index is the section number; an offset of 0 marks an absent section.
    static const std::size_t headerOffset[22] = {18, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66, 70, 74, 78, 82, 102, 106, 110, 114, 118, 122};
    for (int sec = 0; sec < 22; ++sec) {
        std::size_t off = static_cast<std::size_t>(u32(b, headerOffset[sec]));
        if (off == 0) continue;
        if (off < 128 || off >= b.size()) {
            w.fault = "section " + std::to_string(sec) + " offset outside the file";
            return w;
        }
        Section& s = w.sections[sec];
        s.offset = off;
        if (sec == 0) {
            w.lowFreq = s16(b, 22);
            w.highFreq = s16(b, 24);
            if (w.highFreq < w.lowFreq) {
                w.fault = "frequency range reversed";
                return w;
            }
            // Entry f sits at off + 5 * (f - lowFreq): with frequencies 52 to 54, the entries are
            // at off, off + 5 and off + 10.
            for (int f = w.lowFreq; f <= w.highFreq; ++f) {
                std::size_t e = off + 5 * static_cast<std::size_t>(f - w.lowFreq);
                if (!in(b, e, 5)) {
                    w.fault = "frequency table past the end";
                    return w;
                }
                std::size_t rel = static_cast<std::size_t>(u32(b, e + 1));
                if (b[e] != 1) {
                    w.fault = "frequency table entry without its byte 1";
                    return w;
                }
                if (rel == 0) continue;
                std::size_t idx = off + rel;
                std::size_t before = s.records.size();
                // These are 9-byte entries of type 21, with keys at +1 and +3 and the list offset
                // from the section start at +5; the list must close with a 0 byte.
                while (in(b, idx, 1) && b[idx] == 21) {
                    if (!in(b, idx, 9)) {
                        w.fault = "index entry past the end";
                        return w;
                    }
                    s.key1.push_back(static_cast<std::int16_t>(s16(b, idx + 1)));
                    s.key2.push_back(static_cast<std::int16_t>(s16(b, idx + 3)));
                    if (!walkList(b, 0, off + static_cast<std::size_t>(u32(b, idx + 5)), s, w.fault)) return w;
                    idx += 9;
                }
                if (!in(b, idx, 1) || b[idx] != 0) {
                    w.fault = "index list without its 0 byte";
                    return w;
                }
                // Counted as the growth of the shared records vector; a non-zero table entry with
                // an empty index gives 0.
                w.stationsPerFreq[f] = static_cast<int>(s.records.size() - before);
            }
            continue;
        }
        // These are 7-byte entries of type 22; any other byte ends them, and no closing 0 is
        // required.
        if (sec >= 1 && sec <= 6) {
            std::size_t idx = off;
            while (in(b, idx, 1) && b[idx] == 22) {
                if (!in(b, idx, 7)) { w.fault = "index entry past the end"; return w; }
                s.key1.push_back(static_cast<std::int16_t>(s16(b, idx + 1)));
                if (!walkList(b, sec, off + static_cast<std::size_t>(u32(b, idx + 3)), s, w.fault)) return w;
                idx += 7;
            }
            continue;
        }
        if (sec == 11) {
            std::size_t idx = off;
            while (in(b, idx, 7) && b[idx] == 1) {
                std::size_t L = static_cast<std::size_t>(u16(b, idx + 1));
                // The entry's own length, at least 7, also moves idx forward.
                if (L < 7 || !in(b, idx, L)) { w.fault = "menu entry length"; return w; }
                if (!walkList(b, 11, off + static_cast<std::size_t>(u32(b, idx + 3)), s, w.fault)) return w;
                idx += L;
            }
            continue;
        }
        if (sec == 19) {
            if (!walkList(b, 19, off, s, w.fault)) return w;
            continue;
        }
        if (sec == 9 || sec == 13 || sec == 14 || sec == 15 || sec == 16) {
            std::size_t idx = off;
            while (in(b, idx, 1) && b[idx] == 21) {
                if (!in(b, idx, 9)) { w.fault = "index entry past the end"; return w; }
                s.key1.push_back(static_cast<std::int16_t>(s16(b, idx + 1)));
                s.key2.push_back(static_cast<std::int16_t>(s16(b, idx + 3)));
                if (!walkList(b, sec, off + static_cast<std::size_t>(u32(b, idx + 5)), s, w.fault)) return w;
                idx += 9;
            }
            continue;
        }
        // A present section 7, 8, 10, 12, 17, 18, 20 or 21 ends the walk.
        w.fault = "section " + std::to_string(sec) + " is not one the linker supports";
        return w;
    }
    return w;
}

}  // namespace bglwalk
