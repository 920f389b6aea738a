// The assembler's log is outside input: its fields and status are read from
// arbitrary bytes without crashing, and the last field agrees with the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "build/build.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view log(reinterpret_cast<const char*>(data), size);
    const auto fields = brv::logFields(log);
    const auto last = brv::lastLogField(log);
    if (fields.empty() != !last.has_value()) {
        std::abort();
    }
    if (last) {
        if (*last != fields.back()) {
            std::abort();
        }
        const std::string status = brv::logStatus(*last);
        (void)brv::statusIsOk(status);
    }
    return 0;
}
