// Feeds arbitrary bytes to the BMP header reader, and the numbers they hold
// to the placement of a background picture under the map.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "background/bmp_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto info = brv::bmp::readBmpInfo(bytes);
    if (info) {
        if (size < 24 || info->width < 0 || info->width > 0xFFFF || info->height < 0 || info->height > 0xFFFF)
            std::abort();
        if (info->bitsPerPixel < 0 || info->bitsPerPixel > 0xFFFF) std::abort();
        (void)brv::bmp::pictureInfoText(*info, brv::Language::English);
        (void)brv::bmp::pictureInfoText(*info, brv::Language::French);
    }

    // The bytes after the header as the view and the picture's numbers.
    if (size >= 32 + 4 * sizeof(double)) {
        double v[4];
        std::memcpy(v, data + 32, sizeof v);
        brv::bmp::BackgroundView view{v[0], v[1], v[2], v[3]};
        brv::bmp::BackgroundPicture pic;
        pic.pixelsPer100m = v[0] == 0 ? 1 : v[0];
        pic.offsetX = brv::bmp::offsetValue(bytes.substr(0, 8));
        pic.offsetY = brv::bmp::movedOffset(pic.offsetX, static_cast<int>(data[8]) * 50 - 6400);
        pic.width = info ? info->width : 0;
        pic.height = info ? info->height : 0;
        if (pic.offsetX < -32768 || pic.offsetX > 32767 || pic.offsetY < -32768 || pic.offsetY > 32767)
            std::abort();
        (void)brv::bmp::placeBackground(view, pic);
    }
    return 0;
}
