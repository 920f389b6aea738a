/*
 * Decodes an uncompressed BMP held in memory into rows of 32-bit pixels of the form 0xFFRRGGBB.
 * readBmpHeader checks the 14-byte file header and an info header of at least 40 bytes. It accepts
 * only one plane, no compression, and 8, 24 or 32 bits per pixel, with a pixel count within
 * kMaxBmpPixels. It also checks that the palette and every row lie inside the bytes. decodeBmp
 * relies on those checks to read byte offsets without testing them again, and turns bottom-up
 * storage into top-down rows.
 */
#include "texture/bmp.h"

namespace brv {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMinInfoSize = 40;

// Little-endian value at `at`; the caller must ensure four bytes exist there.
std::uint32_t u32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t u16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

std::int32_t s32(std::string_view b, std::size_t at)
{
    return static_cast<std::int32_t>(u32(b, at));
}

}  // namespace

std::optional<BmpHeader> readBmpHeader(std::string_view bytes)
{
    if (bytes.size() < kFileHeaderSize + kMinInfoSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::nullopt;
    }
    BmpHeader h;
    h.fileSize = u32(bytes, 2);
    h.dataOffset = u32(bytes, 10);
    h.infoSize = u32(bytes, 14);
    // Bounding the info size by what follows the file header keeps the palette offset inside the
    // bytes.
    if (h.infoSize < kMinInfoSize || h.infoSize > bytes.size() - kFileHeaderSize) {
        return std::nullopt;
    }
    const std::int32_t width = s32(bytes, 18);
    const std::int32_t height = s32(bytes, 22);
    const std::uint16_t planes = u16(bytes, 26);
    h.bitCount = u16(bytes, 28);
    h.compression = u32(bytes, 30);
    const std::uint32_t coloursUsed = u32(bytes, 46);
    // A negative height marks top-down rows; INT32_MIN is refused because negating it would
    // overflow.
    if (planes != 1 || h.compression != 0 || width <= 0 || height == 0 || height == INT32_MIN) {
        return std::nullopt;
    }
    if (h.bitCount != 8 && h.bitCount != 24 && h.bitCount != 32) {
        return std::nullopt;
    }
    h.width = width;
    h.topDown = height < 0;
    h.height = h.topDown ? -height : height;
    const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height);
    if (pixels > kMaxBmpPixels) {
        return std::nullopt;
    }
    // Rows are padded to a multiple of 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.bitCount) + 31) / 32 * 4;
    h.rowStride = static_cast<std::uint32_t>(stride);

    h.paletteOffset = static_cast<std::uint32_t>(kFileHeaderSize + h.infoSize);
    if (h.bitCount == 8) {
        // A colour count of 0 stands for a full 256-entry palette.
        h.paletteCount = coloursUsed == 0 ? 256U : coloursUsed;
        if (h.paletteCount > 256) {
            return std::nullopt;
        }
        const std::uint64_t paletteEnd = static_cast<std::uint64_t>(h.paletteOffset) + 4ULL * h.paletteCount;
        // The palette must fit in the bytes and end before the pixel data begins.
        if (paletteEnd > bytes.size() || paletteEnd > h.dataOffset) {
            return std::nullopt;
        }
    }
    if (h.dataOffset < h.paletteOffset) {
        return std::nullopt;
    }
    // Every row, padding included, must lie inside the bytes, so decodeBmp can index them
    // directly.
    const std::uint64_t dataEnd = static_cast<std::uint64_t>(h.dataOffset) + stride * static_cast<std::uint64_t>(h.height);
    if (dataEnd > bytes.size()) {
        return std::nullopt;
    }
    return h;
}

std::optional<RgbPicture> decodeBmp(std::string_view bytes)
{
    const std::optional<BmpHeader> header = readBmpHeader(bytes);
    if (!header) {
        return std::nullopt;
    }
    const BmpHeader& h = *header;
    RgbPicture picture;
    picture.width = h.width;
    picture.height = h.height;
    // Pixels start as opaque black.
    picture.pixels.assign(static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height), 0xFF000000U);

    std::vector<std::uint32_t> palette;
    if (h.bitCount == 8) {
        palette.reserve(h.paletteCount);
        for (std::uint32_t i = 0; i < h.paletteCount; ++i) {
            const std::size_t at = h.paletteOffset + 4 * static_cast<std::size_t>(i);
            const auto b = static_cast<unsigned char>(bytes[at]);
            const auto g = static_cast<unsigned char>(bytes[at + 1]);
            const auto r = static_cast<unsigned char>(bytes[at + 2]);
            // Palette entries are stored blue, green, red, reserved; the reserved byte is ignored
            // and alpha is set to 0xFF.
            palette.push_back(0xFF000000U | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b);
        }
    }
    const int bytesPerPixel = h.bitCount / 8;
    for (int y = 0; y < h.height; ++y) {
        // A bottom-up file stores the lowest row first, so output row 0 comes from the last stored
        // row.
        const int stored = h.topDown ? y : h.height - 1 - y;
        const std::size_t row = h.dataOffset + static_cast<std::size_t>(stored) * h.rowStride;
        std::uint32_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(h.width);
        for (int x = 0; x < h.width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(bytesPerPixel);
            if (h.bitCount == 8) {
                const auto index = static_cast<unsigned char>(bytes[at]);
                // An index beyond a short palette gives opaque black.
                out[x] = index < palette.size() ? palette[index] : 0xFF000000U;
            } else {
                // At 32 bits the fourth byte is skipped, so the result is always opaque.
                const auto b = static_cast<unsigned char>(bytes[at]);
                const auto g = static_cast<unsigned char>(bytes[at + 1]);
                const auto r = static_cast<unsigned char>(bytes[at + 2]);
                out[x] = 0xFF000000U | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
            }
        }
    }
    return picture;
}

}  // namespace brv
