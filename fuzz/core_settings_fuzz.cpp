// Feeds arbitrary bytes to the settings reader, then checks that what the
// writer makes of the result reads back to the same file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    brv::Settings first;
    if (!brv::parseSettings(bytes, first)) return 0;
    for (int o = 1; o <= 11; ++o) (void)brv::displayOption(first, static_cast<brv::DisplayOption>(o));

    const std::string text = brv::settingsFileText(first);
    brv::Settings second;
    if (!brv::parseSettings(text, second)) std::abort();
    if (brv::settingsFileText(second) != text) std::abort();
    if (second.language != first.language || second.brenvik != first.brenvik) std::abort();
    return 0;
}
