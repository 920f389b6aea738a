/*
 * Describes the 22 sections of the BGL layout and works out the length of one record in a
 * section's data list. kSections is indexed by section number, and section() returns its row
 * without checking the range, so callers keep the number within 0..21. dataRecordLength reads the
 * record's type byte and then, depending on the section, either returns a fixed length or reads
 * the length out of the record itself through fromField. fromField first makes sure enough bytes
 * are readable before it judges that length.
 */
#include "bgl_layout.h"

namespace zelkor {

namespace {

// Row n describes section n, so the rows must stay in section-number order; headerOffset is where
// that section's start offset lies in the 128-byte header.
const SectionInfo kSections[kSectionCount] = {
    {"VOR and ILS", 18, IndexKind::FreqTable, "vor"},
    {"Synth 1 tiles", 26, IndexKind::Tiles, "sy"},
    {"Synth 2 tiles", 30, IndexKind::Tiles, "sy"},
    {"Synth 3 tiles", 34, IndexKind::Tiles, "sy"},
    {"Synth 4 tiles", 38, IndexKind::Tiles, "sy"},
    {"Synth 5 tiles", 42, IndexKind::Tiles, "sy"},
    {"Synth 6 tiles", 46, IndexKind::Tiles, "sy"},
    {"Section 7", 50, IndexKind::Unsupported, ""},
    {"Section 8", 54, IndexKind::Unsupported, ""},
    {"Sect. 9 static visual", 58, IndexKind::Keyed, "s9"},
    {"Section 10", 62, IndexKind::Unsupported, ""},
    {"Airport menu", 66, IndexKind::Menu, "s11"},
    {"Section 12", 70, IndexKind::Unsupported, ""},
    {"ATIS", 74, IndexKind::Keyed, "s13"},
    {"NDB", 78, IndexKind::Keyed, "s14"},
    {"Dynamic scenery", 82, IndexKind::Keyed, "s15"},
    {"Markers, LandMe, etc.", 102, IndexKind::Keyed, "s16"},
    {"Section 17", 106, IndexKind::Unsupported, ""},
    {"Section 18", 110, IndexKind::Unsupported, ""},
    {"Section 19", 114, IndexKind::Plain, "s19"},
    {"Section 20", 118, IndexKind::Unsupported, ""},
    {"Section 21", 122, IndexKind::Unsupported, ""},
};

// A record whose length field is read from the record itself must be at
// least as long as its fixed head; anything shorter would make the copy
// stand still or run backwards.
RecordLength fromField(std::size_t needed, std::size_t avail, long length, std::size_t minimum)
{
    // The caller is told how many bytes to supply; in this case the length argument was passed as
    // 0 and is never judged.
    if (avail < needed) return {RecordCheck::Truncated, needed};
    // The length is signed, so a negative count computed by the caller fails here instead of
    // wrapping to a huge size_t.
    if (length < static_cast<long>(minimum)) return {RecordCheck::BadLength, 0};
    return {RecordCheck::Ok, static_cast<std::size_t>(length)};
}

RecordLength fixed(std::size_t length) { return {RecordCheck::Ok, length}; }

}  // namespace

const SectionInfo& section(int number) { return kSections[number]; }

// Sections 1 to 6 share one set of record types, and every other section is picked out by the
// switch below.
RecordLength dataRecordLength(int s, const std::uint8_t* rec, std::size_t avail)
{
    const std::uint8_t type = rec[0];
    if (s >= 1 && s <= 6) {
        if (type == 4) return fixed(10);
        if (type == 5) {
            // Both 16-bit fields, at offsets 1 and 3, must be readable before n can be formed.
            if (avail < 5) return {RecordCheck::Truncated, 5};
            // Example: fields 10 and 12 give n = 3 and a length of 5 + 21 = 26. Fields 10 and 9
            // give n = 0 and a length of 5, which is accepted; n = -1 gives -2, which is
            // BadLength.
            const long n = static_cast<long>(getU16(rec + 3)) - static_cast<long>(getU16(rec + 1)) + 1;
            return fromField(5, avail, 5 + 7 * n, 5);
        }
        // Length 1 makes copyData step on by a single byte after it reports the type.
        return {RecordCheck::UnknownType, 1};
    }
    switch (s) {
    case 9:
        // Each case reads its length field only when avail covers it and passes 0 otherwise, so
        // fromField reports Truncated before that 0 matters.
        if (type == 5 || type == 8 || type == 11)
            return fromField(12, avail, avail >= 12 ? getU16(rec + 10) : 0, 12);
        break;
    case 11:
        // The field is read as signed, so a value above 32767 comes out negative and fails the
        // minimum of 7.
        if (type == 3) return fromField(3, avail, avail >= 3 ? getS16(rec + 1) : 0, 7);
        break;
    case 13:
        if (type == 4) return fromField(12, avail, avail >= 12 ? getS16(rec + 10) : 0, 16);
        break;
    case 14:
        if (type == 4) return fixed(42);
        break;
    case 15:
        if (type == 4) return fromField(11, avail, avail >= 11 ? getU16(rec + 9) : 0, 43);
        break;
    case 16:
        // The length is the single byte at offset 1, so these records span 2 to 255 bytes.
        if (type == 4 || type == 5 || type == 6 || type == 7 || type == 62 || type == 100 || type == 101)
            return fromField(2, avail, avail >= 2 ? rec[1] : 0, 2);
        break;
    case 19:
        if (type == 3) return fixed(19);
        break;
    default:
        break;
    }
    return {RecordCheck::UnknownType, 1};
}

}  // namespace zelkor
