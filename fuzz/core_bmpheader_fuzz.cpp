// BMP files are outside input (the texture header of the resource folder
// and the pictures made from it): any bytes are read without reading past
// them, and an accepted header gives a picture of its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "texture/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto header = brv::readBmpHeader(bytes);
    const auto picture = brv::decodeBmp(bytes);
    if (header.has_value() != picture.has_value()) {
        std::abort();
    }
    if (picture) {
        if (picture->width != header->width || picture->height != header->height ||
            picture->pixels.size() != static_cast<std::size_t>(header->width) * static_cast<std::size_t>(header->height)) {
            std::abort();
        }
    }
    return 0;
}
