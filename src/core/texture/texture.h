#pragma once
// Simulator texture files. A raw texture is exactly 65,536 bytes: 256 x 256
// pixels of one palette index each, rows from the bottom up as in a BMP
// file. A packed texture is any shorter file; it holds the raw bytes as a
// run-length stream, compressed again by a small dictionary coder with
// 9-bit codes:
//
//   1. codes: the bytes are read as 9-bit codes, most significant bit first
//      (eight codes fill nine bytes); the code 511 ends the stream;
//   2. dictionary: codes come in pairs (first, second); a code below 256 is
//      that byte, a code 256..510 the dictionary string (code - 256). After
//      each pair the first code's expansion followed by the second byte
//      becomes the next dictionary string, when it is shorter than 7 bytes.
//      The second code of a pair is always a byte;
//   3. run lengths: a control byte with its top bit set is followed by
//      (control & 127) bytes taken as they are, any other control byte by
//      one byte repeated (control & 127) times.
//
// A file longer than 65,536 bytes is not a texture.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

inline constexpr std::size_t kRawTextureSize = 65536;
inline constexpr int kTextureSide = 256;
// The bitmap header that the program folder's "resource\r8bmp.dat" holds.
inline constexpr std::size_t kTextureBmpHeaderSize = 1078;

inline constexpr int kEndOfStreamCode = 511;
inline constexpr int kDictionarySize = 256;
// Dictionary strings are shorter than this.
inline constexpr std::size_t kLongestDictionaryString = 6;

// What a file of this length is.
enum class TextureFileKind { Packed, Raw, TooLong };
TextureFileKind textureFileKind(std::uint64_t length);

// Step 1: the codes of a packed stream, up to (not including) the code 511,
// or up to the end of the bytes. At the last byte the byte after it counts
// as 0; a code that would start beyond the last byte is not read.
std::vector<std::uint16_t> readTextureCodes(std::string_view packed);

enum class UnpackStatus {
    Ok,
    // The second code of a pair named a dictionary string.
    DictionaryCodeSecond,
};

// Step 2: the bytes the codes stand for. On DictionaryCodeSecond, `bytes`
// holds what was decoded before the faulty pair.
struct DictionaryResult {
    UnpackStatus status = UnpackStatus::Ok;
    std::string bytes;
};
// `progress` (may be empty) is told the fraction of the codes decoded now
// and then.
DictionaryResult expandDictionaryCodes(const std::vector<std::uint16_t>& codes,
                                       const std::function<void(double)>& progress = {});

// Step 3: the run-length stream expanded, at most `limit` bytes (what lies
// beyond the limit is never produced). A run that would go past the end of
// the stream takes what is there.
std::string expandRuns(std::string_view stream, std::size_t limit = kRawTextureSize);

struct UnpackResult {
    UnpackStatus status = UnpackStatus::Ok;
    std::string raw;  // the unpacked bytes, at most kRawTextureSize
    bool ok() const { return status == UnpackStatus::Ok; }
    // Unpacked and exactly one raw texture long.
    bool completeTexture() const { return ok() && raw.size() == kRawTextureSize; }
};
// Steps 1 to 3 (progress as for expandDictionaryCodes).
UnpackResult unpackTextureBytes(std::string_view packed, const std::function<void(double)>& progress = {});

// UnpackTexture: reads the packed file `source`, unpacks it and writes the
// raw bytes to `target` (through a temporary file renamed over it). True
// when decoding ended without error and the target was written.
enum class UnpackFileStatus { Ok, ReadError, DecodeError, WriteError };
UnpackFileStatus unpackTextureFile(const std::string& source, const std::string& target,
                                   const std::function<void(double)>& progress = {});
bool UnpackTexture(const std::string& source, const std::string& target);

// A complete BMP file of a raw texture: the 1078-byte header (shorter
// headers are padded with zero bytes, longer ones cut) and the pixels.
std::string textureBmp(std::string_view header, std::string_view raw);

}  // namespace brv
