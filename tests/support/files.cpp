/*
 * Reads and writes whole files as raw bytes and splits or joins text lines that end with CR LF, so
 * tests can check exact output. Reading gives an empty string both for an empty file and for one
 * that cannot be opened.
 */
#include "support/files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace brv::test {

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFileBytes(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A failure to create the parent folder is not reported here; it shows up as the failed write
    // below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // True only if every byte reached the stream without error.
    return static_cast<bool>(out.flush());
}

std::vector<std::string> splitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Splits only at CR LF; a lone CR or LF stays inside a line. "a\r\nb" gives "a" and "b",
        // while "a\r\n" gives only "a".
        std::size_t e = bytes.find("\r\n", pos);
        if (e == std::string::npos) e = bytes.size();
        lines.push_back(bytes.substr(pos, e - pos));
        // Skips the two bytes of CR LF. When the last line has no line end, pos passes the size
        // and the loop stops.
        pos = e + 2;
    }
    return lines;
}

std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

}  // namespace brv::test
