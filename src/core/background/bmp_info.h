#pragma once
// The size and colour depth of a BMP picture, read from the first bytes of
// its file header, and the arithmetic that lays a background picture under
// the map: its place and size on the canvas from the view, the picture's
// resolution and its offset from the reference point.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/language.h"

namespace brv::bmp {

// Bytes of the header that the readers look at: the size needs the first
// 24 (26 for the sign of a top-down height), the colour depth byte 28.
inline constexpr std::size_t kHeaderBytes = 32;

struct BmpInfo {
    // Width and height in pixels: the low 16-bit halves of the header's
    // numbers (0 .. 65535). A top-down picture (negative height) counts by
    // its number of lines.
    int width = 0;
    int height = 0;
    // Bits per pixel (byte 28), 0 when the header is too short to hold it.
    int bitsPerPixel = 0;
};

// Reads the header of a BMP file from its first bytes: nothing unless the
// bytes start with "BM" and hold at least the width and height. The Windows
// header (40 bytes and more) keeps the width at offset 18 and the height at
// 22; the old 12-byte header keeps both as 16-bit numbers at 18 and 20 and
// its colour depth at 24.
std::optional<BmpInfo> readBmpInfo(std::string_view bytes);
// The same for a file: its first kHeaderBytes bytes; nothing when the file
// cannot be opened or is no BMP picture.
std::optional<BmpInfo> readBmpInfoFile(const std::string& path);

// The colour count of a depth: "2" for 1 bit, "16" for 4, "256" for 8,
// "16.7 million" (French "16,7 millions") above 8, empty otherwise.
std::string colourCountText(int bitsPerPixel, Language language);
// The information text of a picture: "Image : W x H pixels, C colors"
// (French "Taille : W x H pixels, C couleurs").
std::string pictureInfoText(const BmpInfo& info, Language language);

// ---- placing the picture under the map ----

struct BackgroundView {
    double viewScale = 1;      // map units per canvas pixel
    double originX = 0;        // canvas pixel of the reference point
    double originY = 0;
    double unitsPerMetre = 1;  // the project's scale (map units per metre)
};

struct BackgroundPicture {
    double pixelsPer100m = 100;  // the picture's resolution (0 < value <= 500)
    int offsetX = 0;             // map units from the reference point to the
    int offsetY = 0;             // picture's centre; X to the east, Y to the south
    int width = 0;               // picture size in pixels
    int height = 0;
};

struct CanvasRect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const CanvasRect&) const = default;
};

// Where the whole picture lands on the canvas, stretched: centre
// (ox + Ox / s, oy + Oy / s), size k * m * w / s by k * m * h / s with
// m = 100 / resolution metres per picture pixel; every edge to the nearest
// whole pixel, halves to even. Nothing when the numbers give no finite
// rectangle (a resolution of 0 or a view scale of 0).
std::optional<CanvasRect> placeBackground(const BackgroundView& view, const BackgroundPicture& picture);

// A whole-number offset setting as the picture uses it: the number the text
// starts with ("." as decimal point), to the nearest whole number, held in
// the 16-bit range of the offsets.
int offsetValue(std::string_view setting);
// An offset moved by a step, held in the 16-bit range.
int movedOffset(int offset, int step);

}  // namespace brv::bmp
