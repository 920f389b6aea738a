#pragma once
// Whole files and CR LF lines, as the tests read and write them.

#include <string>
#include <vector>

namespace brv::test {

// The bytes of a file; empty when it cannot be read.
std::string readFileBytes(const std::string& path);
// Writes the bytes, replacing the file and creating its folders.
bool writeFileBytes(const std::string& path, const std::string& bytes);
// The lines of a text whose lines end with CR LF, without their ends. A
// last line without CR LF counts; an empty text has no lines.
std::vector<std::string> splitCrLf(const std::string& bytes);
// The lines joined, each followed by CR LF.
std::string joinCrLf(const std::vector<std::string>& lines);

}  // namespace brv::test
