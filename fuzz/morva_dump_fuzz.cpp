// The BGL inspector (morva --dump): any bytes must be read without a crash
// in each of its three forms, every problem must be reported as text, and
// the JSON form must stay one object.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const morva::DumpResult text = morva::dumpBgl(bytes, morva::DumpFormat::Text);
    if (size < 128 && text.problems.empty()) std::abort();  // not even a header
    const morva::DumpResult json = morva::dumpBgl(bytes, morva::DumpFormat::Json);
    if (json.text.empty() || json.text.front() != '{') std::abort();
    const morva::DumpResult source = morva::dumpBgl(bytes, morva::DumpFormat::Source);
    if (source.problems.size() != text.problems.size()) std::abort();
    return 0;
}
