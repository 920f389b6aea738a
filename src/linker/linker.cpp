#include "linker.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "checkvalue.h"

namespace zelkor {

struct Linker::InputFile {
    std::string path;
    std::uint8_t header[kHeaderSize] = {};
    std::uint64_t size = 0;
    bool usable = false;           // the header could be read
    std::unique_ptr<Input> handle;
    // VOR/ILS section, when the input has one.
    bool vor = false;              // has a section offset there
    bool vorGood = false;          // and its frequency table lies inside the file
    std::int16_t freqLow = 0;
    std::int16_t freqHigh = 0;
    std::uint64_t vorStart = 0;

    std::uint32_t sectionOffset(int s) const { return getU32(header + section(s).headerOffset); }
};

struct Linker::Entry {
    std::uint8_t code = 0;
    std::int16_t key1 = 0;
    std::int16_t key2 = 0;
    std::int64_t outOffset = 0;    // -1: merged into the entry before it
    std::size_t input = 0;         // index into inputs_
    std::uint64_t dataPos = 0;     // absolute, in the input
    std::uint64_t indexPos = 0;    // absolute, in the input (airport menu entries)
    std::uint64_t outPos = 0;      // where its index entry lies in the output
    std::uint16_t length = 0;      // airport menu entry length
};

Linker::Linker(Storage& storage, Console& console) : storage_(storage), console_(console) {}

std::size_t Linker::inputCount() const { return inputs_.size(); }

Linker::~Linker()
{
    if (output_) output_->discard();
}

const char* Linker::reserve()
{
    try {
        entries_.reserve(kMaxEntries);
    } catch (const std::bad_alloc&) {
        return "no buffer space for entry table\n";
    }
    try {
        scratch_.reserve(kWorkBufferSize);
    } catch (const std::bad_alloc&) {
        return "no working buffer\n";
    }
    try {
        inputs_.reserve(kMaxFiles);
    } catch (const std::bad_alloc&) {
        return "no org puffer\n";
    }
    return nullptr;
}

// ------------------------------------------------------------------ files

Linker::Result Linker::addFile(const std::string& path)
{
    if (!output_) {
        if (!controlPath_.empty() && storage_.sameFile(path, controlPath_)) {
            console_.say("destination file is the control file: %s\n", path.c_str());
            return Result::Fatal;
        }
        output_ = storage_.createOutput(path);
        if (!output_) {
            console_.say("cannot open destination file: %s\n", path.c_str());
            return Result::Fatal;
        }
        outputPath_ = path;
        return Result::Ok;
    }
    if (inputs_.size() + 1 >= static_cast<std::size_t>(kMaxFiles)) {
        console_.say("Too many files, \"%s\" ignored\n", path.c_str());
        error_ = true;
        return Result::Ok;
    }
    if (storage_.sameFile(path, outputPath_)) {
        console_.say("destination file is also an input file: %s\n", path.c_str());
        return Result::Fatal;
    }
    auto in = storage_.openInput(path);
    if (!in) {
        console_.say("cannot open input file: %s\n", path.c_str());
        return Result::Fatal;
    }
    try {
        InputFile file;
        file.path = path;
        file.size = in->size();
        file.usable = in->read(0, file.header, kHeaderSize);
        // Kept open: the merge reads the same input again.
        file.handle = std::move(in);
        inputs_.push_back(std::move(file));
    } catch (const std::bad_alloc&) {
        console_.say("No BGL header buffer, job terminated\n");
        return Result::Fatal;
    }
    if (!inputs_.back().usable) {
        console_.say("error in header of input file %d\n", static_cast<int>(inputs_.size()));
        error_ = true;
    }
    return Result::Ok;
}

Input& Linker::use(std::size_t k)
{
    InputFile& f = inputs_[k];
    if (f.handle) return *f.handle;
    f.handle = storage_.openInput(f.path);
    if (!f.handle) {
        // Out of handles: give back every other one and try again.
        for (auto& other : inputs_) other.handle.reset();
        f.handle = storage_.openInput(f.path);
    }
    if (!f.handle) {
        console_.say("cannot open input file: %s\n", f.path.c_str());
        throw Fatal{};
    }
    f.size = f.handle->size();
    return *f.handle;
}

bool Linker::readIn(std::size_t k, std::uint64_t pos, void* dst, std::size_t count)
{
    return use(k).read(pos, dst, count);
}

void Linker::indexError(std::size_t k, int s)
{
    console_.say("error in index of input file %d (%s)\n", static_cast<int>(k + 1), section(s).name);
    error_ = true;
}

void Linker::dataError(std::size_t k, int s)
{
    console_.say("error in data of input file %d (%s)\n", static_cast<int>(k + 1), section(s).name);
    error_ = true;
}

void Linker::freqError(std::size_t k)
{
    console_.say("error in freq tab of input file %d\n", static_cast<int>(k + 1));
    error_ = true;
}

// ------------------------------------------------------------------ link

Linker::Result Linker::link()
{
    if (!output_) return Result::Fatal;
    try {
        if ((options_.flags & Options::kCopyText) && !inputs_.empty() && inputs_[0].usable) readFirstInputText();
        mergeHeader();
        writeHeaderAndText();
        if (anyVor_ && (options_.mask & 1)) linkVor();
        for (int s = 1; s < kSectionCount; ++s)
            if (options_.mask & (1u << s)) linkSection(s);
        output_->patch(0, header_, kHeaderSize);
    } catch (const Fatal&) {
        return Result::Fatal;
    } catch (const std::bad_alloc&) {
        console_.say("no memory for frquecy table\n");
        return Result::Fatal;
    }
    for (auto& f : inputs_) f.handle.reset();
    return Result::Ok;
}

bool Linker::finish()
{
    if (!output_) return false;
    const bool ok = output_->commit();
    output_.reset();
    return ok;
}

void Linker::readFirstInputText()
{
    const InputFile& in = inputs_[0];

    // The marker block ends where the second section begins; for the last
    // table entry an offset of 0 stands for the end of the file.
    int found = 0;
    std::uint64_t end = 0;
    std::uint16_t stored = 0;
    for (int j = 0; j < kSectionCount; ++j) {
        std::uint64_t off = in.sectionOffset(j);
        if (j == kSectionCount - 1 && off == 0) off = in.size;
        if (off != 0 && ++found == 2) {
            end = off;
            break;
        }
    }
    if (found == 2 && end >= 64 && end <= in.size) {
        std::uint8_t block[64];
        if (readIn(0, end - 64, block, sizeof block)) {
            // Scanning back from the end to the 0 byte before the marker: the
            // last two bytes are the check value (high byte last) and become
            // "@" in the trailer that is carried on.
            stored = static_cast<std::uint16_t>(block[62] | (block[63] << 8));
            for (int i = 63; i >= 0; --i) {
                if (block[i] == 0) {
                    trailerFound_ = true;
                    trailer_.assign(block + i + 1, block + 64);
                    break;
                }
                if (i >= 62) block[i] = '@';
            }
        }
    }

    // The header text runs from the end of the header to the first section.
    std::uint64_t first = 0;
    for (int j = 0; j < kSectionCount; ++j) {
        const std::uint64_t off = in.sectionOffset(j);
        if (off != 0 && (first == 0 || off < first)) first = off;
    }
    if (first > kHeaderSize) {
        std::uint64_t n = std::min<std::uint64_t>(first - kHeaderSize, 512);
        n = in.size > kHeaderSize ? std::min<std::uint64_t>(n, in.size - kHeaderSize) : 0;
        headerText_.resize(static_cast<std::size_t>(n));
        if (n && !readIn(0, kHeaderSize, headerText_.data(), headerText_.size())) headerText_.clear();
        if (!headerText_.empty()) {
            // Shown as text; control bytes other than line ends and tabs are
            // shown as dots so that a file cannot drive the terminal.
            std::string shown = headerText_;
            for (char& c : shown) {
                const auto u = static_cast<unsigned char>(c);
                if ((u < 0x20 && c != '\n' && c != '\r' && c != '\t') || u == 0x7F) c = '.';
            }
            if (shown.back() != '\n') shown += '\n';
            console_.write(shown);
        }
    }

    // Only a text followed by a marker is checked; one without a marker
    // is taken as it is.
    headerTextValid_ = true;
    if (trailerFound_ && !trailer_.empty() && !headerText_.empty()) {
        headerTextValid_ = storedCheck(checkValue(kCheckInit, headerText_)) == stored;
    }
}

void Linker::mergeHeader()
{
    std::uint16_t format = 4;
    std::int32_t north = 0, south = 0, east = 0, west = 0;
    bool first = true;
    bool anyGoodVor = false;
    std::int16_t low = 0, high = 0;
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        InputFile& f = inputs_[k];
        if (!f.usable) continue;
        const std::uint8_t* h = f.header;
        format = std::min<std::uint16_t>(format, getU16(h + kHdrFormat));
        const std::int32_t n = getS32(h + kHdrNorth), s = getS32(h + kHdrSouth);
        const std::int32_t e = getS32(h + kHdrEast), w = getS32(h + kHdrWest);
        north = first ? n : std::max(north, n);
        south = first ? s : std::min(south, s);
        east = first ? e : std::max(east, e);
        west = first ? w : std::min(west, w);
        first = false;

        f.vorStart = getU32(h + kHdrVor);
        f.vor = f.vorStart != 0;
        if (!f.vor) continue;
        anyVor_ = true;
        f.freqLow = getS16(h + kHdrFreqLow);
        f.freqHigh = getS16(h + kHdrFreqHigh);
        const std::int64_t count = static_cast<std::int64_t>(f.freqHigh) - f.freqLow + 1;
        f.vorGood = count >= 1 && f.vorStart < f.size && static_cast<std::uint64_t>(count) * 5 <= f.size - f.vorStart;
        if (!f.vorGood) continue;
        low = anyGoodVor ? std::min(low, f.freqLow) : f.freqLow;
        high = anyGoodVor ? std::max(high, f.freqHigh) : f.freqHigh;
        anyGoodVor = true;
    }
    if (options_.formatWord) format = *options_.formatWord;

    std::memset(header_, 0, sizeof header_);
    putU16(header_ + kHdrFormat, format);
    putU32(header_ + kHdrNorth, static_cast<std::uint32_t>(north));
    putU32(header_ + kHdrSouth, static_cast<std::uint32_t>(south));
    putU32(header_ + kHdrEast, static_cast<std::uint32_t>(east));
    putU32(header_ + kHdrWest, static_cast<std::uint32_t>(west));
    putU16(header_ + kHdrFreqLow, static_cast<std::uint16_t>(low));
    putU16(header_ + kHdrFreqHigh, static_cast<std::uint16_t>(high));
}

void Linker::writeHeaderAndText()
{
    output_->write(header_, kHeaderSize);
    std::uint16_t crc = kCheckInit;
    auto put = [&](std::string_view text) {
        output_->write(text.data(), text.size());
        crc = checkValue(crc, text);
    };
    if (!(options_.flags & Options::kNoBanner)) put(kTextBanner);
    if ((options_.flags & Options::kCopyText) && headerTextValid_) put(headerText_);
    if ((options_.flags & Options::kCustomText) && !options_.customText.empty()) put(options_.customText);
    check_ = storedCheck(crc);
}

void Linker::sectionStarting()
{
    if (++sectionsStarted_ != 2 || (options_.flags & Options::kNoMarker)) return;
    if (trailerFound_ && trailer_.size() <= 64) output_->write(trailer_.data(), trailer_.size());
    output_->write(kSignature, sizeof kSignature);
    std::uint8_t check[2];
    putU16(check, check_);
    output_->write(check, 2);
}

// ------------------------------------------------------------------ entries

bool Linker::addEntry(const Entry& e)
{
    ++requested_;
    if (entries_.size() >= kMaxEntries) {
        console_.say("Entry table overflow %d\n", static_cast<int>(requested_));
        error_ = true;
        return false;
    }
    entries_.push_back(e);
    maxEntries_ = std::max(maxEntries_, entries_.size());
    return true;
}

// Index lists of 7-byte (code 22) or 9-byte (code 21) entries, read while
// the code matches. s is 0 for a frequency's list in the VOR/ILS section.
void Linker::collectFixed(std::size_t k, int s, std::uint64_t base, std::uint64_t listPos, std::uint8_t code,
                          std::size_t size)
{
    const std::uint64_t inSize = inputs_[k].size;
    std::uint64_t pos = listPos;
    for (;;) {
        std::uint8_t raw[9];
        if (!readIn(k, pos, raw, 1)) {
            s == 0 ? freqError(k) : indexError(k, s);
            return;
        }
        if (raw[0] != code) return;
        if (!readIn(k, pos, raw, size)) {
            s == 0 ? freqError(k) : indexError(k, s);
            return;
        }
        Entry e;
        e.code = raw[0];
        e.key1 = getS16(raw + 1);
        e.key2 = size == 9 ? getS16(raw + 3) : 0;
        e.input = k;
        e.dataPos = base + getU32(raw + size - 4);
        pos += size;
        if (e.dataPos >= inSize) {
            s == 0 ? freqError(k) : indexError(k, s);
            continue;
        }
        addEntry(e);
    }
}

void Linker::collectMenu(std::size_t k, int s, std::uint64_t start)
{
    const std::uint64_t inSize = inputs_[k].size;
    std::uint64_t pos = start;
    for (;;) {
        std::uint8_t raw[7];
        if (!readIn(k, pos, raw, 1)) {
            indexError(k, s);
            return;
        }
        if (raw[0] != 1) return;
        if (!readIn(k, pos, raw, 7)) {
            indexError(k, s);
            return;
        }
        const std::uint16_t length = getU16(raw + 1);
        if (length < 7 || pos + length > inSize) {
            indexError(k, s);
            return;
        }
        Entry e;
        e.code = 1;
        e.key1 = static_cast<std::int16_t>(length);
        e.key2 = getS16(raw + 3);
        e.length = length;
        e.input = k;
        e.indexPos = pos;
        e.dataPos = start + getU32(raw + 3);
        pos += length;
        if (e.dataPos >= inSize) {
            indexError(k, s);
            continue;
        }
        addEntry(e);
    }
}

// Section 19 has no index: each 19-byte record of type 3 is an entry of
// its own whose data is the record itself.
void Linker::collectPlain(std::size_t k, int s, std::uint64_t start)
{
    std::uint64_t pos = start;
    for (;;) {
        std::uint8_t type;
        if (!readIn(k, pos, &type, 1)) {
            indexError(k, s);
            return;
        }
        if (type == 21) {
            console_.say("not supported entry in section 19\n");
            error_ = true;
            return;
        }
        if (type != 3) return;
        if (pos + 19 > inputs_[k].size) {
            indexError(k, s);
            return;
        }
        Entry e;
        e.code = 3;
        e.input = k;
        e.dataPos = pos;
        e.indexPos = pos;
        addEntry(e);
        pos += 19;
    }
}

void Linker::sortEntries()
{
    if (options_.sortMode == 0 || entries_.size() < 2) return;
    if (options_.sortMode == 1) {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            if (a.key2 != b.key2) return a.key2 > b.key2;
            return a.key1 < b.key1;
        });
    } else {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            if (a.key1 != b.key1) return a.key1 < b.key1;
            return a.key2 > b.key2;
        });
    }
}

// An entry whose keys lie within those of the last kept entry is merged
// into the entry before it: its records continue that entry's list. The
// first entry is always kept, as there is no list before it to continue.
void Linker::markMerged()
{
    int m = 32767;
    int o = -1;
    for (std::size_t j = 0; j < entries_.size(); ++j) {
        Entry& e = entries_[j];
        if (j == 0 || e.key2 > o || e.key1 < m) {
            m = e.key1;
            o = e.key2;
            e.outOffset = 0;
        } else {
            e.outOffset = -1;
        }
    }
}

// ------------------------------------------------------------------ VOR/ILS

void Linker::linkVor()
{
    sectionStarting();
    console_.say("linking -> %s\n", section(0).name);
    std::int16_t low = 0, high = 0;
    bool any = false;
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        const InputFile& f = inputs_[k];
        if (!f.usable || !f.vor) continue;
        if (!f.vorGood) {
            freqError(k);
            continue;
        }
        low = any ? std::min(low, f.freqLow) : f.freqLow;
        high = any ? std::max(high, f.freqHigh) : f.freqHigh;
        any = true;
    }
    if (!any) return;

    const std::uint64_t start = output_->size();
    putU32(header_ + kHdrVor, static_cast<std::uint32_t>(start));
    const std::size_t count = static_cast<std::size_t>(high - low + 1);
    Bytes table(count * 5, 0);
    for (std::size_t j = 0; j < count; ++j) table[j * 5] = 1;
    output_->write(table.data(), table.size());

    for (int i = low; i <= high; ++i) {
        entries_.clear();
        requested_ = 0;
        for (std::size_t k = 0; k < inputs_.size(); ++k) {
            const InputFile& f = inputs_[k];
            if (!f.usable || !f.vorGood || i < f.freqLow || i > f.freqHigh) continue;
            std::uint8_t te[5];
            if (!readIn(k, f.vorStart + 5 * static_cast<std::uint64_t>(i - f.freqLow), te, 5)) {
                freqError(k);
                continue;
            }
            const std::uint32_t off = getU32(te + 1);
            if (te[0] == 1 && off != 0) collectFixed(k, 0, f.vorStart, f.vorStart + off, 21, 9);
        }
        if (entries_.empty()) continue;
        sortEntries();
        putU32(&table[static_cast<std::size_t>(i - low) * 5 + 1], static_cast<std::uint32_t>(output_->size() - start));
        const int records = writeMergedEntries(start, [&](Entry& e) { return copyStationList(e, start); });
        const int hundredths = 10800 + 5 * i;
        console_.say("  %02d.%02d  -> %2d\n", hundredths / 100, hundredths % 100, records);
    }
    output_->patch(start, table.data(), table.size());
    entries_.clear();
}

// Station records are copied as they are; a type 20 record gets the
// section-relative offset of the byte after it. The list always ends with
// its 0 byte in the output, even when the input's list is damaged.
int Linker::copyStationList(const Entry& e, std::uint64_t sectionStart)
{
    std::uint64_t pos = e.dataPos;
    int records = 0;
    std::uint8_t rec[kVorRecord5];
    for (;;) {
        if (!readIn(e.input, pos, rec, 1)) {
            freqError(e.input);
            break;
        }
        if (rec[0] == 0) break;
        const std::size_t length = rec[0] == 4 ? kVorRecord4 : rec[0] == 5 ? kVorRecord5 : rec[0] == 20 ? kVorRecord20 : 0;
        if (length == 0 || !readIn(e.input, pos, rec, length)) {
            freqError(e.input);
            break;
        }
        if (rec[0] == 20)
            putU32(rec + 1, static_cast<std::uint32_t>(output_->size() + kVorRecord20 - sectionStart));
        output_->write(rec, length);
        pos += length;
        ++records;
    }
    const std::uint8_t zero = 0;
    output_->write(&zero, 1);
    return records;
}

// ------------------------------------------------------------------ other sections

void Linker::linkSection(int s)
{
    const SectionInfo& info = section(s);
    entries_.clear();
    requested_ = 0;
    bool announced = false;
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        InputFile& f = inputs_[k];
        if (!f.usable) continue;
        const std::uint64_t start = f.sectionOffset(s);
        if (start == 0) continue;
        if (info.kind == IndexKind::Unsupported) {
            console_.say("Input file \"%s\"  %s not supported\n", f.path.c_str(), info.name);
            error_ = true;
            continue;
        }
        if (!announced) {
            console_.say("linking -> %s\n", info.name);
            announced = true;
        }
        use(k);
        if (start >= f.size) {
            indexError(k, s);
            continue;
        }
        switch (info.kind) {
        case IndexKind::Tiles: collectFixed(k, s, start, start, 22, 7); break;
        case IndexKind::Keyed: collectFixed(k, s, start, start, 21, 9); break;
        case IndexKind::Menu: collectMenu(k, s, start); break;
        case IndexKind::Plain: collectPlain(k, s, start); break;
        default: break;
        }
    }
    if (entries_.empty()) return;
    if (info.kind == IndexKind::Keyed) sortEntries();

    sectionStarting();
    const std::uint64_t start = output_->size();
    putU32(header_ + info.headerOffset, static_cast<std::uint32_t>(start));
    switch (info.kind) {
    case IndexKind::Tiles: writeIndexedSection(s, start, 7); break;
    case IndexKind::Keyed:
        if (options_.mergeEqual)
            writeMergedSection(s, start);
        else
            writeIndexedSection(s, start, 9);
        break;
    case IndexKind::Menu: writeMenuSection(s, start); break;
    case IndexKind::Plain: writePlainSection(); break;
    default: break;
    }
    entries_.clear();
}

void Linker::writeIndexedSection(int s, std::uint64_t start, std::size_t entrySize)
{
    const std::uint64_t indexPos = output_->size();
    Bytes index(entries_.size() * entrySize + 1, 0);
    output_->write(index.data(), index.size());
    for (Entry& e : entries_) {
        e.outOffset = static_cast<std::int64_t>(output_->size() - start);
        copyData(s, e);
    }
    for (std::size_t j = 0; j < entries_.size(); ++j) {
        const Entry& e = entries_[j];
        std::uint8_t* p = &index[j * entrySize];
        p[0] = e.code;
        putU16(p + 1, static_cast<std::uint16_t>(e.key1));
        if (entrySize == 9) putU16(p + 3, static_cast<std::uint16_t>(e.key2));
        putU32(p + entrySize - 4, static_cast<std::uint32_t>(e.outOffset));
    }
    output_->patch(indexPos, index.data(), index.size() - 1);
}

void Linker::writeMergedSection(int s, std::uint64_t start)
{
    writeMergedEntries(start, [&](Entry& e) {
        copyData(s, e);
        return 0;
    });
}

// The entries kept after merging, as 9-byte index entries ending with a 0
// byte, then the data of every entry (a merged entry's list continues the one
// before it: its end byte is dropped), then each kept entry's offset patched
// in. Returns the sum of what `copy` returns.
int Linker::writeMergedEntries(std::uint64_t start, const std::function<int(Entry&)>& copy)
{
    markMerged();
    for (Entry& e : entries_) {
        if (e.outOffset < 0) continue;
        e.outPos = output_->size();
        std::uint8_t raw[9] = {e.code};
        putU16(raw + 1, static_cast<std::uint16_t>(e.key1));
        putU16(raw + 3, static_cast<std::uint16_t>(e.key2));
        output_->write(raw, 9);
    }
    const std::uint8_t zero = 0;
    output_->write(&zero, 1);
    int total = 0;
    for (Entry& e : entries_) {
        if (e.outOffset < 0)
            output_->dropLast();
        else
            e.outOffset = static_cast<std::int64_t>(output_->size() - start);
        total += copy(e);
    }
    for (const Entry& e : entries_) {
        if (e.outOffset < 0) continue;
        std::uint8_t off[4];
        putU32(off, static_cast<std::uint32_t>(e.outOffset));
        output_->patch(e.outPos + 5, off, 4);
    }
    return total;
}

// Airport menu: entries keep their own length and extra bytes; with -E only
// the first entry is written and the data of all entries is chained behind it.
void Linker::writeMenuSection(int s, std::uint64_t start)
{
    const std::size_t written = options_.chainMenu ? 1 : entries_.size();
    for (std::size_t j = 0; j < written; ++j) {
        Entry& e = entries_[j];
        e.outPos = output_->size();
        scratch_.assign(e.length, 0);
        if (readIn(e.input, e.indexPos, scratch_.data(), scratch_.size())) putU32(scratch_.data() + 3, 0);
        output_->write(scratch_.data(), scratch_.size());
    }
    const std::uint8_t zero = 0;
    output_->write(&zero, 1);
    for (std::size_t j = 0; j < entries_.size(); ++j) {
        Entry& e = entries_[j];
        if (options_.chainMenu && j > 0)
            output_->dropLast();
        else
            e.outOffset = static_cast<std::int64_t>(output_->size() - start);
        copyData(s, e);
    }
    for (std::size_t j = 0; j < written; ++j) {
        const Entry& e = entries_[j];
        std::uint8_t off[4];
        putU32(off, static_cast<std::uint32_t>(e.outOffset));
        output_->patch(e.outPos + 3, off, 4);
    }
}

// Section 19: every record once, then the list's 0 byte.
void Linker::writePlainSection()
{
    std::uint8_t rec[19];
    for (const Entry& e : entries_) {
        if (readIn(e.input, e.dataPos, rec, sizeof rec)) output_->write(rec, sizeof rec);
    }
    const std::uint8_t zero = 0;
    output_->write(&zero, 1);
}

// Copies one data list, checking each record's type against the section's
// table. The records of a list lie one after the other in the input, so
// they are copied as one run when the list ends (or before a record that
// needs a change); the working buffer counts what one list may hold. The
// list ends with its 0 byte in the output even when the input's list is
// damaged or too long.
void Linker::copyData(int s, const Entry& e)
{
    const SectionInfo& info = section(s);
    const bool tiles = info.kind == IndexKind::Tiles;
    Input& in = use(e.input);
    const std::uint64_t inSize = in.size();
    std::uint64_t pos = e.dataPos;
    std::uint64_t runStart = pos;  // records checked but not yet written
    std::size_t held = 0;  // bytes in the working buffer since it was last written out
    for (;;) {
        if (pos >= inSize) {
            dataError(e.input, s);
            break;
        }
        const std::size_t avail = static_cast<std::size_t>(std::min<std::uint64_t>(12, inSize - pos));
        // The run goes out before the input shows other bytes in its place.
        if (pos > runStart && in.shown(pos) < avail) {
            const bool copied = copyRun(e, s, runStart, pos);
            runStart = pos;
            if (!copied) break;
        }
        const std::uint8_t* head = in.view(pos, avail);
        if (!head) {
            dataError(e.input, s);
            break;
        }
        if (head[0] == 0) break;
        const RecordLength rl = dataRecordLength(s, head, avail);
        if (rl.check == RecordCheck::UnknownType) {
            console_.say("fatal error %s\n", info.tag);
            error_ = true;
        } else if (rl.check != RecordCheck::Ok || rl.length > inSize - pos) {
            dataError(e.input, s);
            break;
        }
        if (held + rl.length > kWorkBufferSize - 1) {
            console_.say("buffer overflow %s\n", info.tag);
            error_ = true;
            break;
        }
        if (s == 9 && rl.check == RecordCheck::Ok) {
            const std::uint8_t type = head[0];
            const std::uint8_t limit = type == 5 ? options_.rangeLimit5 : type == 8 ? options_.rangeLimit8 : options_.rangeLimit11;
            if (limit != 0 && head[9] > limit) {
                // The record goes out with its range cut to the limit.
                const std::uint64_t written = output_->size() + (pos - runStart);
                if (!copyRun(e, s, runStart, pos + rl.length)) {
                    runStart = pos;
                    break;
                }
                output_->patch(written + 9, &limit, 1);
                runStart = pos + rl.length;
            }
        }
        pos += rl.length;
        held += rl.length;
        if (!tiles && held > kFlushThreshold) held = 0;
    }
    copyRun(e, s, runStart, pos);  // its failure is told; the list ends all the same
    const std::uint8_t zero = 0;
    output_->write(&zero, 1);
}

// Writes the bytes [from, to) of an entry's input to the output: in place
// when the input shows them at once, else in pieces through the working
// buffer. False, with the message given, when they could not be read.
bool Linker::copyRun(const Entry& e, int s, std::uint64_t from, std::uint64_t to)
{
    if (to <= from) return true;
    Input& in = use(e.input);
    const std::uint64_t total = to - from;
    if (total <= SIZE_MAX) {
        if (const std::uint8_t* bytes = in.view(from, static_cast<std::size_t>(total))) {
            output_->write(bytes, static_cast<std::size_t>(total));
            return true;
        }
    }
    constexpr std::size_t kPiece = 64 * 1024;
    while (from < to) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, to - from));
        scratch_.resize(n);
        if (!in.read(from, scratch_.data(), n)) {
            dataError(e.input, s);
            return false;
        }
        output_->write(scratch_.data(), n);
        from += n;
    }
    return true;
}

}  // namespace zelkor
