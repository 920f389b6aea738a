/*
 * Writes and reads the recovery copy: recoveryFileText lays out the header line, then path, folder
 * and time as length-prefixed fields, then the project bytes with their length and CRC-32.
 * readRecoveryFile walks the same fixed order with one moving position. readField pairs
 * readLength, for the count line, with readValue, for the bytes that follow. Values are read by
 * their count rather than up to a newline, so they may hold line breaks. Crc32 serves both sides,
 * so the reader recomputes exactly what the writer stored.
 */
#include "project/recovery_file.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace brv {

namespace {

constexpr std::string_view kMagic = "BRENVIK RECOVERY 1\n";

// The table for the byte-at-a-time CRC with the reflected polynomial 0xEDB88320; the static local
// is filled once, on the first call.
const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// Writes "<name> <size>\n<value>\n", so a path "ab" gives "path 2\nab\n"; readValue later requires
// that closing newline.
void putField(std::string& out, std::string_view name, const std::string& value) {
    out += name;
    out += ' ';
    out += std::to_string(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

// Reads "<name> <decimal>" up to the end of its line; pos moves past it.
bool readLength(std::string_view bytes, std::size_t& pos, std::string_view name, std::size_t& length,
                std::string_view* rest = nullptr) {
    const std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) return false;
    std::string_view line = bytes.substr(pos, end - pos);
    if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name || line[name.size()] != ' ') return false;
    line.remove_prefix(name.size() + 1);
    std::size_t n = 0, i = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        // At most ten digits keep n from overflowing; the kMaxRecoveryBytes check below then
        // bounds length, so readValue's length + 1 cannot wrap.
        if (i >= 10) return false;
        n = n * 10 + static_cast<std::size_t>(line[i] - '0');
    }
    if (i == 0) return false;
    // With rest, whatever follows the digits is handed back, here the project line's checksum;
    // without it, the line must end at the digits.
    if (rest != nullptr) {
        *rest = line.substr(i);
    } else if (i != line.size()) {
        return false;
    }
    if (n > kMaxRecoveryBytes) return false;
    length = n;
    pos = end + 1;
    return true;
}

bool readValue(std::string_view bytes, std::size_t& pos, std::size_t length, std::string& out) {
    // The value must be followed by a newline exactly at pos + length; a file cut short or a
    // missing newline fails.
    if (pos > bytes.size() || bytes.size() - pos < length + 1 || bytes[pos + length] != '\n') return false;
    out.assign(bytes.substr(pos, length));
    pos += length + 1;
    return true;
}

bool readField(std::string_view bytes, std::size_t& pos, std::string_view name, std::string& out) {
    std::size_t n = 0;
    return readLength(bytes, pos, name, n) && readValue(bytes, pos, n, out);
}

}  // namespace

std::uint32_t Crc32(const std::string& bytes) {
    const auto& t = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    // Init and final XOR with all ones; the low byte of c XOR the input byte picks the table
    // entry.
    for (const char ch : bytes) c = t[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string recoveryFileText(const RecoveryCopy& copy) {
    std::string out;
    out.reserve(copy.projectBytes.size() + copy.projectPath.size() + copy.projectFolder.size() + 128);
    out += kMagic;
    putField(out, "path", copy.projectPath);
    putField(out, "folder", copy.projectFolder);
    putField(out, "time", copy.savedAt);
    char crc[16];
    // %08x gives exactly eight lower-case, zero-padded hex digits, the only form the reader
    // accepts.
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(copy.projectBytes)));
    out += "project ";
    out += std::to_string(copy.projectBytes.size());
    out += ' ';
    out += crc;
    out += '\n';
    out += copy.projectBytes;
    out += '\n';
    return out;
}

RecoveryRead readRecoveryFile(const std::string& data, RecoveryCopy& out) {
    // Cleared first, so on Damaged only the fields read before the failure hold values.
    out = RecoveryCopy{};
    const std::string_view bytes(data);
    if (bytes.size() > kMaxRecoveryBytes || bytes.substr(0, kMagic.size()) != kMagic) return RecoveryRead::Damaged;
    std::size_t pos = kMagic.size();
    RecoveryCopy& c = out;
    if (!readField(bytes, pos, "path", c.projectPath) || !readField(bytes, pos, "folder", c.projectFolder) ||
        !readField(bytes, pos, "time", c.savedAt)) {
        return RecoveryRead::Damaged;
    }
    std::size_t n = 0;
    std::string_view rest;
    // The remainder must be one space and eight hex digits; upper-case digits make the copy
    // Damaged.
    if (!readLength(bytes, pos, "project", n, &rest) || rest.size() != 9 || rest[0] != ' ') return RecoveryRead::Damaged;
    std::uint32_t crc = 0;
    for (const char ch : rest.substr(1)) {
        int v = -1;
        if (ch >= '0' && ch <= '9') v = ch - '0';
        if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
        if (v < 0) return RecoveryRead::Damaged;
        crc = (crc << 4) | static_cast<std::uint32_t>(v);
    }
    // pos must land on the very end: trailing bytes, a cut file or a checksum mismatch all give
    // Damaged with projectBytes emptied.
    if (!readValue(bytes, pos, n, c.projectBytes) || pos != bytes.size() || Crc32(c.projectBytes) != crc) {
        c.projectBytes.clear();
        return RecoveryRead::Damaged;
    }
    return RecoveryRead::Ok;
}

}  // namespace brv
