// Packed texture files are outside input: any bytes unpack without crashing,
// never into more than one raw texture, and the steps agree with the whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "texture/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view packed(reinterpret_cast<const char*>(data), size);
    const brv::UnpackResult result = brv::unpackTextureBytes(packed);
    if (result.raw.size() > brv::kRawTextureSize) {
        std::abort();
    }
    const auto codes = brv::readTextureCodes(packed);
    for (std::uint16_t c : codes) {
        if (c >= brv::kEndOfStreamCode) {
            std::abort();
        }
    }
    const brv::DictionaryResult dictionary = brv::expandDictionaryCodes(codes);
    if (dictionary.status != result.status) {
        std::abort();
    }
    if (result.ok() && brv::expandRuns(dictionary.bytes) != result.raw) {
        std::abort();
    }
    return 0;
}
