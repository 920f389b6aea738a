/*
 * Unpacks simulator textures in three passes: 9-bit codes are pulled from the packed bytes, paired
 * codes are expanded through a 256-slot dictionary built as it goes, and the resulting run-length
 * stream is expanded to at most one raw texture. unpackTextureBytes chains the passes and stops
 * after the dictionary pass when it reports an error. unpackTextureFile adds the file read, a
 * length check and an atomic write, and UnpackTexture reduces its status to a bool. textureBmp
 * puts a fixed-size bitmap header in front of raw pixels.
 */
#include "texture/texture.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "project/paths.h"

namespace brv {

namespace {

// How often the dictionary step reports its progress (in codes).
constexpr std::size_t kProgressStep = 8192;

}  // namespace

// An empty file counts as Packed; only a length of exactly 65,536 bytes is Raw.
TextureFileKind textureFileKind(std::uint64_t length)
{
    if (length == kRawTextureSize) {
        return TextureFileKind::Raw;
    }
    return length > kRawTextureSize ? TextureFileKind::TooLong : TextureFileKind::Packed;
}

std::vector<std::uint16_t> readTextureCodes(std::string_view packed)
{
    std::vector<std::uint16_t> codes;
    const std::size_t n = packed.size();
    // Nine bytes hold eight codes, so this is the most whole groups the bytes can give, plus room
    // for a partial group at the end.
    codes.reserve(n / 9 * 8 + 8);
    std::size_t p = 0;  // first byte of the 16-bit window
    unsigned m = 0;     // code number
    while (p < n) {
        const unsigned hi = static_cast<unsigned char>(packed[p]);
        const unsigned lo = p + 1 < n ? static_cast<unsigned char>(packed[p + 1]) : 0U;
        const unsigned window = (hi << 8) | lo;
        // Code m starts at bit 9m of the stream, which is bit m % 8 of byte p. Shifting the 16-bit
        // window right by 7 - start leaves its nine bits at the bottom; for m = 3, start is 3 and
        // the shift is 4.
        const unsigned start = m % 8;  // bit of the window where the code starts
        const auto code = static_cast<std::uint16_t>((window >> (7 - start)) & 0x1FFU);
        if (code == kEndOfStreamCode) {
            break;
        }
        codes.push_back(code);
        // Eight codes take nine bytes: one byte per code, one more after the eighth.
        p += start == 7 ? 2 : 1;
        ++m;
    }
    return codes;
}

DictionaryResult expandDictionaryCodes(const std::vector<std::uint16_t>& codes,
                                       const std::function<void(double)>& progress)
{
    DictionaryResult result;
    result.bytes.reserve(codes.size() * 2);
    std::array<std::string, kDictionarySize> dictionary;
    int slot = 0;
    // Each pass decodes one pair. With an odd count the last code is decoded alone and the break
    // below ends the loop.
    for (std::size_t i = 0; i < codes.size(); i += 2) {
        if (progress && i % kProgressStep == 0 && i > 0) {
            progress(static_cast<double>(i) / static_cast<double>(codes.size()));
        }
        const std::uint16_t first = codes[i];
        // A copy, not a reference: the new string built from it may be stored into the very slot
        // it was read from. A dictionary code whose slot has not been filled yet expands to
        // nothing.
        std::string entry = first < 256 ? std::string(1, static_cast<char>(first))
                                        : dictionary[static_cast<std::size_t>(first - 256)];
        result.bytes += entry;
        if (i + 1 >= codes.size()) {
            break;
        }
        const std::uint16_t second = codes[i + 1];
        if (second >= 256) {
            result.status = UnpackStatus::DictionaryCodeSecond;
            return result;
        }
        result.bytes += static_cast<char>(second);
        entry += static_cast<char>(second);
        // Taken before slot moves, so the wrap to slot 0 happens whether slot 255 was just filled
        // or skipped.
        const bool wasLast = slot == kDictionarySize - 1;
        // The first code's expansion plus the second byte: a 6-byte expansion gives a 7-byte
        // string, which is not kept and does not advance the slot.
        if (entry.size() <= kLongestDictionaryString) {
            dictionary[static_cast<std::size_t>(slot)] = std::move(entry);
            ++slot;
        } else {
            // Too long to keep: the slot stays empty for the next string.
            dictionary[static_cast<std::size_t>(slot)].clear();
        }
        // After the last slot the first one comes next, whether or not the
        // last one was filled.
        if (wasLast) {
            slot = 0;
        }
    }
    return result;
}

std::string expandRuns(std::string_view stream, std::size_t limit)
{
    std::string out;
    out.reserve(std::min(limit, kRawTextureSize));
    const std::size_t k = stream.size();
    std::size_t i = 0;
    // Control bytes are read up to the last but one byte.
    while (i + 1 < k && out.size() < limit) {
        const unsigned control = static_cast<unsigned char>(stream[i]);
        // A control byte of 0 or 128 produces nothing but is still consumed.
        const std::size_t count = control & 127U;
        if ((control & 128U) != 0) {
            // A literal run cut short by the end of the stream copies what is there, and i still
            // moves by the full count, which ends the loop. For example, 0x83 'a' 'b' 'c' followed
            // by 0x05 'x' gives "abcxxxxx".
            const std::size_t available = std::min(count, k - (i + 1));
            const std::size_t take = std::min(available, limit - out.size());
            out.append(stream.substr(i + 1, take));
            i += 1 + count;
        } else {
            const std::size_t take = std::min(count, limit - out.size());
            out.append(take, stream[i + 1]);
            i += 2;
        }
    }
    return out;
}

UnpackResult unpackTextureBytes(std::string_view packed, const std::function<void(double)>& progress)
{
    UnpackResult result;
    const std::vector<std::uint16_t> codes = readTextureCodes(packed);
    const DictionaryResult runs = expandDictionaryCodes(codes, progress);
    result.status = runs.status;
    // On a dictionary error, raw stays empty and the run pass is skipped.
    if (runs.status != UnpackStatus::Ok) {
        return result;
    }
    result.raw = expandRuns(runs.bytes, kRawTextureSize);
    return result;
}

UnpackFileStatus unpackTextureFile(const std::string& source, const std::string& target,
                                   const std::function<void(double)>& progress)
{
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        return UnpackFileStatus::ReadError;
    }
    // A packed texture is shorter than a raw one: read no more than that.
    std::string packed(kRawTextureSize, '\0');
    in.read(packed.data(), static_cast<std::streamsize>(packed.size()));
    // A short file sets eof and fail but not bad, so only bad counts as a read error.
    if (in.bad()) {
        return UnpackFileStatus::ReadError;
    }
    packed.resize(static_cast<std::size_t>(in.gcount()));
    // A full buffer means the file has at least kRawTextureSize bytes, so it is not a packed
    // texture.
    if (packed.size() >= kRawTextureSize) {
        return UnpackFileStatus::DecodeError;
    }
    const UnpackResult result = unpackTextureBytes(packed, progress);
    // Only the status is checked: a stream that expands to fewer than 65,536 bytes is still
    // written.
    if (!result.ok()) {
        return UnpackFileStatus::DecodeError;
    }
    if (!WriteFileAtomic(target, result.raw)) {
        return UnpackFileStatus::WriteError;
    }
    return UnpackFileStatus::Ok;
}

bool UnpackTexture(const std::string& source, const std::string& target)
{
    // Every failure status becomes false; unpackTextureFile tells them apart.
    return unpackTextureFile(source, target) == UnpackFileStatus::Ok;
}

std::string textureBmp(std::string_view header, std::string_view raw)
{
    std::string bmp(header.substr(0, kTextureBmpHeaderSize));
    bmp.resize(kTextureBmpHeaderSize, '\0');
    bmp.append(raw);
    return bmp;
}

}  // namespace brv
