/*
 * Reads a BMP picture's width, height and colour depth from the little-endian numbers at fixed
 * offsets of its header, and turns them into an info text in English or French. It also does the
 * arithmetic of the background picture: its canvas rectangle from the view and the picture's
 * settings, and offsets held in the signed 16-bit range. readBmpInfoFile passes the first
 * kHeaderBytes of a file to readBmpInfo. The placing and offset functions need no picture file at
 * all.
 */
#include "background/bmp_info.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "text/numbers.h"

namespace brv::bmp {

namespace {

// These readers are little-endian and do no bounds check: each caller first checks that
// bytes.size() covers the offset it reads.
unsigned byteAt(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
unsigned u16At(std::string_view b, std::size_t at) { return byteAt(b, at) | (byteAt(b, at + 1) << 8); }
std::uint32_t u32At(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(u16At(b, at)) | (static_cast<std::uint32_t>(u16At(b, at + 2)) << 16);
}

// The signed 16-bit range, -32768 to 32767, in which offsetValue and movedOffset hold offsets.
constexpr int kOffsetMin = std::numeric_limits<std::int16_t>::min();
constexpr int kOffsetMax = std::numeric_limits<std::int16_t>::max();

}  // namespace

std::optional<BmpInfo> readBmpInfo(std::string_view bytes)
{
    if (bytes.size() < 24 || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::nullopt;
    }
    BmpInfo info;
    const std::uint32_t headerSize = u32At(bytes, 14);
    // Any header size other than 12, valid or not, is read as the Windows header.
    if (headerSize == 12) {
        // The old header: 16-bit width and height, then planes and depth.
        info.width = static_cast<int>(u16At(bytes, 18));
        info.height = static_cast<int>(u16At(bytes, 20));
        if (bytes.size() >= 26) {
            info.bitsPerPixel = static_cast<int>(u16At(bytes, 24));
        }
        return info;
    }
    // Only the low 16 bits of the 32-bit width are read.
    info.width = static_cast<int>(u16At(bytes, 18));
    if (bytes.size() >= 26) {
        // A negative height marks a picture stored top line first; its size
        // is the number of lines all the same.
        const auto h = static_cast<std::int32_t>(u32At(bytes, 22));
        // Negating in unsigned arithmetic gives the line count without signed overflow. A height
        // of -480 gives 480, and the most negative 32-bit value gives 0x80000000, whose low 16
        // bits are 0.
        const std::uint32_t lines = h < 0 ? 0u - static_cast<std::uint32_t>(h) : static_cast<std::uint32_t>(h);
        info.height = static_cast<int>(lines & 0xFFFFu);
    } else {
        // With only 24 or 25 bytes, just the low half of the height is there, and it is read
        // without its sign.
        info.height = static_cast<int>(u16At(bytes, 22));
    }
    if (bytes.size() > 28) {
        info.bitsPerPixel = static_cast<int>(byteAt(bytes, 28));
    }
    return info;
}

std::optional<BmpInfo> readBmpInfoFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    char buffer[kHeaderBytes];
    in.read(buffer, static_cast<std::streamsize>(kHeaderBytes));
    // A file shorter than kHeaderBytes yields fewer bytes, and readBmpInfo rejects anything under
    // 24.
    const auto got = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
    return readBmpInfo(std::string_view(buffer, got));
}

std::string colourCountText(int bitsPerPixel, Language language)
{
    switch (bitsPerPixel) {
    case 1:
        return "2";
    case 4:
        return "16";
    case 8:
        return "256";
    default:
        break;
    }
    // Depths 2, 3, 5, 6 and 7, zero and negative depths get an empty count; every depth above 8
    // gets the same text.
    if (bitsPerPixel > 8) {
        return choose(language, "16.7 million", "16,7 millions");
    }
    return {};
}

std::string pictureInfoText(const BmpInfo& info, Language language)
{
    return std::string(choose(language, "Image : ", "Taille : ")) + std::to_string(info.width) + " x " +
           std::to_string(info.height) + " pixels, " + colourCountText(info.bitsPerPixel, language) +
           choose(language, " colors", " couleurs");
}

std::optional<CanvasRect> placeBackground(const BackgroundView& view, const BackgroundPicture& picture)
{
    const double s = view.viewScale;
    const double k = view.unitsPerMetre;
    const double m = 100.0 / picture.pixelsPer100m;  // metres per picture pixel
    const double cx = view.originX + picture.offsetX / s;
    const double cy = view.originY + picture.offsetY / s;
    const double w = picture.width;
    const double h = picture.height;
    // Worked case: s = 2, k = 1 and pixelsPer100m = 50 give m = 2. A 400-pixel-wide picture is
    // then 400 canvas pixels wide, and its left edge lies 200 pixels left of cx.
    const double values[] = {cx - k * m * (w / 2) / s, cy - k * m * (h / 2) / s, k * m * w / s, k * m * h / s};
    // Beyond 2^62 pixels nothing of the picture can reach a canvas.
    constexpr double kLimit = 4.6e18;
    // The limit keeps each rounded value inside std::int64_t. A zero resolution or scale gives
    // infinities or NaN, and so nothing.
    for (double v : values) {
        if (!std::isfinite(v) || std::fabs(v) > kLimit) {
            return std::nullopt;
        }
    }
    CanvasRect r;
    r.left = num::nearestEven(values[0]);
    r.top = num::nearestEven(values[1]);
    r.width = num::nearestEven(values[2]);
    r.height = num::nearestEven(values[3]);
    return r;
}

int offsetValue(std::string_view setting)
{
    const double v = num::val(num::pointDecimal(std::string(setting)));
    // Rounding and clamping in 64 bits keeps a large setting from wrapping: 40000 becomes 32767.
    const std::int64_t whole = num::nearestEven(v);
    return static_cast<int>(std::clamp<std::int64_t>(whole, kOffsetMin, kOffsetMax));
}

int movedOffset(int offset, int step)
{
    // The sum is taken in 64 bits so that no step can overflow int; 32760 moved by 10 gives 32767.
    const std::int64_t v = static_cast<std::int64_t>(offset) + step;
    return static_cast<int>(std::clamp<std::int64_t>(v, kOffsetMin, kOffsetMax));
}

}  // namespace brv::bmp
