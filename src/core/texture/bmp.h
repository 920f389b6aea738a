#pragma once
// Reading BMP pictures: the header of a bitmap file and the pixels of an
// uncompressed picture of 8 bits per pixel (with its palette) or of 24 or 32
// bits per pixel. Every length and offset of the file is checked against the
// bytes there are; anything else is refused, never read past.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace brv {

struct BmpHeader {
    std::uint32_t fileSize = 0;    // as the file header says
    std::uint32_t dataOffset = 0;  // first byte of the pixels
    std::uint32_t infoSize = 0;    // size of the info header (40 or more)
    int width = 0;
    int height = 0;                // always positive
    bool topDown = false;          // rows stored from the top (negative height)
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t paletteOffset = 0;
    std::uint32_t paletteCount = 0;  // colours in the palette (pictures of 8 bits or less)
    std::uint32_t rowStride = 0;     // bytes per stored row, padded to 4
};

// Pictures larger than this many pixels are refused.
inline constexpr std::uint64_t kMaxBmpPixels = 4096ULL * 4096ULL;

// The header when the bytes start with a BMP file header and an info header
// of at least 40 bytes that describe an uncompressed picture of 8, 24 or 32
// bits per pixel whose palette and pixels lie inside the bytes.
std::optional<BmpHeader> readBmpHeader(std::string_view bytes);

// A decoded picture: rows from the top, pixels as 0xFFRRGGBB.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
// The picture of a BMP file; nothing when its header is refused. A palette
// index beyond the palette is black.
std::optional<RgbPicture> decodeBmp(std::string_view bytes);

}  // namespace brv
