#pragma once
// The BGL inspector: reads any BGL file defensively (every length and
// offset is checked) and prints its header, sections, records and opcodes.

#include <cstdint>
#include <string>
#include <vector>

namespace morva {

enum class DumpFormat { Text, Json, Source };

struct DumpResult {
    std::string text;         // what the inspector prints
    std::vector<std::string> problems;  // faults met in the file, one line each
    int unknown = 0;          // unknown record types and opcodes met
};

DumpResult dumpBgl(const std::vector<std::uint8_t>& bytes, DumpFormat format);

}  // namespace morva
